#include "Grid.h"

#include "DataSource.h"
#include "NumberFormat.h"
#include "Query.h"

#include <QHeaderView>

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

QString QueryModel::displayText(int row, int column) const
{
    const int field = fieldOf(column);
    if (field < 0 || !m_query || row < 0 || row >= m_query->recordCount())
        return {};
    const QVariant value = m_query->valueAt(row, field);
    const QString& picture = m_columns->at(column).displayFormat;
    if (!picture.isEmpty() && !value.isNull() && value.toString().trimmed().size() > 0) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return formatFloat(picture, number);
    }
    return Query::valueToString(value);
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return displayText(index.row(), index.column());
    if (role == Qt::EditRole) {
        const int field = fieldOf(index.column());
        return field < 0 ? QVariant() : m_query->valueAt(index.row(), field);
    }
    if (role == Qt::BackgroundRole)  // odd record numbers in light blue, the others white
        return index.row() % 2 == 0 ? QColor(0xF6, 0xF6, 0xFF) : QColor(Qt::white);
    return {};
}

bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int field = fieldOf(index.column());
    if (role != Qt::EditRole || field < 0)
        return false;
    m_query->setValueAt(index.row(), field, value);
    return true;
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
    if (index.isValid() && m_columns && !m_columns->at(index.column()).readOnly && fieldOf(index.column()) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

// ---- Grid ----

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new QueryModel(this))
{
    m_model->setColumns(&m_columns);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setMinimumWidth(12);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { emit rowDoubleClicked(index.row()); });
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
        connect(q, &Query::reset, this, [this] { applyColumns(); });
    }
    applyColumns();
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
    m_model->setColumns(&m_columns);
}

GridColumn* Grid::column(const QString& fieldName)
{
    for (GridColumn& c : m_columns)
        if (c.fieldName.compare(fieldName.trimmed(), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void Grid::applyColumns()
{
    m_model->columnsChanged();
    emit m_model->headerDataChanged(Qt::Horizontal, 0, std::max(0, int(m_columns.size()) - 1));
    for (int i = 0; i < m_columns.size(); ++i) {
        setColumnHidden(i, !m_columns.at(i).visible);
        setColumnWidth(i, m_columns.at(i).width);
    }
    viewport()->update();
}

void Grid::setGridReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}
