#include "DocumentRules.h"

#include "Database.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Query.h"
#include "SharedChecks.h"
#include "Tdm.h"

namespace DocumentRuleChecks {

namespace {
Refusal check(const DocumentRules& rules, Query& header, const QString& kind, const QString& makerMessage,
              const QString& referencedMessage, const QString& auditedMessage)
{
    if (rules.makerOnly && StrDiffers(header.str(QStringLiteral("zdr")), G.LoginUserName)) {
        Messages::information(makerMessage);
        return Refusal::Maker;
    }
    if (!referencedMessage.isEmpty()
        && IsDocumentReferenced(dm->ado_gy, header.str(QStringLiteral("dh")).trimmed(), kind)) {
        Messages::information(referencedMessage);
        return Refusal::FollowUp;
    }
    if (header.hasField(QStringLiteral("sh")) && header.field(QStringLiteral("sh")).asBoolean()) {
        Messages::information(auditedMessage);
        return Refusal::Audited;
    }
    return Refusal::None;
}
} // namespace

Refusal checkChange(const DocumentRules& rules, Query& header, const QString& kind, const QString& auditedMessage)
{
    return check(rules, header, kind, QStringLiteral("不能修改别人填制的单据！"), rules.referencedChangeMessage, auditedMessage);
}

Refusal checkDelete(const DocumentRules& rules, Query& header, const QString& kind, const QString& auditedMessage)
{
    return check(rules, header, kind, QStringLiteral("不能删除别人填制的单据！"), rules.referencedDeleteMessage, auditedMessage);
}

bool rereadCurrent(Query& header)
{
    const int row = header.row();
    if (!header.isActive() || row < 0 || header.rowStatus(row) == Query::RowStatus::Inserted)
        return true;
    try {
        if (header.refreshRow(row))
            return true;
    } catch (const DbError& e) {
        Messages::information(QStringLiteral("读取单据失败：%1").arg(e.message()));
        return false;
    }
    Messages::information(DocumentDeletedMessage());
    return false;
}

bool deleteDocument(const DocumentRules& rules, Query& header, const QString& kind, bool hasLines,
                    const QString& auditedMessage)
{
    try {
        Transaction transaction(*header.database());
        // The document as stored, locked: deleted or written by another workstation since it was
        // read, it is not deleted; as read, its checks are asked again of what is stored now
        // (another workstation may have settled against it since the question).
        RequireStoredAsRead(header);
        if (checkDelete(rules, header, kind, auditedMessage) != Refusal::None)
            return false;
        if (rules.deleteCheck && !rules.deleteCheck(header))
            return false;
        if (rules.deleteWrites)
            rules.deleteWrites(header);
        if (hasLines)
            header.database()->exec(QStringLiteral("delete from ywmx where dh = :dh and djlx = :kind"),
                                    {{"dh", header.str(QStringLiteral("dh"))}, {"kind", kind}});
        header.remove();
        header.updateBatch();
        transaction.commit();
    } catch (const DbError& e) {
        if (e.isRelatedChange()) {
            // Another record the delete relies on changed: the message names it; the document
            // stays as it is stored.
            header.cancelBatch();
            Messages::information(e.message());
            return false;
        }
        if (e.isStale()) {
            Messages::information(StaleDocumentMessage(e));
            ShowStoredDocument(header, nullptr, kind);  // the document as it is stored now, or gone
            return false;
        }
        header.cancelBatch();  // the document stays in the list as it is stored
        Messages::information(QStringLiteral("删除失败：%1").arg(e.message()));
        return false;
    }
    return true;
}

} // namespace DocumentRuleChecks
