/*
 * Registers everything the sales side offers with the program's shared registries: windows,
 * document kinds, list and line formats, print templates and a demo data step.
 * registerSalesModule() is the single entry point, and the helpers above it are private to this
 * unit. Registration stores names, descriptions and factories, while windows are built by the
 * factories and the demo documents are entered by the stored step. The same short keys, such as
 * xsd or xsskd, tie a document's formats and templates together.
 */
#include "SalesModule.h"

#include "DemoData.h"
#include "DisplayFormats.h"
#include "DocumentOpeners.h"
#include "SalesDemoData.h"
#include "StandardReports.h"
#include "Tfrm_qtskd.h"
#include "Tfrm_qtskdcx.h"
#include "Tfrm_qtskdlb.h"
#include "Tfrm_xsd.h"
#include "Tfrm_xsdcx.h"
#include "Tfrm_xsdd.h"
#include "Tfrm_xsddcx.h"
#include "Tfrm_xsddlb.h"
#include "Tfrm_xsddxz.h"
#include "Tfrm_xsdlb.h"
#include "Tfrm_xsdxz.h"
#include "Tfrm_xsskd.h"
#include "Tfrm_xsskdcx.h"
#include "Tfrm_xsskdlb.h"
#include "Tfrm_xsthd.h"
#include "Tfrm_xsthdcx.h"
#include "Tfrm_xsthdlb.h"
#include "Tfrm_ysqccx.h"
#include "Tfrm_ysqcd.h"
#include "Tfrm_ysqclb.h"
#include "WindowRegistry.h"
#include "Tfrm_xsddhzb.h"
#include "Tfrm_xsddhzbcx.h"
#include "Tfrm_xsddmxb.h"
#include "Tfrm_xsddmxbcx.h"
#include "Tfrm_xsddzxzkb.h"
#include "Tfrm_xsddzxzkbcx.h"
#include "Tfrm_xshzb.h"
#include "Tfrm_xshzbcx.h"
#include "Tfrm_xsmxb.h"
#include "Tfrm_xsmxbcx.h"
#include "Tfrm_spxsmlb.h"
#include "Tfrm_spxsmlbcx.h"
#include "Tfrm_yshzb.h"
#include "Tfrm_yshzbcx.h"
#include "Tfrm_ysmxb.h"
#include "Tfrm_ysmxbcx.h"

namespace {
// The registry key is the class name from Qt's meta-object, so T must declare Q_OBJECT; without it
// the name of its base class would be registered instead. T also needs a constructor callable
// without arguments. The window gets no parent here.
template <class T>
void registerWindow()
{
    WindowRegistry::registerWindow(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}

// Each description is a comma-separated list of column name and caption. The column names must be
// those of the dataset shown, and the keys must be the ones the windows ask for.
void registerDisplayFormats()
{
    const QString goods = GoodsLineDisplayColumns();
    RegisterDisplayFormat(QStringLiteral("xsd"), DisplayFormatColumns(goods));
    RegisterDisplayFormat(QStringLiteral("xsthd"), DisplayFormatColumns(goods));
    // Order lines have the common goods columns plus gb, the closed mark, which deliveries and
    // returns do not show.
    RegisterDisplayFormat(QStringLiteral("xsdd"), DisplayFormatColumns(goods + QStringLiteral(", gb 关闭")));
    // The order and delivery lists share one text. %1 is the account caption and %2 the caption of
    // skje, so the order list shows skje as 预收金额 and the delivery list as 收款金额, while je stays the
    // document's total in both.
    const QString goodsList = QStringLiteral("xz 选择, rq 日期, dh 单号, wldw 客户, bm 部门, jbr 经办人, ck 仓库, yhzh %1, "
                                             "skje %2, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注");
    RegisterDisplayFormat(QStringLiteral("xsddlb"), DisplayFormatColumns(goodsList.arg(QStringLiteral("收款帐户"), QStringLiteral("预收金额"))));
    RegisterDisplayFormat(QStringLiteral("xsdlb"), DisplayFormatColumns(goodsList.arg(QStringLiteral("收款帐户"), QStringLiteral("收款金额"))));
    // Written out in full because the shared text cannot give this order: here je follows the
    // auditor instead of standing before the audit mark. The account and amount are captioned as
    // paid, since a return gives money back.
    RegisterDisplayFormat(QStringLiteral("xsthdlb"),
                          DisplayFormatColumns(QStringLiteral("xz 选择, rq 日期, dh 单号, wldw 客户, bm 部门, jbr 经办人, ck 仓库, "
                                                              "yhzh 付款帐户, skje 付款金额, sh 审核, shr 审核人, je 金额, "
                                                              "zdr 制单人, bz 备注")));
    // No warehouse and no skje here: the received amount is je itself.
    RegisterDisplayFormat(QStringLiteral("qtskdlb"),
                          DisplayFormatColumns(QStringLiteral("xz 选择, rq 日期, dh 单号, wldw 客户, bm 部门, jbr 经办人, "
                                                              "yhzh 收款帐户, je 收款金额, sh 审核, shr 审核人, zdr 制单人, bz 备注")));
    // These are the lines of a collection, not a list of collections. Each one stands for a sales
    // document, with its total, what was settled before, what is still open and what is collected
    // this time.
    RegisterDisplayFormat(QStringLiteral("xsskd"),
                          DisplayFormatColumns(QStringLiteral("xsrq 单据日期, xsdh 单号, djlx1 单据类型, je 总金额, jsje 已结算金额, "
                                                              "wskje 未收款金额, skje 本次收款, bz 备注")));
    // Collections alone among these lists show pjh, the bill number.
    RegisterDisplayFormat(QStringLiteral("xsskdlb"),
                          DisplayFormatColumns(QStringLiteral("xz 选择, rq 日期, dh 单号, wldw 客户, bm 部门, jbr 经办人, "
                                                              "yhzh 收款帐户, pjh 票据号, je 收款金额, sh 审核, shr 审核人, "
                                                              "zdr 制单人, bz 备注")));
    // An opening receivable moves no money, so it has neither an account nor a received amount,
    // only je.
    RegisterDisplayFormat(QStringLiteral("ysqcdlb"),
                          DisplayFormatColumns(QStringLiteral("xz 选择, rq 日期, dh 单号, wldw 客户, bm 部门, jbr 经办人, je 金额, "
                                                              "sh 审核, shr 审核人, zdr 制单人, bz 备注")));
}

// The standard templates of the documents; the lists' templates come with the common ones.
void registerReports()
{
    // Fetched once and shared by the three goods documents. The lambda below captures it by
    // reference, which holds because the lambda is used only inside this function.
    const QList<ReportField> lines = GoodsLineReportFields();
    const auto document = [&](const char* key, const char* title, const char* accountLabel, const char* amountLabel) {
        // Account and amount labels serve as both halves of their pairs, so a document's template
        // uses the same words for the field and its caption. The Chinese texts have to go through
        // fromUtf8; the keys are plain ASCII, for which fromLatin1 is enough.
        RegisterDocumentReport(QString::fromLatin1(key), QString::fromUtf8(title),
                               {{"单据编号", "单号"},
                                {"单据日期", "日期"},
                                {"单位名称", "客户"},
                                {"仓库", "仓库"},
                                {"部门", "部门"},
                                {"经办人", "经办人"},
                                {QString::fromUtf8(accountLabel), QString::fromUtf8(accountLabel)},
                                {QString::fromUtf8(amountLabel), QString::fromUtf8(amountLabel)},
                                {"备注", "备注"}},
                               lines);
    };
    // The three goods documents differ only in title and in these two labels. The labels must
    // agree with the field names the document windows supply when printing.
    document("xsdd", "销售订单", "收款帐户", "预收金额");
    document("xsd", "销售出库单", "收款帐户", "收款金额");
    document("xsthd", "销售退货单", "付款帐户", "付款金额");
    // The empty last argument means no line columns: this receipt prints its header only. Its
    // customer field is named 客户, where the goods documents use 单位名称.
    RegisterDocumentReport(QStringLiteral("qtskd"), QStringLiteral("其他收款单"),
                           {{"单据编号", "单号"},
                            {"单据日期", "日期"},
                            {"客户", "客户"},
                            {"部门", "部门"},
                            {"经办人", "经办人"},
                            {"收款帐户", "收款帐户"},
                            {"收款金额", "收款金额"},
                            {"备注", "备注"}},
                           {});
    // Thousands separators and two decimals: 1234.5 prints as 1,234.50.
    const QString money = QStringLiteral("#,##0.00");
    // The line columns repeat the eight of the xsskd display format, in the same order and with
    // the same captions, so a column added to one belongs in the other too. The four amounts carry
    // the money format; the date, number, kind and remark columns do not. In the header, the field
    // 采购折让 is captioned 销售折让, so the two halves of a pair are not interchangeable.
    RegisterDocumentReport(QStringLiteral("xsskd"), QStringLiteral("销售收款单"),
                           {{"单据编号", "单号"},
                            {"单据日期", "日期"},
                            {"单位名称", "客户"},
                            {"部门", "部门"},
                            {"经办人", "经办人"},
                            {"收款帐户", "收款帐户"},
                            {"票据号", "票据号"},
                            {"收款合计", "收款合计"},
                            {"预收抵应收", "预收抵应收"},
                            {"采购折让", "销售折让"},
                            {"收款金额", "收款金额"},
                            {"应收款余额", "应收款余额"},
                            {"备注", "备注"}},
                           {{"xsrq", "单据日期", 70},
                            {"xsdh", "单号", 95},
                            {"djlx1", "单据类型", 70},
                            {"je", "总金额", 75, true, money},
                            {"jsje", "已结算金额", 75, true, money},
                            {"wskje", "未收款金额", 75, true, money},
                            {"skje", "本次收款", 75, true, money},
                            {"bz", "备注", 90}});
    // Like the other receipt, header only; its amount is named 应收金额 because it is owed, not
    // received.
    RegisterDocumentReport(QStringLiteral("ysqcd"), QStringLiteral("应收期初单"),
                           {{"单据编号", "单号"},
                            {"单据日期", "日期"},
                            {"客户", "客户"},
                            {"部门", "部门"},
                            {"经办人", "经办人"},
                            {"应收金额", "应收金额"},
                            {"备注", "备注"}},
                           {});
}
} // namespace

// Has to run before other code looks up a sales window by name, prints a sales document or fills
// the demo data.
void registerSalesModule()
{
    // The template argument is the only place a class is named here, so renaming a class also
    // changes its key; strings elsewhere that hold the old name would no longer find it.
    registerWindow<Tfrm_xsdd>();
    registerWindow<Tfrm_xsddlb>();
    registerWindow<Tfrm_xsddcx>();
    registerWindow<Tfrm_xsd>();
    registerWindow<Tfrm_xsdlb>();
    registerWindow<Tfrm_xsdcx>();
    registerWindow<Tfrm_xsddxz>();
    registerWindow<Tfrm_xsthd>();
    registerWindow<Tfrm_xsthdlb>();
    registerWindow<Tfrm_xsthdcx>();
    registerWindow<Tfrm_xsskd>();
    registerWindow<Tfrm_xsskdlb>();
    registerWindow<Tfrm_xsskdcx>();
    registerWindow<Tfrm_xsdxz>();
    registerWindow<Tfrm_qtskd>();
    registerWindow<Tfrm_qtskdlb>();
    registerWindow<Tfrm_qtskdcx>();
    registerWindow<Tfrm_ysqcd>();
    registerWindow<Tfrm_ysqclb>();
    registerWindow<Tfrm_ysqccx>();

    // The windows that show the sales kinds, for the reports' drill-downs.
    DocumentOpeners::registerKind(QStringLiteral("12"), QStringLiteral("Tfrm_xsskd"));
    // The codes are the djlx values stored with the documents, the same ones the receivable
    // ledger's movement table uses. A ledger row of kind 10 therefore leads to Tfrm_xsd.
    DocumentOpeners::registerKind(QStringLiteral("09"), QStringLiteral("Tfrm_xsdd"));
    DocumentOpeners::registerKind(QStringLiteral("10"), QStringLiteral("Tfrm_xsd"));
    DocumentOpeners::registerKind(QStringLiteral("11"), QStringLiteral("Tfrm_xsthd"));
    DocumentOpeners::registerKind(QStringLiteral("26"), QStringLiteral("Tfrm_qtskd"));

    // The sales and receivables reports.
    registerWindow<Tfrm_xsddhzb>();
    registerWindow<Tfrm_xsddhzbcx>();
    registerWindow<Tfrm_xsddmxb>();
    registerWindow<Tfrm_xsddmxbcx>();
    registerWindow<Tfrm_xsddzxzkb>();
    registerWindow<Tfrm_xsddzxzkbcx>();
    registerWindow<Tfrm_xshzb>();
    registerWindow<Tfrm_xshzbcx>();
    registerWindow<Tfrm_xsmxb>();
    registerWindow<Tfrm_xsmxbcx>();
    registerWindow<Tfrm_spxsmlb>();
    registerWindow<Tfrm_spxsmlbcx>();
    registerWindow<Tfrm_yshzb>();
    registerWindow<Tfrm_yshzbcx>();
    registerWindow<Tfrm_ysmxb>();
    registerWindow<Tfrm_ysmxbcx>();
    // Only the eight report windows have a format; the classes ending in cx get none. Each key is
    // the class name without its Tfrm_ prefix.
    RegisterReportFormat<Tfrm_xsddhzb>("xsddhzb");
    RegisterReportFormat<Tfrm_xsddmxb>("xsddmxb");
    RegisterReportFormat<Tfrm_xsddzxzkb>("xsddzxzkb");
    RegisterReportFormat<Tfrm_xshzb>("xshzb");
    RegisterReportFormat<Tfrm_xsmxb>("xsmxb");
    RegisterReportFormat<Tfrm_spxsmlb>("spxsmlb");
    RegisterReportFormat<Tfrm_yshzb>("yshzb");
    RegisterReportFormat<Tfrm_ysmxb>("ysmxb");

    // Formats and templates do not depend on the windows above having been built, as they are
    // stored by key alone.
    registerDisplayFormats();
    registerReports();
    // After the purchases: the deliveries take goods the receipts brought in.
    DemoData::registerStep(300, QStringLiteral("销售单据"), [](Database& db) { SalesDemoData::fill(db); });
}
