/*
 * Draws a report template as a column of bands and lets the mouse edit it in place. Template
 * millimetres become widget pixels in bandTop, bandRect and itemRect, which painting, hit testing
 * and dragging share, so what is drawn and what is clicked agree. A press selects and records the
 * starting geometry, moves write new values straight into the borrowed template, and the release
 * announces the change. The selection is a pair of indexes, with -1 for none, and must be set
 * again by whoever inserts or removes bands or items.
 */
#include "ReportDesignCanvas.h"

#include <QMouseEvent>
#include <QPainter>

ReportDesignCanvas::ReportDesignCanvas(QWidget* parent) : QWidget(parent)
{
    // Moves must arrive with no button down too, or the cursor shapes for moving and resizing
    // would not show on hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent draws only the bands; the grey around and between them comes from this background
    // fill.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xE8));
    setPalette(p);
}

// Borrows the template, which must outlive its use here. The selection is dropped without
// selectionChanged, so the caller refreshes whatever shows it. The widget resizes itself because
// its size follows the page width and the band heights.
void ReportDesignCanvas::setTemplate(ReportTemplate* templ)
{
    m_t = templ;
    m_band = m_item = -1;
    updateGeometry();
    resize(sizeHint());
    update();
}

void ReportDesignCanvas::setSelection(int band, int item)
{
    m_band = band;
    m_item = item;
    update();
    emit selectionChanged();
}

double ReportDesignCanvas::pixelsPerMM() const
{
    return logicalDpiX() / 25.4;
}

// Adds up the bands above, each a caption, its height rounded up and a gap of 4 pixels. At 96 dpi
// a first band of 10 mm takes 38 pixels, so band 1 starts at 20 + 18 + 38 + 4 = 80. A band equal
// to the number of bands gives the end of the column, which sizeHint uses. The callers make sure
// that there is a template.
int ReportDesignCanvas::bandTop(int band) const
{
    int y = marginPixels;
    for (int i = 0; i < band && i < m_t->bands.size(); ++i)
        y += captionHeight + int(std::ceil(m_t->bands.at(i).height * pixelsPerMM())) + 4;
    return y;
}

QRect ReportDesignCanvas::bandRect(int band) const
{
    if (!m_t || band < 0 || band >= m_t->bands.size())
        return {};
    const int width = int(m_t->pageSizeMM().width() * pixelsPerMM());
    return QRect(marginPixels, bandTop(band) + captionHeight, width,
                 std::max(1, int(std::ceil(m_t->bands.at(band).height * pixelsPerMM()))));
}

QRect ReportDesignCanvas::itemRect(int band, int item) const
{
    if (!m_t || band < 0 || band >= m_t->bands.size() || item < 0 || item >= m_t->bands.at(band).items.size())
        return {};
    // An item's x counts from the left page margin and its y from the top of its band, so only x
    // is shifted. The size is at least 2 pixels, which keeps a very flat item visible.
    const QRect b = bandRect(band);
    const QRectF r = m_t->bands.at(band).items.at(item).rect.translated(m_t->margins.left(), 0);
    const double s = pixelsPerMM();
    return QRect(int(b.left() + r.x() * s), int(b.top() + r.y() * s), std::max(2, int(r.width() * s)),
                 std::max(2, int(r.height() * s)));
}

// Finds the band first, then the item in it, so a part of an item that hangs out of its band's
// strip cannot be hit there.
QPair<int, int> ReportDesignCanvas::hit(const QPoint& point) const
{
    if (!m_t)
        return {-1, -1};
    for (int b = 0; b < m_t->bands.size(); ++b) {
        const QRect band = bandRect(b);
        // The strip takes in the caption and 3 pixels below the band, so that the lower edge can
        // be caught from both sides. The gap is 4 pixels, so it never reaches the next caption.
        const QRect withCaption = band.adjusted(0, -captionHeight, 0, 3);
        if (!withCaption.contains(point))
            continue;
        // The topmost (last drawn) item wins.
        for (int i = int(m_t->bands.at(b).items.size()) - 1; i >= 0; --i)
            if (itemRect(b, i).adjusted(-2, -2, 2, 2).contains(point))
                return {b, i};
        return {b, -1};
    }
    return {-1, -1};
}

// Field 'je' of dataset 1 shows as [ds1.je], its sum as SUM(ds1.je). Dataset 0 gets no prefix. The
// arguments go into one arg call, so a "%1" inside the item's text is not replaced.
QString ReportDesignCanvas::label(const ReportItem& item)
{
    const QString ds = item.dataSet > 0 ? QStringLiteral("ds%1.").arg(item.dataSet) : QString();
    switch (item.kind) {
    case ReportItemKind::Text:
        return item.text;
    case ReportItemKind::Field:
        return QStringLiteral("[%1%2]").arg(ds, item.text);
    case ReportItemKind::Variable:
        return QStringLiteral("<%1>").arg(item.text);
    case ReportItemKind::Sum:
        return QStringLiteral("%1(%2%3)").arg(item.function, ds, item.text);
    }
    return {};
}

QSize ReportDesignCanvas::sizeHint() const
{
    if (!m_t)
        return QSize(400, 300);
    const int width = int(m_t->pageSizeMM().width() * pixelsPerMM()) + 2 * marginPixels;
    return QSize(width, bandTop(int(m_t->bands.size())) + marginPixels);
}

void ReportDesignCanvas::paintEvent(QPaintEvent*)
{
    if (!m_t)
        return;
    QPainter painter(this);
    const double s = pixelsPerMM();
    for (int b = 0; b < m_t->bands.size(); ++b) {
        const ReportBand& band = m_t->bands.at(b);
        const QRect area = bandRect(b);
        const QRect caption(area.left(), area.top() - captionHeight, area.width(), captionHeight);
        painter.fillRect(caption, b == m_band ? QColor(0x9F, 0xC5, 0xE8) : QColor(0xC8, 0xD4, 0xE0));
        QString name = ReportTemplate::bandTypeName(band.type);
        // These three types belong to the page or the whole report, so no dataset is named for
        // them.
        if (band.type != ReportBandType::Title && band.type != ReportBandType::PageHeader
            && band.type != ReportBandType::PageFooter)
            name += band.dataSet > 0 ? QStringLiteral("  数据集%1").arg(band.dataSet) : QStringLiteral("  整个报表");
        if (!band.groupField.isEmpty())
            name += QStringLiteral("  分组：%1").arg(band.groupField);
        painter.setPen(Qt::black);
        painter.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
        painter.fillRect(area, Qt::white);
        // The page margins as dotted lines.
        painter.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DotLine));
        const int left = area.left() + int(m_t->margins.left() * s);
        const int right = area.left() + int((m_t->pageSizeMM().width() - m_t->margins.right()) * s);
        painter.drawLine(left, area.top(), left, area.bottom());
        painter.drawLine(right, area.top(), right, area.bottom());

        for (int i = 0; i < band.items.size(); ++i) {
            const ReportItem& item = band.items.at(i);
            const QRect r = itemRect(b, i);
            painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            if (item.frame != FrameNone) {
                painter.setPen(QPen(Qt::black, 1));
                if (item.frame & FrameLeft)
                    painter.drawLine(r.topLeft(), r.bottomLeft());
                if (item.frame & FrameTop)
                    painter.drawLine(r.topLeft(), r.topRight());
                if (item.frame & FrameRight)
                    painter.drawLine(r.topRight(), r.bottomRight());
                if (item.frame & FrameBottom)
                    painter.drawLine(r.bottomLeft(), r.bottomRight());
            }
            QFont font = ReportTemplate::qfont(item.font);
            // The size is set in points, which scale with the logical resolution as the
            // millimetres do, so the text keeps its proportion to its box.
            font.setPointSizeF(item.font.size);
            painter.setFont(font);
            painter.setPen(item.kind == ReportItemKind::Text ? Qt::black : QColor(0x00, 0x30, 0xA0));
            // The clip holds for this text alone. Without the restore it would cut off the
            // selection handle, which reaches 2 pixels past the corner, and the items after it.
            painter.save();
            painter.setClipRect(r);
            painter.drawText(r.adjusted(2, 0, -2, 0), item.alignment | (item.wordWrap ? Qt::TextWordWrap : 0), label(item));
            painter.restore();
            if (b == m_band && i == m_item) {
                painter.setPen(QPen(QColor(0x20, 0x60, 0xE0), 2));
                painter.drawRect(r);
                painter.fillRect(QRect(r.bottomRight() - QPoint(4, 4), QSize(7, 7)), QColor(0x20, 0x60, 0xE0));
            }
        }
        if (b == m_band && m_item < 0) {
            painter.setPen(QPen(QColor(0x20, 0x60, 0xE0), 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(area.adjusted(0, 0, -1, -1));
        }
    }
}

// The selection changes on a press of any button, and a press outside the bands clears it; only
// the left button starts a drag. The geometry at the press is kept because mouseMoveEvent works
// from it.
void ReportDesignCanvas::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    const QPoint p = event->position().toPoint();
    const auto [band, item] = hit(p);
    setSelection(band, item);
    m_drag = Drag::None;
    if (band < 0 || event->button() != Qt::LeftButton)
        return;
    m_pressPoint = p;
    if (item >= 0) {
        const QRect r = itemRect(band, item);
        m_pressRect = m_t->bands.at(band).items.at(item).rect;
        m_drag = (p - r.bottomRight()).manhattanLength() <= 8 ? Drag::Resize : Drag::Move;
    } else if (std::abs(p.y() - bandRect(band).bottom()) <= 4) {
        m_pressHeight = m_t->bands.at(band).height;
        m_drag = Drag::BandHeight;
    }
}

void ReportDesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // The same distances as in mousePressEvent, so the cursor announces the drag a press would
    // start; change both together.
    if (m_drag == Drag::None) {
        const auto [band, item] = hit(p);
        if (item >= 0 && (p - itemRect(band, item).bottomRight()).manhattanLength() <= 8)
            setCursor(Qt::SizeFDiagCursor);
        else if (band >= 0 && item < 0 && std::abs(p.y() - bandRect(band).bottom()) <= 4)
            setCursor(Qt::SizeVerCursor);
        else if (item >= 0)
            setCursor(Qt::SizeAllCursor);
        else
            unsetCursor();
        return;
    }
    // The distance is measured from the press, not from the last move: steps of 0.2 mm added to a
    // snapped position would each be rounded away. From x = 10, a pull of 4 pixels at 96 dpi gives
    // 11.06, which snaps to 11.0.
    const double s = pixelsPerMM();
    const double dx = (p.x() - m_pressPoint.x()) / s;
    const double dy = (p.y() - m_pressPoint.y()) / s;
    if (m_drag == Drag::BandHeight) {
        m_t->bands[m_band].height = std::max(1.0, snap(m_pressHeight + dy));
        updateGeometry();
        resize(sizeHint());
    } else {
        ReportItem& item = m_t->bands[m_band].items[m_item];
        if (m_drag == Drag::Move)
            item.rect.moveTopLeft(QPointF(snap(m_pressRect.x() + dx), snap(std::max(0.0, m_pressRect.y() + dy))));
        else
            item.rect.setSize(QSizeF(std::max(1.0, snap(m_pressRect.width() + dx)), std::max(1.0, snap(m_pressRect.height() + dy))));
    }
    update();
}

void ReportDesignCanvas::mouseReleaseEvent(QMouseEvent*)
{
    // The signals wait for the end of the drag, so listeners are not called for each move. A plain
    // click on an item also counts as a drag and sends them.
    if (m_drag != Drag::None) {
        m_drag = Drag::None;
        emit templateChanged();
        emit selectionChanged();
    }
}
