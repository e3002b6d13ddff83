/*
 * Makes the cash and retail windows known to the rest of the program, which reaches them by name.
 * One call registers the window factories, the document kinds that a statement row can open, the
 * report and grid formats and two demo data steps. Everything is tied together by strings: a class
 * name here must be the one a list config asks for, and a report key the one its window prints
 * with. Registration only stores entries, so it can run before the data module exists.
 */
#include "CashretailModule.h"

#include "CashDemoData.h"
#include "DemoData.h"
#include "DisplayFormats.h"
#include "DocumentOpeners.h"
#include "StandardReports.h"
#include "Tfrm_deljl.h"
#include "Tfrm_gqd.h"
#include "Tfrm_lsd.h"
#include "Tfrm_lsdjmx.h"
#include "Tfrm_lsdjylb.h"
#include "Tfrm_lsdjylbcx.h"
#include "Tfrm_lssk.h"
#include "Tfrm_lw.h"
#include "ReportWindow.h"
#include "RetailDemoData.h"
#include "Tfrm_pospz.h"
#include "Tfrm_qtsrd.h"
#include "Tfrm_qtsrdcx.h"
#include "Tfrm_qtsrdlb.h"
#include "Tfrm_qtzcd.h"
#include "Tfrm_qtzcdcx.h"
#include "Tfrm_qtzcdlb.h"
#include "Tfrm_szhzb.h"
#include "Tfrm_szhzbcx.h"
#include "Tfrm_szmxb.h"
#include "Tfrm_szmxbcx.h"
#include "Tfrm_szxm.h"
#include "Tfrm_szxmcx.h"
#include "Tfrm_szxmhzb.h"
#include "Tfrm_szxmhzbcx.h"
#include "Tfrm_szzhqc.h"
#include "Tfrm_szzhqclb.h"
#include "Tfrm_yhcqkd.h"
#include "Tfrm_yhcqkdcx.h"
#include "Tfrm_yhcqkdlb.h"
#include "WindowRegistry.h"
#include "Tfrm_lsmlb.h"
#include "Tfrm_lsmlbcx.h"

namespace {
// Registers T under its own class name, so the name cannot drift from the class. T needs Q_OBJECT,
// or staticMetaObject is the base class's and the window lands under the wrong name, and it needs
// a constructor without arguments. The window is created only when the factory is called; this
// matters because constructors such as CashItemDocument's ask dm for their datasets, and mkdata
// registers the modules before it creates dm.
template <class T>
void registerWindow()
{
    WindowRegistry::registerWindow(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}

// Each format is a list of pairs, field name then heading, stored under a window's key. The keys
// are those of CashItemKind and CashLists: qtsrd for the document, qtsrdlb for its list. A column
// added to one of those configs needs its pair here too.
void registerDisplayFormats()
{
    // The heading of mc repeats the kind's itemTitle, and it is all that differs between these two
    // formats.
    RegisterDisplayFormat(QStringLiteral("qtsrd"), DisplayFormatColumns(QStringLiteral("mc 收入项目, je 金额, bz 备注")));
    RegisterDisplayFormat(QStringLiteral("qtzcd"), DisplayFormatColumns(QStringLiteral("mc 支出项目, je 金额, bz 备注")));
    // Income and expense lists show the same columns, so one text serves both.
    const QString list = QStringLiteral("xz 选择, rq 日期, dh 单号, bm 部门, jbr 经办人, yhzh 银行帐户, pjh 票据号, je 金额, "
                                        "sh 审核, shr 审核人, zdr 制单人, bz 备注");
    RegisterDisplayFormat(QStringLiteral("qtsrdlb"), DisplayFormatColumns(list));
    RegisterDisplayFormat(QStringLiteral("qtzcdlb"), DisplayFormatColumns(list));
    // The transfer list has two accounts, so it cannot use the shared text.
    RegisterDisplayFormat(QStringLiteral("yhcqkdlb"),
                          DisplayFormatColumns(QStringLiteral("xz 选择, rq 日期, dh 单号, bm 部门, jbr 经办人, yhzh 转出银行帐户, "
                                                       "yhzh1 转入银行帐户, je 金额, pjh 票据号, sh 审核, shr 审核人, zdr 制单人, "
                                                       "bz 备注")));
    RegisterDisplayFormat(QStringLiteral("szzhqclb"), DisplayFormatColumns(QStringLiteral("yhzhid 帐户编号, yhzh 帐户名称, je 金额, bz 备注")));
}

// The windows of every kind that moves money through an account, for the statement's 明细: the
// money documents of this subsystem and the sales documents, named by class (the purchase documents
// register themselves). A kind whose window is not there opens nothing.
void registerMoneyDocuments()
{
    // Classes are given as text because several, such as Tfrm_xsd, belong to the sales side and
    // are not included here. The compiler does not check these names.
    const char* const kinds[][2] = {{"09", "Tfrm_xsdd"},  {"10", "Tfrm_xsd"},    {"11", "Tfrm_xsthd"},
                                    {"12", "Tfrm_xsskd"}, {"20", "Tfrm_qtsrd"},  {"21", "Tfrm_qtzcd"},
                                    {"22", "Tfrm_yhcqkd"}, {"26", "Tfrm_qtskd"}};
    // A kind that already has a window keeps it, so an entry made earlier wins over this table.
    // Kind 22 is registered before this runs and is passed over.
    for (const auto& k : kinds)
        if (DocumentOpeners::windowClassOf(QLatin1String(k[0])).isEmpty())
            DocumentOpeners::registerKind(QLatin1String(k[0]), QLatin1String(k[1]));
}

// The first name of each pair is the key under which a value arrives, the second the caption
// printed beside it. For income and expense the keys must equal the names in
// CashItemDocument::printVariables; je is no print variable and comes from the header dataset.
void registerReports()
{
    // The documents hand over their header alone: the template shows the caller's pairs.
    const auto document = [](const char* key, const char* title, const char* account) {
        // The account serves as both key and caption, since it is the one entry that differs
        // between the two documents. The empty last list means that no line table is printed, as
        // the window hands over no lines.
        RegisterDocumentReport(QString::fromLatin1(key), QString::fromUtf8(title),
                               {{"单据编号", "单号"},
                                {"单据日期", "日期"},
                                {"部门", "部门"},
                                {"经办人", "经办人"},
                                {QString::fromUtf8(account), QString::fromUtf8(account)},
                                {"票据号", "票据号"},
                                {"je", "金额", 80, false, QStringLiteral("#,##0.00")},
                                {"备注", "备注"}},
                               {});
    };
    // Must be the kind's accountLabel without its colon, because printVariables cuts the colon off
    // before using it as the name.
    document("qtsrd", "其他收入单", "收款帐户");
    document("qtzcd", "其他支出单", "付款帐户");
    // Registered by itself because a transfer prints two accounts, the paying one and the
    // receiving one.
    RegisterDocumentReport(QStringLiteral("yhcqkd"), QStringLiteral("银行存取款单"),
                           {{"单据编号", "单号"},
                            {"单据日期", "日期"},
                            {"部门", "部门"},
                            {"经办人", "经办人"},
                            {"转出帐户", "转出帐户"},
                            {"转入帐户", "转入帐户"},
                            {"je", "金额", 80, false, QStringLiteral("#,##0.00")},
                            {"票据号", "票据号"},
                            {"备注", "备注"}},
                           {});
    // The retail receipt: the customer block and the counter's header, then the lines.
    RegisterDocumentReport(QStringLiteral("lsd"), QStringLiteral("零售单"),
                           {{"单据编号", "单号"},
                            {"单据日期", "日期"},
                            {"单位名称", "客户"},
                            {"单位电话", "电话"},
                            {"仓库", "仓库"},
                            {"收款帐户", "收款帐户"},
                            {"备注", "备注"}},
                           {{QStringLiteral("bh"), QStringLiteral("商品编码"), 80},
                            {QStringLiteral("mc"), QStringLiteral("商品名称"), 150},
                            {QStringLiteral("gg"), QStringLiteral("规格"), 70},
                            {QStringLiteral("dw"), QStringLiteral("单位"), 40},
                            {QStringLiteral("zk"), QStringLiteral("折扣"), 40},
                            {QStringLiteral("sl"), QStringLiteral("数量"), 50, true},
                            {QStringLiteral("dj"), QStringLiteral("单价"), 70, false, QStringLiteral("#,##0.00")},
                            {QStringLiteral("je"), QStringLiteral("折扣金额"), 80, true, QStringLiteral("#,##0.00")}});
    // A list report has no header block: it is just the rows, with field, heading and width for
    // each column. The fields must exist in the dataset that the window prints.
    RegisterListReport(QStringLiteral("lsdjylb"), QStringLiteral("零售单据一览表"),
                       {{QStringLiteral("rq"), QStringLiteral("日期"), 80},
                        {QStringLiteral("dh"), QStringLiteral("单号"), 110},
                        {QStringLiteral("ck"), QStringLiteral("仓库"), 80},
                        {QStringLiteral("bh"), QStringLiteral("商品编号"), 80},
                        {QStringLiteral("mc"), QStringLiteral("商品名称"), 140},
                        {QStringLiteral("gg"), QStringLiteral("规格"), 70},
                        {QStringLiteral("dw"), QStringLiteral("单位"), 40},
                        {QStringLiteral("sl"), QStringLiteral("数量"), 50, true},
                        {QStringLiteral("dj"), QStringLiteral("单价"), 60, false, QStringLiteral("#,##0.00")},
                        {QStringLiteral("zk"), QStringLiteral("折扣"), 40},
                        {QStringLiteral("je"), QStringLiteral("金额"), 80, true, QStringLiteral("#,##0.00")},
                        {QStringLiteral("zkje"), QStringLiteral("折扣金额"), 80, true, QStringLiteral("#,##0.00")}});
    // The item file is printed flat, one row per item; the parent's code in sjbm shows where an
    // item belongs.
    RegisterListReport(QStringLiteral("szxm"), QStringLiteral("收支项目"),
                       {{QStringLiteral("bm"), QStringLiteral("编码"), 100},
                        {QStringLiteral("flmc"), QStringLiteral("收支项目"), 200},
                        {QStringLiteral("sjbm"), QStringLiteral("上级编码"), 100}});
    // The same four fields as this key's display format above, so grid and print stay alike.
    RegisterListReport(QStringLiteral("szzhqclb"), QStringLiteral("收支帐户期初列表"),
                       {{QStringLiteral("yhzhid"), QStringLiteral("帐户编号"), 90},
                        {QStringLiteral("yhzh"), QStringLiteral("帐户名称"), 160},
                        {QStringLiteral("je"), QStringLiteral("金额"), 100, true, QStringLiteral("#,##0.00")},
                        {QStringLiteral("bz"), QStringLiteral("备注"), 160}});
}
} // namespace

// Has to run before any of these windows is opened by name and, when the demo set is built, before
// DemoData::runAll, which would otherwise miss the two steps.
void registerCashretailModule()
{
    registerWindow<Tfrm_szxm>();
    registerWindow<Tfrm_szxmcx>();
    registerWindow<Tfrm_szzhqclb>();
    registerWindow<Tfrm_szzhqc>();
    registerWindow<Tfrm_qtsrd>();
    registerWindow<Tfrm_qtsrdlb>();
    registerWindow<Tfrm_qtsrdcx>();
    registerWindow<Tfrm_qtzcd>();
    registerWindow<Tfrm_qtzcdlb>();
    registerWindow<Tfrm_qtzcdcx>();
    registerWindow<Tfrm_yhcqkd>();
    registerWindow<Tfrm_yhcqkdlb>();
    registerWindow<Tfrm_yhcqkdcx>();
    // The transfer belongs to this module, so its kind is registered directly and does not rely on
    // the table in registerMoneyDocuments.
    DocumentOpeners::registerKind(QStringLiteral("22"), QStringLiteral("Tfrm_yhcqkd"));
    registerWindow<Tfrm_lsmlb>();
    registerWindow<Tfrm_lsmlbcx>();
    // The key is the one by which the report's format is found. A new report window needs this
    // call as well as its registerWindow.
    RegisterReportFormat<Tfrm_lsmlb>("lsmlb");
    registerWindow<Tfrm_szhzb>();
    registerWindow<Tfrm_szhzbcx>();
    registerWindow<Tfrm_szmxb>();
    registerWindow<Tfrm_szmxbcx>();
    registerWindow<Tfrm_szxmhzb>();
    registerWindow<Tfrm_szxmhzbcx>();
    registerWindow<Tfrm_lsd>();
    registerWindow<Tfrm_lssk>();
    registerWindow<Tfrm_deljl>();
    registerWindow<Tfrm_gqd>();
    registerWindow<Tfrm_lw>();
    registerWindow<Tfrm_pospz>();
    registerWindow<Tfrm_lsdjylb>();
    registerWindow<Tfrm_lsdjylbcx>();
    registerWindow<Tfrm_lsdjmx>();
    RegisterReportFormat<Tfrm_lsdjylb>("lsdjylb");
    // Fills in just the kinds that have no window yet. The class names are stored as text, so the
    // sales windows need not be registered at this point.
    registerMoneyDocuments();
    RegisterReportFormat<Tfrm_szhzb>("szhzb");
    RegisterReportFormat<Tfrm_szmxb>("szmxb");
    RegisterReportFormat<Tfrm_szxmhzb>("szxmhzb");

    registerDisplayFormats();
    registerReports();
    // After the trade documents: the accounts and the items' demo rows come with it.
    DemoData::registerStep(500, QStringLiteral("收支单据"), [](Database& db) { CashDemoData::fill(db); });
    // The higher number places retail after the cash step at 500, whose opening balances and items
    // are then present. The callback is only stored here and runs when the demo set is built.
    DemoData::registerStep(600, QStringLiteral("零售单据"), [](Database& db) { RetailDemoData::fill(db); });
}
