/*
 * Registers what the stock subsystem offers with the registries of the application: window
 * factories, column formats, the windows that open a document kind, print templates and a step of
 * the demo data. registerStockModule is the single entry point and calls the helpers above it in
 * turn. The parts find each other by text, such as class names, document keys and kind numbers, so
 * a changed name has to be changed in each place that uses it.
 */
#include "StockModule.h"

#include "DemoData.h"
#include "DisplayFormats.h"
#include "DocumentOpeners.h"
#include "StandardReports.h"
#include "StockDemoData.h"
#include "Tfrm_dbhzb.h"
#include "Tfrm_dbhzbcx.h"
#include "Tfrm_drcx.h"
#include "Tfrm_kcqc.h"
#include "Tfrm_kcqccx.h"
#include "Tfrm_kcqclb.h"
#include "Tfrm_pkckd.h"
#include "Tfrm_pkckdcx.h"
#include "Tfrm_pkckdlb.h"
#include "Tfrm_pyrkd.h"
#include "Tfrm_pyrkdcx.h"
#include "Tfrm_pyrkdlb.h"
#include "Tfrm_qtckd.h"
#include "Tfrm_qtckdcx.h"
#include "Tfrm_qtckdlb.h"
#include "Tfrm_qtrkd.h"
#include "Tfrm_qtrkdcx.h"
#include "Tfrm_qtrkdlb.h"
#include "Tfrm_sjkchzb.h"
#include "Tfrm_sjkchzbcx.h"
#include "Tfrm_sjkcmxb.h"
#include "Tfrm_sjkcmxbcx.h"
#include "Tfrm_spdbd.h"
#include "Tfrm_spdbdcx.h"
#include "Tfrm_spdbdlb.h"
#include "Tfrm_sppdd.h"
#include "Tfrm_sppddcx.h"
#include "Tfrm_sppddlb.h"
#include "Tfrm_zmkchzb.h"
#include "Tfrm_zmkchzbcx.h"
#include "Tfrm_zmkcmxb.h"
#include "Tfrm_zmkcmxbcx.h"
#include "WindowRegistry.h"

namespace {
// Registers a factory under the class name from the meta object; no window is created at this
// point. T needs its own Q_OBJECT, because without it staticMetaObject is that of the base class
// and the window would be registered under the wrong name. It must also be constructible without
// arguments.
template <class T>
void registerWindow()
{
    WindowRegistry::registerWindow(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}

void registerDisplayFormats()
{
    // Field names and order follow StockFields::goodsColumns, so a column added there needs an
    // entry here too.
    const QString goods = QStringLiteral("bh 编号, mc 商品名称, txm 条形码, gg 规格, dw 单位, sl 数量, js 件数, dj 单价, je 金额, bz 备注");
    for (const char* key : {"qtrkd", "qtckd", "spdbd", "pyrkd", "pkckd", "kcqcd", "lld", "tld"})
        RegisterDisplayFormat(QLatin1String(key), DisplayFormatColumns(goods));
    // The count sheet has its own format because its lines carry three quantities: sl1 from the
    // books, sl2 as counted, and sl for the gain or loss, where other documents keep the quantity
    // moved.
    RegisterDisplayFormat(QStringLiteral("sppdd"),
                          DisplayFormatColumns(QStringLiteral("bh 编号, mc 商品名称, txm 条形码, gg 规格, dw 单位, sl1 帐面数量, "
                                                       "sl2 实盘数量, dj 成本单价, sl 盈亏数量, je 盈亏金额, bz 备注")));
    // The warehouse columns go in at %1, which stands directly before bm, so the inserted text
    // must end with a comma and a space. With "ck 仓库, " the middle part reads "dh 单号, ck 仓库, bm
    // 部门".
    const QString list = QStringLiteral("xz 选择, rq 日期, dh 单号, %1bm 部门, jbr 经办人, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注");
    for (const char* key : {"qtrkdlb", "qtckdlb", "sppddlb", "pyrkdlb", "pkckdlb", "kcqcdlb", "lldlb", "tldlb"})
        RegisterDisplayFormat(QLatin1String(key), DisplayFormatColumns(list.arg(QStringLiteral("ck 仓库, "))));
    RegisterDisplayFormat(QStringLiteral("spdbdlb"), DisplayFormatColumns(list.arg(QStringLiteral("ck 发出仓, ck1 转入仓, "))));
    RegisterReportFormat<Tfrm_sjkchzb>("sjkchzb");
    RegisterReportFormat<Tfrm_sjkcmxb>("sjkcmxb");
    RegisterReportFormat<Tfrm_zmkchzb>("zmkchzb");
    RegisterReportFormat<Tfrm_zmkcmxb>("zmkcmxb");
    RegisterReportFormat<Tfrm_dbhzb>("dbhzb");
}

// The windows the stock ledgers' 明细 opens: the stock documents', and those of the requisitions
// when their windows are there.
void registerDocumentKinds()
{
    // Maps a kind number, as stored in djlx, to the class name of the window that shows such
    // documents. The classes are given as text, so the requisition windows of kinds 24 and 25 need
    // not be known here at compile time.
    const char* const kinds[][2] = {{"14", "Tfrm_qtrkd"}, {"15", "Tfrm_qtckd"}, {"16", "Tfrm_spdbd"},
                                    {"18", "Tfrm_pyrkd"}, {"19", "Tfrm_pkckd"}, {"24", "Tfrm_lld"},
                                    {"25", "Tfrm_tld"}};
    // A kind that already has a window class keeps it, so an earlier registration wins over this
    // table.
    for (const auto& k : kinds)
        if (DocumentOpeners::windowClassOf(QLatin1String(k[0])).isEmpty())
            DocumentOpeners::registerKind(QLatin1String(k[0]), QLatin1String(k[1]));
}

// The standard templates of the documents; the lists' templates come with the common ones.
void registerReports()
{
    const QString money = QStringLiteral("#,##0.00");
    // The printed lines leave out the barcode that the grid shows. Prices and amounts use the
    // money format, quantities are printed without decimals.
    const QList<ReportField> goods{{"bh", "编号", 60},
                                   {"mc", "商品名称", 130},
                                   {"gg", "规格", 80},
                                   {"dw", "单位", 35},
                                   {"sl", "数量", 45, true, QStringLiteral("0")},
                                   {"js", "件数", 55},
                                   {"dj", "单价", 60, false, money},
                                   {"je", "金额", 75, true, money},
                                   {"bz", "备注", 80}};
    const QList<ReportField> header{{"单据编号", "单号"}, {"单据日期", "日期"}, {"仓库", "仓库"},
                                    {"部门", "部门"},     {"经办人", "经办人"}, {"备注", "备注"}};
    RegisterDocumentReport(QStringLiteral("qtrkd"), QStringLiteral("其他入库单"), header, goods);
    RegisterDocumentReport(QStringLiteral("qtckd"), QStringLiteral("其他出库单"), header, goods);
    RegisterDocumentReport(QStringLiteral("pyrkd"), QStringLiteral("盘盈入库单"), header, goods);
    RegisterDocumentReport(QStringLiteral("pkckd"), QStringLiteral("盘亏出库单"), header, goods);
    RegisterDocumentReport(QStringLiteral("kcqcd"), QStringLiteral("库存期初单"), header, goods);
    RegisterDocumentReport(QStringLiteral("lld"), QStringLiteral("领料单"), header, goods);
    RegisterDocumentReport(QStringLiteral("tld"), QStringLiteral("退料单"), header, goods);
    // The transfer cannot share the common header, since it prints an issuing and a receiving
    // warehouse in place of the single one.
    RegisterDocumentReport(QStringLiteral("spdbd"), QStringLiteral("商品调拨单"),
                           {{"单据编号", "单号"},
                            {"单据日期", "日期"},
                            {"发出仓库", "发出仓"},
                            {"转入仓库", "转入仓"},
                            {"部门", "部门"},
                            {"经办人", "经办人"},
                            {"备注", "备注"}},
                           goods);
    RegisterDocumentReport(QStringLiteral("sppdd"), QStringLiteral("商品盘点单"), header,
                           {{"bh", "编号", 60},
                            {"mc", "商品名称", 130},
                            {"gg", "规格", 80},
                            {"dw", "单位", 35},
                            {"sl1", "帐面数量", 55, true, QStringLiteral("0")},
                            {"sl2", "实盘数量", 55, true, QStringLiteral("0")},
                            {"dj", "成本单价", 60, false, money},
                            {"sl", "盈亏数量", 55, true, QStringLiteral("0")},
                            {"je", "盈亏金额", 75, true, money},
                            {"bz", "备注", 80}});
}
} // namespace

void registerStockModule()
{
    // A document comes as a group of three: its window, its list ending in "lb" and its query
    // dialog ending in "cx". Other code refers to these windows by class name, as stockReports
    // does for the four stock reports, so a window missing here cannot be found by that name. The
    // opening stock differs in its naming: the class is Tfrm_kcqc, but its formats and print
    // template are registered under kcqcd.
    registerWindow<Tfrm_qtrkd>();
    registerWindow<Tfrm_qtrkdlb>();
    registerWindow<Tfrm_qtrkdcx>();
    registerWindow<Tfrm_qtckd>();
    registerWindow<Tfrm_qtckdlb>();
    registerWindow<Tfrm_qtckdcx>();
    registerWindow<Tfrm_spdbd>();
    registerWindow<Tfrm_spdbdlb>();
    registerWindow<Tfrm_spdbdcx>();
    registerWindow<Tfrm_sppdd>();
    registerWindow<Tfrm_sppddlb>();
    registerWindow<Tfrm_sppddcx>();
    registerWindow<Tfrm_drcx>();
    registerWindow<Tfrm_pyrkd>();
    registerWindow<Tfrm_pyrkdlb>();
    registerWindow<Tfrm_pyrkdcx>();
    registerWindow<Tfrm_pkckd>();
    registerWindow<Tfrm_pkckdlb>();
    registerWindow<Tfrm_pkckdcx>();
    registerWindow<Tfrm_kcqc>();
    registerWindow<Tfrm_kcqclb>();
    registerWindow<Tfrm_kcqccx>();
    registerWindow<Tfrm_sjkchzb>();
    registerWindow<Tfrm_sjkchzbcx>();
    registerWindow<Tfrm_sjkcmxb>();
    registerWindow<Tfrm_sjkcmxbcx>();
    registerWindow<Tfrm_zmkchzb>();
    registerWindow<Tfrm_zmkchzbcx>();
    registerWindow<Tfrm_zmkcmxb>();
    registerWindow<Tfrm_zmkcmxbcx>();
    registerWindow<Tfrm_dbhzb>();
    registerWindow<Tfrm_dbhzbcx>();

    // The demo step registered last just stores a function. When it runs, it asks the window
    // registry for the opening, receipt, issue, transfer and count windows, so their registrations
    // above must have been made by then.
    registerDisplayFormats();
    registerDocumentKinds();
    registerReports();
    // After the purchases: the issues, transfers and counts take from the stock they brought.
    DemoData::registerStep(300, QStringLiteral("库存单据"), [](Database& db) { StockDemoData::fill(db); });
}
