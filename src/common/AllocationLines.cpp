/*
 * Keeps the settled amounts of documents in ywhz in step with the lines in ywmx that allocate
 * money to them. The functions in Allocations work on the database: they sum what lines allocate
 * and, within a save, lock, check and recount the documents concerned. AllocationLines works on
 * the open lines of a window, filling, spreading, checking and dropping them. It remembers in
 * m_read how each document looked when it was read, and recompute() compares that with the stored
 * state. Around a save, beforeWrite() must run before the lines are written and afterWrite() after
 * it, in the same transaction.
 */
#include "AllocationLines.h"

#include "Arithmetic.h"
#include "Database.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "NumberInput.h"
#include "Query.h"
#include "Tdm.h"

#include <QLocale>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <utility>

namespace Allocations {

// An unknown or empty type text falls to the last target, so the order of config.targets matters
// and the list must not be empty.
const AllocationTarget& targetOf(const AllocationConfig& config, const QString& typeText)
{
    for (const AllocationTarget& t : config.targets)
        if (t.typeName == typeText)
            return t;
    return config.targets.last();
}

namespace {
// An amount with the sign of its target; never a negative zero.
double signedAmount(double sign, double value)
{
    // Multiplying 0 by -1 gives -0.0, which could be shown with a minus sign; adding 0.0 turns it
    // into plain zero and changes no other value.
    return sign * value + 0.0;
}

// A settled document as a refusal names it: "销售出库单 XS2026120001".
QString recordName(const AllocationTarget& target, const QString& number)
{
    return QStringLiteral("%1 %2").arg(target.typeName, number.trimmed());
}

// The counterpart of targetOf() for a document kind instead of a type text, with the same fall to
// the last target.
const AllocationTarget& targetOfKind(const AllocationConfig& config, const QString& kind)
{
    for (const AllocationTarget& t : config.targets)
        if (t.kind == kind)
            return t;
    return config.targets.last();
}

// Sums without signs: a line of -30 adds 30 to its document, and two lines for the same document
// add up under one key. A line that names no document is left out.
void addLine(QHash<Key, double>& sums, const AllocationConfig& config, const QString& typeText,
             const QString& number, double amount)
{
    if (number.trimmed().isEmpty())
        return;
    sums[Key(targetOf(config, typeText).kind, number)] += std::abs(amount);
}
} // namespace

// Reads what the database holds under this number, not what the window shows. An empty number, as
// for a new document, gives an empty result without a query.
QHash<Key, double> stored(const AllocationConfig& config, const QString& number)
{
    QHash<Key, double> sums;
    if (number.isEmpty())
        return sums;
    QSqlQuery rows = dm->ADOConnection1->run(
        QStringLiteral("select %1, %2, %3 from ywmx where dh = :dh and djlx = :kind")
            .arg(config.typeField, config.linkField, config.amountField),
        {{"dh", number}, {"kind", config.documentKind}});
    while (rows.next())
        addLine(sums, config, rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toDouble());
    return sums;
}

// The same sums as stored(), taken from the rows in the window, including changes not saved yet.
// Comparing the two shows which documents a change has added or given up.
QHash<Key, double> onLines(const AllocationConfig& config, Query* lines)
{
    QHash<Key, double> sums;
    if (!lines || !lines->isActive())
        return sums;
    const int type = lines->fieldIndex(config.typeField);
    const int link = lines->fieldIndex(config.linkField);
    const int amount = lines->fieldIndex(config.amountField);
    for (int r = 0; r < lines->recordCount(); ++r)
        addLine(sums, config, Query::valueToString(lines->valueAt(r, type)),
                Query::valueToString(lines->valueAt(r, link)), lines->valueAt(r, amount).toDouble());
    return sums;
}

// Writes as many decimals as the value needs and no exponent, so a message shows 66.5 and not
// 66.50 or 6.65e+01.
QString plain(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// Brings an amount to the decimals in which money is kept. Amounts are passed through here before
// they are compared, so that the residue of binary arithmetic, as in 0.1 + 0.2, does not count as
// a difference.
double held(double value)
{
    return roundHalfAway(value, MoneyDecimals) + 0.0;
}

QString changedElsewhereMessage()
{
    return DocumentStateChangedMessage();
}

DbError OtherPartnerRefusal(const QString& record, const QString& partnerTitle, const QString& partnerName)
{
    return DbError(DbError::Cause::RelatedChanged,
                   QStringLiteral("%1 不是%2 %3的单据，单据没有保存。请去掉与它有关的内容后再保存！")
                       .arg(record.trimmed(), partnerTitle, partnerName.trimmed()));
}

// Works in three passes: lock and read all documents, check the required ones, then recount and
// write. It must run inside the caller's transaction, or the locks would not last until the
// writing. The required keys are those the lines still name; other keys are merely recounted. A
// number in leaving takes the lines of that allocating document out of the sums, and an empty one
// counts all lines.
void recompute(const AllocationConfig& config, const QList<Key>& documents, const QString& leaving,
               bool refuseOverSettled, const QList<Key>& required, const ReadDocuments& read, const QString& partner,
               const QString& partnerName, Key* refused)
{
    Database* db = dm->ADOConnection1;
    const QString firstType = config.targets.first().typeName;
    // The caller may pass a document twice, once from the old lines and once from the new. Each is
    // kept once, and blank numbers are dropped.
    QList<Key> keys;
    for (const Key& key : documents)
        if (!key.second.trimmed().isEmpty() && !keys.contains(key))
            keys << key;
    // Every document is locked before any allocation is summed, so that a second workstation
    // settling one of them waits until this transaction ends and then counts what it wrote. The
    // order is fixed, so that two saves over the same documents never wait for each other.
    std::sort(keys.begin(), keys.end());
    struct Settled {
        double own;
        double before;
        double total;
        QString partner;
        bool audited;
    };
    // A document without a row gets no entry here, which is how both later passes recognise that
    // it is gone.
    QHash<Key, Settled> current;
    for (const Key& key : keys) {
        QSqlQuery row = db->run(QStringLiteral("select %1, %2, %3, wlid, sh from ywhz where djlx = :kind and dh = :dh%4")
                                    .arg(config.ownAmountField, config.settledField, config.totalField, db->lockRows()),
                                {{"kind", key.first}, {"dh", key.second}});
        if (row.next())
            current.insert(key, {row.value(0).toDouble(), row.value(1).toDouble(), row.value(2).toDouble(),
                                 row.value(3).toString().trimmed(), row.value(4).toInt() != 0});
    }
    // What the lines settle must stand as the window read it, before anything is written.
    for (const Key& key : keys) {
        // A document that the lines have given up may have changed or vanished without harm to
        // this save, so it is not checked.
        if (!required.contains(key))
            continue;
        const AllocationTarget& target = targetOfKind(config, key.first);
        const auto found = current.constFind(key);
        const auto seen = read.constFind(key);
        // Named before the tests, so that the caller learns which document it was whichever of the
        // refusals below is thrown.
        if (refused)
            *refused = key;
        if (found == current.cend()) {
            // Deleted by another workstation, or stored under another number since: nothing of the
            // save holds, and the allocating document keeps its input (it is not stale itself: the
            // line naming the document is what must go).
            const bool renumbered = seen != read.cend() && seen->id.isValid() && !seen->id.isNull()
                && db->scalar(QStringLiteral("select count(*) from ywhz where id = :id"), {{"id", seen->id}}).toInt() > 0;
            throw RelatedRecordRefusal(recordName(target, key.second), !renumbered);
        }
        // Partner, total and audit state are what the user saw when allocating. Totals are
        // compared after rounding. A key without an entry in read has nothing to be compared with
        // and passes this test.
        if (seen != read.cend()
            && (found->partner != seen->partner || held(found->total) != held(seen->total) || found->audited != seen->audited))
            throw RelatedRecordRefusal(recordName(target, key.second), false);
        // Of the allocating document's own partner, however the line came onto it.
        if (!partner.isEmpty() && found->partner != partner)
            throw OtherPartnerRefusal(recordName(target, key.second), config.partnerTitle, partnerName);
    }
    // All required documents have passed, so an exception from the recount below does not point to
    // a single document.
    if (refused)
        *refused = {};
    for (const Key& key : keys) {
        const auto found = current.constFind(key);
        if (found == current.cend())
            continue;  // only lines given up named it: nothing to recount
        const AllocationTarget& target = targetOfKind(config, key.first);
        // The lines of every allocating document that name this one, told apart by their type.
        QString sql = QStringLiteral("select coalesce(sum(abs(%1)), 0) from ywmx where djlx = :kind and %2 = :dh and %3")
                          .arg(config.amountField, config.linkField,
                               target.typeName == firstType
                                   ? QStringLiteral("%1 = :type").arg(config.typeField)
                                   : QStringLiteral("coalesce(%1, '') <> :type").arg(config.typeField));
        // The first type is bound in both forms of the condition. A document of the first target
        // counts the lines bearing that type, and one of another target counts all lines with a
        // different type, an empty or NULL one included. This agrees with targetOf(), which does
        // not give an unknown type to the first target when there are several.
        QVariantMap params{{"kind", config.documentKind}, {"dh", key.second}, {"type", firstType}};
        if (!leaving.isEmpty()) {
            sql += QStringLiteral(" and dh <> :leaving");
            params.insert(QStringLiteral("leaving"), leaving);
        }
        // The sum covers the lines just written by this transaction as well as those of other
        // allocating documents, and is 0 when no line is left.
        const double allocated = db->scalar(sql, params).toDouble();
        // As the amounts are stored: a settlement in thirds settles 66.666, not 66.67.
        const double now = held(found->own + allocated);
        // Refused only if the settled amount both grows and exceeds the total. With a total of
        // 100, going from 80 to 105 is refused, while going from 120 down to 110 is let through,
        // so a document already beyond its total can still be reduced.
        if (refuseOverSettled && now > held(found->before) && now > held(std::abs(found->total)))
            throw DbError(DbError::Cause::Other, changedElsewhereMessage());
        // Written only where it moves: the row (and its version) stays as it is otherwise.
        if (now == held(found->before))
            continue;
        // Writes the full recounted figure instead of adding a difference, so running it again
        // gives the same result.
        db->exec(QStringLiteral("update ywhz set %1 = :settled where djlx = :kind and dh = :dh").arg(config.settledField),
                 {{"settled", now}, {"kind", key.first}, {"dh", key.second}});
    }
}

} // namespace Allocations

// The window is the parent of this object and outlives it, and the configuration is copied. The
// grid must exist already, because its hooks are installed here.
AllocationLines::AllocationLines(DocumentWindow* window, const AllocationConfig& config)
    : QObject(window), m_window(window), m_config(config)
{
    Grid* grid = window->DBGridEh1;
    // Enter walks the line to the right: over the shown columns to the amount, on to the remark and
    // to the next line's amount.
    grid->setEnterHook([this, grid](int row, const QString& field) {
        // Returning false leaves the key to the grid while nothing is being edited.
        if (m_window->editState() == DocumentWindow::EditState::Browse)
            return false;
        const int column = grid->columnIndex(field);
        // From the last column, or from a field that is not in the grid, the cursor goes to the
        // amount of the next line. At the end of the last line it stays where it is, and the key
        // still counts as handled.
        const int rows = grid->model()->rowCount();
        if (column >= 0 && column + 1 < grid->gridColumnCount())
            grid->setCurrentIndex(grid->model()->index(row, column + 1));
        else if (row + 1 < rows)
            grid->setCurrentIndex(grid->model()->index(row + 1, grid->columnIndex(m_config.amountField)));
        return true;
    });
    // Only an amount is typed into a line.
    grid->setTextCheck([this, grid](int, const QString& field, const QString& text) {
        // Text for other fields passes untested here.
        if (field != m_config.amountField)
            return true;
        // The column title goes into the reading so that a refusal can name the field. Returning
        // false rejects the text after the message.
        const int column = grid->columnIndex(field);
        const TypedNumber typed = ReadTypedNumber(text, NumberKind::Money, grid->columnAt(column).title);
        if (!typed.ok)
            Messages::information(typed.refusal);
        return typed.ok;
    });
    // The lines come from the pick dialog: a key typed into the empty grid of a new document opens it.
    connect(grid, &Grid::newLineRequested, this, [this, grid](int row) {
        // A row of 0 or more means there is a line already, and in browse state or with the pick
        // button missing or disabled nothing may be picked. The button's own state thus governs
        // this way in too.
        QToolButton* pick = m_window->ToolButton8;
        if (row >= 0 || m_window->editState() == DocumentWindow::EditState::Browse || !pick || !pick->isEnabled())
            return;
        m_window->ToolButton8Click();
        // Still empty when the dialog was left without a choice; then there is no line to move to.
        Query* lines = m_window->config().lines;
        if (lines->isEmpty())
            return;
        // On the amount of the first line once the grid has placed its cursor.
        QTimer::singleShot(0, grid, [this, grid] {
            // This runs from the event loop after the slot has returned, so the rows are counted
            // afresh before the first one is addressed.
            if (grid->model()->rowCount() > 0)
                grid->setCurrentIndex(grid->model()->index(0, grid->columnIndex(m_config.amountField)));
        });
    });
}

QString AllocationLines::storedNumber() const
{
    // A new document has nothing stored. For one being edited the number comes from
    // G.CurrentDocNo, since the header may hold a number that is not stored yet. In browse state
    // the header itself is the stored one.
    switch (m_window->editState()) {
    case DocumentWindow::EditState::New:
        return {};
    case DocumentWindow::EditState::Edit:
        return G.CurrentDocNo;
    case DocumentWindow::EditState::Browse:
        break;
    }
    Query* h = m_window->config().header;
    return h && h->isActive() && !h->isEmpty() ? h->str(QStringLiteral("dh")) : QString();
}

// Recalculates all rows after the lines have been opened. The own stored allocations are read once
// and passed to every row, so the query for them is not repeated per line.
void AllocationLines::refresh()
{
    Query* l = m_window->config().lines;
    if (!l || !l->isActive())
        return;
    const QHash<Allocations::Key, double> mine = Allocations::stored(m_config, storedNumber());
    // What is read now is what the lines rely on from here on.
    m_read.clear();
    for (int r = 0; r < l->recordCount(); ++r)
        refreshRow(r, mine, false);
}

// Renews one row from its document and records in m_read what was found. With keepWhenGone set,
// the row is left alone if the document no longer exists, and a changed total is taken over. The
// result tells whether the document was found.
bool AllocationLines::refreshRow(int r, const QHash<Allocations::Key, double>& mine, bool keepWhenGone)
{
    Query* l = m_window->config().lines;
    Database* db = dm->ADOConnection1;
    const int type = l->fieldIndex(m_config.typeField);
    const int link = l->fieldIndex(m_config.linkField);
    const int total = l->fieldIndex(m_config.totalField);
    const int before = l->fieldIndex(m_config.settledBeforeField);
    const int open = l->fieldIndex(m_config.openField);
    const AllocationTarget& target = Allocations::targetOf(m_config, Query::valueToString(l->valueAt(r, type)));
    const Allocations::Key key(target.kind, Query::valueToString(l->valueAt(r, link)));
    // What the document has settled without this one's stored allocation.
    QSqlQuery row = db->run(QStringLiteral("select %1, id, wlid, %2, sh from ywhz where djlx = :kind and dh = :dh")
                                .arg(m_config.settledField, m_config.totalField),
                            {{"kind", key.first}, {"dh", key.second}});
    // The stored settled amount includes what this document allocated at its last save, and that
    // part has to come off. With 80 settled, 30 of it from here, and a total of 120, settled
    // before is 50 and open is 70. For a target with sign -1 the row shows -50 and -70.
    double settled = 0;
    const bool stored = row.next();
    const double sign = Allocations::signOf(target);
    if (stored) {
        settled = row.value(0).toDouble();
        const double documentTotal = Allocations::held(row.value(3).toDouble());
        m_read.insert(key, {row.value(1), row.value(2).toString().trimmed(), documentTotal, row.value(4).toInt() != 0});
        // Compared without signs, since the row carries the sign of its target. The total is
        // written only when it differs, and before the open amount is worked out from it below.
        if (keepWhenGone && Allocations::held(std::abs(l->valueAt(r, total).toDouble())) != std::abs(documentTotal))
            l->setValueAt(r, total, Allocations::signedAmount(sign, std::abs(documentTotal)));
    }
    row.finish();
    if (!stored && keepWhenGone)
        return false;
    const double settledBefore = Allocations::held(settled - mine.value(key));
    l->setValueAt(r, before, Allocations::signedAmount(sign, settledBefore));
    l->setValueAt(r, open,
                  Allocations::signedAmount(sign, Allocations::held(std::abs(l->valueAt(r, total).toDouble()) - settledBefore)));
    return stored;
}

// Brings the first line that names this document up to its stored state. The result is false when
// no line names it or when its record is gone.
bool AllocationLines::takeAsStored(const Allocations::Key& document)
{
    Query* l = m_window->config().lines;
    if (!l || !l->isActive())
        return false;
    const int type = l->fieldIndex(m_config.typeField);
    const int link = l->fieldIndex(m_config.linkField);
    for (int r = 0; r < l->recordCount(); ++r) {
        const AllocationTarget& target = Allocations::targetOf(m_config, Query::valueToString(l->valueAt(r, type)));
        // Kind and number must both match, because documents of different kinds may bear the same
        // number.
        if (target.kind != document.first.trimmed() || Query::valueToString(l->valueAt(r, link)).trimmed() != document.second.trimmed())
            continue;
        return refreshRow(r, Allocations::stored(m_config, storedNumber()), true);
    }
    return false;
}

void AllocationLines::takeRefusedAsStored()
{
    if (!m_refused)
        return;
    // Copied and cleared before the read, so that a refusal is followed up once even if the read
    // fails.
    const Allocations::Key document = *m_refused;
    m_refused.reset();
    try {
        takeAsStored(document);
    } catch (const DbError&) {
        // Read again by the next pick or save.
    }
}

// Removes the lines whose document was read with a different partner and returns how many went. A
// line whose document is not in m_read stays, since its partner is not known here.
int AllocationLines::dropOtherPartners(const QString& partner)
{
    Query* l = m_window->config().lines;
    if (!l || !l->isActive())
        return 0;
    const int type = l->fieldIndex(m_config.typeField);
    const int link = l->fieldIndex(m_config.linkField);
    int dropped = 0;
    // Goes from the last row to the first, so that removing a row does not move the ones still to
    // be visited.
    for (int r = l->recordCount() - 1; r >= 0; --r) {
        const AllocationTarget& target = Allocations::targetOf(m_config, Query::valueToString(l->valueAt(r, type)));
        const Allocations::Key key(target.kind, Query::valueToString(l->valueAt(r, link)));
        const auto read = m_read.constFind(key);
        if (read == m_read.cend() || read->partner == partner.trimmed())
            continue;
        m_read.erase(read);
        l->setRow(r);
        l->remove();
        ++dropped;
    }
    return dropped;
}

// The documents that this one settles in the database but no longer names in the window, with the
// amounts that would become open again on saving. Outside the edit state the result is empty.
QHash<Allocations::Key, double> AllocationLines::released() const
{
    QHash<Allocations::Key, double> released;
    if (m_window->editState() != DocumentWindow::EditState::Edit)
        return released;
    const QHash<Allocations::Key, double> kept = Allocations::onLines(m_config, m_window->config().lines);
    const QHash<Allocations::Key, double> mine = Allocations::stored(m_config, storedNumber());
    // The amount is taken from the stored lines, as the window has no line for the document any
    // more. Stored allocations of zero free nothing and are left out.
    for (auto it = mine.cbegin(); it != mine.cend(); ++it)
        if (!kept.contains(it.key()) && Allocations::held(it.value()) != 0)
            released.insert(it.key(), it.value());
    return released;
}

// Compares the number alone, without the type of the document and without trimming, and expects
// the lines to be open.
bool AllocationLines::hasLine(const QString& number) const
{
    Query* l = m_window->config().lines;
    const int link = l->fieldIndex(m_config.linkField);
    for (int r = 0; r < l->recordCount(); ++r)
        if (Query::valueToString(l->valueAt(r, link)) == number)
            return true;
    return false;
}

// Adds a line for a picked document. Total and settled arrive without the sign of the target and
// get it here. For a target with sign -1, a total of 100 and 40 settled become -100, -40 and an
// open amount of -60. The allocation itself starts at 0.
void AllocationLines::append(const QString& kind, const QString& number, const QString& date, double total, double settled,
                             const Allocations::SettledRead& read)
{
    Query* l = m_window->config().lines;
    const AllocationTarget* target = &m_config.targets.last();
    for (const AllocationTarget& t : m_config.targets)
        if (t.kind == kind)
            target = &t;
    const double sign = Allocations::signOf(*target);
    // Recorded under the same key that recompute() will build from the line, so that the save can
    // tell whether the document changed after it was picked.
    m_read.insert(Allocations::Key(target->kind, number), read);
    l->append();
    l->setValue(m_config.dateField, date.left(10));
    l->setValue(m_config.linkField, number);
    l->setValue(m_config.typeField, target->typeName);
    l->setValue(m_config.totalField, Allocations::signedAmount(sign, Allocations::held(std::abs(total))));
    l->setValue(m_config.settledBeforeField, Allocations::signedAmount(sign, Allocations::held(settled)));
    l->setValue(m_config.openField, Allocations::signedAmount(sign, Allocations::held(std::abs(total) - settled)));
    l->setValue(m_config.amountField, 0);
    l->post();
}

// Fills the amounts from the first line on and returns their sum. An amount of 0 stands for
// settling every line in full.
double AllocationLines::autoAllocate(double amount)
{
    Query* l = m_window->config().lines;
    const int open = l->fieldIndex(m_config.openField);
    const int given = l->fieldIndex(m_config.amountField);
    // The amount is spread as it stands, to the last decimal it holds: the lines then add up to it.
    double sum = 0;
    double rest = Allocations::held(amount);
    for (int r = 0; r < l->recordCount(); ++r) {
        const double unpaid = Allocations::held(l->valueAt(r, open).toDouble());
        double value = unpaid;
        // A negative line is below the rest and is taken whole, which enlarges the rest for those
        // after it. With 100 to spread over open amounts of 60, -20 and 90, the lines get 60, -20
        // and 60, and the sum is 100. Once the rest is 0, further positive lines get 0.
        if (amount != 0) {
            value = unpaid <= rest ? unpaid : rest;
            rest = Allocations::held(rest - value);
        }
        l->setValueAt(r, given, value);
        sum = Allocations::held(sum + value);
    }
    return sum;
}

// Tests every line against its open amount and marks it with the kind and number of the allocating
// document. It stops at the first line that fails, and the dataset stays on that line.
bool AllocationLines::checkLines(const QString& number, const QString& kindName)
{
    Query* l = m_window->config().lines;
    for (l->first(); !l->eof(); l->next()) {
        const AllocationTarget& target = Allocations::targetOf(m_config, l->str(m_config.typeField));
        const double amount = Allocations::held(l->field(m_config.amountField).asFloat());
        const double unpaid = Allocations::held(l->field(m_config.openField).asFloat());
        // An ordinary line may hold from 0 up to its open amount, so nothing beyond the document's
        // balance is settled.
        if (!target.negative && (amount < 0 || amount > unpaid)) {
            Messages::information(m_config.positiveLineMessage.arg(Allocations::plain(unpaid)));
            return false;
        }
        // For a negative target the range is mirrored: with -50 open, amounts from -50 to 0 are
        // accepted.
        if (target.negative && (amount < unpaid || amount > 0)) {
            Messages::information(m_config.negativeLineMessage.arg(Allocations::plain(amount)));
            return false;
        }
        // The queries of stored() and recompute() find lines by djlx and dh, so lines must carry
        // both before they are written or they would not be counted.
        l->setValue(QStringLiteral("djlx"), m_config.documentKind);
        l->setValue(QStringLiteral("djlxmc"), kindName);
        l->setValue(QStringLiteral("dh"), number);
    }
    return true;
}

void AllocationLines::dropEmptyLines()
{
    Query* l = m_window->config().lines;
    const int amount = l->fieldIndex(m_config.amountField);
    // Runs backwards because remove() shifts the rows behind the current one. An amount that
    // rounds to zero counts as empty.
    for (int r = l->recordCount() - 1; r >= 0; --r) {
        if (Allocations::held(l->valueAt(r, amount).toDouble()) != 0)
            continue;
        l->setRow(r);
        l->remove();
    }
}

// Adds the amounts with their signs, so negative lines reduce the total, and rounds once at the
// end to clear the residue of the addition.
double AllocationLines::total() const
{
    Query* l = m_window->config().lines;
    const int amount = l->fieldIndex(m_config.amountField);
    double sum = 0;
    for (int r = 0; r < l->recordCount(); ++r)
        sum += l->valueAt(r, amount).toDouble();
    return Allocations::held(sum);
}

void AllocationLines::beforeWrite()
{
    // Must happen before the lines are written: afterwards the old allocations can no longer be
    // read, and a document dropped from the lines would keep a settled amount that is too high.
    m_storedKeys = Allocations::stored(m_config, storedNumber()).keys();
}

void AllocationLines::afterWrite()
{
    Query* h = m_window->config().header;
    // A save run again after it lost a deadlock counts the same documents again, and only the
    // refusal of its last run is kept.
    m_refused.reset();
    // Taken out and emptied, so that a later save does not recount the documents of this one.
    QList<Allocations::Key> documents = std::exchange(m_storedKeys, {});
    // If the transaction is rolled back, the keys are put back for another run, since the exchange
    // above has emptied them.
    h->database()->onRollback([this, stored = documents] { m_storedKeys = stored; });
    const QList<Allocations::Key> named = Allocations::onLines(m_config, m_window->config().lines).keys();
    // Old and new documents are recounted together: the old ones may have lost an allocation, the
    // new ones gained one. Duplicates do no harm, as recompute() keeps each key once.
    documents += named;
    Allocations::Key refused;
    // Only the documents named now are required to stand as read. No number is leaving, because
    // the lines just written must count, and settling beyond the total is refused.
    try {
        Allocations::recompute(m_config, documents, {}, true, named, m_read, h->str(QStringLiteral("wlid")).trimmed(),
                               h->str(QStringLiteral("wldw")), &refused);
    } catch (const DbError&) {
        // Empty when the failure did not concern one particular document, as with a settlement
        // beyond the total. Otherwise the key is kept for takeRefusedAsStored() to bring that line
        // up to date.
        if (!refused.second.isEmpty())
            m_refused = refused;
        // Passed on so that the save fails and its transaction does not commit.
        throw;
    }
}
