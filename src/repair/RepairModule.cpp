#include "RepairModule.h"

#include "DemoData.h"
#include "DisplayFormats.h"
#include "RepairOrderDemoData.h"
#include "ReportTemplate.h"
#include "StandardReports.h"
#include "Tfrm_jcd.h"
#include "Tfrm_jcdlb.h"
#include "Tfrm_jcdlbcx.h"
#include "Tfrm_qczk.h"
#include "WindowRegistry.h"

namespace {
template <class T>
void registerWindow()
{
    WindowRegistry::registerWindow(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}

// The reception's print: the order's header, the faults as the lines (dataset 1); the labour,
// material and fee sums as variables.
void registerReports()
{
    ReportTemplate reception = MakeDocumentReport(QStringLiteral("接车单"),
                           {{"dh", "单号"},
                            {"单位名称", "单位名称"},
                            {"联系人", "联系人"},
                            {"单位电话", "电话"},
                            {"工时合计", "工时合计"},
                            {"工时费用", "工时费用"},
                            {"配件费用", "配件费用"},
                            {"其他费用", "其他费用"}},
                           {{"bh", "故障代码", 80}, {"mc", "故障名称", 200}});
    // The reception hands over no maker or auditor.
    for (ReportBand& band : reception.bands)
        band.items.removeIf([](const ReportItem& item) {
            return item.text.contains(QStringLiteral("[制单人]")) || item.text.contains(QStringLiteral("[审核人]"));
        });
    RegisterReportTemplate(QStringLiteral("jcd"), reception);
}

void registerDisplayFormats()
{
    RegisterDisplayFormat(QStringLiteral("jcdlb"),
                          DisplayFormatColumns(QStringLiteral("dh 单号, zt 状态, rq 登记日期, wldw 单位名称, cph 车牌号, "
                                                              "fdjh 发动机号, dph 底盘号, lc 里程, wxlx 维修类型, qclx 车型, "
                                                              "qcmc 车名, fx 返修")));
}
} // namespace

void registerRepairModule()
{
    registerWindow<Tfrm_qczk>();
    registerWindow<Tfrm_jcd>();
    registerWindow<Tfrm_jcdlb>();
    registerWindow<Tfrm_jcdlbcx>();
    registerReports();
    registerDisplayFormats();
    DemoData::registerStep(600, QStringLiteral("维修工单"), [](Database& db) { RepairOrderDemoData::fill(db); });
}
