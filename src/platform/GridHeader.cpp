#include "GridHeader.h"

#include <QPainter>

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // Sections change size together with their neighbours' shared title.
    connect(this, &QHeaderView::sectionResized, this, [this] { viewport()->update(); });
}

QString GridHeader::upperTitle(const QString& title)
{
    const int bar = int(title.indexOf(QLatin1Char('|')));
    return bar < 0 ? QString() : title.left(bar);
}

QString GridHeader::lowerTitle(const QString& title)
{
    const int bar = int(title.indexOf(QLatin1Char('|')));
    return bar < 0 ? title : title.mid(bar + 1);
}

QString GridHeader::titleOf(int logicalIndex) const
{
    return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

bool GridHeader::hasTwoLevels() const
{
    if (!model())
        return false;
    for (int i = 0; i < count(); ++i)
        if (!isSectionHidden(i) && titleOf(i).contains(QLatin1Char('|')))
            return true;
    return false;
}

QPair<int, int> GridHeader::spanOf(int logicalIndex) const
{
    const QString upper = upperTitle(titleOf(logicalIndex));
    if (upper.isEmpty())
        return {logicalIndex, logicalIndex};
    const auto sameGroup = [&](int visual) {
        const int logical = this->logicalIndex(visual);
        return logical >= 0 && (isSectionHidden(logical) || upperTitle(titleOf(logical)) == upper);
    };
    int first = visualIndex(logicalIndex);
    int last = first;
    while (first > 0 && sameGroup(first - 1))
        --first;
    while (last + 1 < count() && sameGroup(last + 1))
        ++last;
    // Hidden sections at the ends do not belong to the drawn run.
    while (first < last && isSectionHidden(this->logicalIndex(first)))
        ++first;
    while (last > first && isSectionHidden(this->logicalIndex(last)))
        --last;
    return {this->logicalIndex(first), this->logicalIndex(last)};
}

QSize GridHeader::sizeHint() const
{
    // The base measures every title with the font whenever it is asked after a change of the
    // model, and a grid's every reload is one: it is asked again only when the titles, the sections
    // shown or the font changed.
    QString key = font().key();
    key += QLatin1Char('\n') + QString::number(quintptr(style()), 16);
    for (int i = 0; i < count(); ++i) {
        key += QLatin1Char(isSectionHidden(i) ? '\n' : '\t');
        key += titleOf(i);
    }
    if (key == m_hintKey)
        return m_hint;
    QSize size = QHeaderView::sizeHint();
    const int line = fontMetrics().height() + 8;
    size.setHeight(hasTwoLevels() ? 2 * line : std::max(size.height(), line));
    m_hintKey = key;
    m_hint = size;
    return size;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    const QString title = titleOf(logicalIndex);
    const auto drawCell = [&](const QRect& cell, const QString& text) {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = cell;
        option.section = logicalIndex;
        option.text = text;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        painter->save();
        painter->setClipRect(cell.intersected(viewport()->rect()));
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
    };
    if (!title.contains(QLatin1Char('|'))) {
        drawCell(rect, title);
        return;
    }
    const int half = rect.height() / 2;
    drawCell(QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half), lowerTitle(title));
    // The shared upper cell spans the run; each section draws it whole, clipped to itself, so
    // partial repaints and scrolling leave one seamless cell.
    const QPair<int, int> span = spanOf(logicalIndex);
    const int left = sectionViewportPosition(span.first);
    const int right = sectionViewportPosition(span.second) + sectionSize(span.second);
    const QRect upper(left, rect.top(), right - left, half);
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = upper;
    option.section = logicalIndex;
    option.text = upperTitle(title);
    option.textAlignment = Qt::AlignCenter;
    painter->save();
    painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
}
