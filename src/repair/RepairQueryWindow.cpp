/*
 * Supplies the shared behaviour of the repair queries: fixed report settings, a drill-down to the
 * order of the current row, and builders for their columns and filter rows. A query passes its own
 * configuration through setupRepairQuery, which completes it before handing it to the report base.
 * The builders return values for the caller to place, except partner, which changes the dialog
 * configuration it is given.
 */
#include "RepairQueryWindow.h"

#include "Query.h"
#include "RepairOrderRouting.h"

RepairQueryWindow::RepairQueryWindow(QWidget* parent) : ReportWindow(parent) {}

QStringList RepairQueryWindow::classNames()
{
    return {QStringLiteral("Tfrm_wxyw"), QStringLiteral("Tfrm_wxxmlb"), QStringLiteral("Tfrm_wxcllb"),
            QStringLiteral("Tfrm_qtfylb")};
}

// The configuration is taken by value, so the caller's copy stays unchanged. Whatever the caller
// put into the five fields set here is overwritten; all its other settings pass through.
void RepairQueryWindow::setupRepairQuery(ReportConfig config)
{
    config.detailCaption = QStringLiteral("业务明细");
    config.detailLeads = true;
    config.detailRight = QStringLiteral("01");
    config.printRight = QStringLiteral("03");
    config.printPartnerField = QStringLiteral("wlid");
    setupReport(config);
}

// Reads dh from the result's current row, so a query's result has to include that column.
void RepairQueryWindow::drillDown()
{
    OpenRepairOrder(result()->str(QStringLiteral("dh")).trimmed());
}

namespace RepairQueryColumns {
ReportColumn countLabel(const char* field, const char* title, int width)
{
    // The footer is fixed text, not a computed value.
    ReportColumn c = ReportColumns::text(field, title, width);
    c.footer = GridFooterKind::Text;
    c.footerText = QStringLiteral("记录数：");
    return c;
}
} // namespace RepairQueryColumns

namespace RepairQueryFilters {
ReportFilterRow state(const char* name, const char* column)
{
    ReportFilterRow r{ReportFilter::Choice, QLatin1String(column), QStringLiteral("状态：")};
    r.name = QLatin1String(name);
    r.items = {QStringLiteral("待修"), QStringLiteral("在修"), QStringLiteral("已完工"), QStringLiteral("已结算"),
               QStringLiteral("已出厂")};
    return r;
}

ReportFilterRow nature(const char* name, const char* column)
{
    ReportFilterRow r{ReportFilter::Choice, QLatin1String(column), QStringLiteral("性质：")};
    r.name = QLatin1String(name);
    r.items = {QStringLiteral("维修"), QStringLiteral("索赔"), QStringLiteral("保险"), QStringLiteral("三包")};
    return r;
}

ReportFilterRow typed(const char* label, const char* name, const char* column)
{
    // The label is decoded as UTF-8 because it may hold Chinese text, which Latin-1 would garble;
    // the name and column must stay within Latin-1.
    ReportFilterRow r{ReportFilter::Text, QLatin1String(column), QString::fromUtf8(label)};
    r.name = QLatin1String(name);
    return r;
}

ReportFilterRow listed(const char* label, const char* name, const char* column, const char* select)
{
    ReportFilterRow r{ReportFilter::Choice, QLatin1String(column), QString::fromUtf8(label)};
    r.name = QLatin1String(name);
    r.select = QLatin1String(select);
    return r;
}

void partner(ReportQueryConfig& config, const char* edit, const char* column)
{
    // The row is appended, so its place among the filters depends on when the caller calls this.
    config.rows << ReportFilterRow{ReportFilter::Supplier, QLatin1String(column)};
    config.partnerKind = 2;
    config.partnerLabel = QStringLiteral("单位名称：");
    config.partnerEdit = QLatin1String(edit);
    config.fromName = QStringLiteral("DateTimePicker1");
    config.toName = QStringLiteral("DateTimePicker2");
}
} // namespace RepairQueryFilters
