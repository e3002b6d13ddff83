/*
 * Makes the purchasing part known to the rest of the program: window factories, document openers,
 * grid display formats, print templates and the demo data step. registerPurchasingModule is the
 * entry point and the functions above it are its private helpers. Strings tie the parts together:
 * a window is found by its class name, a grid layout or print template by a short key such as cgd,
 * and a document by a two-digit kind such as 06. A string changed here has to change in the
 * windows that use it as well. No window is built during registration, since the registry receives
 * only factories.
 */
#include "PurchasingModule.h"

#include "DemoData.h"
#include "DisplayFormats.h"
#include "DocumentOpeners.h"
#include "PurchasingDemoData.h"
#include "StandardReports.h"
#include "Tfrm_cgd.h"
#include "Tfrm_cgdcx.h"
#include "Tfrm_cgdd.h"
#include "Tfrm_cgddcx.h"
#include "Tfrm_cgddlb.h"
#include "Tfrm_cgddxz.h"
#include "Tfrm_cgdxz.h"
#include "Tfrm_cgfkd.h"
#include "Tfrm_cgfkdcx.h"
#include "Tfrm_cgfkdlb.h"
#include "Tfrm_cgdlb.h"
#include "Tfrm_cgthd.h"
#include "Tfrm_cgthdcx.h"
#include "Tfrm_cgthdlb.h"
#include "Tfrm_qtfkd.h"
#include "Tfrm_qtfkdcx.h"
#include "Tfrm_qtfkdlb.h"
#include "Tfrm_yfqccx.h"
#include "Tfrm_yfqcd.h"
#include "Tfrm_yfqclb.h"
#include "Tfrm_cgddhzb.h"
#include "Tfrm_cgddhzbcx.h"
#include "Tfrm_cgddmxb.h"
#include "Tfrm_cgddmxbcx.h"
#include "Tfrm_cgddzxzkb.h"
#include "Tfrm_cgddzxzkbcx.h"
#include "Tfrm_cghzb.h"
#include "Tfrm_cghzbcx.h"
#include "Tfrm_cgmxb.h"
#include "Tfrm_cgmxbcx.h"
#include "Tfrm_yfhzb.h"
#include "Tfrm_yfhzbcx.h"
#include "Tfrm_yfmxb.h"
#include "Tfrm_yfmxbcx.h"
#include "WindowRegistry.h"

namespace {
// Registers T under the class name that Qt's meta-object reports, so Tfrm_cgd can be reached
// through the string Tfrm_cgd that other windows' configurations hold. T needs its own Q_OBJECT:
// without it staticMetaObject is the base class's, and the window would be registered under the
// base's name. T must also be constructible without arguments.
template <class T>
void registerWindow()
{
    // The lambda captures nothing and builds a new window without a parent on each call.
    WindowRegistry::registerWindow(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}

// The order reports set these same keys as ReportConfig::key, for example cgddhzb in Tfrm_cgddhzb;
// a different spelling here would put the window and its format under separate names.
void registerReportFormats()
{
    RegisterReportFormat<Tfrm_cgddhzb>("cgddhzb");
    RegisterReportFormat<Tfrm_cgddmxb>("cgddmxb");
    RegisterReportFormat<Tfrm_cgddzxzkb>("cgddzxzkb");
    RegisterReportFormat<Tfrm_cghzb>("cghzb");
    RegisterReportFormat<Tfrm_cgmxb>("cgmxb");
    RegisterReportFormat<Tfrm_yfhzb>("yfhzb");
    RegisterReportFormat<Tfrm_yfmxb>("yfmxb");
}

// Each column list is text: pairs of field name and title, parted by commas. A field renamed in a
// query must be renamed in these strings too, because the compiler cannot notice a mismatch.
void registerDisplayFormats()
{
    RegisterDisplayFormat(QStringLiteral("cgd"), DisplayFormatColumns(GoodsLineDisplayColumns()));
    RegisterDisplayFormat(QStringLiteral("cgthd"), DisplayFormatColumns(GoodsLineDisplayColumns()));
    // The order adds gb, a line's closed flag, to the common goods columns. The leading comma
    // joins it to the last of them, so the common list must not end in a comma itself.
    RegisterDisplayFormat(QStringLiteral("cgdd"), DisplayFormatColumns(GoodsLineDisplayColumns() + QStringLiteral(", gb 关闭")));
    // One pattern for the three goods document lists, which differ in two titles only: %1 is the
    // account's and %2 the amount's.
    const QString goodsList = QStringLiteral("xz 选择, rq 日期, dh 单号, wldw 供应商, bm 部门, jbr 经办人, ck 仓库, yhzh %1, "
                                             "fkje %2, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注");
    // The two-argument arg fills both places in one pass, so the order list gets "yhzh 付款帐户, fkje
    // 预付金额".
    RegisterDisplayFormat(QStringLiteral("cgddlb"), DisplayFormatColumns(goodsList.arg(QStringLiteral("付款帐户"), QStringLiteral("预付金额"))));
    RegisterDisplayFormat(QStringLiteral("cgdlb"), DisplayFormatColumns(goodsList.arg(QStringLiteral("付款帐户"), QStringLiteral("付款金额"))));
    // On a return the money comes back, so the titles speak of receiving; the fields remain yhzh
    // and fkje.
    RegisterDisplayFormat(QStringLiteral("cgthdlb"), DisplayFormatColumns(goodsList.arg(QStringLiteral("收款帐户"), QStringLiteral("收款金额"))));
    // There is no warehouse and just one amount: je itself is titled 付款金额 here, a title that fkje
    // has in the receipt list.
    RegisterDisplayFormat(QStringLiteral("qtfkdlb"),
                          DisplayFormatColumns(QStringLiteral("xz 选择, rq 日期, dh 单号, wldw 供应商, bm 部门, jbr 经办人, yhzh 付款帐户, "
                                        "je 付款金额, sh 审核, shr 审核人, zdr 制单人, bz 备注")));
    // These are the lines inside a payment, not a list of documents, so there is no xz column to
    // tick. A line sets a document's total (je) beside the part settled, the part still open and
    // the part this payment pays (fkje).
    RegisterDisplayFormat(QStringLiteral("cgfkd"),
                          DisplayFormatColumns(QStringLiteral("cgrq 单据日期, cgdh 单号, djlx1 单据类型, je 总金额, jsje 已结算金额, "
                                                       "wfkje 未付款金额, fkje 本次付款, bz 备注")));
    RegisterDisplayFormat(QStringLiteral("cgfkdlb"),
                          DisplayFormatColumns(QStringLiteral("xz 选择, rq 日期, dh 单号, wldw 供应商, bm 部门, jbr 经办人, yhzh 付款帐户, "
                                                       "pjh 票据号, je 付款金额, sh 审核, shr 审核人, zdr 制单人, bz 备注")));
    RegisterDisplayFormat(QStringLiteral("yfqcdlb"),
                          DisplayFormatColumns(QStringLiteral("xz 选择, rq 日期, dh 单号, wldw 供应商, bm 部门, jbr 经办人, je 金额, "
                                                       "sh 审核, shr 审核人, zdr 制单人, bz 备注")));
    registerReportFormats();
}

// The standard templates of the documents; the lists' templates come with the common ones.
void registerReports()
{
    // The lambda below captures this by reference, which holds because it is called only within
    // this function.
    const QList<ReportField> lines = GoodsLineReportFields();
    // Groups thousands and keeps two decimals, so 1234.5 prints as 1,234.50.
    const QString money = QStringLiteral("#,##0.00");
    // The first text of a pair is the name of a print variable, as listed in
    // Tfrm_cgd::printVariables. The account and amount labels serve as both texts, so they must
    // equal the variable names exactly: the order passes 预付金额, and Tfrm_cgdd gives out fkje under
    // that name.
    const auto document = [&](const char* key, const char* title, const char* accountLabel, const char* amountLabel) {
        RegisterDocumentReport(QString::fromLatin1(key), QString::fromUtf8(title),
                               {{"单据编号", "单号"},
                                {"单据日期", "日期"},
                                {"单位名称", "供应商"},
                                {"仓库", "仓库"},
                                {"部门", "部门"},
                                {"经办人", "经办人"},
                                {QString::fromUtf8(accountLabel), QString::fromUtf8(accountLabel)},
                                {QString::fromUtf8(amountLabel), QString::fromUtf8(amountLabel)},
                                {"备注", "备注"}},
                               lines);
    };
    document("cgdd", "采购订单", "付款帐户", "预付金额");
    document("cgd", "采购入库单", "付款帐户", "付款金额");
    document("cgthd", "采购退货单", "收款帐户", "收款金额");
    // The empty last list means no line columns: this document prints from its header alone.
    RegisterDocumentReport(QStringLiteral("qtfkd"), QStringLiteral("其他付款单"),
                           {{"单据编号", "单号"},
                            {"单据日期", "日期"},
                            {"供应商", "供应商"},
                            {"部门", "部门"},
                            {"经办人", "经办人"},
                            {"付款帐户", "付款帐户"},
                            {"付款金额", "付款金额"},
                            {"备注", "备注"}},
                           {});
    // The line columns repeat the fields and titles of the cgfkd display format, so screen and
    // paper agree; a change to one needs the same change in the other. The four amounts use the
    // money pattern.
    RegisterDocumentReport(QStringLiteral("cgfkd"), QStringLiteral("采购付款单"),
                           {{"单据编号", "单号"},
                            {"单据日期", "日期"},
                            {"单位名称", "供应商"},
                            {"部门", "部门"},
                            {"经办人", "经办人"},
                            {"付款帐户", "付款帐户"},
                            {"票据号", "票据号"},
                            {"付款合计", "付款合计"},
                            {"预付抵应付", "预付抵应付"},
                            {"采购折让", "采购折让"},
                            {"付款金额", "付款金额"},
                            {"应付款余额", "应付款余额"},
                            {"备注", "备注"}},
                           {{"cgrq", "单据日期", 70},
                            {"cgdh", "单号", 95},
                            {"djlx1", "单据类型", 70},
                            {"je", "总金额", 75, true, money},
                            {"jsje", "已结算金额", 75, true, money},
                            {"wfkje", "未付款金额", 75, true, money},
                            {"fkje", "本次付款", 75, true, money},
                            {"bz", "备注", 90}});
    // An opening payable also prints without lines; its single amount is 应付金额.
    RegisterDocumentReport(QStringLiteral("yfqcd"), QStringLiteral("应付期初单"),
                           {{"单据编号", "单号"},
                            {"单据日期", "日期"},
                            {"供应商", "供应商"},
                            {"部门", "部门"},
                            {"经办人", "经办人"},
                            {"应付金额", "应付金额"},
                            {"备注", "备注"}},
                           {});
}
} // namespace

// A new purchasing window needs a line here, since list, query and drill-down links name their
// target by string and can only find what was registered.
void registerPurchasingModule()
{
    registerWindow<Tfrm_cgdd>();
    registerWindow<Tfrm_cgddlb>();
    registerWindow<Tfrm_cgddcx>();
    registerWindow<Tfrm_cgd>();
    registerWindow<Tfrm_cgdlb>();
    registerWindow<Tfrm_cgdcx>();
    registerWindow<Tfrm_cgddxz>();
    registerWindow<Tfrm_cgfkd>();
    registerWindow<Tfrm_cgfkdlb>();
    registerWindow<Tfrm_cgfkdcx>();
    registerWindow<Tfrm_cgdxz>();
    registerWindow<Tfrm_cgthd>();
    registerWindow<Tfrm_cgthdlb>();
    registerWindow<Tfrm_cgthdcx>();
    registerWindow<Tfrm_qtfkd>();
    registerWindow<Tfrm_qtfkdlb>();
    registerWindow<Tfrm_qtfkdcx>();
    registerWindow<Tfrm_yfqcd>();
    registerWindow<Tfrm_yfqclb>();
    registerWindow<Tfrm_yfqccx>();
    // The reports go in together with their query dialogs, whose names end in cx. A report names
    // its dialog as a string, so one is of little use without the other.
    registerWindow<Tfrm_cgddhzb>();
    registerWindow<Tfrm_cgddhzbcx>();
    registerWindow<Tfrm_cgddmxb>();
    registerWindow<Tfrm_cgddmxbcx>();
    registerWindow<Tfrm_cgddzxzkb>();
    registerWindow<Tfrm_cgddzxzkbcx>();
    registerWindow<Tfrm_cghzb>();
    registerWindow<Tfrm_cghzbcx>();
    registerWindow<Tfrm_cgmxb>();
    registerWindow<Tfrm_cgmxbcx>();
    registerWindow<Tfrm_yfhzb>();
    registerWindow<Tfrm_yfhzbcx>();
    registerWindow<Tfrm_yfmxb>();
    registerWindow<Tfrm_yfmxbcx>();

    // The windows that show the purchasing kinds, for the reports' drill-downs.
    DocumentOpeners::registerKind(QStringLiteral("03"), QStringLiteral("Tfrm_yfqcd"));
    // The kind equals DocumentConfig::kind of the window named; Tfrm_cgddmxb::drillDown opens an
    // order through this 05.
    DocumentOpeners::registerKind(QStringLiteral("05"), QStringLiteral("Tfrm_cgdd"));
    DocumentOpeners::registerKind(QStringLiteral("06"), QStringLiteral("Tfrm_cgd"));
    DocumentOpeners::registerKind(QStringLiteral("07"), QStringLiteral("Tfrm_cgthd"));
    DocumentOpeners::registerKind(QStringLiteral("08"), QStringLiteral("Tfrm_cgfkd"));
    DocumentOpeners::registerKind(QStringLiteral("27"), QStringLiteral("Tfrm_qtfkd"));

    registerDisplayFormats();
    registerReports();
    // After the master data: the documents name its goods, suppliers and warehouses.
    DemoData::registerStep(200, QStringLiteral("采购单据"), [](Database& db) { PurchasingDemoData::fill(db); });
}
