#pragma once
#include <QStyledItemDelegate>

class Grid;

// Paints and edits the cells of a grid by the kind of their column: a centred check box toggled by
// a click or the space bar, a drop-down for pick-list and lookup columns, a line edit with a "…"
// button for ellipsis columns, a plain line edit for the rest. The current cell is framed; in a grid
// that selects whole rows it keeps its own colours inside the highlighted row, so it always shows.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(Grid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // A figure that does not fit its cell reads "###".
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // Enter in an editor writes the cell and moves the cursor before the next key is looked at, so
    // that a key typed right behind it goes into the cell the cursor moved to.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    Grid* m_grid;
    QEvent* m_passingOn = nullptr;  // the Enter handed to its editor now
};
