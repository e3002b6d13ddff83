/*
 * Draws grid cells and runs their editing, choosing by the kind of the column that columnOf finds
 * for an index. Painting goes from paint through paintCell, with initStyleOption supplying text
 * and state, and the frame of the current cell comes last. Editing goes from createEditor to
 * setEditorData and back to the model through setModelData; the last two recognise the editor by
 * its widget type. Check box cells skip that path: editorEvent writes their state straight to the
 * model. eventFilter makes Enter finish an edit at once.
 */
#include "GridDelegate.h"

#include "DBControls.h"
#include "FocusFrame.h"
#include "Grid.h"
#include "Query.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <utility>

namespace {
// The editor of an ellipsis column: the text and its "…" button.
class EllipsisEditor : public QWidget {
public:
    explicit EllipsisEditor(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit = new QLineEdit(this);
        edit->setFrame(false);
        OneLineText::guard(edit);
        button = new QToolButton(this);
        button->setText(QStringLiteral("…"));
        // A click on the button leaves the keyboard focus in the text.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedWidth(18);
        layout->addWidget(edit);
        layout->addWidget(button);
        // Focus given to the editor as a whole lands in the line edit, so typing works at once.
        setFocusProxy(edit);
        // Without its own background the painted cell would show through around the children.
        setAutoFillBackground(true);
    }
    QLineEdit* edit;
    QToolButton* button;
};

// Null for an invalid index or a column past the grid's definitions: with 3 columns, column 3
// gives null. Callers then fall back to the base class.
const GridColumn* columnOf(Grid* grid, const QModelIndex& index)
{
    return index.isValid() && index.column() < grid->gridColumnCount() ? &grid->columnAt(index.column()) : nullptr;
}
} // namespace

GridDelegate::GridDelegate(Grid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base fills in the text first, since the figure check below works on that text.
    QStyledItemDelegate::initStyleOption(option, index);
    // A figure is measured against its column's width, as the columns are fitted: the cell's
    // rectangle leaves out the grid line that the measure already allows for.
    if ((option->features & QStyleOptionViewItem::HasDisplay) && m_grid->queryModel()->isFigure(index.row(), index.column()))
        option->text = m_grid->fittedFigure(option->text, m_grid->columnWidth(index.column()));
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The style's own focus mark is a faint dotted line or nothing at all: the frame below
    // replaces it.
    QStyleOptionViewItem base = option;
    base.state &= ~QStyle::State_HasFocus;
    const bool current = index == m_grid->currentIndex();
    if (current && m_grid->selectionBehavior() == QAbstractItemView::SelectRows)
        base.state &= ~QStyle::State_Selected;
    paintCell(painter, base, index);
    if (current)
        FocusFrame::paint(painter, option.rect);
}

void GridDelegate::paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridColumn* c = columnOf(m_grid, index);
    if (!c || c->kind != GridColumnKind::CheckBox) {
        // The base paint calls initStyleOption itself; the check box branch below has to do it by
        // hand.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Background and selection as any cell, then the box in the middle.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Otherwise the style would draw a second box at its own place in the cell.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    cell.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    QStyleOptionButton box;
    const int size = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
    // With a size of 16 and a centre at x = 50 the box starts at 42 and covers 42 to 57.
    box.rect = QRect(option.rect.center().x() - size / 2, option.rect.center().y() - size / 2, size, size);
    box.state = QStyle::State_Enabled | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                                                 : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const GridColumn* c = columnOf(m_grid, index);
    if (!c || c->kind != GridColumnKind::CheckBox)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // A cell the model does not let the user check ignores both mouse and keyboard.
    if (!(model->flags(index) & Qt::ItemIsUserCheckable))
        return false;
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The release must still be inside the cell, so dragging off it before letting go changes
        // nothing.
        toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        return true;  // a double click is two toggles, not an edit
    } else if (event->type() == QEvent::KeyPress) {
        toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    }
    if (!toggle)
        return false;
    // A partially checked cell counts as unchecked here and becomes checked. The result of setData
    // is passed on, so a refused write reports the event as not handled.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    // The sendEvent below comes back through this filter. Returning false for that same event lets
    // it reach the editor instead of starting the whole sequence again.
    if (event == m_passingOn)
        return false;
    auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    const bool enter = key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    // For Enter the base class queues the commit and close as a call to this delegate and returns
    // false; that queued call is what sendPostedEvents runs below.
    const bool taken = QStyledItemDelegate::eventFilter(object, event);
    if (taken || !enter)
        return taken;
    // The base class lets the editor have the Enter and writes the cell later, from the event
    // loop; keys already waiting in the window system would reach the editor first. The editor has
    // the Enter now, and the cell is written and the cursor moved at once.
    QEvent* const outer = std::exchange(m_passingOn, event);
    QCoreApplication::sendEvent(object, event);
    m_passingOn = outer;
    // This has to follow the sendEvent: run earlier, it would write and close the editor before
    // the editor had handled the key.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    event->accept();
    // The editor already has the event; true stops Qt from delivering it a second time.
    return true;
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridColumn* c = columnOf(m_grid, index);
    if (!c)
        return QStyledItemDelegate::createEditor(parent, option, index);
    switch (c->kind) {
    case GridColumnKind::CheckBox:
        // No editor opens, as editorEvent does the toggling.
        return nullptr;
    case GridColumnKind::PickList: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(!c->pickListOnly);
        OneLineText::guard(combo->lineEdit());
        combo->addItems(c->pickList);
        return combo;
    }
    case GridColumnKind::Lookup: {
        auto* combo = new QComboBox(parent);
        if (Query* list = c->lookupDataSet) {
            const int key = list->fieldIndex(c->lookupKeyField);
            const int name = list->fieldIndex(c->lookupResultField);
            // Each item shows the result field and carries the key as its data: a record with key
            // 7 and name Oak adds "Oak" holding 7. If either field is not found the list stays
            // empty.
            if (key >= 0 && name >= 0)
                for (int r = 0; r < list->recordCount(); ++r)
                    combo->addItem(Query::valueToString(list->valueAt(r, name)), list->valueAt(r, key));
        }
        return combo;
    }
    case GridColumnKind::Text:
        break;
    }
    if (!c->ellipsis) {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        OneLineText::guard(edit);
        return edit;
    }
    auto* editor = new EllipsisEditor(parent);
    // Row and column are copied because a model index should not be kept across model changes, and
    // the click comes later.
    const int row = index.row();
    const int column = index.column();
    connect(editor->button, &QToolButton::clicked, this, [this, editor, row, column] {
        // What was typed goes into the field before the window acts on the button.
        emit const_cast<GridDelegate*>(this)->commitData(editor);
        emit const_cast<GridDelegate*>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_grid->pressEllipsis(row, column);
    });
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    // EllipsisEditor has no Q_OBJECT, so qobject_cast could not tell it from a plain QWidget.
    if (auto* e = dynamic_cast<EllipsisEditor*>(editor)) {
        e->edit->setText(Query::valueToString(value));
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const GridColumn* c = columnOf(m_grid, index);
        // A lookup cell holds the key, so the item is found by its data, not its text. A key
        // missing from the list gives index -1, which leaves nothing selected.
        if (c && c->kind == GridColumnKind::Lookup)
            combo->setCurrentIndex(combo->findData(value));
        else
            combo->setCurrentText(Query::valueToString(value));
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // setText also clears the modified flag of the line edit, which is what lets setModelData
        // tell typing from mere display.
        edit->setText(Query::valueToString(value));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // A text the user typed, told apart from one the editor only showed.
    const auto writeTyped = [model, &index](QLineEdit* edit) {
        auto* rows = qobject_cast<QueryModel*>(model);
        if (rows)
            rows->setTyped(edit->isModified());
        model->setData(index, edit->text(), Qt::EditRole);
        if (rows)
            rows->setTyped(false);
    };
    if (auto* e = dynamic_cast<EllipsisEditor*>(editor)) {
        writeTyped(e->edit);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const GridColumn* c = columnOf(m_grid, index);
        if (c && c->kind == GridColumnKind::Lookup) {
            // With nothing selected the cell keeps its value, so opening and closing the editor on
            // an unlisted key does not erase it.
            if (combo->currentIndex() >= 0)
                model->setData(index, combo->currentData(), Qt::EditRole);
        } else {
            model->setData(index, combo->currentText(), Qt::EditRole);
        }
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        writeTyped(edit);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The editor fills the whole cell, where the base class would use the text area given by the
    // style.
    editor->setGeometry(option.rect);
}
