#include "SalesRules.h"

#include "Arithmetic.h"
#include "Database.h"
#include "Messages.h"
#include "OrderProgress.h"
#include "Query.h"
#include "Tdm.h"

#include <cmath>

namespace SalesRules {

DocumentRules order()
{
    DocumentRules rules;
    rules.referencedChangeMessage = QStringLiteral("单据已被执行，不能修改！");
    rules.referencedDeleteMessage = QStringLiteral("单据已被执行，不能删除！");
    rules.deleteCheck = [](Query& header) {
        Database* db = dm->ADOConnection1;
        const QVariantMap customer{{"wlid", header.str(QStringLiteral("wlid"))}};
        const double deposits =
            db->scalar(QStringLiteral("select sum(skje) as skje from ywhz where djlx = '09' and wlid = :wlid"), customer).toDouble();
        const double offsets =
            db->scalar(QStringLiteral("select sum(yscd) as yscd from ywhz where djlx = '12' and wlid = :wlid"), customer).toDouble();
        if (roundMoney(deposits - offsets) < roundMoney(header.field(QStringLiteral("skje")).asFloat())) {
            Messages::information(QStringLiteral("预付款余额不足，不能删除！"));
            return false;
        }
        return true;
    };
    return rules;
}

DocumentRules delivery()
{
    DocumentRules rules;
    rules.referencedChangeMessage = QStringLiteral("单据已被结算，不能修改！");
    rules.referencedDeleteMessage = QStringLiteral("单据已被结算，不能删除！");
    rules.deleteCheck = [](Query& header) {
        const double settled = header.field(QStringLiteral("skje2")).asFloat() - header.field(QStringLiteral("skje")).asFloat();
        if (std::abs(settled) >= 0.005) {
            Messages::information(QStringLiteral("本单存在回款记录，不能删除！"));
            return false;
        }
        return true;
    };
    // The delivery's quantities come off the order lines it fulfilled.
    rules.deleteWrites = [](Query& header) {
        const QString number = header.str(QStringLiteral("dh"));
        const OrderProgress::Flow& flow = OrderProgress::sales();
        OrderProgress::recompute(flow, OrderProgress::storedLinks(flow, number), number);
    };
    return rules;
}

DocumentRules salesReturn()
{
    DocumentRules rules;
    rules.referencedChangeMessage = QStringLiteral("单据已被结算，不能修改！");
    rules.referencedDeleteMessage = QStringLiteral("单据已被结算，不能删除！");
    return rules;
}

DocumentRules collection()
{
    DocumentRules rules = DocumentRules::withoutFollowUps();
    rules.deleteWrites = [](Query& header) {
        const QString number = header.str(QStringLiteral("dh"));
        const AllocationConfig config = collectionAllocations();
        Allocations::recompute(config, Allocations::stored(config, number).keys(), number);
    };
    return rules;
}

AllocationConfig collectionAllocations()
{
    AllocationConfig c;
    c.documentKind = QStringLiteral("12");
    c.targets = {{QStringLiteral("10"), QStringLiteral("销售出库单"), false},
                 {QStringLiteral("11"), QStringLiteral("销售退货单"), true}};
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
