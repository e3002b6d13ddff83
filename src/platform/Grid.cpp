#include "Grid.h"

#include "DBControls.h"
#include "DataSource.h"
#include "DateText.h"
#include "GridDelegate.h"
#include "GridFooter.h"
#include "GridHeader.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "Query.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <utility>

namespace {

// The row numbers down the left of a grid. It is as wide as its widest number, the last row's (a
// font's digits are as wide as each other): the base measures up to two hundred rows' numbers
// each time rows come or go.
class RowNumbersHeader : public QHeaderView {
public:
    explicit RowNumbersHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

    QSize sizeHint() const override
    {
        const int n = count();
        int first = 0;
        while (first < n && isSectionHidden(first))
            ++first;
        if (first == n)
            return {0, 0};
        int last = n - 1;
        while (last > first && isSectionHidden(last))
            --last;
        // Asked for many times as a grid is laid out: measured again when the numbers change.
        if (m_first != first || m_last != last) {
            m_hint = sectionSizeFromContents(first);
            if (last > first)
                m_hint = m_hint.expandedTo(sectionSizeFromContents(last));
            m_first = first;
            m_last = last;
        }
        return m_hint;
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_first = m_last = -1;
        QHeaderView::changeEvent(event);
    }

private:
    mutable int m_first = -1;  // the first and last shown rows the hint below was measured for
    mutable int m_last = -1;
    mutable QSize m_hint;
};

QueryModel::DefaultPicture& defaultPictures()
{
    static QueryModel::DefaultPicture picture;
    return picture;
}

double numberOf(const QVariant& v)
{
    if (v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}
} // namespace

// ---- QueryModel ----

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryModel::setQuery(Query* query)
{
    beginResetModel();
    for (auto& c : m_connections)
        disconnect(c);
    m_query = query;
    if (query) {
        m_connections[0] = connect(query, &Query::aboutToReset, this, [this] { beginResetModel(); });
        m_connections[1] = connect(query, &Query::reset, this, [this] {
            columnsChanged();
            endResetModel();
        });
        m_connections[2] = connect(query, &Query::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
        m_connections[3] = connect(query, &Query::rowInserted, this, [this](int) { endInsertRows(); });
        m_connections[4] = connect(query, &Query::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
        m_connections[5] = connect(query, &Query::rowRemoved, this, [this](int) { endRemoveRows(); });
        m_connections[6] = connect(query, &Query::rowChanged, this, [this](int row) {
            emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
        });
    }
    columnsChanged();
    endResetModel();
}

void QueryModel::setColumns(const QVector<GridColumn>* columns)
{
    beginResetModel();
    m_columns = columns;
    columnsChanged();
    endResetModel();
}

void QueryModel::columnsChanged()
{
    m_fieldIndex.clear();
    m_lookupCache.clear();
    if (!m_columns)
        return;
    for (const GridColumn& c : *m_columns)
        m_fieldIndex << (m_query ? m_query->fieldIndex(c.fieldName) : -1);
}

int QueryModel::fieldOf(int column) const
{
    return column >= 0 && column < m_fieldIndex.size() ? m_fieldIndex.at(column) : -1;
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_query ? 0 : m_query->recordCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_columns ? 0 : int(m_columns->size());
}

QString QueryModel::lookupText(int column, const QVariant& key) const
{
    const GridColumn& c = m_columns->at(column);
    Query* list = c.lookupDataSet;
    if (!list || key.isNull())
        return {};
    auto it = m_lookupCache.find(column);
    if (it == m_lookupCache.end()) {
        // The list is read once per change of the grid's columns or data; a list that changes
        // afterwards is read again by applyColumns().
        QHash<QString, QString> names;
        const int k = list->fieldIndex(c.lookupKeyField);
        const int n = list->fieldIndex(c.lookupResultField);
        if (k >= 0 && n >= 0)
            for (int r = list->recordCount() - 1; r >= 0; --r)  // the first row of a key wins
                names.insert(Query::valueToString(list->valueAt(r, k)), Query::valueToString(list->valueAt(r, n)));
        it = m_lookupCache.insert(column, names);
    }
    return it->value(Query::valueToString(key));
}

bool QueryModel::isChecked(int row, int column) const
{
    const int field = fieldOf(column);
    return field >= 0 && Query::isTrue(m_query->valueAt(row, field));
}

QString QueryModel::displayText(int row, int column) const
{
    const int field = fieldOf(column);
    if (field < 0 || !m_query || row < 0 || row >= m_query->recordCount())
        return {};
    return textOf(column, m_query->valueAt(row, field));
}

void QueryModel::setDefaultPicture(DefaultPicture picture)
{
    defaultPictures() = std::move(picture);
}

QString QueryModel::defaultPicture(const QString& fieldName)
{
    const DefaultPicture& picture = defaultPictures();
    return picture ? picture(fieldName) : QString();
}

QString QueryModel::pictureOf(int column) const
{
    if (!m_columns || column < 0 || column >= m_columns->size())
        return {};
    const GridColumn& c = m_columns->at(column);
    return c.displayFormat.isEmpty() && c.kind == GridColumnKind::Text ? defaultPicture(c.fieldName) : c.displayFormat;
}

QString QueryModel::textOf(int column, const QVariant& value) const
{
    const GridColumn& c = m_columns->at(column);
    if (c.kind == GridColumnKind::CheckBox)
        return {};
    if (c.kind == GridColumnKind::Lookup)
        return lookupText(column, value);
    if (!c.dateFormat.isEmpty() && !value.isNull())
        return formatDate(c.dateFormat, value);
    const QString picture = pictureOf(column);
    if (!picture.isEmpty() && !value.isNull() && value.toString().trimmed().size() > 0) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return formatFloat(picture, number);
    }
    return Query::valueToString(value);
}

bool QueryModel::isFigure(int column, const QVariant& value) const
{
    if (value.isNull() || !m_columns || column < 0 || column >= m_columns->size())
        return false;
    const GridColumn& c = m_columns->at(column);
    if (c.kind != GridColumnKind::Text)
        return false;
    if (!c.dateFormat.isEmpty())
        return false;
    if (Query::isNumeric(value))
        return true;
    if (value.typeId() != QMetaType::QString || pictureOf(column).isEmpty())
        return false;
    bool ok = false;
    value.toString().trimmed().toDouble(&ok);
    return ok;
}

bool QueryModel::isFigure(int row, int column) const
{
    const int field = fieldOf(column);
    if (field < 0 || !m_query || row < 0 || row >= m_query->recordCount())
        return false;
    return isFigure(column, m_query->valueAt(row, field));
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_columns)
        return {};
    const GridColumn& c = m_columns->at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole: {
        const int field = fieldOf(index.column());
        return field < 0 ? QVariant() : m_query->valueAt(index.row(), field);
    }
    case Qt::CheckStateRole:
        if (c.kind != GridColumnKind::CheckBox)
            return {};
        return isChecked(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        // Figures stand right, as in a column of amounts: quantities, prices, amounts alike.
        Qt::Alignment a = c.alignment;
        if (!(a & Qt::AlignHorizontal_Mask))
            a |= !pictureOf(index.column()).isEmpty() || isFigure(index.row(), index.column()) ? Qt::AlignRight
                                                                                              : Qt::AlignLeft;
        if (!(a & Qt::AlignVertical_Mask))
            a |= Qt::AlignVCenter;
        return int(a);
    }
    case Qt::BackgroundRole:  // odd record numbers in light blue, the others white
        return index.row() % 2 == 0 ? QColor(0xF6, 0xF6, 0xFF) : QColor(Qt::white);
    default:
        return {};
    }
}

bool QueryModel::editable(int column) const
{
    return !m_readOnly && m_columns && column >= 0 && column < m_columns->size() && !m_columns->at(column).readOnly
        && fieldOf(column) >= 0;
}

bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int field = fieldOf(index.column());
    if (field < 0 || !index.isValid() || !editable(index.column()))
        return false;
    const GridColumn& c = m_columns->at(index.column());
    m_refused = false;
    m_lastRow = -1;
    QVariant stored;
    if (role == Qt::CheckStateRole && c.kind == GridColumnKind::CheckBox) {
        stored = value.toInt() == Qt::Checked ? c.checkedValue : c.uncheckedValue;
    } else if (role == Qt::EditRole) {
        const QVariant old = m_query->valueAt(index.row(), field);
        stored = value;
        if (value.typeId() == QMetaType::QString) {
            // A text cell holds one line, as every one-line field does.
            QString text = OneLineText::flattened(value.toString());
            stored = text;
            // A list-only pick list takes one of its items, blanks around it aside.
            const bool listOnly = c.kind == GridColumnKind::PickList && c.pickListOnly;
            const int item = listOnly ? int(c.pickList.indexOf(text.trimmed())) : -1;
            if (item >= 0) {
                text = c.pickList.at(item);
                stored = text;
            }
            if (text == Query::valueToString(old) && (old.isNull() == text.isEmpty() || !old.isNull())) {
                // Left as it was: the row stays unchanged, though what was typed is said.
                if (m_typed)
                    emit cellRetyped(index.row(), index.column());
                return true;
            }
            if (m_textCheck && !m_textCheck(index.row(), index.column(), text)) {
                m_refused = true;
                return false;
            }
            if (listOnly && item < 0) {
                m_refused = true;
                return false;  // no item of the list
            }
            if (Query::isNumeric(old)) {
                // A number field keeps holding a number; text that is none is refused.
                if (text.trimmed().isEmpty()) {
                    stored = QVariant();
                } else {
                    bool ok = false;
                    const double number = text.trimmed().toDouble(&ok);
                    if (!ok || !std::isfinite(number) || !writtenAsFigure(text.trimmed(), true, true)) {
                        // Said, not dropped without a word; the cell keeps what stood.
                        Messages::information(QStringLiteral("请输入数字！"));
                        m_refused = true;
                        return false;
                    }
                    const bool whole = old.typeId() != QMetaType::Double && old.typeId() != QMetaType::Float;
                    const double value = number == 0 ? 0.0 : number;  // "-0" is 0
                    stored = whole && value == double(qint64(value)) ? QVariant(qint64(value)) : QVariant(value);
                }
            }
        }
    } else {
        return false;
    }
    m_query->setTypedValueAt(index.row(), field, stored);
    m_lastRow = index.row();
    m_lastField = field;
    m_lastStored = m_query->valueAt(index.row(), field);
    emit cellEdited(index.row(), index.column());
    return true;
}

bool QueryModel::lastWriteUndone() const
{
    if (!m_query || m_lastRow < 0 || m_lastRow >= m_query->recordCount() || m_lastField >= m_query->fieldCount())
        return false;
    const QVariant now = m_query->valueAt(m_lastRow, m_lastField);
    return now.isNull() != m_lastStored.isNull() || Query::valueToString(now) != Query::valueToString(m_lastStored);
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_columns || section >= m_columns->size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns->at(section).title;
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || !editable(index.column()))
        return f;
    if (m_columns->at(index.column()).kind == GridColumnKind::CheckBox)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

// ---- Grid ----

Grid::Grid(QWidget* parent)
    : QTableView(parent), m_model(new QueryModel(this)), m_header(new GridHeader(this)), m_footer(new GridFooter(this))
{
    setHorizontalHeader(m_header);
    setVerticalHeader(new RowNumbersHeader(this));
    m_model->setColumns(&m_columns);
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setMinimumWidth(12);
    m_footer->hide();
    setGridReadOnly(false);

    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { emit rowDoubleClicked(index.row()); });
    connect(m_model, &QueryModel::cellRetyped, this,
            [this](int row, int column) { emit cellRetyped(row, m_columns.at(column).fieldName); });
    connect(m_model, &QueryModel::cellEdited, this, [this](int row, int column) {
        footerChanged();
        emit cellEdited(row, m_columns.at(column).fieldName);
    });
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // A width the user drags stays when the columns are applied again, and the room to spare
        // is given again around it.
        if (!m_fitting && logical >= 0 && logical < m_columns.size() && size > 0 && !m_header->isSectionHidden(logical)) {
            m_columns[logical].width = size;
            m_dragged.resize(m_columns.size());
            m_dragged[logical] = true;
            m_room.resize(m_columns.size());
            m_room[logical] = 0;
            scheduleRoom();
        }
        m_footer->update();
    });
    connect(m_header, &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
}

void Grid::setTextCheck(TextCheck check)
{
    if (!check) {
        m_model->setTextCheck({});
        return;
    }
    m_model->setTextCheck([this, check = std::move(check)](int row, int column, const QString& text) {
        return column < 0 || column >= m_columns.size() || check(row, m_columns.at(column).fieldName, text);
    });
}

void Grid::setDataSource(DataSource* source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source)
        connect(source, &DataSource::dataSetChanged, this, &Grid::bindDataSet);
    bindDataSet();
}

void Grid::renewRowNumbers()
{
    const QHeaderView* old = verticalHeader();
    const bool shown = !old->isHidden();
    const int height = old->defaultSectionSize();
    const int least = old->minimumWidth();
    // The old header goes with the room it kept.
    setVerticalHeader(new RowNumbersHeader(this));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setMinimumWidth(least);
    verticalHeader()->setVisible(shown);
    m_rowNumbersHeld = verticalHeader()->count();
}

Query* Grid::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void Grid::bindDataSet()
{
    Query* q = dataSet();
    if (m_model->query())
        disconnect(m_model->query(), nullptr, this, nullptr);
    m_model->setQuery(q);
    if (q) {
        connect(q, &Query::currentRowChanged, this, &Grid::followDataSet);
        // The header still shows the rows that go.
        connect(q, &Query::aboutToReset, this, [this] { m_rowNumbersHeld = std::max(m_rowNumbersHeld, verticalHeader()->count()); });
        connect(q, &Query::reset, this, [this] {
            if (m_rowNumbersHeld >= 65536 && verticalHeader()->count() * 4 < m_rowNumbersHeld)
                renewRowNumbers();
            applyColumns();
        });
        connect(q, &Query::rowInserted, this, &Grid::footerChanged);
        // A row gone needs no column wider: the columns stay as they are, the footer is summed again.
        connect(q, &Query::rowRemoved, this, [this] {
            m_footerDirty = true;
            m_footer->update();
        });
        connect(q, &Query::rowChanged, this, &Grid::footerChanged);
    }
    applyColumns();
    if (q && q->row() >= 0)
        followDataSet(q->row());
}

void Grid::followDataSet(int row)
{
    if (m_syncing)
        return;
    m_syncing = true;
    const int column = std::max(0, currentIndex().column());
    if (row >= 0 && row < m_model->rowCount())
        setCurrentIndex(m_model->index(row, column));
    m_syncing = false;
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid() || !dataSet())
        return;
    m_syncing = true;
    if (dataSet()->row() != current.row())
        dataSet()->setRow(current.row());
    m_syncing = false;
}

GridColumn& Grid::addColumn(const QString& fieldName, const QString& title, int width)
{
    GridColumn c;
    c.fieldName = fieldName.toLower();
    c.title = title;
    c.width = width;
    m_columns.push_back(c);
    m_model->setColumns(&m_columns);
    applyColumns();
    return m_columns.last();
}

void Grid::clearColumns()
{
    m_columns.clear();
    m_room.clear();
    m_dragged.clear();
    m_model->setColumns(&m_columns);
    footerChanged();
    placeFooter();
}

GridColumn* Grid::column(const QString& fieldName)
{
    const int i = columnIndex(fieldName);
    return i < 0 ? nullptr : &m_columns[i];
}

int Grid::columnIndex(const QString& fieldName) const
{
    const QString name = fieldName.trimmed();
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).fieldName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Grid::applyColumns()
{
    m_model->columnsChanged();
    emit m_model->headerDataChanged(Qt::Horizontal, 0, std::max(0, int(m_columns.size()) - 1));
    m_fitting = true;  // the widths set are the columns' own, not dragged
    for (int i = 0; i < m_columns.size(); ++i) {
        const GridColumn& c = m_columns.at(i);
        setColumnHidden(i, !c.visible);
        if (c.visible)
            setColumnWidth(i, c.width);
    }
    m_fitting = false;
    footerChanged();
    fitColumns();
    updateGeometries();
    viewport()->update();
}

void Grid::setGridReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_model->setReadOnly(readOnly);
    setRowSelection(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

void Grid::setRowSelection(bool rows)
{
    setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    if (currentIndex().isValid())
        selectionModel()->select(currentIndex(), rows ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                      : QItemSelectionModel::ClearAndSelect);
    viewport()->update();
}

// ---- footer ----

bool Grid::hasFooter() const
{
    for (const GridColumn& c : m_columns)
        if (c.footer != GridFooterKind::None)
            return true;
    return false;
}

void Grid::footerChanged()
{
    m_footerDirty = true;
    m_footer->update();
    scheduleFit();
}

void Grid::scheduleFit()
{
    // Many edits in a row (a tick on every line, a batch of prices) fit the columns once.
    if (m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(this, [this] {
        if (m_fitPending)
            fitColumns();
    }, Qt::QueuedConnection);
}

int Grid::textMargin() const
{
    return std::max(3, style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
}

int Grid::figureWidth(const QString& text) const
{
    auto it = m_advances.constFind(text);
    if (it == m_advances.cend()) {
        if (m_advances.size() >= 4096)
            m_advances.clear();
        it = m_advances.insert(text, fontMetrics().horizontalAdvance(text));
    }
    // The text, its margins, the grid line and the current cell's frame.
    return *it + 2 * textMargin() + 3;
}

QString Grid::fittedFigure(const QString& text, int width) const
{
    return figureWidth(text) <= width ? text : QStringLiteral("###");
}

QString Grid::shownText(int row, int column) const
{
    const QString text = m_model->displayText(row, column);
    return m_model->isFigure(row, column) ? fittedFigure(text, columnWidth(column)) : text;
}

QString Grid::shownFooterValue(int column) const
{
    const QString text = footerValue(column);
    const GridFooterKind kind = column >= 0 && column < m_columns.size() ? m_columns.at(column).footer : GridFooterKind::None;
    if (kind != GridFooterKind::Sum && kind != GridFooterKind::Count)
        return text;
    return fittedFigure(text, columnWidth(column));
}

void Grid::fitPendingColumns()
{
    if (m_fitPending)
        fitColumns();
}

// What one pass over the rows finds for a column: the first date shown, the rows of the lowest
// and the highest figure, and the rows of the texts of most characters (a Chinese one weighs as
// two Latin ones).
struct Grid::Measure {
    enum Role : char { Skip, Dates, Figures };
    Role role = Skip;
    bool pictured = false;
    bool texts = false;  // the heaviest texts are looked for
    int field = -1;
    int firstDate = -1;
    int lowest = -1, highest = -1;
    double low = 0, high = 0;
    static constexpr int Few = 4;
    std::array<std::pair<int, int>, Few> heaviest;  // weight, row
};

namespace {
// Keeps the row among the few heaviest texts when it weighs more than one kept; of equal weights
// the row found first stays.
template <class M>
void keepHeaviest(M& m, int weight, int row)
{
    if (weight <= m.heaviest.back().first)
        return;
    auto at = std::find_if(m.heaviest.begin(), m.heaviest.end(), [weight](const auto& h) { return weight > h.first; });
    std::move_backward(at, m.heaviest.end() - 1, m.heaviest.end());
    *at = {weight, row};
}
} // namespace

QVector<Grid::Measure> Grid::measureRows(bool figures, bool texts) const
{
    QVector<Measure> measures(m_columns.size());
    Query* q = dataSet();
    const int rows = q ? q->recordCount() : 0;
    QVector<int> active;
    for (int i = 0; i < m_columns.size(); ++i) {
        const GridColumn& c = m_columns.at(i);
        Measure& m = measures[i];
        m.heaviest.fill({0, -1});
        m.field = m_model->fieldOf(i);
        if (!c.visible || isColumnHidden(i) || m.field < 0)
            continue;
        m.pictured = !m_model->pictureOf(i).isEmpty();
        if (figures && c.kind == GridColumnKind::Text)
            m.role = c.dateFormat.isEmpty() ? Measure::Figures : Measure::Dates;
        m.texts = texts && (c.kind == GridColumnKind::Text || c.kind == GridColumnKind::PickList)
                  && c.dateFormat.isEmpty() && !m.pictured;
        if (m.role != Measure::Skip || m.texts)
            active << i;
    }
    if (active.isEmpty())
        return measures;
    // Row by row, every shown column at once, each cell read once for its type, figure and text.
    const RowStore& values = q->rows();
    const auto scan = [&](int from, int to, QVector<Measure>& found) {
        Measure* const columns = found.data();
        for (int r = from; r < to; ++r) {
            for (int i : std::as_const(active)) {
                Measure& m = columns[i];
                const RowStore::CellView cell = values.view(r, m.field);
                if (cell.null)
                    continue;
                const int type = cell.type;
                if (m.role == Measure::Dates) {
                    // Every date of a column takes the width of one: the first shown decides.
                    if (m.firstDate < 0)
                        m.firstDate = r;
                } else if (m.role == Measure::Figures) {
                    // With one picture the widest figure is that of the largest or the most negative value.
                    const bool numeric = Query::isNumericType(type);
                    if (numeric || (m.pictured && m_model->isFigure(i, values.value(r, m.field)))) {
                        const double d = numeric ? cell.number : numberOf(values.value(r, m.field));
                        if (m.lowest < 0 || d < m.low) {
                            m.low = d;
                            m.lowest = r;
                        }
                        if (m.highest < 0 || d > m.high) {
                            m.high = d;
                            m.highest = r;
                        }
                    }
                }
                if (m.texts && type == QMetaType::QString) {  // a number is a figure, fitted already
                    const QStringView text = cell.text;
                    // A text of no more than twice its length cannot weigh more than the lightest kept.
                    if (2 * text.size() <= m.heaviest.back().first)
                        continue;
                    int weight = 0;
                    for (const QChar ch : text)
                        weight += ch.unicode() >= 0x1100 ? 2 : 1;
                    keepHeaviest(m, weight, r);
                }
            }
        }
    };
    // A large result is measured in parts at once, each part's findings taken in row order: the
    // same rows are found as by one pass.
    // (The machine's threads are asked for only then: the answer is read from the system each time.)
    const int parts = rows < 2 * 32768
                          ? 1
                          : std::clamp(rows / 32768, 1, std::clamp(int(std::thread::hardware_concurrency()), 1, 8));
    if (parts == 1) {
        scan(0, rows, measures);
        return measures;
    }
    std::vector<QVector<Measure>> found(size_t(parts), measures);
    for (QVector<Measure>& part : found)
        part.detach();
    {
        std::vector<std::thread> threads;
        const int span = (rows + parts - 1) / parts;
        for (int p = 1; p < parts; ++p)
            threads.emplace_back([&, p] { scan(p * span, std::min(rows, (p + 1) * span), found[size_t(p)]); });
        scan(0, std::min(rows, span), found[0]);
        for (std::thread& t : threads)
            t.join();
    }
    for (int i : std::as_const(active)) {
        Measure& m = measures[i];
        for (const QVector<Measure>& part : found) {
            const Measure& f = part.at(i);
            if (m.firstDate < 0)
                m.firstDate = f.firstDate;
            if (f.lowest >= 0 && (m.lowest < 0 || f.low < m.low)) {
                m.low = f.low;
                m.lowest = f.lowest;
            }
            if (f.highest >= 0 && (m.highest < 0 || f.high > m.high)) {
                m.high = f.high;
                m.highest = f.highest;
            }
            for (const auto& [weight, row] : f.heaviest)
                if (row >= 0)
                    keepHeaviest(m, weight, row);
        }
    }
    return measures;
}

void Grid::fitColumns()
{
    m_fitPending = false;
    Query* q = dataSet();
    const QVector<Measure> measures = measureRows(true, true);
    QVector<int> widths(m_columns.size(), -1);
    for (int i = 0; i < m_columns.size(); ++i) {
        const GridColumn& c = m_columns.at(i);
        if (!c.visible || isColumnHidden(i))
            continue;
        int need = 0;
        if (c.footer == GridFooterKind::Sum || c.footer == GridFooterKind::Count)
            need = figureWidth(footerValue(i));
        const Measure& m = measures.at(i);
        for (int r : {m.firstDate, m.lowest, m.highest})
            if (r >= 0)
                need = std::max(need, figureWidth(m_model->textOf(i, q->cell(r, m.field))));
        widths[i] = std::max(c.width, need);
    }
    giveRoom(widths, &measures);
    const bool changed = setWidths(widths);
    // The width the grid asks for also counts the row numbers' column, which widens with the
    // rows: the window's layout reads it again after every fit.
    updateGeometry();
    if (changed)
        m_footer->update();
}

int Grid::textWidth(int column, const Measure& measure) const
{
    if (!measure.texts)
        return 0;
    int need = 0;
    for (const auto& [weight, row] : measure.heaviest)
        if (row >= 0 && !m_model->isFigure(row, column))
            need = std::max(need, figureWidth(m_model->displayText(row, column)));
    return need;
}

void Grid::giveRoom(QVector<int>& widths, const QVector<Measure>* measured)
{
    m_room.fill(0, m_columns.size());
    int spare = viewport()->width();
    for (int width : std::as_const(widths))
        if (width > 0)
            spare -= width;
    if (spare <= 0)
        return;
    m_dragged.resize(m_columns.size());
    const QVector<Measure> measures = measured ? *measured : measureRows(false, true);
    // The texts cut first, each up to the width its widest text needs.
    QVector<int> wants(m_columns.size(), 0);
    qint64 wanted = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (widths.at(i) < 0 || m_dragged.at(i))
            continue;
        const int need = textWidth(i, measures.at(i));
        if (need > widths.at(i)) {
            wants[i] = need - widths.at(i);
            wanted += wants.at(i);
        }
    }
    if (wanted > 0) {
        int given = 0;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (wants.at(i) == 0)
                continue;
            const int more = wanted <= spare ? wants.at(i) : int(qint64(wants.at(i)) * spare / wanted);
            widths[i] += more;
            m_room[i] += more;
            given += more;
        }
        spare -= given;
    }
    // The rest to the column that takes the room.
    for (int i = 0; i < m_columns.size() && spare > 0; ++i) {
        if (widths.at(i) >= 0 && m_columns.at(i).takesRoom) {
            widths[i] += spare;
            m_room[i] += spare;
            break;
        }
    }
}

bool Grid::setWidths(const QVector<int>& widths)
{
    bool changed = false;
    m_fitting = true;
    for (int i = 0; i < m_columns.size() && i < widths.size(); ++i) {
        if (widths.at(i) >= 0 && columnWidth(i) != widths.at(i)) {
            setColumnWidth(i, widths.at(i));
            changed = true;
        }
    }
    m_fitting = false;
    return changed;
}

void Grid::spreadRoom()
{
    m_roomPending = false;
    // The columns keep their own widths (a figure narrowed by the user stays narrowed); only the
    // room given is given anew.
    QVector<int> widths(m_columns.size(), -1);
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).visible && !isColumnHidden(i))
            widths[i] = columnWidth(i) - m_room.value(i);
    giveRoom(widths);
    if (setWidths(widths))
        m_footer->update();
}

void Grid::scheduleRoom()
{
    if (m_roomPending)
        return;
    m_roomPending = true;
    QMetaObject::invokeMethod(this, [this] {
        if (m_roomPending)
            spreadRoom();
    }, Qt::QueuedConnection);
}

bool Grid::viewportEvent(QEvent* event)
{
    // The room to spare changes with the viewport's width (the window resized, a scroll bar come
    // or gone).
    if (event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width())
            scheduleRoom();
    }
    return QTableView::viewportEvent(event);
}

void Grid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_advances.clear();
    QTableView::changeEvent(event);
}

QSize Grid::sizeHint() const
{
    QSize size = QTableView::sizeHint();
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (!verticalHeader()->isHidden())
        width += std::max(verticalHeader()->width(), verticalHeader()->sizeHint().width());
    // The room to spare given to the columns is the grid's, not asked for: a window fitted to the
    // grid does not grow with it.
    for (int i = 0; i < m_columns.size(); ++i)
        if (!isColumnHidden(i))
            width += columnWidth(i) - m_room.value(i);
    size.setWidth(width);
    return size;
}

QString Grid::footerValue(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    const GridColumn& c = m_columns.at(column);
    switch (c.footer) {
    case GridFooterKind::None:
        return {};
    case GridFooterKind::Text:
        return c.footerText;
    case GridFooterKind::Count:
        return QString::number(dataSet() ? dataSet()->recordCount() : 0);
    case GridFooterKind::Sum:
        break;
    }
    if (m_footerDirty) {
        // One pass over the rows for every summed column; recomputed only after a change.
        m_sums = QVector<double>(m_columns.size(), 0.0);
        Query* q = dataSet();
        QVector<QPair<int, int>> summed;  // grid column, query field
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns.at(i).footer == GridFooterKind::Sum && m_model->fieldOf(i) >= 0)
                summed.append({i, m_model->fieldOf(i)});
        const int rows = q ? q->recordCount() : 0;
        for (int r = 0; r < rows; ++r)
            for (const auto& [i, f] : std::as_const(summed))
                m_sums[i] += numberOf(q->valueAt(r, f));
        m_footerDirty = false;
    }
    const QString picture = c.footerFormat.isEmpty() ? m_model->pictureOf(column) : c.footerFormat;
    const double sum = m_sums.value(column);
    return picture.isEmpty() ? QString::number(roundHalfAway(sum, 10), 'g', 15) : formatFloat(picture, sum);
}

QString Grid::footerValue(const QString& fieldName) const
{
    return footerValue(columnIndex(fieldName));
}

double Grid::fieldSum(const QString& fieldName) const
{
    Query* q = dataSet();
    const int f = q ? q->fieldIndex(fieldName) : -1;
    double sum = 0.0;
    for (int r = 0; f >= 0 && r < q->recordCount(); ++r)
        sum += numberOf(q->valueAt(r, f));
    return sum;
}

void Grid::placeFooter()
{
    // The table sets the left and top margins for its headers; the footer takes the bottom one.
    const int height = hasFooter() ? verticalHeader()->defaultSectionSize() + 2 : 0;
    QMargins margins = viewportMargins();
    margins.setBottom(height);
    if (viewportMargins() != margins)
        setViewportMargins(margins);
    if (height == 0) {
        m_footer->hide();
        return;
    }
    const QRect vp = viewport()->geometry();
    m_footer->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), height);
    m_footer->show();
    m_footer->update();
}

void Grid::updateGeometries()
{
    // The header's height follows one- or two-level titles.
    m_header->setFixedHeight(m_header->sizeHint().height());
    QTableView::updateGeometries();
    placeFooter();
}

void Grid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0)
        m_footer->update();
}

// ---- keys and hooks ----

int Grid::nextVisibleColumn(int from) const
{
    for (int visual = m_header->visualIndex(from) + 1; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

int Grid::firstVisibleColumn() const
{
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

void Grid::enterPressed()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    const QString field = m_columns.value(current.column()).fieldName;
    if (m_enterHook && m_enterHook(row, field))
        return;
    const int next = nextVisibleColumn(current.column());
    if (next >= 0) {
        setCurrentIndex(m_model->index(row, next));
        return;
    }
    const int before = m_model->rowCount();
    emit newLineRequested(row);
    if (m_model->rowCount() > before) {
        const int newRow = dataSet() && dataSet()->row() >= 0 ? dataSet()->row() : m_model->rowCount() - 1;
        const int first = firstVisibleColumn();
        if (first >= 0)
            setCurrentIndex(m_model->index(newRow, first));
    }
}

void Grid::pasteIntoCell()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(m_model->flags(current) & Qt::ItemIsEditable))
        return;
    const GridColumnKind kind = m_columns.at(current.column()).kind;
    if (kind != GridColumnKind::Text && kind != GridColumnKind::PickList)
        return;
    m_model->setData(current, OneLineText::firstLine(QGuiApplication::clipboard()->text()), Qt::EditRole);
}

void Grid::pressEllipsis(int row, int column)
{
    if (column < 0 || column >= m_columns.size())
        return;
    emit ellipsisClicked(row, m_columns.at(column).fieldName);
}

QList<QWidget*> Grid::openEditors() const
{
    QList<QWidget*> editors;
    if (state() != EditingState)
        return editors;
    // Cell editors are the visible children of the viewport.
    for (QObject* child : viewport()->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isVisible())
            editors << w;
    return editors;
}

void Grid::commitEdit()
{
    for (QWidget* editor : openEditors()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void Grid::cancelEdit()
{
    for (QWidget* editor : openEditors())
        QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

bool Grid::startFirstLine()
{
    if (m_model->rowCount() > 0 || state() == EditingState || !dataSet() || !dataSet()->isActive())
        return false;
    if (m_readOnly && !m_enterHook)
        return false;  // a grid that is only looked at takes no lines
    emit newLineRequested(-1);
    const int first = firstVisibleColumn();
    if (m_model->rowCount() == 0 || first < 0)
        return false;
    const int row = dataSet()->row() >= 0 ? dataSet()->row() : 0;
    setCurrentIndex(m_model->index(row, first));
    return true;
}

void Grid::keyPressEvent(QKeyEvent* event)
{
    // An empty grid starts its first line with the key that is typed into it: Enter acts on the new
    // line, a character opens the first cell's editor with it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if ((enter || typed) && m_model->rowCount() == 0 && startFirstLine() && !enter) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste) && state() != EditingState) {
        pasteIntoCell();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        // A grid that is only looked at leaves Enter to its window (the default button, a picker's
        // choice), unless the window hooks it.
        if (m_readOnly && !m_enterHook) {
            event->ignore();
            return;
        }
        enterPressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Grid::keyboardSearch(const QString&)
{
}

void Grid::inputMethodEvent(QInputMethodEvent* event)
{
    // A text composed by the input method (Chinese) opens the cell's editor with it, as a typed
    // key does; in an empty grid it starts the first line.
    if (state() != EditingState && !event->commitString().isEmpty() && event->preeditString().isEmpty()) {
        if (m_model->rowCount() == 0)
            startFirstLine();
        if (currentIndex().isValid() && edit(currentIndex(), AnyKeyPressed, event)) {
            for (QWidget* editor : openEditors()) {
                while (editor->focusProxy())
                    editor = editor->focusProxy();
                QCoreApplication::sendEvent(editor, event);
            }
            event->accept();
            return;
        }
    }
    QTableView::inputMethodEvent(event);
}

void Grid::commitData(QWidget* editor)
{
    m_editRefused = false;
    const int boxes = Messages::shownCount();
    QTableView::commitData(editor);
    // Refused as typed, or taken and then put back by a check that said why (库存不足): either way
    // the cursor stays on the cell.
    m_editRefused = m_model->lastWriteRefused() || (Messages::shownCount() != boxes && m_model->lastWriteUndone());
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // An editor already closed (its window took the keyboard from it while its cell was written)
    // neither closes again nor moves the cursor.
    if (!editor || editor->parentWidget() != viewport() || editor->isHidden()) {
        m_editRefused = false;
        return;
    }
    // The editor has the keyboard of its window, though the window may not have the keyboard now:
    // a box that said why its text was refused has it until the box is answered. The view gives
    // the grid the keyboard only when the editor has it this moment; otherwise the window would be
    // left with none once the editor is gone, and take its first button for the next key.
    QWidget* typing = editor ? editor->window()->focusWidget() : nullptr;
    const bool hadKeyboard = typing && (typing == editor || editor->isAncestorOf(typing));
    const bool refused = std::exchange(m_editRefused, false);
    // Enter in an editor writes the cell and then acts as Enter on the grid; after a refusal the
    // cursor stays on the cell, also for Tab.
    const bool enter = hint == QAbstractItemDelegate::SubmitModelCache;
    QTableView::closeEditor(editor, enter || refused ? QAbstractItemDelegate::NoHint : hint);
    if (hadKeyboard && isVisible() && focusPolicy() != Qt::NoFocus && QApplication::focusWidget() != this)
        setFocus(Qt::OtherFocusReason);
    if (enter && !refused)
        enterPressed();
}
