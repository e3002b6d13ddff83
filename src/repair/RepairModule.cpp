/*
 * Enters the repair windows, their print templates, grid formats and demo data steps into the
 * application's registries. registerRepairModule is the entry point and runs the helpers one after
 * another. Windows go in by class name with a factory, while prints and formats go in under short
 * text keys that tie a title and a column list to one window or list. The prints of single orders
 * share one form built by orderReport; the work-order lists derive grid format and print from one
 * column text, and the repair queries take their print columns from the window classes.
 */
#include "RepairModule.h"

#include "DemoData.h"
#include "DisplayFormats.h"
#include "RepairDemoData.h"
#include "RepairOrderDemoData.h"
#include "ReportTemplate.h"
#include "StandardReports.h"
#include "Tfrm_ccdjd.h"
#include "Tfrm_ccdjdlb.h"
#include "Tfrm_ccdjdlbcx.h"
#include "Tfrm_cjwx.h"
#include "Tfrm_cjwxdlbcx.h"
#include "Tfrm_cjwxlb.h"
#include "Tfrm_clda.h"
#include "Tfrm_cldacx.h"
#include "Tfrm_clzl.h"
#include "Tfrm_cxcx.h"
#include "Tfrm_fycx.h"
#include "Tfrm_gdgl.h"
#include "Tfrm_gdglcx.h"
#include "Tfrm_gzzl.h"
#include "Tfrm_jcd.h"
#include "Tfrm_jcdlb.h"
#include "Tfrm_jcdlbcx.h"
#include "Tfrm_lld.h"
#include "Tfrm_lldcx.h"
#include "Tfrm_lldlb.h"
#include "Tfrm_pg.h"
#include "Tfrm_pgd.h"
#include "Tfrm_qclx.h"
#include "Tfrm_qclxzl.h"
#include "Tfrm_qczk.h"
#include "Tfrm_qtfy.h"
#include "Tfrm_qtfylb.h"
#include "Tfrm_qtfylbcx.h"
#include "Tfrm_qtfyzl.h"
#include "Tfrm_tld.h"
#include "Tfrm_tldcx.h"
#include "Tfrm_tldlb.h"
#include "Tfrm_wg.h"
#include "Tfrm_wgjsd.h"
#include "Tfrm_wgjsdlb.h"
#include "Tfrm_wgjsdlbcx.h"
#include "Tfrm_wxcllb.h"
#include "Tfrm_wxcllbcx.h"
#include "Tfrm_wxgy.h"
#include "Tfrm_wxgyzl.h"
#include "Tfrm_wxgz.h"
#include "Tfrm_wxgzcx.h"
#include "Tfrm_wxjs.h"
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
// Registers T under the class name in its meta-object, with a factory that makes a new T on each
// call and keeps no pointer to it. T needs a constructor callable without arguments and its own
// Q_OBJECT: without the macro, staticMetaObject would be the base class's and the window would be
// registered under the base's name.
template <class T>
void registerWindow()
{
    WindowRegistry::registerWindow(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}

// Only factories are handed over here; none of these windows is constructed by the registration
// itself.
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
    // The number picture for hours, prices and amounts below. The false in front of it is the sum
    // flag, so these columns print without a total; unit prices and standard fees of different
    // records would not add up to anything useful.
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
    // One column list serves both vehicle prints, so the two differ in key and title only. A
    // column changed here changes in both.
    const QList<ReportField> vehicles{{"bh", "编号", 50},     {"cph", "车牌号", 70},  {"qclx", "车型", 90},
                                      {"lc", "里程", 50},     {"wldw", "车主", 120},  {"lxr", "联系人", 50},
                                      {"dh", "电话", 80},     {"vin", "VIN号", 110},  {"nsrq", "年审日期", 65},
                                      {"bxjsrq", "保险结束日期", 70}};
    RegisterListReport(QStringLiteral("cldalb"), QStringLiteral("车辆档案列表"), vehicles);
    RegisterListReport(QStringLiteral("clda"), QStringLiteral("车辆档案"), vehicles);
}

// Strips the maker and auditor items from a template in place. The caller must do this before
// registering or returning the template, since it is the changed object that counts.
void withoutSigners(ReportTemplate& t)
{
    // The bands are taken by reference: with a copy the removal would be lost at the end of each
    // round.
    for (ReportBand& band : t.bands)
        band.items.removeIf([](const ReportItem& item) {
            // An item goes when its text merely contains a placeholder, so a label sharing the
            // item goes with it: "制单人：[制单人]" is removed whole, while a separate item holding just
            // "制单人：" would stay.
            return item.text.contains(QStringLiteral("[制单人]")) || item.text.contains(QStringLiteral("[审核人]"));
        });
}

// The print of a work order: its header, the faults as the lines (dataset 1); the labour, material
// and fee sums as variables. Orders hand over no maker or auditor.
ReportTemplate orderReport(const QString& title)
{
    // The first list pairs each header name with its printed caption, so 单位电话 prints as 电话; the
    // second gives the line columns with their widths. The names on the left must be the ones the
    // printing window supplies, so rename them on both sides together.
    ReportTemplate order = MakeDocumentReport(title,
                                              {{"dh", "单号"},
                                               {"单位名称", "单位名称"},
                                               {"联系人", "联系人"},
                                               {"单位电话", "电话"},
                                               {"工时合计", "工时合计"},
                                               {"工时费用", "工时费用"},
                                               {"配件费用", "配件费用"},
                                               {"其他费用", "其他费用"}},
                                              {{"bh", "故障代码", 80}, {"mc", "故障名称", 200}});
    withoutSigners(order);
    return order;
}

// The reception's print.
void registerReports()
{
    RegisterReportTemplate(QStringLiteral("jcd"), orderReport(QStringLiteral("接车单")));
}

// The settlement and the exit: the order views, the settlement dialog, and their prints (the
// reception's form under their own titles).
void registerSettlementWindows()
{
    registerWindow<Tfrm_wgjsd>();
    registerWindow<Tfrm_wxjs>();
    registerWindow<Tfrm_ccdjd>();
    // Each orderReport call builds a separate template, so the keys share no object. A change to
    // the form itself reaches all four prints made from it: jcd, wgjsd, ccdjd and cjwx.
    RegisterReportTemplate(QStringLiteral("wgjsd"), orderReport(QStringLiteral("完工结算单")));
    RegisterReportTemplate(QStringLiteral("ccdjd"), orderReport(QStringLiteral("出厂登记单")));
}

void registerDisplayFormats()
{
    // The same twelve columns as the text `list` in registerWorkOrderLists, written out
    // separately. A column added or renamed there does not appear here by itself.
    RegisterDisplayFormat(QStringLiteral("jcdlb"),
                          DisplayFormatColumns(QStringLiteral("dh 单号, zt 状态, rq 登记日期, wldw 单位名称, cph 车牌号, "
                                                              "fdjh 发动机号, dph 底盘号, lc 里程, wxlx 维修类型, qclx 车型, "
                                                              "qcmc 车名, fx 返修")));
}

// The workshop window and the dispatch sheet with its two dialogs; their prints: the order with
// its faults as the lines and the sums as variables, the sheet with its labour lines.
void registerWorkshopWindows()
{
    registerWindow<Tfrm_cjwx>();
    registerWindow<Tfrm_pgd>();
    registerWindow<Tfrm_pg>();
    registerWindow<Tfrm_wg>();
    RegisterReportTemplate(QStringLiteral("cjwx"), orderReport(QStringLiteral("车间维修单")));
    // Unlike the order prints, the lines here are labour items, and the true flags give hours and
    // amount a sum. Hours use a picture with optional decimals, amounts one with two fixed
    // decimals.
    ReportTemplate sheet = MakeDocumentReport(QStringLiteral("派工单"),
                                              {{"dh", "工号"}, {"单位名称", "单位名称"}, {"联系人", "联系人"},
                                               {"单位电话", "电话"}},
                                              {{"bh", "项目编号", 60},
                                               {"mc", "维修项目", 120},
                                               {"gs", "工时", 40, true, "0.##"},
                                               {"je", "金额", 60, true, "0.00"},
                                               {"bm", "维修组", 60},
                                               {"wxr", "维修人", 50},
                                               {"jyy", "检验员", 50},
                                               {"pgrq", "派工日期", 65},
                                               {"wgrq", "完工日期", 65}});
    // Must come before the registration below, which receives the sheet as it stands at that
    // moment.
    withoutSigners(sheet);
    RegisterReportTemplate(QStringLiteral("pgd"), sheet);
}

// The requisition and the return of workshop materials, their lists and query dialogs (their
// print templates, display formats and the ledgers' way to them come with the stock documents').
void registerMaterialWindows()
{
    registerWindow<Tfrm_lld>();
    registerWindow<Tfrm_lldlb>();
    registerWindow<Tfrm_lldcx>();
    registerWindow<Tfrm_tld>();
    registerWindow<Tfrm_tldlb>();
    registerWindow<Tfrm_tldcx>();
}

// The work-order manager and the state lists with their query dialogs, print templates and grid
// formats.
void registerWorkOrderLists()
{
    registerWindow<Tfrm_gdgl>();
    registerWindow<Tfrm_gdglcx>();
    registerWindow<Tfrm_cjwxlb>();
    registerWindow<Tfrm_cjwxdlbcx>();
    registerWindow<Tfrm_wgjsdlb>();
    registerWindow<Tfrm_wgjsdlbcx>();
    registerWindow<Tfrm_ccdjdlb>();
    registerWindow<Tfrm_ccdjdlbcx>();
    // These column texts are parsed further down: each entry is a field name, one space and a
    // heading, and entries are parted by a comma and one space. Keep to that form when editing
    // them.
    const QString manager = QStringLiteral("dh 单号, cph 车牌号, rq 登记日期, jsrq 结算日期, zt 工单状态, wldw 单位名称, "
                                           "zdr 登记人, bm 部门");
    const QString list = QStringLiteral("dh 单号, zt 状态, rq 登记日期, wldw 单位名称, cph 车牌号, fdjh 发动机号, "
                                        "dph 底盘号, lc 里程, wxlx 维修类型, qclx 车型, qcmc 车名, fx 返修");
    // Puts the settlement date right after the registration date. The copy is needed because
    // replace changes its string in place and `list` is const. The searched text must match `list`
    // exactly, comma included; if the heading there is reworded, nothing is replaced and both
    // settled lists silently lose the settlement date.
    const QString settledList = QString(list).replace(QStringLiteral("rq 登记日期,"),
                                                       QStringLiteral("rq 登记日期, jsrq 结算日期,"));
    // A list of pairs, with the settled text used twice: completion and exit lists show the same
    // columns.
    const QList<std::pair<QString, QString>> lists{{QStringLiteral("gdgl"), manager},
                                                   {QStringLiteral("cjwxlb"), list},
                                                   {QStringLiteral("wgjsdlb"), settledList},
                                                   {QStringLiteral("ccdjdlb"), settledList}};
    // Keyed as the list above. A key missing here raises no error: value() then returns an empty
    // title for the print.
    const QHash<QString, QString> titles{{QStringLiteral("gdgl"), QStringLiteral("汽修工单管理")},
                                         {QStringLiteral("cjwxlb"), QStringLiteral("车间维修列表")},
                                         {QStringLiteral("wgjsdlb"), QStringLiteral("完工结算单列表")},
                                         {QStringLiteral("ccdjdlb"), QStringLiteral("出厂登记单列表")}};
    for (const auto& [key, columns] : lists) {
        // The grid format and the print are both made from this one text, so they agree in
        // columns, headings and order.
        RegisterDisplayFormat(key, DisplayFormatColumns(columns));
        QList<ReportField> fields;
        // The separator includes the space. An entry joined by a bare comma would not be split
        // off, and its field would be missing from the print.
        for (const QString& part : columns.split(QStringLiteral(", "))) {
            // "cph 车牌号" gives field cph, heading 车牌号 and width 70. A heading with a space inside
            // would be cut at it, since only the second piece is read, and an entry without a
            // heading would make at(1) run out of range.
            const QStringList f = part.split(QLatin1Char(' '));
            // The partner's name and the order's number as wide as the other lists print them, so
            // that a number prints whole on one line.
            const int width = f.at(0) == QLatin1String("wldw") ? 140 : f.at(0) == QLatin1String("dh") ? 110 : 70;
            ReportField field{f.at(0), f.at(1), width};
            // 结算日期 is stored with its time; the lists show and print the date alone.
            if (field.field == QLatin1String("jsrq"))
                field.dateFormat = QStringLiteral("yyyy-MM-dd");
            fields.append(field);
        }
        RegisterListReport(key, titles.value(key), fields);
    }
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
    // The key given here is repeated in the print calls below; the two must stay equal for a
    // window's grid and print to belong together.
    RegisterReportFormat<Tfrm_wxyw>("wxyw");
    RegisterReportFormat<Tfrm_wxxmlb>("wxxmlb");
    RegisterReportFormat<Tfrm_wxcllb>("wxcllb");
    RegisterReportFormat<Tfrm_qtfylb>("qtfylb");
    // Turns a window's grid columns into print fields and registers them as a list report, so that
    // a column changed in the window class reaches the print without an edit here.
    const auto print = [](const char* key, const char* title, const QList<ReportColumn>& columns) {
        QList<ReportField> fields;
        // Only a Sum footer carries over, as the print's sum flag; a column with another kind of
        // footer prints without a total. Number picture and date format pass unchanged.
        for (const ReportColumn& c : columns)
            fields << ReportField{c.field, c.title, c.width, c.footer == GridFooterKind::Sum, c.picture, c.dateFormat};
        // The key is plain ASCII, so Latin-1 reads it correctly. The title is Chinese and has to
        // be decoded as UTF-8, or it would print garbled.
        RegisterListReport(QLatin1String(key), QString::fromUtf8(title), fields);
    };
    // columns() is called on the class, so no query window has to exist while the prints are
    // registered.
    print("wxyw", "维修业务查询", Tfrm_wxyw::columns());
    print("wxxmlb", "维修项目查询", Tfrm_wxxmlb::columns());
    print("wxcllb", "维修材料查询", Tfrm_wxcllb::columns());
    print("qtfylb", "其他费用查询", Tfrm_qtfylb::columns());
}
} // namespace

// Registers everything the repair part offers. The demo data steps only hand over functions, which
// get their database when they are run; nothing is written to one here.
void registerRepairModule()
{
    registerCatalogueWindows();
    registerCatalogueReports();
    // After the masters, whose partners and employees the vehicles name; before the documents.
    DemoData::registerStep(150, QStringLiteral("汽修资料"), [](Database& db) { RepairDemoData::fill(db); });
    // The reception windows are registered directly; the print jcd and the grid format jcdlb
    // follow in registerReports and registerDisplayFormats.
    registerWindow<Tfrm_qczk>();
    registerWindow<Tfrm_jcd>();
    registerWindow<Tfrm_jcdlb>();
    registerWindow<Tfrm_jcdlbcx>();
    registerWorkshopWindows();
    registerReports();
    registerSettlementWindows();
    registerDisplayFormats();
    registerMaterialWindows();
    registerWorkOrderLists();
    // The higher number places the work orders after step 150, whose catalogues and vehicles they
    // name.
    DemoData::registerStep(600, QStringLiteral("维修工单"), [](Database& db) { RepairOrderDemoData::fill(db); });
    registerRepairQueries();
}
