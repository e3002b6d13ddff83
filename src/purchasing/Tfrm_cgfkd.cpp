/*
 * Describes the purchase payment to the common settlement window: its fields, messages, document
 * kinds, rules and ledger. The constructor is all there is; entry, checking and saving run in the
 * base class from this configuration.
 */
#include "Tfrm_cgfkd.h"

#include "PayableLedger.h"
#include "PurchaseFields.h"
#include "PurchaseRules.h"

Tfrm_cgfkd::Tfrm_cgfkd(QWidget* parent) : SettlementWindow(parent)
{
    SettlementConfig s;
    s.kind = QStringLiteral("08");
    s.kindName = QStringLiteral("采购付款单");
    s.prefix = QStringLiteral("FK");
    s.rightStem = QStringLiteral("0104");
    s.key = QStringLiteral("cgfkd");
    s.headerQuery = QStringLiteral("ado_cgfkd");
    s.linesQuery = QStringLiteral("ado_cgfkdmx");
    s.partnerKind = 0;
    s.partner = PurchaseFields::supplier(QStringLiteral("BitBtn8"));
    s.partnerMissingMessage = QStringLiteral("请先选择供应商！");
    s.accountLabel = QStringLiteral("付款帐户：");
    s.accountMissingMessage = QStringLiteral("付款帐户不能为空，请选择！");
    s.amountMissingMessage = QStringLiteral("请输入付款金额！");
    s.noLinesMessage = QStringLiteral("单据体不能为空，请选择应付款采购单！");
    s.paid = {QStringLiteral("fkje"), QStringLiteral("付款金额：")};
    // Besides the money paid, a payment can use up an earlier prepayment (yfcd) or record a
    // discount (cgzr).
    s.offset = {QStringLiteral("yfcd"), QStringLiteral("预付抵应付：")};
    s.discount = {QStringLiteral("cgzr"), QStringLiteral("采购折让：")};
    s.total = {QStringLiteral("je"), QStringLiteral("付款合计：")};
    s.balance = {QStringLiteral("yfkye"), QStringLiteral("应付款余额：")};
    s.advance = {QStringLiteral("yfkye1"), QStringLiteral("预付款余额：")};
    s.zeroOnNew = {QStringLiteral("fkje1"), QStringLiteral("wfkje")};
    s.openTitle = QStringLiteral("未付款金额");
    s.amountTitle = QStringLiteral("本次付款");
    s.offsetTooLargeMessage = QStringLiteral("预付抵应付款不能大于预付款余额！");
    s.zeroTotalMessage = QStringLiteral("付款合计不能为0！");
    // %1 stands for the header total and %2 for the sum of the lines: a total of 500 against lines
    // of 480 does not match.
    s.totalMismatchMessage = QStringLiteral("付款合计：[%1] 不等于本次付款合计：[%2]");
    s.openingKind = QStringLiteral("03");
    s.goodsKind = QStringLiteral("06");
    s.returnKind = QStringLiteral("07");
    // The deposit is the order's fkje, which the order window titles 预付金额.
    s.depositKind = QStringLiteral("05");
    s.depositField = QStringLiteral("fkje");
    s.otherKind = QStringLiteral("27");
    // Only a pointer is kept, so the ledger returned by reference must outlive this window.
    s.ledger = &PayableBook();
    s.relatedReports = {QStringLiteral("Tfrm_yfhzb"), QStringLiteral("Tfrm_yfmxb"), QStringLiteral("Tfrm_szhzb"),
                        QStringLiteral("Tfrm_szmxb")};
    s.rules = PurchaseRules::payment();
    s.allocations = PurchaseRules::paymentAllocations();
    // The names are what a print template refers to. 预付款余额 is offered here although the standard
    // template does not place it.
    const std::pair<const char*, const char*> printed[] = {{"付款帐户", "yhzh"}, {"票据号", "pjh"}, {"付款合计", "je"},
                                      {"预付抵应付", "yfcd"}, {"采购折让", "cgzr"}, {"付款金额", "fkje"},
                                      {"应付款余额", "yfkye"}, {"预付款余额", "yfkye1"}, {"单据日期", "rq"},
                                      {"单据编号", "dh"}, {"部门", "bm"}, {"经办人", "jbr"}, {"制单人", "zdr"},
                                      {"审核人", "shr"}, {"备注", "bz"}};
    // The names hold Chinese text and need UTF-8 decoding; the field names are plain ASCII.
    for (const auto& [name, field] : printed)
        s.printFields << qMakePair(QString::fromUtf8(name), QString::fromLatin1(field));
    setupSettlement(s);
}
