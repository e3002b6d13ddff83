#pragma once
#include <QHeaderView>

// The column titles of a grid. A title written "A|B" is drawn in two levels: B over its own column
// and A once over the run of neighbouring visible columns whose titles start with the same "A|".
// The header is twice as high as soon as one title has two levels.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    // The two parts of a title; the upper part is empty for a one-level title.
    static QString upperTitle(const QString& title);
    static QString lowerTitle(const QString& title);
    // The logical sections that share the upper title of a section (itself alone when none).
    QPair<int, int> spanOf(int logicalIndex) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QString titleOf(int logicalIndex) const;
    bool hasTwoLevels() const;

    mutable QString m_hintKey;  // what the size hint below was worked out for
    mutable QSize m_hint;
};
