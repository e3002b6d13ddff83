#include "MasterQuickPicker.h"

#include "GlobalState.h"
#include "PickTargets.h"
#include "Query.h"
#include "Tdm.h"

#include <QLineEdit>

MasterQuickPicker::MasterQuickPicker(const MasterQuickPickerInfo& info, QWidget* parent)
    : QuickSearchDialog(info.caption, info.queryName, parent), m_info(info)
{
    // The master's table and columns are fixed names of the pickers; they are put into SQL text.
    static const QStringList tables = {"ckda", "bmda", "zyda", "qclx", "wxlx"};
    if (!tables.contains(info.master))
        qFatal("not a master of the quick pickers: %s", qPrintable(info.master));
    for (const auto& [field, title] : info.columns)
        addColumn(field, title, field == QLatin1String("bz") ? 200 : 110);
}

QString MasterQuickPicker::searchSql(bool withText, bool, QVariantMap&) const
{
    QString sql = QStringLiteral("select * from ") + m_info.master;
    if (withText) {
        const QString like = dm->ADOConnection1->likeOperator();
        QStringList conditions{QStringLiteral("bh %1 :p").arg(like)};
        for (const QString& column : m_info.searchColumns)
            conditions << QStringLiteral("%1 %2 :p").arg(column, like);
        sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" or "));
    }
    if (m_info.ordered)
        sql += QStringLiteral(" order by bh");
    return sql;
}

void MasterQuickPicker::FormShow()
{
    // Each showing starts from an emptied search, which lists every record.
    setSearchText(QString());
    search(false);
    Edit1->setFocus();
    const QString key = pickTarget();
    if (!PickTargets::headerTarget(m_info.master, key))
        return;
    QLineEdit* edit = PickTargets::callerEdit(m_info.master, key);
    setSearchText(edit ? edit->text() : QString());
    BitBtn3Click();
}

bool MasterQuickPicker::choose()
{
    // A key without a row writes nothing; the picker closes all the same.
    PickTargets::writeHeader(m_info.master, pickTarget(), dataSet->str(QStringLiteral("bh")),
                             dataSet->str(m_info.nameColumn));
    return true;
}

void MasterQuickPicker::closing()
{
    PickTargets::restoreCallerEdit(m_info.master, pickTarget());
}
