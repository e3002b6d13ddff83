#include "PartnerRules.h"

#include "Arithmetic.h"
#include "Database.h"
#include "Messages.h"
#include "Query.h"
#include "Tdm.h"

#include <cmath>

namespace PartnerRules {

namespace {
// The first key of the advisory locks that stand for partners' advances (the second is the
// partner's code hashed).
constexpr int AdvanceLockSpace = 1;
} // namespace

void holdAdvance(Database& db, const QString& partnerId)
{
    // Not by locking the partner's row: every document of the partner holds that row shared from
    // the check of the codes it stores (as a foreign key would), and a save that held it shared and
    // then asked for it exclusively would wait for another such save waiting for it, a deadlock of
    // two settlements of one partner. A lock of its own, keyed by the partner's code and held until
    // the transaction ends, conflicts with nothing but itself.
    if (db.inTransaction() && db.dialect() == Dialect::PostgreSQL)
        db.run(QStringLiteral("select pg_advisory_xact_lock(%1, hashtext(cast(:wlid as text)))").arg(AdvanceLockSpace),
               {{"wlid", partnerId.trimmed()}})
            .finish();
}

double lockedAdvance(const QString& partnerId, const QString& orderKind, const QString& depositField,
                     const QString& settlementKind, const QString& offsetField)
{
    Database* db = dm->ADOConnection1;
    holdAdvance(*db, partnerId);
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
