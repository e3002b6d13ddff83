#include "PurchaseRules.h"

#include "Arithmetic.h"
#include "Database.h"
#include "Messages.h"
#include "OrderProgress.h"
#include "Query.h"
#include "Tdm.h"

#include <cmath>

namespace PurchaseRules {

DocumentRules order()
{
    DocumentRules rules;
    rules.referencedChangeMessage = QStringLiteral("单据已被执行，不能修改！");
    rules.referencedDeleteMessage = QStringLiteral("单据已被执行，不能删除！");
    rules.deleteCheck = [](Query& header) {
        Database* db = dm->ADOConnection1;
        const QVariantMap supplier{{"wlid", header.str(QStringLiteral("wlid"))}};
        const double deposits =
            db->scalar(QStringLiteral("select sum(fkje) as fkje from ywhz where djlx = '05' and wlid = :wlid"), supplier).toDouble();
        const double offsets =
            db->scalar(QStringLiteral("select sum(yfcd) as yfcd from ywhz where djlx = '08' and wlid = :wlid"), supplier).toDouble();
        if (roundMoney(deposits - offsets) < roundMoney(header.field(QStringLiteral("fkje")).asFloat())) {
            Messages::information(QStringLiteral("预付款余额不足，不能删除！"));
            return false;
        }
        return true;
    };
    return rules;
}

DocumentRules receipt()
{
    DocumentRules rules;
    rules.referencedChangeMessage = QStringLiteral("单据已被结算，不能修改！");
    rules.referencedDeleteMessage = QStringLiteral("单据已被结算，不能删除！");
    rules.deleteCheck = [](Query& header) {
        const double settled = header.field(QStringLiteral("fkje2")).asFloat() - header.field(QStringLiteral("fkje")).asFloat();
        if (std::abs(settled) >= 0.005) {
            Messages::information(QStringLiteral("本单存在付款记录，不能删除！"));
            return false;
        }
        return true;
    };
    // The receipt's quantities come off the order lines it fulfilled.
    rules.deleteWrites = [](Query& header) {
        const QString number = header.str(QStringLiteral("dh"));
        const OrderProgress::Flow& flow = OrderProgress::purchase();
        OrderProgress::recompute(flow, OrderProgress::storedLinks(flow, number), number);
    };
    return rules;
}

DocumentRules purchaseReturn()
{
    DocumentRules rules;
    rules.referencedChangeMessage = QStringLiteral("单据已被结算，不能修改！");
    rules.referencedDeleteMessage = QStringLiteral("单据已被结算，不能修改！");
    return rules;
}

DocumentRules payment()
{
    DocumentRules rules = DocumentRules::withoutFollowUps();
    rules.deleteWrites = [](Query& header) {
        const QString number = header.str(QStringLiteral("dh"));
        const AllocationConfig config = paymentAllocations();
        Allocations::recompute(config, Allocations::stored(config, number).keys(), number);
    };
    return rules;
}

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
    c.positiveLineMessage = QStringLiteral("本次付款金额大于未付款金额或者小于0：[%1]");
    c.negativeLineMessage = QStringLiteral("本次付款金额：[%1] 不能小于未付款金额或大于0");
    return c;
}

} // namespace PurchaseRules
