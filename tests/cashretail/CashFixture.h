#pragma once
#include "Database.h"
#include "DocumentWindow.h"
#include "Grid.h"
#include "Query.h"

// Master records and typing helpers of the cash tests.
namespace CashFixture {

// A department, an employee, two accounts and the items: 01 营业外收入 with 0101 租金收入 and
// 0102 利息收入, 02 管理费用 with 0201 房租.
inline void addMasters(Database& db)
{
    db.exec("insert into bmda (bh, mc) values ('B1', '财务部')");
    db.exec("insert into zyda (bh, xm) values ('E1', '孙出纳')");
    db.exec("insert into yhzh (bh, mc) values ('01', '现金'), ('02', '工商银行')");
    db.exec("insert into szfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '营业外收入'), ('0101', '01', '01', '租金收入'),"
            " ('0102', '02', '01', '利息收入'), ('02', '02', '0', '管理费用'), ('0201', '01', '02', '房租')");
}

// An item line typed into the grid: a new line, the item's name and Enter, then the amount.
inline void typeItem(DocumentWindow& w, const QString& item, const QString& amount)
{
    w.N1Click();
    w.DBGridEh1->setCurrentIndex(w.DBGridEh1->model()->index(w.config().lines->row(), 0));
    w.config().lines->setValue(QStringLiteral("mc"), item);
    w.lineCodeTyped(QString());
    w.lineEnterPressed();
    w.config().lines->setValue(QStringLiteral("je"), amount);
    w.lineCellEdited(QStringLiteral("je"), amount);
}

inline void chooseAccount(DocumentWindow& w, const QString& code, const QString& name)
{
    w.config().header->setValue(QStringLiteral("yhzhid"), code);
    w.config().header->setValue(QStringLiteral("yhzh"), name);
}

// The stored lines of a document as "code:name:amount", in their order.
inline QString storedLines(Database& db, const QString& number, const QString& kind)
{
    Query lines(&db);
    lines.open("select bh, mc, je from ywmx where dh = :dh and djlx = :kind order by id", {{"dh", number}, {"kind", kind}});
    QStringList list;
    for (lines.first(); !lines.eof(); lines.next())
        list << lines.str("bh") + ":" + lines.str("mc") + ":" + QString::number(lines.field("je").asFloat());
    return list.join('|');
}

} // namespace CashFixture
