/*
 * Supplies the purchasing kinds, fields and messages to the shared partner rules, which build the
 * actual change and delete checks.
 */
#include "PurchaseRules.h"

#include "PartnerRules.h"

namespace PurchaseRules {
namespace {
const PartnerRules::Side& side()
{
    // The last two entries are functions, not results, so the shared rules can call them when they
    // need them.
    static const PartnerRules::Side s{QStringLiteral("05"), QStringLiteral("08"), QStringLiteral("fkje"),
                                      QStringLiteral("fkje2"), QStringLiteral("yfcd"), QStringLiteral("本单存在付款记录，不能删除！"),
                                      &OrderProgress::purchase, &paymentAllocations};
    return s;
}
} // namespace

DocumentRules order() { return PartnerRules::order(side()); }
DocumentRules receipt() { return PartnerRules::fulfilment(side()); }
DocumentRules purchaseReturn() { return PartnerRules::returned(QStringLiteral("单据已被结算，不能修改！")); }
DocumentRules payment() { return PartnerRules::settlement(side()); }

AllocationConfig paymentAllocations()
{
    AllocationConfig c;
    c.documentKind = QStringLiteral("08");
    c.targets = {{QStringLiteral("06"), QStringLiteral("采购入库单"), false},
                 {QStringLiteral("07"), QStringLiteral("采购退货单"), true}};
    c.settledField = QStringLiteral("fkje2");
    c.ownAmountField = QStringLiteral("fkje");
    c.linkField = QStringLiteral("cgdh");
    c.dateField = QStringLiteral("cgrq");
    c.pickDialog = QStringLiteral("Tfrm_cgdxz");
    // The two messages mirror each other because return lines are negative: a receipt with 500
    // unpaid takes 0 to 500, a return with -320 unpaid takes -320 to 0.
    c.positiveLineMessage = QStringLiteral("本次付款金额大于未付款金额或者小于0：[%1]");
    c.negativeLineMessage = QStringLiteral("本次付款金额：[%1] 不能小于未付款金额或大于0");
    return c;
}

} // namespace PurchaseRules
