#pragma once
#include "Query.h"

#include <QPair>
#include <QPointer>
#include <QString>
#include <QVector>
#include <array>

// What a report prints from: up to four datasets, the named variables and the field aliases.
// The report reads the datasets' rows in place and never moves their current row.
struct ReportData {
    struct Alias {
        int dataSet;    // 1 to 4
        QString field;  // lower-case field name
        QString alias;  // the name templates may use for the field
    };

    std::array<QPointer<Query>, 4> dataSets;
    QVector<QPair<QString, QString>> variables;  // in the order they were first set
    QVector<Alias> aliases;

    Query* dataSet(int n) const { return n >= 1 && n <= 4 ? dataSets[n - 1].data() : nullptr; }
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
