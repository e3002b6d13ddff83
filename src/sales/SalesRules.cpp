/*
 * Derives the rules of orders, deliveries and collections from one description of the sales side,
 * which side() passes to the shared PartnerRules builders. Returns need no such description, just
 * the message that refuses a delete. Collections also take their allocation settings from here,
 * reached through a function pointer in that description.
 */
#include "SalesRules.h"

#include "PartnerRules.h"

namespace SalesRules {
namespace {
const PartnerRules::Side& side()
{
    // The values are positional. The last two are functions rather than results, so building this
    // description calls neither of them.
    static const PartnerRules::Side s{QStringLiteral("09"), QStringLiteral("12"), QStringLiteral("skje"),
                                      QStringLiteral("skje2"), QStringLiteral("yscd"), QStringLiteral("本单存在回款记录，不能删除！"),
                                      &OrderProgress::sales, &collectionAllocations};
    return s;
}
} // namespace

DocumentRules order() { return PartnerRules::order(side()); }
DocumentRules delivery() { return PartnerRules::fulfilment(side()); }
DocumentRules salesReturn() { return PartnerRules::returned(QStringLiteral("单据已被结算，不能删除！")); }
DocumentRules collection() { return PartnerRules::settlement(side()); }

AllocationConfig collectionAllocations()
{
    AllocationConfig c;
    c.documentKind = QStringLiteral("12");
    c.targets = {{QStringLiteral("10"), QStringLiteral("销售出库单"), false},
                 {QStringLiteral("11"), QStringLiteral("销售退货单"), true}};
    // With skje 30 on a delivery, Tfrm_xsd::computeAmounts sets skje2 to 30, so the settled amount
    // counts from 30 and not from 0.
    c.settledField = QStringLiteral("skje2");
    c.ownAmountField = QStringLiteral("skje");
    c.linkField = QStringLiteral("xsdh");
    c.dateField = QStringLiteral("xsrq");
    c.amountField = QStringLiteral("skje");
    c.openField = QStringLiteral("wskje");
    c.pickDialog = QStringLiteral("Tfrm_xsdxz");
    c.positiveLineMessage = QStringLiteral("本次收款金额大于未收款金额或者小于0：[%1]");
    c.negativeLineMessage = QStringLiteral("本次收款金额：[%1] 不能小于未收款金额或大于0");
    return c;
}

} // namespace SalesRules
