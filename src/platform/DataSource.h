#pragma once
#include <QObject>
#include <QPointer>

class Query;

// Binds controls and grids to a dataset, as a data source does: several controls may share one.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(Query* dataSet = nullptr, QObject* parent = nullptr) : QObject(parent), m_dataSet(dataSet) {}
    Query* dataSet() const { return m_dataSet; }
    void setDataSet(Query* dataSet)
    {
        m_dataSet = dataSet;
        emit dataSetChanged();
    }

signals:
    void dataSetChanged();

private:
    QPointer<Query> m_dataSet;
};
