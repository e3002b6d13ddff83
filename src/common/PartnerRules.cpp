#include "PartnerRules.h"

#include "Arithmetic.h"
#include "Database.h"
#include "Messages.h"
#include "Query.h"
#include "Tdm.h"

#include <cmath>

namespace PartnerRules {

double lockedAdvance(const QString& partnerId, const QString& orderKind, const QString& depositField,
                     const QString& settlementKind, const QString& offsetField)
{
    Database* db = dm->ADOConnection1;
    if (db->inTransaction())
        db->run(QStringLiteral("select bh from wldw where bh = :wlid%1").arg(db->lockRows()), {{"wlid", partnerId}}).finish();
    const double deposits =
        db->scalar(QStringLiteral("select sum(%1) from ywhz where djlx = :kind and wlid = :wlid").arg(depositField),
                   {{"kind", orderKind}, {"wlid", partnerId}})
            .toDouble();
    const double offsets =
        db->scalar(QStringLiteral("select sum(%1) from ywhz where djlx = :kind and wlid = :wlid").arg(offsetField),
                   {{"kind", settlementKind}, {"wlid", partnerId}})
            .toDouble();
    return Allocations::held(deposits - offsets);
}

DocumentRules order(const Side& side)
{
    DocumentRules rules;
    rules.referencedChangeMessage = QStringLiteral("单据已被执行，不能修改！");
    rules.referencedDeleteMessage = QStringLiteral("单据已被执行，不能删除！");
    rules.deleteCheck = [side](Query& header) {
        const double advance = lockedAdvance(header.str(QStringLiteral("wlid")), side.orderKind, side.amountField,
                                             side.settlementKind, side.offsetField);
        if (advance < Allocations::held(header.field(side.amountField).asFloat())) {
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
