#pragma once
#include <QString>
#include <functional>

class Query;

// The change and delete rules of a document kind. The kind's document window and its list both
// hold them and both call the functions below, so a rule is stated once.
struct DocumentRules {
    // Refusals when follow-up documents exist (IsDocumentReferenced with the kind); empty: the
    // kind has none and is not asked.
    QString referencedChangeMessage = QStringLiteral("单据已被结算，不能修改！");
    QString referencedDeleteMessage = QStringLiteral("单据已被结算，不能删除！");
    // Only the operator who made a document changes or deletes it.
    bool makerOnly = true;
    // The question a delete asks before it goes on.
    QString deleteQuestion = QStringLiteral("是否确认删除！");
    // The kind's own check of a delete, after the delete is confirmed, on the header's current row;
    // shows its message and returns false to refuse. None: every delete passes.
    std::function<bool(Query& header)> deleteCheck;
    // More writes of a delete, inside its transaction, before the document's rows go.
    std::function<void(Query& header)> deleteWrites;

    // The rules of a kind that nothing follows (other payments and receipts, opening balances).
    static DocumentRules withoutFollowUps()
    {
        DocumentRules rules;
        rules.referencedChangeMessage.clear();
        rules.referencedDeleteMessage.clear();
        return rules;
    }
};

namespace DocumentRuleChecks {

// Why a change or a delete was refused.
enum class Refusal { None, Maker, FollowUp, Audited };

// The checks of a change of the header's current document, in this order: another operator's
// document, follow-up documents, audited (with the caller's text). Shows the message of the first
// that fails.
Refusal checkChange(const DocumentRules& rules, Query& header, const QString& kind, const QString& auditedMessage);
// The same checks of a delete, with the delete's texts.
Refusal checkDelete(const DocumentRules& rules, Query& header, const QString& kind, const QString& auditedMessage);

// Reads the header's current document again as it is stored, so that what follows (a change, an
// audit, a view) acts on the stored document and not on what a list or window read before; its
// row's pending input is given up. A document not yet stored passes as it stands. One that another
// workstation has deleted leaves the dataset, "单据已被其他工作站删除，请刷新后重试！" is said and
// false returned (the dataset then stands on the next row, as the list read it); a read that fails
// says so and returns false.
bool rereadCurrent(Query& header);

// Deletes the header's current document in one transaction: the stored header is read locked and
// must be as the dataset read it (else "deleted" or "changed by another workstation", and the
// dataset shows it as stored); checkDelete (with auditedMessage) and the kind's own check are
// asked again there; then its extra writes, its lines (when the kind has lines) and its header.
// On a failure the message says so, the document stays as it is stored and false is returned.
bool deleteDocument(const DocumentRules& rules, Query& header, const QString& kind, bool hasLines,
                    const QString& auditedMessage = QStringLiteral("请先进行反审核！"));

} // namespace DocumentRuleChecks
