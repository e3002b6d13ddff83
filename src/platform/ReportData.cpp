/*
 * Keeps a report's variables and field aliases as lists searched from the front, where setting a
 * name again overwrites its entry, so each name or field has one. It also tells the report's own
 * total and balance rows from document rows.
 */
#include "ReportData.h"

void ReportData::setVariable(const QString& name, const QString& value)
{
    for (auto& v : variables) {
        if (v.first == name) {
            v.second = value;
            return;
        }
    }
    variables.append({name, value});
}

bool ReportData::hasVariable(const QString& name) const
{
    for (const auto& v : variables)
        if (v.first == name)
            return true;
    return false;
}

// Empty both for an unset name and for one set to empty text; hasVariable tells them apart.
QString ReportData::variable(const QString& name) const
{
    for (const auto& v : variables)
        if (v.first == name)
            return v.second;
    return {};
}

void ReportData::setFieldAlias(int dataSet, const QString& field, const QString& alias)
{
    // Fields are stored in lower case, so "JE" and "je" share one entry; resolveAlias compares
    // aliases exactly.
    const QString f = field.toLower();
    for (Alias& a : aliases) {
        if (a.dataSet == dataSet && a.field == f) {
            a.alias = alias;
            return;
        }
    }
    aliases.append({dataSet, f, alias});
}

bool ReportData::resolveAlias(const QString& alias, int& dataSet, QString& field) const
{
    for (const Alias& a : aliases) {
        if (a.alias == alias) {
            dataSet = a.dataSet;
            field = a.field;
            return true;
        }
    }
    return false;
}

QString ReportData::aliasOf(int dataSet, const QString& field) const
{
    for (const Alias& a : aliases)
        if (a.dataSet == dataSet && a.field == field.toLower())
            return a.alias;
    return {};
}

bool ReportOwnRows::isOwnRow(const Query* dataSet, int row) const
{
    // Checked before any cell is read, as valueAt is given this row.
    if (isEmpty() || !dataSet || row < 0 || row >= dataSet->recordCount())
        return false;
    const int key = dataSet->fieldIndex(keyField);
    const int label = dataSet->fieldIndex(labelField);
    if (key < 0 || label < 0)
        return false;
    // A key of blanks counts as no key.
    if (!Query::valueToString(dataSet->valueAt(row, key)).trimmed().isEmpty())
        return false;
    const QString text = Query::valueToString(dataSet->valueAt(row, label)).trimmed();
    return totals.contains(text) || carried.contains(text);
}
