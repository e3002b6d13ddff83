/*
 * Builds the filter form of the labour-line query and turns it into one SELECT that the report
 * window runs. The column names of the rows carry the alias a for the order header or b for the
 * labour line, so they are valid just inside the statement of runQuery.
 */
#include "Tfrm_wxxmlbcx.h"

#include "FilterSql.h"
#include "RepairQueryWindow.h"
#include "Tfrm_wxxmlb.h"
#include "WindowRegistry.h"

Tfrm_wxxmlbcx::Tfrm_wxxmlbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    using namespace RepairQueryFilters;
    ReportQueryConfig c;
    partner(c, "Edit4", "a.wldw");
    ReportFilterRow item{ReportFilter::Picked, QStringLiteral("b.mc"), QStringLiteral("项目名称：")};
    item.name = QStringLiteral("Edit3");
    item.picker = QStringLiteral("Tfrm_wxxm");
    item.pickTarget = QStringLiteral("wxxmlb");
    c.rows << typed("项目编号：", "Edit1", "b.bh") << item
           << listed("维修人员：", "ComboBox1", "b.wxr", "select xm from zyda order by bh")
           << typed("车牌号：", "Edit2", "a.cph")
           << listed("维修工艺：", "ComboBox2", "b.wxgymc", "select mc from wxgy order by bh")
           << nature("ComboBox3", "b.xz") << state("ComboBox4", "a.zt");
    setupQuery(c);
}

bool Tfrm_wxxmlbcx::runQuery()
{
    // The order's number on every row, also of an order without labour lines.
    FilterSql sql(QStringLiteral("select a.zt, b.xz, a.dh, a.cph, a.wlid, a.wldw, a.lxr, b.bh, b.mc, b.gs, b.dj, b.wgrq"
                                 " from wxhz a left join wxxmmx b on b.dh = a.dh"
                                 " where a.rq >= :from and a.rq <= :to"),
                  {{"from", fromDate().toString(Qt::ISODate)}, {"to", toDate().toString(Qt::ISODate)}});
    // Conditions have to be appended before the order clause below. One on a b column also drops
    // the orders without labour lines, since the left join leaves their b columns null.
    addFilters(sql);
    sql.add(QStringLiteral(" and a.djlx = :kind order by a.rq, a.id"), {{"kind", QStringLiteral("99")}});
    auto* report = WindowRegistry::instance<Tfrm_wxxmlb>();
    // The window gets the same dates the statement is bound to, so its period agrees with its
    // rows.
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}
