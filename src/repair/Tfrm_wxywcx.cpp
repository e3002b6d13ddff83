/*
 * Builds the filter form of the work-order query and turns it into one SELECT over wxhz, run by
 * the report window. The rows name their columns with the alias a, which runQuery gives to that
 * table.
 */
#include "Tfrm_wxywcx.h"

#include "FilterSql.h"
#include "RepairQueryWindow.h"
#include "Tfrm_wxyw.h"
#include "WindowRegistry.h"

Tfrm_wxywcx::Tfrm_wxywcx(QWidget* parent) : ReportQueryDialog(parent)
{
    using namespace RepairQueryFilters;
    ReportQueryConfig c;
    // The number is added ahead of the partner call, which also works on c, to keep it first in
    // the form.
    c.rows << typed("单号：", "Edit1", "a.dh");
    partner(c, "Edit5", "a.wldw");
    c.rows << ReportFilterRow{ReportFilter::Department, QStringLiteral("a.bm")}
           << ReportFilterRow{ReportFilter::Handler, QStringLiteral("a.jbr")} << typed("车牌号：", "Edit2", "a.cph")
           << typed("发动机号：", "Edit3", "a.fdjh") << typed("底盘号：", "Edit4", "a.dph");
    ReportFilterRow maker{ReportFilter::Maker, QStringLiteral("a.zdr")};
    maker.name = QStringLiteral("ComboBox3");
    c.rows << maker << state("ComboBox4", "a.zt");
    setupQuery(c);
}

bool Tfrm_wxywcx::runQuery()
{
    FilterSql sql(QStringLiteral("select a.* from wxhz a where a.rq >= :from and a.rq <= :to"),
                  {{"from", fromDate().toString(Qt::ISODate)}, {"to", toDate().toString(Qt::ISODate)}});
    addFilters(sql);
    // Comes last because no condition can follow the order clause. Orders of the same day are
    // sorted by id, which keeps their sequence fixed.
    sql.add(QStringLiteral(" and a.djlx = :kind order by a.rq, a.id"), {{"kind", QStringLiteral("99")}});
    auto* report = WindowRegistry::instance<Tfrm_wxyw>();
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}
