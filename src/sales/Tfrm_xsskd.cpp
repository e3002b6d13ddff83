/*
 * Describes the sales collection to the settlement base class. The constructor only fills a config
 * with field names, labels, messages, document kinds and rules, and setupSettlement then takes it
 * over. No method is overridden here, so a change in behaviour goes through the config or the base
 * class.
 */
#include "Tfrm_xsskd.h"

#include "ReceivableLedger.h"
#include "SalesFields.h"
#include "SalesRules.h"

Tfrm_xsskd::Tfrm_xsskd(QWidget* parent) : SettlementWindow(parent)
{
    SettlementConfig s;
    s.kind = QStringLiteral("12");
    s.kindName = QStringLiteral("销售收款单");
    s.prefix = QStringLiteral("SK");
    s.rightStem = QStringLiteral("0204");
    s.key = QStringLiteral("xsskd");
    s.headerQuery = QStringLiteral("ado_xsskd");
    s.linesQuery = QStringLiteral("ado_xsskdmx");
    s.partnerKind = 1;
    s.partner = SalesFields::customer(QStringLiteral("BitBtn8"));
    s.partnerMissingMessage = QStringLiteral("请先选择客户！");
    s.accountLabel = QStringLiteral("收款帐户：");
    s.accountMissingMessage = QStringLiteral("收款帐户不能为空，请选择！");
    s.amountMissingMessage = QStringLiteral("请输入收款金额！");
    s.noLinesMessage = QStringLiteral("单据体不能为空，请选择应收款销售单！");
    // Each pair joins a header field to its label. Money received, advance and discount make up
    // the total: 800, 150 and 50 give 1000, and the lines have to allocate that same 1000.
    s.paid = {QStringLiteral("skje"), QStringLiteral("收款金额：")};
    s.offset = {QStringLiteral("yscd"), QStringLiteral("预收抵应收：")};
    s.discount = {QStringLiteral("xszr"), QStringLiteral("销售折让：")};
    s.total = {QStringLiteral("je"), QStringLiteral("收款合计：")};
    s.balance = {QStringLiteral("yskye"), QStringLiteral("应收款余额：")};
    s.advance = {QStringLiteral("yskye1"), QStringLiteral("预收款余额：")};
    s.zeroOnNew = {QStringLiteral("skje1"), QStringLiteral("wskje")};
    s.openTitle = QStringLiteral("未收款金额");
    s.amountTitle = QStringLiteral("本次收款");
    s.offsetTooLargeMessage = QStringLiteral("预收抵应收款不能大于预收款余额！");
    s.zeroTotalMessage = QStringLiteral("收款合计不能为0！");
    s.totalMismatchMessage = QStringLiteral("收款合计：[%1] 不等于本次收款合计：[%2]");
    // These codes must stay equal to the kinds the documents give themselves: 02 in Tfrm_ysqcd, 10
    // in Tfrm_xsdlb and 11 in Tfrm_xsthd.
    s.openingKind = QStringLiteral("02");
    s.goodsKind = QStringLiteral("10");
    s.returnKind = QStringLiteral("11");
    s.depositKind = QStringLiteral("09");
    s.depositField = QStringLiteral("skje");
    s.otherKind = QStringLiteral("26");
    // Only the address is kept, so the book has to live as long as the window uses it.
    s.ledger = &ReceivableBook();
    s.relatedReports = SalesFields::receivableReports() + SalesFields::accountReports();
    s.rules = SalesRules::collection();
    s.allocations = SalesRules::collectionAllocations();
    // The discount prints under the name the templates have always given it.
    const std::pair<const char*, const char*> printed[] = {
        {"收款帐户", "yhzh"}, {"票据号", "pjh"},    {"收款合计", "je"},      {"预收抵应收", "yscd"}, {"采购折让", "xszr"},
        {"收款金额", "skje"}, {"应收款余额", "yskye"}, {"预收款余额", "yskye1"}, {"单据日期", "rq"},     {"单据编号", "dh"},
        {"部门", "bm"},       {"经办人", "jbr"},    {"制单人", "zdr"},       {"审核人", "shr"},      {"备注", "bz"}};
    // The names are Chinese UTF-8 text and the fields plain ASCII, hence the two conversions. Read
    // as Latin-1, a name of four Chinese characters would become twelve wrong ones.
    for (const auto& [name, field] : printed)
        s.printFields << qMakePair(QString::fromUtf8(name), QString::fromLatin1(field));
    setupSettlement(s);
}
