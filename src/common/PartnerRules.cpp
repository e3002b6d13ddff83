#include "PartnerRules.h"

#include "Arithmetic.h"
#include "Database.h"
#include "Messages.h"
#include "Query.h"
#include "Tdm.h"

#include <cmath>

namespace PartnerRules {

DocumentRules order(const Side& side)
{
    DocumentRules rules;
    rules.referencedChangeMessage = QStringLiteral("单据已被执行，不能修改！");
    rules.referencedDeleteMessage = QStringLiteral("单据已被执行，不能删除！");
    rules.deleteCheck = [side](Query& header) {
        Database* db = dm->ADOConnection1;
        const QVariantMap partner{{"wlid", header.str(QStringLiteral("wlid"))},
                                  {"order", side.orderKind},
                                  {"settlement", side.settlementKind}};
        const double deposits =
            db->scalar(QStringLiteral("select sum(%1) from ywhz where djlx = :order and wlid = :wlid").arg(side.amountField),
                       partner)
                .toDouble();
        const double offsets =
            db->scalar(QStringLiteral("select sum(%1) from ywhz where djlx = :settlement and wlid = :wlid").arg(side.offsetField),
                       partner)
                .toDouble();
        if (roundMoney(deposits - offsets) < roundMoney(header.field(side.amountField).asFloat())) {
            Messages::information(QStringLiteral("预付款余额不足，不能删除！"));
            return false;
        }
        return true;
    };
    return rules;
}

DocumentRules fulfilment(const Side& side)
{
    DocumentRules rules;
    rules.referencedChangeMessage = QStringLiteral("单据已被结算，不能修改！");
    rules.referencedDeleteMessage = QStringLiteral("单据已被结算，不能删除！");
    rules.deleteCheck = [side](Query& header) {
        const double settled = header.field(side.settledField).asFloat() - header.field(side.amountField).asFloat();
        if (std::abs(settled) >= 0.005) {
            Messages::information(side.moneyRecordMessage);
            return false;
        }
        return true;
    };
    rules.deleteWrites = [side](Query& header) {
        const QString number = header.str(QStringLiteral("dh"));
        const OrderProgress::Flow& flow = side.flow();
        OrderProgress::recompute(flow, OrderProgress::storedLinks(flow, number), number);
    };
    return rules;
}

DocumentRules returned(const QString& deleteMessage)
{
    DocumentRules rules;
    rules.referencedChangeMessage = QStringLiteral("单据已被结算，不能修改！");
    rules.referencedDeleteMessage = deleteMessage;
    return rules;
}

DocumentRules settlement(const Side& side)
{
    DocumentRules rules = DocumentRules::withoutFollowUps();
    rules.deleteWrites = [side](Query& header) {
        const QString number = header.str(QStringLiteral("dh"));
        const AllocationConfig config = side.allocations();
        Allocations::recompute(config, Allocations::stored(config, number).keys(), number);
    };
    return rules;
}

} // namespace PartnerRules
