#pragma once
#include "DataSource.h"
#include "Query.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QVector>
#include <functional>

class GridFooter;
class GridHeader;

// How a column shows and edits its field.
enum class GridColumnKind {
    Text,      // the value as text (with the display format for numbers)
    CheckBox,  // a check box over a 0/1 flag; a click toggles it
    PickList,  // a drop-down of fixed texts; typing other text is allowed unless pickListOnly
    Lookup,    // stores a key of a list dataset and shows the list's name for it
};

// What the footer row shows under a column.
enum class GridFooterKind { None, Text, Count, Sum };

// One column of a grid: the field it shows and how.
struct GridColumn {
    QString fieldName;
    QString title;          // "A|B" draws A over B; neighbours with the same A share it
    int width = 80;
    bool visible = true;
    bool readOnly = false;
    QString displayFormat;  // number picture ("#,##0.00", "0.00"); empty: the default of its field (QueryModel::setDefaultPicture)
    QString dateFormat;     // a date (or date and time) shown in this picture ("yyyy-MM-dd"); empty shows it as stored
    Qt::Alignment alignment = {};  // empty: figures (numbers, and every value of a column with a picture) right, the rest left

    GridColumnKind kind = GridColumnKind::Text;
    bool ellipsis = false;  // the cell editor carries a "…" button (Grid::ellipsisClicked)
    QStringList pickList;   // items of a PickList column
    bool pickListOnly = false;  // PickList: the cell takes one of its items and nothing else
    QPointer<Query> lookupDataSet;  // Lookup: the list, its key field and the field shown
    QString lookupKeyField;
    QString lookupResultField;
    QVariant checkedValue = 1;  // CheckBox: values written when ticked and cleared
    QVariant uncheckedValue = 0;

    GridFooterKind footer = GridFooterKind::None;
    QString footerText;    // Text footer ("合计：")
    QString footerFormat;  // Sum footer picture; empty uses the column's display format

    // The column takes the room the grid has to spare once every text shows whole (GridRoom).
    bool takesRoom = false;
};

// The rows of a Query as a table model; the columns are the grid's columns.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);
    void setQuery(Query* query);
    Query* query() const { return m_query; }
    void setColumns(const QVector<GridColumn>* columns);
    void columnsChanged();
    // The grid refuses every edit while it is read-only.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Reads a typed text before it is stored; false refuses it, and the cell keeps its value.
    using TextCheck = std::function<bool(int row, int column, const QString& text)>;
    void setTextCheck(TextCheck check) { m_textCheck = std::move(check); }
    // Set by the cell editor while it writes a text the user typed (not one it only showed).
    void setTyped(bool typed) { m_typed = typed; }
    // Whether the last text written through setData was refused (by the check, a list-only pick
    // list, or as no number); cleared by the next write.
    bool lastWriteRefused() const { return m_refused; }
    // Whether the cell the last write stored no longer holds what it stored: a check that ran once
    // the cell had taken the value (a stock check) put another one back.
    bool lastWriteUndone() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows.
    QString displayText(int row, int column) const;
    // The text a column shows for a value (its display format applied to a number).
    QString textOf(int column, const QVariant& value) const;
    // The number picture of a column: its display format, else the program's default for its field.
    QString pictureOf(int column) const;
    // The picture a column that sets none shows its numbers in, by field name (empty: as they are).
    // The program sets it once, so that one kind of figure (unit prices) reads alike in every grid.
    using DefaultPicture = std::function<QString(const QString& fieldName)>;
    static void setDefaultPicture(DefaultPicture picture);
    static QString defaultPicture(const QString& fieldName);
    // True when the cell shows a figure: a number in a text column. A figure is never shown cut.
    bool isFigure(int row, int column) const;
    bool isFigure(int column, const QVariant& value) const;
    // Field index in the query of a grid column, -1 when the query has no such field.
    int fieldOf(int column) const;
    bool isChecked(int row, int column) const;
    // The name a lookup column shows for a key.
    QString lookupText(int column, const QVariant& key) const;

signals:
    // A cell was changed through the grid (typed, picked or ticked).
    void cellEdited(int row, int column);
    // The user typed into a cell the very text it held (a code typed again): nothing changed.
    void cellRetyped(int row, int column);

private:
    bool editable(int column) const;

    QPointer<Query> m_query;
    const QVector<GridColumn>* m_columns = nullptr;
    QVector<int> m_fieldIndex;  // query field per grid column, -1 when the field is absent
    QMetaObject::Connection m_connections[8];
    mutable QHash<int, QHash<QString, QString>> m_lookupCache;  // per column: key -> name
    bool m_readOnly = false;
    bool m_typed = false;
    bool m_refused = false;
    TextCheck m_textCheck;
    // The cell the last write stored, and what it stored there.
    int m_lastRow = -1;
    int m_lastField = -1;
    QVariant m_lastStored;
};

// The data grid of the program's windows: a table bound to a data source, whose current row
// follows the dataset's current row and back. It draws a footer row of sums, counts and texts,
// two-level titles, check-box, pick-list, lookup and ellipsis columns, and hands the document
// windows their hooks: a cell edited, Enter (moves to the next column; at the last column it asks
// for a new line), the ellipsis button, a double click.
class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    Query* dataSet() const;

    // Columns, in display order.
    GridColumn& addColumn(const QString& fieldName, const QString& title, int width = 80);
    void clearColumns();
    GridColumn* column(const QString& fieldName);  // nullptr when the grid has no such column
    int columnIndex(const QString& fieldName) const;  // -1 when the grid has no such column
    int gridColumnCount() const { return int(m_columns.size()); }
    GridColumn& columnAt(int i) { return m_columns[i]; }
    // Shows changed column properties (titles, visibility, widths, formats, footers).
    void applyColumns();

    // Making a grid read-only also makes it select whole rows, and an editable grid selects its
    // current cell alone; a list whose only editable column is a tick chooses whole rows itself.
    // Either way the current cell carries a frame (FocusFrame) and keeps its own colours.
    void setGridReadOnly(bool readOnly);
    void setRowSelection(bool rows);
    bool isGridReadOnly() const { return m_readOnly; }
    QueryModel* queryModel() const { return m_model; }

    // Footer: the text shown under a column ("" when it has none) and the plain sum of a field
    // over every row of the dataset.
    QString footerValue(int column) const;
    QString footerValue(const QString& fieldName) const;
    double fieldSum(const QString& fieldName) const;
    bool hasFooter() const;

    // A figure is never shown cut. A column that shows figures grows to its widest figure and its
    // footer's count or total whenever it is filled or its footer changes; the width set for the
    // column (by the window, or dragged by the user) stays its least width. Where a figure still
    // does not fit, its cell or footer shows "###" instead of a part of its digits.
    // A text (a name, a remark) is shown whole where the grid has room to spare: the room the
    // columns leave in the grid goes to the text columns whose widest text is cut, each up to the
    // width that text needs (shared in proportion when the room is short), and what is left to the
    // column that takes the room (GridColumn::takesRoom). The grid gives the room again whenever it
    // is filled or resized; a column the user drags keeps the width dragged.
    void fitColumns();
    // Fits them now when rows or footers changed since they were last fitted (a reset of the
    // dataset fits them at once; rows appended one by one wait for the event loop).
    void fitPendingColumns();
    // The width a figure needs in a cell or footer.
    int figureWidth(const QString& text) const;
    // A figure as shown in the given width: itself when it fits, else "###".
    QString fittedFigure(const QString& text, int width) const;
    // What a cell and a footer show at their column's current width.
    QString shownText(int row, int column) const;
    QString shownFooterValue(int column) const;
    // Inner margin of a cell's or footer's text, left and right.
    int textMargin() const;

    // Wide enough for every visible column (and the vertical scroll bar), so a window can open at
    // the width of its grid.
    QSize sizeHint() const override;

    // Enter on a cell: the hook runs first and may take the key (return true); otherwise the
    // cursor moves to the next visible column, and from the last one newLineRequested is emitted
    // (a window that appends a line there gets its first column focused). A read-only grid
    // without a hook leaves Enter to its window. An empty grid asks for its first line
    // (newLineRequested with row -1) when a character (or a text of the input method) or Enter
    // is typed into it; a window that appends one gets the key on its first column.
    using EnterHook = std::function<bool(int row, const QString& fieldName)>;
    void setEnterHook(EnterHook hook) { m_enterHook = std::move(hook); }
    // A text typed into a cell goes to the check before it is stored: the check may refuse it
    // (return false, after saying why), and the cell then keeps the value that stood.
    using TextCheck = std::function<bool(int row, const QString& fieldName, const QString& text)>;
    void setTextCheck(TextCheck check);
    // Ctrl+V on a cell without an open editor writes the first line of the clipboard's text into
    // it (up to its first line break of any kind: a block of rows copied elsewhere gives its first),
    // through the same checks as a typed text; a cell that takes no typing takes no paste. A text
    // cell holds no line break however its text comes (OneLineText).
    void pasteIntoCell();
    // What Enter does on the current cell; the key handler and the editors call it.
    void enterPressed();
    // Presses the ellipsis button of a cell (the editor's button calls it).
    void pressEllipsis(int row, int column);
    // An open cell editor writes its text into the field (commitEdit) or is dropped (cancelEdit);
    // a button of the window that does not take the focus calls these before it acts.
    void commitEdit();
    void cancelEdit();
    // A character typed where no cell opens for it is taken and does nothing: the current row
    // never jumps to a row that starts with it, so 删除, 修改 and 删行 act on the row the clerk
    // chose.
    void keyboardSearch(const QString& search) override;

signals:
    void rowDoubleClicked(int row);
    void cellEdited(int row, const QString& fieldName);
    // The user typed into a cell the text it held: the row is unchanged (a window that looks a
    // typed code up does so again).
    void cellRetyped(int row, const QString& fieldName);
    void ellipsisClicked(int row, const QString& fieldName);
    void newLineRequested(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // A cell editor that writes a text the model refuses (the refusal said in a box) leaves the
    // cursor on its cell, for the text to be typed again, Enter or not; and one that had the
    // keyboard gives it to the grid, also while a box has it for a moment.
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void bindDataSet();
    // The row numbers' header keeps room for every row it ever showed: after a large result has
    // gone, a new one takes its place, so that the room goes with the rows.
    void renewRowNumbers();
    void followDataSet(int row);
    void footerChanged();
    void scheduleFit();
    void placeFooter();
    int nextVisibleColumn(int from) const;
    QList<QWidget*> openEditors() const;
    int firstVisibleColumn() const;
    struct Measure;
    // One pass over the rows for every shown column: the widest figures and dates (figures) and
    // the longest texts (texts).
    QVector<Measure> measureRows(bool figures, bool texts) const;
    // The width the widest text of a text column needs (0 for a column of figures or dates).
    int textWidth(int column, const Measure& measure) const;
    // Widens the columns (widths, -1 for a hidden one) into the room the grid has to spare; the
    // rows are measured again unless given.
    void giveRoom(QVector<int>& widths, const QVector<Measure>* measured = nullptr);
    // Sets the widths (-1: left as it is) as the grid's own, not dragged; true when one changed.
    bool setWidths(const QVector<int>& widths);
    // Gives the room to spare again over the columns' widths as they stand (the grid resized, a
    // column dragged), soon or now.
    void scheduleRoom();
    void spreadRoom();
    // An empty grid that takes lines asks for its first one (newLineRequested with row -1) and
    // puts the cursor on its first column; true when a line is there.
    bool startFirstLine();

    QueryModel* m_model;
    GridHeader* m_header;
    GridFooter* m_footer;
    QPointer<DataSource> m_source;
    QVector<GridColumn> m_columns;
    EnterHook m_enterHook;
    bool m_readOnly = false;
    bool m_syncing = false;
    bool m_editRefused = false;  // the editor that closes now wrote a text that was refused
    bool m_fitting = false;     // widths set by fitColumns are not the user's
    bool m_fitPending = false;
    bool m_roomPending = false;
    mutable bool m_footerDirty = true;
    QVector<int> m_room;        // per column, the width given from the room to spare
    QVector<bool> m_dragged;    // per column, a width the user dragged
    mutable QVector<double> m_sums;  // per column, valid while not dirty
    mutable int m_sumRows = 0;
    // The widths of texts measured in the grid's font (shaping a text takes some microseconds,
    // and a fit measures the same figures again); emptied when the font changes.
    mutable QHash<QString, int> m_advances;
    int m_rowNumbersHeld = 0;  // the most rows the row numbers' header has shown

    friend class GridFooter;
};
