#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class DbError;
class DocumentWindow;
class Query;

// One kind of document that allocation lines settle.
struct AllocationTarget {
    QString kind;      // "06"
    QString typeName;  // "采购入库单": the type text of its lines
    bool negative = false;  // its amounts are shown and stored negative on the lines (a return)
};

// What the allocation lines of a document kind settle and where the settled amounts are kept.
// Each line names one document of a target kind and the amount the allocating document settles on
// it; the settled document's header keeps the amount settled so far (settledField), which is the
// amount paid on the document itself (ownAmountField) plus what every stored allocation gives it.
struct AllocationConfig {
    QString documentKind;  // the allocating kind ("08")
    // The first target is named by its type text; every other type text names the last target.
    QList<AllocationTarget> targets;
    QString settledField;    // "fkje2"
    QString ownAmountField;  // "fkje"
    QString linkField;       // the line's column naming the settled document ("cgdh")
    QString dateField;       // the line's column with the settled document's date ("cgrq")
    QString typeField = QStringLiteral("djlx1");
    QString amountField = QStringLiteral("fkje");        // settled by the allocating document
    QString settledBeforeField = QStringLiteral("jsje");  // settled before it
    QString openField = QStringLiteral("wfkje");          // open before it
    QString totalField = QStringLiteral("je");            // the settled document's total
    QString pickDialog;      // class name of the pick dialog
    // What the allocating document's partner is called in a refusal ("供应商", "客户").
    QString partnerTitle;
    // The refusals of a line's amount ("%1" the open amount, or the amount of a return's line).
    QString positiveLineMessage;
    QString negativeLineMessage;
};

// The settlement kept by allocation lines, on the account set's connection: the routines that
// write take part in the caller's transaction.
namespace Allocations {

using Key = QPair<QString, QString>;  // kind and number of a settled document

// What a window read of a document that its lines settle, when the line came onto them (picked, or
// shown as stored): the figures of that document the settlement relies on. A save settles the
// document only while it still stands so: of the same partner, with the same total and audit state.
// What else of it changes meanwhile (its remark, its settled amount, a save that changed nothing)
// leaves the settlement as sound as it was.
struct SettledRead {
    QVariant id;
    QString partner;       // wlid
    double total = 0;      // je, as held (see held)
    bool audited = false;  // sh
};
using ReadDocuments = QHash<Key, SettledRead>;

// An amount as the money columns hold it: to the decimals a typed amount has at most
// (MoneyDecimals), so that sums of amounts of a few decimals compare and store as the figures they
// mean, without the noise of binary arithmetic. Settled, open and allocated amounts are held so and
// never rounded to the cent: the cent is for what is shown, once, from the stored sums.
double held(double value);

const AllocationTarget& targetOf(const AllocationConfig& config, const QString& typeText);
// The sign of a target's amounts on the lines: -1 for a return.
inline double signOf(const AllocationTarget& target)
{
    return target.negative ? -1.0 : 1.0;
}

// What the stored lines of one allocating document give each settled document (positive).
QHash<Key, double> stored(const AllocationConfig& config, const QString& number);
// What the lines of a dataset give each settled document (positive).
QHash<Key, double> onLines(const AllocationConfig& config, Query* lines);

// Sets the settled amount of each of these documents from the amount paid on it and the stored
// allocations, leaving out those of the allocating document `leaving` (one about to be deleted).
// With `refuseOverSettled`, a document whose settled amount would grow past its total (another
// workstation settled it meanwhile) raises a DbError, so that the caller's transaction writes
// nothing. Each document is locked before anything is summed, in one order (kind, number), the
// order in which every writer of a settled document's settlement locks them. A document of
// `required` that is not stored (another workstation deleted it), or no longer as `read` says
// (moved to another partner, its total or audit state changed), raises the RelatedRecordRefusal
// that names it ("销售出库单 XS2026120001 已被其他工作站删除，…"; the allocating document itself is
// as read and keeps its input: the line naming that document is what must go); any other
// missing one has nothing to recount. A document of `required` whose stored partner is not
// `partner` (the allocating document's own, when given) raises a RelatedChanged refusal naming it
// and `partnerName`: a document settles documents of its own partner only. `refused`, when given,
// is set to the document a refusal names. A settled amount is written only where it changes, so
// that a document's version moves only when its row did.
void recompute(const AllocationConfig& config, const QList<Key>& documents, const QString& leaving = {},
               bool refuseOverSettled = false, const QList<Key>& required = {}, const ReadDocuments& read = {},
               const QString& partner = {}, const QString& partnerName = {}, Key* refused = nullptr);

// The refusal of a line that settles a document of another partner than the allocating
// document's: "采购入库单 RK0001 不是供应商 供货公司的单据，单据没有保存。请去掉与它有关的内容后再保存！".
DbError OtherPartnerRefusal(const QString& record, const QString& partnerTitle, const QString& partnerName);

// The message of a settlement that another workstation changed meanwhile.
QString changedElsewhereMessage();
// An amount as plain decimal text ("600", "12.35").
QString plain(double value);

} // namespace Allocations

// The allocation lines of a document window: the settled and open amounts of each line, the lines
// appended from its pick dialog, 自动分配, the checks of 保存, and the settlement written inside the
// save's and delete's transaction. Nothing is written while the lines are entered: a line taken
// off during a change counts as released only in the window until the change is saved.
class AllocationLines : public QObject {
    Q_OBJECT
public:
    AllocationLines(DocumentWindow* window, const AllocationConfig& config);

    const AllocationConfig& config() const { return m_config; }
    DocumentWindow* window() const { return m_window; }

    // The number whose stored allocations the lines replace: the stored document being shown or
    // changed; empty for a new one.
    QString storedNumber() const;
    // Recomputes the settled-before and open amounts of every line from the stored documents, and
    // takes what is read of them as what the lines rely on.
    void refresh();
    // The same for the line of one document: its total, settled-before and open amounts and what
    // the lines rely on, as the document is stored now. False (the line as it was) when the
    // document is no longer stored or not on the lines.
    bool takeAsStored(const Allocations::Key& document);
    // After a refused save: the line of the document the refusal named taken as stored now, so
    // that the next save relies on what is stored. Nothing when no line was named.
    void takeRefusedAsStored();
    // Removes the lines of documents read as another partner's than `partner`: the partner of a new
    // document changed after its pick. The number of lines removed.
    int dropOtherPartners(const QString& partner);
    // What the stored allocations of the document give to documents no longer on its lines.
    QHash<Allocations::Key, double> released() const;
    // True when a line names the document.
    bool hasLine(const QString& number) const;
    // Appends a line for a document: its date, number, kind, total and settled amount (positive),
    // with what the window read of it.
    void append(const QString& kind, const QString& number, const QString& date, double total, double settled,
                const Allocations::SettledRead& read = {});
    // What the window read of each document on its lines: when it was picked, or when the stored
    // lines were last loaded (refresh).
    const Allocations::ReadDocuments& read() const { return m_read; }
    // 自动分配 of `amount` (0: every line its open amount); returns the sum given when `amount` is 0.
    double autoAllocate(double amount);
    // The check of each line: a receipt between 0 and its open amount, a return between its open
    // amount and 0; each line that passes is stamped with the document's number and kind.
    bool checkLines(const QString& number, const QString& kindName);
    // Removes the lines that settle nothing.
    void dropEmptyLines();
    // The sum of the amounts settled by the lines.
    double total() const;

    // Inside the save's transaction: before the lines are written, what the stored document
    // allocated; after, every document concerned brought in step.
    void beforeWrite();
    void afterWrite();

private:
    DocumentWindow* m_window;
    AllocationConfig m_config;
    // Reads row `row` of the lines again from its document as stored; false when it is not stored.
    bool refreshRow(int row, const QHash<Allocations::Key, double>& mine, bool keepWhenGone);

    QList<Allocations::Key> m_storedKeys;
    Allocations::ReadDocuments m_read;
    std::optional<Allocations::Key> m_refused;  // the document the last refused save named
};
