#pragma once
#include "Query.h"

#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

// The rows a report's dataset carries of its own beside the rows of its documents: its total
// ("合计"), its subtotals ("当前合计", "当前累计") and the balance it carries forward ("上期结余").
// Such a row has no key (no document number, no code) and its label in the label column; a row
// with a key is a document's, whatever its label.
struct ReportOwnRows {
    QString keyField;     // "dh", "yhzhid": empty on the report's own rows
    QString labelField;   // "zy", "yhzh": the column that names them
    QStringList totals;   // the labels of its totals
    QStringList carried;  // the labels of the balances it carries forward

    bool isEmpty() const
    {
        return keyField.isEmpty() || labelField.isEmpty() || (totals.isEmpty() && carried.isEmpty());
    }
    // The report carries its own total: a printed summary adds no second one.
    bool carriesTotal() const { return !isEmpty() && !totals.isEmpty(); }
    // Whether the row of the dataset is one of the report's own (false for a dataset without
    // either field).
    bool isOwnRow(const Query* dataSet, int row) const;
};

// What a report prints from: up to four datasets, the named variables and the field aliases.
// The report reads the datasets' rows in place and never moves their current row.
struct ReportData {
    struct Alias {
        int dataSet;    // 1 to 4
        QString field;  // lower-case field name
        QString alias;  // the name templates may use for the field
    };

    std::array<QPointer<Query>, 4> dataSets;
    // The rows of each dataset that are the report's own (none by default): no sum or count takes
    // them, and where they hold the report's total, its summary prints no second total.
    std::array<ReportOwnRows, 4> ownRows;
    QVector<QPair<QString, QString>> variables;  // in the order they were first set
    QVector<Alias> aliases;

    Query* dataSet(int n) const { return n >= 1 && n <= 4 ? dataSets[n - 1].data() : nullptr; }
    // The own rows of dataset 1 to 4 (an empty rule for any other number).
    ReportOwnRows ownRowsOf(int n) const { return n >= 1 && n <= 4 ? ownRows[n - 1] : ReportOwnRows(); }
    // Sets a variable; a name set again keeps its place and takes the new value.
    void setVariable(const QString& name, const QString& value);
    bool hasVariable(const QString& name) const;
    QString variable(const QString& name) const;
    void setFieldAlias(int dataSet, const QString& field, const QString& alias);
    // The dataset and field an alias stands for; false when it is no alias.
    bool resolveAlias(const QString& alias, int& dataSet, QString& field) const;
    // The alias of a field, empty when it has none.
    QString aliasOf(int dataSet, const QString& field) const;
};
