/*
 * Computes the balances of a book from the headers in ywhz and writes them into a Query, as a
 * summary of the parties or as the statement of one. The book's event table drives both: kindsOf
 * and sideSql turn it into SQL for figures, which adds the rows up per code and returns rounded
 * figures beside the unrounded sums that buildSummary totals. buildDetail does not call figures
 * but applies the event table to each header in C++, so a change to how an event counts belongs in
 * both paths. The queries run on dm->ADOConnection1.
 */
#include "PartnerLedger.h"

#include "Arithmetic.h"
#include "Query.h"
#include "QuietFill.h"
#include "RowScan.h"
#include "Tdm.h"
#include "WaitBox.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <optional>

namespace Ledger {
namespace {

// Quotes inside the text are not doubled, so the kind must contain none; it comes from the book's
// own table.
QString quoted(const QString& kind)
{
    return QLatin1Char('\'') + kind + QLatin1Char('\'');
}

// The kinds of the book's events (only those of the second party with `second`), quoted, in table order.
QStringList kindsOf(const Book& book, bool second)
{
    QStringList kinds;
    for (int i = 0; i < book.eventCount; ++i) {
        const Event& e = book.events[i];
        // The list holds quoted text, so the search must quote too. A kind with two events, say
        // one on each side, is listed once.
        if (e.second == second && !kinds.contains(quoted(QLatin1String(e.kind))))
            kinds << quoted(QLatin1String(e.kind));
    }
    return kinds;
}

// What one header adds to a side of its first or second party, as an SQL expression over ywhz.
QString sideSql(const Book& book, Side side, bool second)
{
    QStringList terms;
    for (int i = 0; i < book.eventCount; ++i) {
        const Event& e = book.events[i];
        // An event of kind A on column je with sign -1 becomes: when 'A' then -coalesce(je, 0).
        // Only the sign's being negative matters here, while buildDetail multiplies by it, so the
        // two agree for 1 and -1.
        if (e.side == side && e.second == second)
            terms << QStringLiteral("when '%1' then %2coalesce(%3, 0)")
                         .arg(QLatin1String(e.kind), e.sign < 0 ? QStringLiteral("-") : QString(),
                              QLatin1String(e.column));
    }
    // A kind with two amounts on one side would need a sum here; no book has one.
    if (terms.isEmpty())
        return QStringLiteral("0");
    // The else gives 0 to headers of other kinds, which the statement may read as well.
    return QStringLiteral("(case djlx %1 else 0 end)").arg(terms.join(QLatin1Char(' ')));
}

QString countedSql(const Book& book)
{
    // The leading "and" lets callers append this to a where clause that already has a condition.
    return book.counted.isEmpty() ? QString() : QStringLiteral(" and ") + book.counted;
}

// A document's amount as the book adds it up: as stored, or rounded to the cent.
double addedAmount(const Book& book, double amount)
{
    // Two documents of 0.004 add up to 0.008, shown as 0.01, when taken as stored, but to 0 when
    // each is rounded first.
    return book.centsPerDocument ? roundMoney(amount) : amount;
}

} // namespace

// The SQL returns one row per header and party role, and the adding is done here. A header that
// also moves a second party comes back twice, once under each code.
std::vector<Figures> figures(const Book& book, const QString& from, const QString& to, const QString& code,
                             bool listedOnly)
{
    // An empty code asks for all parties. Within this function the flag hides the function of the
    // same name.
    const bool one = !code.isEmpty();
    const QString opening = quoted(book.openingKind);
    // kindsOf knows only the event table, so the opening kind is added by hand; without it the
    // opening amounts would not be read.
    const QString kinds = (QStringList{opening} + kindsOf(book, false)).join(QStringLiteral(", "));
    // With oneAnyKind a single party is read without a filter on kind. The extra headers bring
    // amounts of 0 but can still mark the party as listed.
    QString ownWhere;
    if (one)
        ownWhere = book.code + QStringLiteral(" = :code")
                   + (book.oneAnyKind ? QString() : QStringLiteral(" and djlx in (%1)").arg(kinds));
    else
        ownWhere = (book.nonEmptyCode ? book.code + QStringLiteral(" <> '' and ") : QString())
                   + QStringLiteral("djlx in (%1)").arg(kinds);
    // listed depends on the date alone: an opening document dated after :to still counts in the
    // opening, yet does not by itself put its party on the list.
    QString movements = QStringLiteral(
                            "select %1 as code, %2 as name, djlx, rq,"
                            " case when djlx = %3 then coalesce(je, 0) else 0 end as op, %4 as up, %5 as dn,"
                            " case when rq <= :to then 1 else 0 end as listed from ywhz where %6%7")
                            .arg(book.code, book.name, opening, sideSql(book, Side::Increase, false),
                                 sideSql(book, Side::Decrease, false), ownWhere, countedSql(book));
    // Second parties get 0 as op, since the opening kind counts for the first party only. It must
    // be union all: a plain union would merge two headers with equal code, name, kind, date and
    // amounts into one.
    const QStringList secondKinds = kindsOf(book, true);
    if (!secondKinds.isEmpty())
        movements += QStringLiteral(" union all select %1, %2, djlx, rq, 0, %3, %4,"
                                    " case when rq <= :to then 1 else 0 end from ywhz where djlx in (%5) and %1 %6%7")
                         .arg(book.secondCode, book.secondName, sideSql(book, Side::Increase, true),
                              sideSql(book, Side::Decrease, true), secondKinds.join(QStringLiteral(", ")),
                              one ? QStringLiteral("= :code") : QStringLiteral("<> ''"), countedSql(book));
    // The opening kind is tested first, so its date does not matter. For other kinds, with a range
    // from the 10th to the 20th, the 9th gives 2, the 10th and the 20th give 3 and the 21st gives
    // 0.
    const QString sql = QStringLiteral("select code, name, op, up, dn,"
                                       " case when djlx = %1 then 1 when rq < :from then 2"
                                       " when rq <= :to then 3 else 0 end as part, listed from (%2) t")
                            .arg(opening, movements);
    QVariantMap params{{"from", from}, {"to", to}};
    if (one)
        params.insert(QStringLiteral("code"), code);
    // Running sums of one code, not rounded here. nameBytes keeps the name as read, so that a
    // repeated name is recognised without decoding it again.
    struct Sums {
        QString name;
        QByteArray nameBytes;
        double opening = 0;
        double increases = 0;
        double decreases = 0;
        bool listed = false;
    };
    QHash<QString, Sums> sums;
    {
        // The inner block lets the scan go out of scope before the master file is read on the same
        // connection.
        RowScan q(dm->ADOConnection1, sql, params);
        QByteArray lastCode;
        Sums* current = nullptr;
        while (q.next()) {
            const QByteArrayView codeBytes = q.utf8(0);
            // Neighbouring rows of one code skip the hash lookup. The rows are not ordered, so a
            // code may come back later and then finds its earlier entry. An insertion can move the
            // entries, which is why current is set anew at each lookup. The test for null is
            // needed for a first row with an empty code, which would equal the empty lastCode.
            if (!current || codeBytes != QByteArrayView(lastCode)) {
                lastCode = codeBytes.toByteArray();
                current = &sums[QString::fromUtf8(lastCode)];
            }
            // The greatest of the documents' names, for a code no longer on file.
            const QByteArrayView nameBytes = q.utf8(1);
            if (nameBytes != QByteArrayView(current->nameBytes)) {
                const QString name = QString::fromUtf8(nameBytes);
                // Null bytes mean that no name has been taken yet. Keeping the greatest name makes
                // the result independent of the row order: A then B and B then A both give B.
                if (current->nameBytes.isNull() || name > current->name) {
                    current->name = name;
                    current->nameBytes = nameBytes.toByteArray();
                }
            }
            const double up = addedAmount(book, q.real(3));
            const double dn = addedAmount(book, q.real(4));
            // Part 0, such as a header dated after :to, adds nothing, but its code has an entry by
            // now and comes out with zeros when listedOnly is false.
            switch (q.integer(5)) {
            case 1: current->opening += addedAmount(book, q.real(2)); break;
            case 2: current->opening += up - dn; break;
            case 3:
                current->increases += up;
                current->decreases += dn;
                break;
            default: break;
            }
            current->listed = current->listed || q.integer(6) != 0;
        }
    }
    QStringList codes;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        if (it->listed || !listedOnly)
            codes << it.key();
    // The hash has no order of its own; the sort gives the rows theirs.
    codes.sort();
    // The master file's current name of each code, the documents' own for a code no longer on file.
    QHash<QString, QString> names;
    if (!codes.isEmpty()) {
        // Read where the statement runs: under the wait box off the windows' thread.
        dm->ADOConnection1->read(
            QStringLiteral("select bh, mc from %1%2").arg(book.master, one ? QStringLiteral(" where bh = :code") : QString()),
            one ? QVariantMap{{"code", code}} : QVariantMap{}, [&names](QSqlQuery& q) {
                // The read may start over after a lost connection, so names from a broken attempt
                // are dropped. A null mc is left out, and the documents' name then stands in for
                // it.
                names.clear();
                while (q.next())
                    if (!q.isNull(1))
                        names.insert(q.value(0).toString(), q.value(1).toString());
            });
    }
    std::vector<Figures> rows;
    rows.reserve(size_t(codes.size()));
    for (const QString& c : codes) {
        const Sums& f = sums[c];
        Figures row;
        row.code = c;
        row.name = names.value(c, f.name);
        row.openingSum = f.opening;
        row.increaseSum = f.increases;
        row.decreaseSum = f.decreases;
        row.opening = roundMoney(f.opening);
        row.increases = roundMoney(f.increases);
        row.decreases = roundMoney(f.decreases);
        // Taken from the sums, not from the rounded figures: an opening of 0.004 and increases of
        // 0.004 show as 0.00 each, but the closing is 0.01.
        row.closing = roundMoney(f.opening + f.increases - f.decreases);
        rows.push_back(row);
    }
    return rows;
}

Figures one(const Book& book, const QString& from, const QString& to, const QString& code)
{
    // figures would read an empty code as all parties, and the first of them would be returned
    // here.
    if (code.isEmpty())
        return {};
    const std::vector<Figures> rows = figures(book, from, to, code, false);
    // A code that no header matches gives zeros, with the code and name empty too.
    return rows.empty() ? Figures{} : rows.front();
}

// The column and the book's condition go into the SQL as text and must be fixed names; the kind
// and the code are bound. Only the book's first party column is matched, and the sum is returned
// unrounded.
double partnerSum(const Book& book, const QString& kind, const QString& column, const QString& code)
{
    return dm->ADOConnection1
        ->scalar(QStringLiteral("select coalesce(sum(%1), 0) from ywhz where djlx = :kind and %2 = :code%3")
                     .arg(column, book.code, countedSql(book)),
                 {{"kind", kind}, {"code", code}})
        .toDouble();
}

// Reads everything into opening and rows before it writes to the result, so a read that starts
// over cannot leave rows there twice. Without a code the opening and total rows are still written,
// with zeros.
void buildDetail(const Book& book, const DetailColumns& columns, Query* result, const QString& from,
                 const QString& to, const QString& code)
{
    // The amount columns the events read, each once, and where each event finds its amount.
    QStringList amountColumns{QStringLiteral("je")};
    std::vector<int> columnOf(book.eventCount);
    // Events on je, fkje and je give the columns je, fkje and the positions 0, 1, 0. je stays at 0
    // even when no event reads it, because the opening kind needs it.
    for (int i = 0; i < book.eventCount; ++i) {
        const QString c = QLatin1String(book.events[i].column);
        if (!amountColumns.contains(c))
            amountColumns << c;
        columnOf[i] = int(amountColumns.indexOf(c));
    }

    // One line of the statement, its amounts already signed. event is an index into book.events,
    // from which the label and kind name are taken when the line is written.
    struct Row {
        QVariant rq;
        QString dh;
        QString kind;
        QString partner;
        int event;
        double increase;
        double decrease;
    };
    // One pass over the party's documents: the opening kind and everything before the from-date
    // make the opening, as in the summary; the documents within the dates make the rows. No code
    // names no document.
    double opening = 0;
    std::vector<Row> rows;
    if (!code.isEmpty()) {
        const QStringList secondKinds = kindsOf(book, true);
        QString where = QStringLiteral("(%1 = :code and djlx in (%2))")
                            .arg(book.code, (QStringList{quoted(book.openingKind)} + kindsOf(book, false))
                                                .join(QStringLiteral(", ")));
        // The outer parentheses matter: further conditions follow with "and", which binds tighter
        // than "or".
        if (!secondKinds.isEmpty())
            where = QStringLiteral("(%1 or (djlx in (%2) and %3 = :code))")
                        .arg(where, secondKinds.join(QStringLiteral(", ")), book.secondCode);
        // Only the columns the statement uses are read: the partner's name where it is shown, and
        // the header's two parties where one of them may be the other's (a transfer between
        // accounts); else every document read is the party's own.
        QStringList select{QStringLiteral("rq"), QStringLiteral("dh"), QStringLiteral("djlx")};
        // Each position is the list's size just before its columns are added, so the order of
        // these steps is the order of the select. With a partner and second parties, the name is
        // at 3, the parties at 4 and 5 and the amounts from 6; with neither, the amounts start at
        // 3.
        const int nameAt = columns.partner ? int(select.size()) : -1;
        if (columns.partner)
            select << QStringLiteral("wldw");
        const int partiesAt = secondKinds.isEmpty() ? -1 : int(select.size());
        if (!secondKinds.isEmpty())
            select << book.code << book.secondCode;
        const int amountsAt = int(select.size());
        select << amountColumns;
        std::vector<double> amounts(amountColumns.size());
        // Read where the statement runs: under the wait box off the windows' thread.
        dm->ADOConnection1->read(
            QStringLiteral("select %1 from ywhz where %2 and (rq <= :to or djlx = :opening)%3 order by rq, id")
                .arg(select.join(QStringLiteral(", ")), where, countedSql(book)),
            {{"code", code}, {"to", to}, {"opening", book.openingKind}}, [&](QSqlQuery& docs) {
            // Read again from the start after a lost connection.
            opening = 0;
            rows.clear();
            // The headers arrive by date and, within a date, by id, which fixes the order in which
            // the running balance moves.
            while (docs.next()) {
                const QString kind = docs.value(2).toString();
                // A null amount reads as 0, as coalesce makes it in the summary.
                for (int c = 0; c < int(amounts.size()); ++c)
                    amounts[c] = addedAmount(book, docs.value(amountsAt + c).toDouble());
                // Tested before the date, like part 1 in figures, so an opening document inside
                // the range does not become a row.
                if (kind == book.openingKind) {
                    opening += amounts[0];
                    continue;
                }
                const QVariant rq = docs.value(0);
                // A comparison of text, which follows the calendar only while both sides are
                // written in the same year-first form.
                const bool before = rq.toString() < from;
                // A header can be both: a transfer from an account to itself applies its
                // first-party and its second-party events. If only the second party is this code,
                // only the events marked second apply.
                const bool own = partiesAt < 0 || docs.value(partiesAt).toString() == code;
                const bool received = partiesAt >= 0 && docs.value(partiesAt + 1).toString() == code;
                for (int i = 0; i < book.eventCount; ++i) {
                    const Event& e = book.events[i];
                    if (kind != QLatin1String(e.kind) || !(e.second ? received : own))
                        continue;
                    const double amount = amounts[columnOf[i]];
                    // Sign -1 with an amount of 30 on the increase side gives an increase of -30.
                    // An Information event leaves both at 0, so it can be listed without moving
                    // the balance.
                    const double increase = e.side == Side::Increase ? e.sign * amount : 0;
                    const double decrease = e.side == Side::Decrease ? e.sign * amount : 0;
                    if (before)
                        opening += increase - decrease;
                    else if (amount != 0 || e.always)
                        rows.push_back({rq, docs.value(1).toString(), kind,
                                        nameAt < 0 ? QString() : docs.value(nameAt).toString(), i, increase, decrease});
                }
            }
        });
    }

    // The order must match that of values in append, since the two arrays are walked together; a
    // negative position is skipped.
    const int fields[] = {result->fieldIndex(QStringLiteral("rq")),
                          result->fieldIndex(QStringLiteral("dh")),
                          result->fieldIndex(QStringLiteral("djlx")),
                          result->fieldIndex(QLatin1String(columns.label)),
                          result->fieldIndex(QLatin1String(columns.increase)),
                          result->fieldIndex(QLatin1String(columns.decrease)),
                          result->fieldIndex(QLatin1String(columns.balance)),
                          columns.partner ? result->fieldIndex(QStringLiteral("wldw")) : -1};
    const auto append = [&](const QVariant& rq, const QString& dh, const QString& djlx, const QString& label,
                            const QVariant& increase, const QVariant& decrease, double balance,
                            const QString& partner) {
        // A row made whole and appended in one step.
        QVector<QVariant> row(result->fieldCount());
        const QVariant values[] = {rq, dh, djlx, label, increase, decrease, balance, partner};
        for (int f = 0; f < 8; ++f)
            if (fields[f] >= 0)
                row[fields[f]] = values[f];
        result->appendRow(std::move(row));
    };
    // The texts are decoded once per event, not once per row. An event without a kindName leaves
    // an empty entry, and its rows show the header's own kind.
    std::vector<QString> kindNames(book.eventCount), labels(book.eventCount);
    for (int i = 0; i < book.eventCount; ++i) {
        if (book.events[i].kindName)
            kindNames[i] = QString::fromUtf8(book.events[i].kindName);
        labels[i] = QString::fromUtf8(book.events[i].label);
    }
    // The balance after each row is the running sum rounded once, as the summary rounds its sums.
    double sum = opening;
    double balance = roundMoney(sum);
    const QVariant none = columns.blankOpening ? QVariant() : QVariant(0.0);
    append(QVariant(), QString(), QString(), QStringLiteral("上期结余"), none, none, balance, QString());
    double increases = 0;
    double decreases = 0;
    for (const Row& r : rows) {
        // sum stays unrounded. Three increases of 0.004 give balances of 0.00, 0.01 and 0.01,
        // where adding rounded amounts would stay at 0.
        sum += r.increase - r.decrease;
        balance = roundMoney(sum);
        increases += r.increase;
        decreases += r.decrease;
        append(r.rq, r.dh, book.events[r.event].kindName ? kindNames[r.event] : r.kind, labels[r.event],
               roundMoney(r.increase), roundMoney(r.decrease), balance, r.partner);
    }
    // The totals cover the movements within the dates and leave the opening out. The balance is
    // that of the last row, or the opening when there are no rows.
    append(QVariant(), QString(), QString(), QStringLiteral("合计"), roundMoney(increases), roundMoney(decreases),
           balance, QString());
    result->first();
}

// An empty code gives a row per listed party. The total row is written even when no party is.
void buildSummary(const Book& book, const SummaryColumns& columns, Query* result, const QString& from,
                  const QString& to, const QString& code)
{
    const QString codeField = QLatin1String(columns.code), nameField = QLatin1String(columns.name),
                  openingField = QLatin1String(columns.opening), increaseField = QLatin1String(columns.increase),
                  decreaseField = QLatin1String(columns.decrease), closingField = QLatin1String(columns.closing);
    // The totals, as every figure, are sums rounded once.
    double opening = 0, increases = 0, decreases = 0;
    const std::vector<Figures> rows = figures(book, from, to, code, true);
    // Every row filled, the views of the result hear of them once.
    std::optional<QuietFill> quiet(std::in_place, result);
    for (const Figures& f : rows) {
        // Comes before the test that skips a party, so a long run of skipped parties still reaches
        // it.
        WaitBox::keepAlive();
        // Left out when nothing of it would show: a balance of sums under a cent each may still
        // round to one.
        if (book.skipEmpty && f.opening == 0 && f.increases == 0 && f.decreases == 0 && f.closing == 0)
            continue;
        result->append();
        result->setValue(codeField, f.code);
        result->setValue(nameField, f.name);
        result->setValue(openingField, f.opening);
        result->setValue(increaseField, f.increases);
        result->setValue(decreaseField, f.decreases);
        result->setValue(closingField, f.closing);
        result->post();
        // Only parties that got a row enter the totals, and with their unrounded sums: two
        // openings of 1.004 show as 1.00 each and total 2.01.
        opening += f.openingSum;
        increases += f.increaseSum;
        decreases += f.decreaseSum;
    }
    const double closing = opening + increases - decreases;
    result->append();
    result->setValue(nameField, QStringLiteral("合计"));
    result->setValue(openingField, roundMoney(opening));
    result->setValue(increaseField, roundMoney(increases));
    result->setValue(decreaseField, roundMoney(decreases));
    result->setValue(closingField, roundMoney(closing));
    result->post();
    // Ends the quiet fill before the move to the first row; the optional makes it possible to end
    // it ahead of the function's return.
    quiet.reset();
    result->first();
}

} // namespace Ledger
