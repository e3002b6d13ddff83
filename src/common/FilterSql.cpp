/*
 * Grows a select by appending conditions while collecting their bound values, and prepares the
 * combo boxes that supply filter texts. Conditions begin with " and", so the starting select must
 * already contain a where clause.
 */
#include "FilterSql.h"

#include "Tdm.h"

#include <QComboBox>

FilterSql::FilterSql(QString select, QVariantMap params) : m_sql(std::move(select)), m_params(std::move(params)) {}

FilterSql& FilterSql::contains(const QString& column, const QString& text)
{
    const QString value = text.trimmed();
    if (value.isEmpty())
        return *this;
    // Names run f0, f1 and so on; parameters passed in by callers must avoid them, because insert
    // replaces an equal key.
    const QString name = QStringLiteral("f%1").arg(m_next++);
    const Database* db = dm->ADOConnection1;
    m_sql += QStringLiteral(" and %1 %2 :%3").arg(column, db->likeOperator(), name);
    m_params.insert(name, db->likePattern(QLatin1Char('%') + value + QLatin1Char('%')));
    return *this;
}

FilterSql& FilterSql::add(const QString& text, const QVariantMap& params)
{
    m_sql += text;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        m_params.insert(it.key(), it.value());
    return *this;
}

QComboBox* NewFilterBox(const QString& objectName, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    if (!objectName.isEmpty())
        box->setObjectName(objectName);
    MakeFilterBox(box);
    return box;
}

void MakeFilterBox(QComboBox* box)
{
    box->setEditable(true);
    // An editable box completes a typed start to its first matching choice; a filter takes the
    // text as typed.
    box->setCompleter(nullptr);
}

void FillFilterChoices(QComboBox* box, const QString& select, const QString& field)
{
    box->clear();
    Query q(dm->ADOConnection1);
    q.open(select);
    for (q.first(); !q.eof(); q.next())
        box->addItem(q.str(field));
    // Qt makes the first item added to an empty box current, so the choice is cleared after
    // filling, not before.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}
