#include "RepairModule.h"

#include "DemoData.h"
#include "DisplayFormats.h"
#include "RepairDemoData.h"
#include "RepairOrderDemoData.h"
#include "ReportTemplate.h"
#include "StandardReports.h"
#include "Tfrm_clda.h"
#include "Tfrm_cldacx.h"
#include "Tfrm_clzl.h"
#include "Tfrm_cxcx.h"
#include "Tfrm_fycx.h"
#include "Tfrm_gzzl.h"
#include "Tfrm_jcd.h"
#include "Tfrm_jcdlb.h"
#include "Tfrm_jcdlbcx.h"
#include "Tfrm_qclx.h"
#include "Tfrm_qclxzl.h"
#include "Tfrm_qczk.h"
#include "Tfrm_qtfy.h"
#include "Tfrm_qtfylb.h"
#include "Tfrm_qtfylbcx.h"
#include "Tfrm_qtfyzl.h"
#include "Tfrm_wxcllb.h"
#include "Tfrm_wxcllbcx.h"
#include "Tfrm_wxgy.h"
#include "Tfrm_wxgyzl.h"
#include "Tfrm_wxgz.h"
#include "Tfrm_wxgzcx.h"
#include "Tfrm_wxlx.h"
#include "Tfrm_wxlxcx.h"
#include "Tfrm_wxlxzl.h"
#include "Tfrm_wxxm.h"
#include "Tfrm_wxxmcx.h"
#include "Tfrm_wxxmlb.h"
#include "Tfrm_wxxmlbcx.h"
#include "Tfrm_wxxmzl.h"
#include "Tfrm_wxxmzlcx.h"
#include "Tfrm_wxyw.h"
#include "Tfrm_wxywcx.h"
#include "WindowRegistry.h"

namespace {
template <class T>
void registerWindow()
{
    WindowRegistry::registerWindow(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}

void registerCatalogueWindows()
{
    registerWindow<Tfrm_qclx>();
    registerWindow<Tfrm_qclxzl>();
    registerWindow<Tfrm_cxcx>();
    registerWindow<Tfrm_wxgy>();
    registerWindow<Tfrm_wxgyzl>();
    registerWindow<Tfrm_wxlx>();
    registerWindow<Tfrm_wxlxzl>();
    registerWindow<Tfrm_wxlxcx>();
    registerWindow<Tfrm_wxxm>();
    registerWindow<Tfrm_wxxmzl>();
    registerWindow<Tfrm_wxxmcx>();
    registerWindow<Tfrm_wxxmzlcx>();
    registerWindow<Tfrm_wxgz>();
    registerWindow<Tfrm_gzzl>();
    registerWindow<Tfrm_wxgzcx>();
    registerWindow<Tfrm_qtfy>();
    registerWindow<Tfrm_qtfyzl>();
    registerWindow<Tfrm_fycx>();

    registerWindow<Tfrm_clda>();
    registerWindow<Tfrm_clzl>();
    registerWindow<Tfrm_cldacx>();
}

void registerCatalogueReports()
{
    const QString money = QStringLiteral("0.00");
    RegisterListReport(QStringLiteral("qclx"), QStringLiteral("汽车类型"),
                       {{"bh", "编号", 60}, {"mc", "车型", 160}, {"cj", "厂家", 160}});
    RegisterListReport(QStringLiteral("wxgy"), QStringLiteral("维修工艺"), {{"bh", "编号", 60}, {"mc", "工艺", 200}});
    RegisterListReport(QStringLiteral("wxlx"), QStringLiteral("维修类型"),
                       {{"bh", "编号", 60}, {"mc", "维修类型", 140}, {"bz", "备注", 160}});
    RegisterListReport(QStringLiteral("wxxm"), QStringLiteral("维修项目"),
                       {{"bh", "编号", 60},
                        {"mc", "项目名称", 160},
                        {"gs", "工时", 50, false, money},
                        {"gsdj", "工时单价", 60, false, money},
                        {"wxgymc", "维修工艺", 80},
                        {"bz", "备注", 120}});
    RegisterListReport(QStringLiteral("wxgz"), QStringLiteral("维修故障"),
                       {{"bh", "编号", 60}, {"mc", "故障名称", 160}, {"bz", "备注", 160}});
    RegisterListReport(QStringLiteral("qtfy"), QStringLiteral("其他费用"),
                       {{"bh", "编号", 60}, {"mc", "费用名称", 140}, {"je", "费用金额", 70, false, money}, {"bz", "备注", 140}});
    const QList<ReportField> vehicles{{"bh", "编号", 50},     {"cph", "车牌号", 70},  {"qclx", "车型", 90},
                                      {"lc", "里程", 50},     {"wldw", "车主", 120},  {"lxr", "联系人", 50},
                                      {"dh", "电话", 80},     {"vin", "VIN号", 110},  {"nsrq", "年审日期", 65},
                                      {"bxjsrq", "保险结束日期", 70}};
    RegisterListReport(QStringLiteral("cldalb"), QStringLiteral("车辆档案列表"), vehicles);
    RegisterListReport(QStringLiteral("clda"), QStringLiteral("车辆档案"), vehicles);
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
// The repair queries: windows, dialogs, display formats and print templates (the grid's columns).
void registerRepairQueries()
{
    registerWindow<Tfrm_wxyw>();
    registerWindow<Tfrm_wxywcx>();
    registerWindow<Tfrm_wxxmlb>();
    registerWindow<Tfrm_wxxmlbcx>();
    registerWindow<Tfrm_wxcllb>();
    registerWindow<Tfrm_wxcllbcx>();
    registerWindow<Tfrm_qtfylb>();
    registerWindow<Tfrm_qtfylbcx>();
    RegisterReportFormat<Tfrm_wxyw>("wxyw");
    RegisterReportFormat<Tfrm_wxxmlb>("wxxmlb");
    RegisterReportFormat<Tfrm_wxcllb>("wxcllb");
    RegisterReportFormat<Tfrm_qtfylb>("qtfylb");
    const auto print = [](const char* key, const char* title, const QList<ReportColumn>& columns) {
        QList<ReportField> fields;
        for (const ReportColumn& c : columns)
            fields << ReportField{c.field, c.title, c.width, c.footer == GridFooterKind::Sum, c.picture};
        RegisterListReport(QLatin1String(key), QString::fromUtf8(title), fields);
    };
    print("wxyw", "维修业务查询", Tfrm_wxyw::columns());
    print("wxxmlb", "维修项目查询", Tfrm_wxxmlb::columns());
    print("wxcllb", "维修材料查询", Tfrm_wxcllb::columns());
    print("qtfylb", "其他费用查询", Tfrm_qtfylb::columns());
}
} // namespace

void registerRepairModule()
{
    registerCatalogueWindows();
    registerCatalogueReports();
    // After the masters, whose partners and employees the vehicles name; before the documents.
    DemoData::registerStep(150, QStringLiteral("汽修资料"), [](Database& db) { RepairDemoData::fill(db); });
    registerWindow<Tfrm_qczk>();
    registerWindow<Tfrm_jcd>();
    registerWindow<Tfrm_jcdlb>();
    registerWindow<Tfrm_jcdlbcx>();
    registerReports();
    registerDisplayFormats();
    DemoData::registerStep(600, QStringLiteral("维修工单"), [](Database& db) { RepairOrderDemoData::fill(db); });
    registerRepairQueries();
}
