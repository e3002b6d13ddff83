/*
 * Paints the pages of a prepared report in one column on grey and converts between millimetres on
 * paper and pixels of the widget. Page and op positions are worked out from pixelsPerMM(), so a
 * new zoom moves pages, marks and page lookups together. setReport() and setZoom() resize the
 * widget to sizeHint(), which gives a surrounding scroll area its range. The report is held by
 * pointer and not owned: it has to outlive its use here, and setReport() has to be called again
 * when its pages change.
 */
#include "ReportPageView.h"

#include <QPaintEvent>
#include <QPainter>

ReportPageView::ReportPageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(p);
}

// Drops the mark, because its page and op numbers index the former pages.
void ReportPageView::setReport(const PreparedReport* report)
{
    m_report = report;
    m_markPage = m_markOp = -1;
    updateGeometry();
    resize(sizeHint());
    update();
}

// At 96 dpi and zoom 1.0 this is about 3.78, so a page 210 mm wide takes 793 pixels.
double ReportPageView::pixelsPerMM() const
{
    return m_zoom * logicalDpiX() / 25.4;
}

QSize ReportPageView::pageSizePixels() const
{
    if (!m_report)
        return {};
    const QSizeF mm = m_report->pageSizeMM();
    return QSize(int(mm.width() * pixelsPerMM()), int(mm.height() * pixelsPerMM()));
}

void ReportPageView::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    updateGeometry();
    resize(sizeHint());
    update();
}

// Leaves m_zoom out of the sum, so the answer does not depend on the zoom now set; one gap is kept
// on each side.
double ReportPageView::zoomForWidth(int width) const
{
    if (!m_report)
        return 1.0;
    return std::max(0.1, (width - 2.0 * gap) / (m_report->pageSizeMM().width() * logicalDpiX() / 25.4));
}

double ReportPageView::zoomForPage(const QSize& area) const
{
    if (!m_report)
        return 1.0;
    const QSizeF mm = m_report->pageSizeMM();
    const double perMM = logicalDpiX() / 25.4;
    return std::max(0.1, std::min((area.width() - 2.0 * gap) / (mm.width() * perMM),
                                  (area.height() - 2.0 * gap) / (mm.height() * perMM)));
}

QSize ReportPageView::sizeHint() const
{
    if (!m_report || m_report->isEmpty())
        return QSize(200, 200);
    const QSize page = pageSizePixels();
    return QSize(page.width() + 2 * gap, m_report->pageCount() * (page.height() + gap) + gap);
}

int ReportPageView::pageTop(int page) const
{
    return gap + page * (pageSizePixels().height() + gap);
}

int ReportPageView::pageAt(int y) const
{
    // A page and the gap below it form one strip, so a height inside a gap counts to the page
    // above.
    const int h = pageSizePixels().height() + gap;
    if (!m_report || h <= 0)
        return 0;
    return std::clamp((y - gap) / h, 0, std::max(0, m_report->pageCount() - 1));
}

int ReportPageView::mostVisiblePage(int top, int height) const
{
    if (!m_report || m_report->isEmpty())
        return 0;
    const int pageHeight = pageSizePixels().height();
    int best = pageAt(top);
    int bestVisible = -1;
    for (int page = pageAt(top); page <= pageAt(top + height); ++page) {
        // With pages 1000 high and a strip from 900 to 1500, page 0 (12 to 1012) shows 112 pixels
        // and page 1 (from 1024) shows 476, so page 1 wins. On a tie the upper page stays.
        const int visible = std::min(top + height, pageTop(page) + pageHeight) - std::max(top, pageTop(page));
        if (visible > bestVisible) {
            best = page;
            bestVisible = visible;
        }
    }
    return best;
}

QRect ReportPageView::opRect(int page, int op) const
{
    if (!m_report || page < 0 || page >= m_report->pageCount() || op < 0 || op >= m_report->pages.at(page).ops.size())
        return {};
    const QRectF r = m_report->pages.at(page).ops.at(op).rect;
    const double s = pixelsPerMM();
    // Has to match the left edge used in paintEvent(), or the mark would sit beside its text in a
    // wide window.
    const int left = std::max(gap, (width() - pageSizePixels().width()) / 2);
    return QRect(int(left + r.x() * s), int(pageTop(page) + r.y() * s), int(r.width() * s), int(r.height() * s));
}

void ReportPageView::setMark(int page, int op)
{
    m_markPage = page;
    m_markOp = op;
    update();
}

void ReportPageView::paintEvent(QPaintEvent* event)
{
    if (!m_report)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QSize page = pageSizePixels();
    const int left = std::max(gap, (width() - page.width()) / 2);
    for (int i = 0; i < m_report->pageCount(); ++i) {
        const QRect rect(left, pageTop(i), page.width(), page.height());
        if (!rect.intersects(event->rect()))
            continue;
        painter.fillRect(rect.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.fillRect(rect, Qt::white);
        painter.save();
        painter.translate(rect.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), page));
        m_report->paintPage(painter, i, pixelsPerMM());
        painter.restore();
    }
    // Comes after the pages, whose white fill would cover it.
    if (m_markPage >= 0) {
        painter.setPen(QPen(QColor(0xE0, 0x30, 0x30), 2));
        painter.setBrush(QColor(0xFF, 0xE0, 0x40, 0x60));
        painter.drawRect(opRect(m_markPage, m_markOp).adjusted(-1, -1, 1, 1));
    }
}
