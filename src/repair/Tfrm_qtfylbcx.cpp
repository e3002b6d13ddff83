/*
 * Builds the filter dialog of the fee report and turns its entries into one select over wxhz and
 * wxfymx, which runs in the report window.
 */
#include "Tfrm_qtfylbcx.h"

#include "FilterSql.h"
#include "RepairQueryWindow.h"
#include "Tfrm_qtfylb.h"
#include "WindowRegistry.h"

Tfrm_qtfylbcx::Tfrm_qtfylbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    using namespace RepairQueryFilters;
    ReportQueryConfig c;
    partner(c, "Edit4", "a.wldw");
    // The fee can be picked from its catalogue, but the filter compares the name stored in the fee
    // line (b.mc).
    ReportFilterRow fee{ReportFilter::Picked, QStringLiteral("b.mc"), QStringLiteral("费用名称：")};
    fee.name = QStringLiteral("Edit3");
    fee.picker = QStringLiteral("Tfrm_qtfy");
    fee.pickTarget = QStringLiteral("qtfylb");
    c.rows << typed("费用编号：", "Edit1", "b.bh") << fee << typed("车牌号：", "Edit2", "a.cph")
           << state("ComboBox1", "a.zt");
    setupQuery(c);
}

bool Tfrm_qtfylbcx::runQuery()
{
    // The left join keeps orders without fee lines; a filter on b.bh or b.mc drops them, since
    // null matches no value.
    FilterSql sql(QStringLiteral("select a.zt, a.dh, a.jsrq, a.cph, a.wlid, a.wldw, a.lxr, b.bh, b.mc, b.je"
                                 " from wxhz a left join wxfymx b on b.dh = a.dh"
                                 " where a.rq >= :from and a.rq <= :to"),
                  {{"from", fromDate().toString(Qt::ISODate)}, {"to", toDate().toString(Qt::ISODate)}});
    addFilters(sql);
    // Comes after addFilters because the order by must end the statement.
    sql.add(QStringLiteral(" and a.djlx = :kind order by a.rq, a.id"), {{"kind", QStringLiteral("99")}});
    auto* report = WindowRegistry::instance<Tfrm_qtfylb>();
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}
