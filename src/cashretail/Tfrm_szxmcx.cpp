/*
 * Searches the items by code or name and puts the chosen one on the document line. FormShow starts
 * from the name on that line and runs the search at once; choose writes code and name back through
 * the line dataset that Tfrm_szxm::itemLineTarget names.
 */
#include "Tfrm_szxmcx.h"

#include "Database.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Query.h"
#include "Tdm.h"
#include "Tfrm_szxm.h"

#include <QLineEdit>

Tfrm_szxmcx::Tfrm_szxmcx(QWidget* parent)
    : QuickSearchDialog(QStringLiteral("收支项目快速查询"), QStringLiteral("ado_szxmcx"), parent)
{
    addColumn(QStringLiteral("bm"), QStringLiteral("编号"), 100);
    addColumn(QStringLiteral("flmc"), QStringLiteral("名称"), 200);
    resize(420, 400);
}

QString Tfrm_szxmcx::searchSql(bool withText, bool ordered, QVariantMap&) const
{
    QString sql = QStringLiteral("select * from szfl");
    // One arg call fills both %1 places: with the operator "like" this gives "where bm like :p or
    // flmc like :p".
    if (withText)
        sql += QStringLiteral(" where bm %1 :p or flmc %1 :p").arg(dm->ADOConnection1->likeOperator());
    if (ordered)
        sql += QStringLiteral(" order by bm");
    return sql;
}

void Tfrm_szxmcx::FormShow()
{
    Query* lines = Tfrm_szxm::itemLineTarget(pickTarget());
    setSearchText(lines && lines->isActive() && !lines->isEmpty() ? lines->str(QStringLiteral("mc")) : QString());
    Edit1->setFocus();
    BitBtn3Click();
}

// False means nothing was written: no line dataset for the target, lines not open, or no hit.
bool Tfrm_szxmcx::choose()
{
    Query* lines = Tfrm_szxm::itemLineTarget(pickTarget());
    if (!lines || !lines->isActive() || dataSet->isEmpty())
        return false;
    DocumentWindow::fillItemLine(lines, dataSet->str(QStringLiteral("bm")).trimmed(), dataSet->str(QStringLiteral("flmc")));
    return true;
}
