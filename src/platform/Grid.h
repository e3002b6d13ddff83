#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <QVector>

class DataSource;
class Query;

// One column of a grid: the field it shows and how.
struct GridColumn {
    QString fieldName;
    QString title;
    int width = 80;
    bool visible = true;
    bool readOnly = false;
    QString displayFormat;  // number picture ("#,##0.00", "0.00"); empty shows the value as it is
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

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows.
    QString displayText(int row, int column) const;

private:
    int fieldOf(int column) const;

    QPointer<Query> m_query;
    const QVector<GridColumn>* m_columns = nullptr;
    QVector<int> m_fieldIndex;  // query field per grid column, -1 when the field is absent
    QMetaObject::Connection m_connections[8];
};

// The data grid of the program's windows: a table bound to a data source, whose current row
// follows the dataset's current row and back.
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
    int gridColumnCount() const { return int(m_columns.size()); }
    GridColumn& columnAt(int i) { return m_columns[i]; }
    // Shows changed column properties (titles, visibility, widths, formats).
    void applyColumns();

    void setGridReadOnly(bool readOnly);
    bool isGridReadOnly() const { return m_readOnly; }
    QueryModel* queryModel() const { return m_model; }

signals:
    void rowDoubleClicked(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void bindDataSet();
    void followDataSet(int row);

    QueryModel* m_model;
    QPointer<DataSource> m_source;
    QVector<GridColumn> m_columns;
    bool m_readOnly = false;
    bool m_syncing = false;
};
