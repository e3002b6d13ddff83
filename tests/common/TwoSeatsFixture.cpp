/*
 * Plays the part of a second workstation in tests by writing straight to the document tables in
 * SQL, then checks what those writes did. The registered windows are first read into a Kinds map
 * that says which documents settle, fulfil or total which. With that map a document is chosen or
 * copied, given an operator and an audit state, and passed to act, which runs one kind of change
 * inside a transaction. Row versions, total sums and links between lines and headers are read back
 * afterwards to judge the outcome. A StoredDocuments snapshot has to be taken before the first
 * write, the copying done by chooseDocument included, since restore goes back to the moment of its
 * construction.
 */
#include "TwoSeatsFixture.h"

#include "DocumentKinds.h"
#include "GlobalState.h"
#include "Numbering.h"
#include "OrderFulfilmentWindow.h"
#include "Query.h"
#include "RepairOrderWindow.h"
#include "RepairOrders.h"
#include "SettlementWindow.h"
#include "SharedChecks.h"
#include "WindowRegistry.h"

#include <QSet>
#include <QSqlRecord>

namespace TwoSeats {

namespace {

// The tables whose rows a document's actions write.
const QStringList kDocumentTables{"ywhz", "ywmx", "wxhz", "wxgzmx", "wxxmmx", "wxfymx", "qczk"};

// Inserts a copy of one stored row with some columns given anew (the key and the version are the
// database's own). Returns the new row's key.
QVariant copyRow(Database& db, const QString& table, const QVariant& key, const QVariantMap& changes)
{
    // Field names are lowered before they are compared, so the key name, the version name and the
    // names in changes have to be in lower case to match. A name in changes that is no column of
    // the table is passed over without an error.
    const QString keyField = db.primaryKeyOf(table);
    QSqlQuery row = db.run(QStringLiteral("select * from %1 where %2 = :key").arg(table, keyField), {{"key", key}});
    if (!row.next())
        throw DbError(QStringLiteral("no %1 row %2 to copy").arg(table, key.toString()));
    const QSqlRecord record = row.record();
    QStringList columns;
    QStringList names;
    QVariantMap values;
    // Placeholders are numbered by column position, so skipped columns leave gaps: with the key at
    // position 0 the first bound name is v1. The contains test lets a change to a null value
    // replace the stored one.
    for (int i = 0; i < record.count(); ++i) {
        const QString column = record.fieldName(i).toLower();
        if (column == keyField || column == Query::versionField())
            continue;
        columns << QLatin1Char('"') + column + QLatin1Char('"');
        names << QStringLiteral(":v%1").arg(i);
        values.insert(QStringLiteral("v%1").arg(i), changes.contains(column) ? changes.value(column) : row.value(i));
    }
    // The values are already copied into the map, so the select can be closed before the same
    // connection writes to the table.
    row.finish();
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(','), names.join(',')), values);
    // Finding the new row by the highest key relies on keys that grow with each insert and on no
    // other insert coming in between.
    return db.scalar(QStringLiteral("select max(%1) from %2").arg(keyField, table));
}

// A number of the kind that no stored document holds.
QString freshNumber(Database& db, const QString& kind)
{
    const DocumentKind* k = documentKind(kind);
    const QString prefix = k && !k->prefix.isEmpty() ? k->prefix : QStringLiteral("TS");
    // Tries 0001, 0002 and so on until the count is zero, so the fallback prefix gives
    // "TS26990001" first. Four digits is a minimum width: n = 10000 simply makes the number
    // longer. Uniqueness holds within the kind only, and nothing is reserved, so a second call
    // before the insert returns the same number.
    for (int n = 1;; ++n) {
        const QString number = prefix + QStringLiteral("2699") + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        if (db.scalar(QStringLiteral("select count(*) from ywhz where djlx = :kind and dh = :dh"),
                      {{"kind", kind}, {"dh", number}})
                .toInt()
            == 0)
            return number;
    }
}

QString lineName(const QString& kind)
{
    const DocumentKind* k = documentKind(kind);
    return k ? k->lineName : QString();
}

// Work-order totals: labour, material and fee lines.
const QString kWorkOrderLines = QStringLiteral(
    "coalesce((select sum(je) from wxxmmx l where l.dh = h.dh), 0)"
    " + coalesce((select sum(je) from ywmx l where l.wxdjlx = '99' and l.wxdh = h.dh), 0)"
    " + coalesce((select sum(je) from wxfymx l where l.dh = h.dh), 0)");

} // namespace

// The switch has no default label, so a compiler that checks enum switches can point out an act
// without a name. A value outside the enum gives an empty string.
QString actName(Act act)
{
    switch (act) {
    case Act::Deleted: return QStringLiteral("deleted");
    case Act::Audited: return QStringLiteral("audited");
    case Act::Changed: return QStringLiteral("changed");
    case Act::Settled: return QStringLiteral("settled");
    case Act::Fulfilled: return QStringLiteral("fulfilled");
    case Act::Processed: return QStringLiteral("processed");
    case Act::MovedOn: return QStringLiteral("moved on");
    case Act::Issued: return QStringLiteral("issued");
    }
    return {};
}

// Windows are recognised by their class through qobject_cast, and one that is neither a settlement
// nor an order fulfilment window adds nothing. Inserting into a QHash replaces an earlier entry,
// so the fixed totals entered after the loop win over one a window gave for the same kind.
Kinds Kinds::fromRegistry()
{
    Kinds kinds;
    for (const QString& name : WindowRegistry::registeredNames()) {
        QWidget* w = WindowRegistry::window(name);
        if (auto* s = qobject_cast<SettlementWindow*>(w)) {
            // One settlement window can settle several kinds, so each target kind gets its own
            // entry with the same allocation set-up.
            for (const AllocationTarget& target : s->allocations()->config().targets)
                kinds.settledBy.insert(target.kind, {s->allocations()->config(), s->config().kindName,
                                                     s->settlement().paid.first, s->settlement().total.first});
            // A settling document's total is what its lines settle.
            kinds.totals.insert(s->config().kind, {s->settlement().total.first, s->allocations()->config().amountField});
        }
        // The key is the kind of the order, not of the receipt or delivery, because lookups start
        // from the document being acted upon.
        if (auto* f = qobject_cast<OrderFulfilmentWindow*>(w))
            kinds.fulfilledBy.insert(f->orderFlow().orderKind, {f->orderFlow(), f->config().kindName});
    }
    // Goods documents total their lines' tax-inclusive amounts, stock documents, item documents and
    // requisitions their lines' amounts.
    for (const char* kind : {"05", "06", "07", "09", "10", "11"})
        kinds.totals.insert(QLatin1String(kind), {QStringLiteral("je"), QStringLiteral("hsje")});
    for (const char* kind : {"01", "14", "15", "16", "17", "18", "19", "20", "21", "24", "25"})
        kinds.totals.insert(QLatin1String(kind), {QStringLiteral("je"), QStringLiteral("je")});
    // The line field stays empty because a work order's sum spans three tables. brokenRules
    // therefore tests for "99" before it would use this pair.
    kinds.totals.insert(QStringLiteral("99"), {QStringLiteral("je"), QString()});
    return kinds;
}

// The tests run in order of precedence: a work order is moved on whatever its kind, and a kind
// found in both maps counts as settled. When the result is false, *act is left unwritten.
bool Kinds::settledOrProcessed(DocumentWindow* w, Act* act) const
{
    const QString kind = w->config().kind;
    if (w->config().headerTable == QLatin1String("wxhz")) {
        *act = Act::MovedOn;
        return true;
    }
    if (settledBy.contains(kind))
        *act = Act::Settled;
    else if (fulfilledBy.contains(kind))
        *act = Act::Fulfilled;
    else if (kind == QLatin1String("17"))  // the stock-taking sheet, processed by generating its gains and losses
        *act = Act::Processed;
    else
        return false;
    return true;
}

// The cast gives null for a window of another class, which yields an empty state.
QString workOrderState(DocumentWindow* w)
{
    auto* order = qobject_cast<RepairOrderWindow*>(w);
    return order ? order->orderSetup().state : QString();
}

// Works in two passes for ywhz documents: first it looks for a stored one that is free, then it
// builds a copy. Work orders are only looked up, so with none in the window's state the number
// stays empty and the id null. Callers have to test for that.
Doc chooseDocument(Database& db, DocumentWindow* w, const Kinds& kinds)
{
    const DocumentConfig& c = w->config();
    Doc doc{c.headerTable, c.kind, {}, {}};
    if (doc.isWorkOrder()) {
        // Orders with a labour or fee line sort first, then those with the most unissued material
        // lines, then the newest. An order with one labour line and no unissued material thus
        // comes before one with five unissued materials and no labour or fee line.
        QSqlQuery orders = db.run(QStringLiteral("select h.id, h.dh from wxhz h where h.zt = :zt order by "
                                                 "case when (select count(*) from wxxmmx l where l.dh = h.dh)"
                                                 " + (select count(*) from wxfymx l where l.dh = h.dh) > 0 then 0 else 1 end,"
                                                 " (select count(*) from ywmx l where l.wxdjlx = '99' and l.wxdh = h.dh"
                                                 " and coalesce(l.djlx, '') = '') desc, h.id desc"),
                                  {{"zt", workOrderState(w)}});
        if (orders.next()) {
            doc.id = orders.value(0);
            doc.number = orders.value(1).toString();
        }
        return doc;
    }
    // The columns are used by position below: 0 id, 1 number, 2 the gb mark, 3 the count of lines,
    // 4 the count of lines that name a work order.
    QSqlQuery candidates = db.run(QStringLiteral("select h.id, h.dh, coalesce(h.gb, 0),"
                                                 " (select count(*) from ywmx l where l.dh = h.dh and l.djlx = h.djlx),"
                                                 " (select count(*) from ywmx l where l.dh = h.dh and l.djlx = h.djlx"
                                                 "  and coalesce(l.wxdh, '') <> '')"
                                                 " from ywhz h where h.djlx = :kind order by h.id desc"),
                                  {{"kind", c.kind}});
    // The rows are read out in full first, so this query is closed before the reference checks and
    // the copying use the same database.
    QList<QVariantList> rows;
    while (candidates.next())
        rows << QVariantList{candidates.value(0), candidates.value(1), candidates.value(2), candidates.value(3),
                             candidates.value(4)};
    candidates.finish();
    const bool hasLines = c.lines != nullptr;
    Query referenced(&db);
    for (const QVariantList& row : std::as_const(rows)) {
        // A candidate is passed over when it lacks the lines its kind should have, when a line
        // serves a work order, when it is a processed stock-taking sheet, or when another document
        // refers to it. The reference check comes last, so it runs only for rows that passed the
        // others.
        if ((hasLines && row.at(3).toInt() == 0) || row.at(4).toInt() > 0
            || (c.kind == QLatin1String("17") && row.at(2).toInt() != 0)
            || IsDocumentReferenced(&referenced, row.at(1).toString(), c.kind))
            continue;
        doc.id = row.at(0);
        doc.number = row.at(1).toString();
        return doc;
    }
    // None is free: a copy of the newest under a number of its own, followed and processed by
    // nothing, its lines serving no work order and no order.
    for (const QVariantList& row : std::as_const(rows)) {
        // A header without lines is no use as a model for a kind that has them, so the copy may
        // come from an older document than the very newest.
        if (hasLines && row.at(3).toInt() == 0)
            continue;
        doc.number = freshNumber(db, c.kind);
        doc.id = copyRow(db, QStringLiteral("ywhz"), row.at(0), {{"dh", doc.number}, {"gb", 0}});
        // The lines have to carry the new number to belong to the copied header. Links to work
        // orders and the delivered quantity are reset, otherwise the copy would inherit the ties
        // that ruled out its model.
        QVariantMap lineChanges{{"dh", doc.number}, {"wxdh", QString()}, {"wxdjlx", QString()}, {"dhsl", 0}};
        // When this kind fulfils an order kind, the column that points at the order line is
        // cleared too, so the copy does not pass for a further receipt or delivery against that
        // order.
        for (const Kinds::Fulfilling& f : kinds.fulfilledBy)
            if (f.flow.fulfilKind == c.kind)
                lineChanges.insert(f.flow.linkColumn, QString());
        QSqlQuery lines = db.run(QStringLiteral("select id from ywmx where dh = :dh and djlx = :kind order by id"),
                                 {{"dh", row.at(1)}, {"kind", c.kind}});
        // The keys are gathered before any copying, because the copies go into the very table
        // being read. Copying in id order keeps the lines in their original sequence.
        QVariantList ids;
        while (lines.next())
            ids << lines.value(0);
        lines.finish();
        for (const QVariant& id : std::as_const(ids))
            copyRow(db, QStringLiteral("ywmx"), id, lineChanges);
        return doc;
    }
    // Reached when the kind has no stored document, or none with lines where lines are required.
    // The number is still empty here.
    return doc;
}

// Work orders are left as they are. For other documents the auditor fields are emptied when
// audited is false, so a document that was audited before loses that state.
void prepare(Database& db, const Doc& doc, bool audited)
{
    if (doc.isWorkOrder())
        return;
    db.exec(QStringLiteral("update ywhz set sh = :sh, shr = :shr, shrid = :shrid, zdr = :zdr, zdrid = :zdrid where id = :id"),
            {{"sh", audited ? 1 : 0},
             {"shr", audited ? G.LoginUserName : QString()},
             {"shrid", audited ? G.LoginUserId : QString()},
             {"zdr", G.LoginUserName},
             {"zdrid", G.LoginUserId},
             {"id", doc.id}});
}

// A material line counts as unissued while its djlx is empty, and issued() writes '24' there, so
// the answer turns false once a requisition has taken the lines. The count is queried only for a
// work order in the workshop state.
bool mayBeIssued(Database& db, DocumentWindow* w, const Doc& doc)
{
    return doc.isWorkOrder() && workOrderState(w) == RepairState::inWorkshop()
        && db.scalar(QStringLiteral("select count(*) from ywmx where wxdjlx = '99' and wxdh = :dh and coalesce(djlx, '') = ''"),
                     {{"dh", doc.number}})
               .toInt()
        > 0;
}

namespace {

void deleted(Database& db, const Doc& doc)
{
    const QVariantMap dh{{"dh", doc.number}};
    if (doc.isWorkOrder()) {
        for (const char* table : {"wxgzmx", "wxxmmx", "wxfymx", "qczk"})
            db.exec(QStringLiteral("delete from %1 where dh = :dh").arg(QLatin1String(table)), dh);
        // Material lines of a work order live in ywmx and are tied to it by wxdh, not by dh, which
        // holds a requisition's number once they are issued.
        db.exec(QStringLiteral("delete from ywmx where wxdjlx = '99' and wxdh = :dh"), dh);
        db.exec(QStringLiteral("delete from wxhz where dh = :dh"), dh);
        return;
    }
    // Number and kind are matched together, since a number is unique only within its kind.
    db.exec(QStringLiteral("delete from ywmx where dh = :dh and djlx = :kind"), {{"dh", doc.number}, {"kind", doc.kind}});
    db.exec(QStringLiteral("delete from ywhz where id = :id"), {{"id", doc.id}});
}

void changed(Database& db, const Doc& doc, const Kinds& kinds)
{
    if (doc.isWorkOrder()) {
        // A labour line (else a fee line) more, and the order's amount with it.
        for (const char* table : {"wxxmmx", "wxfymx"}) {
            // min over no rows gives null, which is how a table without lines for this order is
            // recognised and the next one tried.
            const QVariant line = db.scalar(QStringLiteral("select min(rid) from %1 where dh = :dh").arg(QLatin1String(table)),
                                            {{"dh", doc.number}});
            if (line.isNull())
                continue;
            const QVariant copy = copyRow(db, QLatin1String(table), line, {});
            // The total rises by exactly the amount of the copied line, so a total that matched
            // its lines still does. With labour lines of 100 and 200 and a total of 300, copying
            // the first gives 400.
            db.exec(QStringLiteral("update wxhz set je = je + (select je from %1 where rid = :rid) where dh = :dh")
                        .arg(QLatin1String(table)),
                    {{"rid", copy}, {"dh", doc.number}});
            return;
        }
        // With neither a labour nor a fee line to copy, a remark is written instead, so that the
        // header row is still changed.
        db.exec(QStringLiteral("update wxhz set bz = :bz where dh = :dh"), {{"bz", QStringLiteral("另一工作站改过")}, {"dh", doc.number}});
        return;
    }
    const QVariant line = db.scalar(QStringLiteral("select min(id) from ywmx where dh = :dh and djlx = :kind"),
                                    {{"dh", doc.number}, {"kind", doc.kind}});
    const auto total = kinds.totals.constFind(doc.kind);
    if (line.isNull() || total == kinds.totals.cend()) {
        // A header-only document (or one whose header keeps no total of its lines): its header
        // written, and a line added where it has lines.
        db.exec(QStringLiteral("update ywhz set bz = :bz where id = :id"), {{"bz", QStringLiteral("另一工作站改过")}, {"id", doc.id}});
        if (!line.isNull())
            copyRow(db, QStringLiteral("ywmx"), line, {});
        return;
    }
    const QVariant copy = copyRow(db, QStringLiteral("ywmx"), line, {});
    // The field names come from the totals map and go into the text, as column names cannot be
    // bound. For kind "05" the header's je grows by the new line's hsje: a line of 113 under a
    // total of 226 makes it 339.
    db.exec(QStringLiteral("update ywhz set %1 = %1 + (select coalesce(%2, 0) from ywmx where id = :line) where id = :id")
                .arg(total->first, total->second),
            {{"line", copy}, {"id", doc.id}});
}

// Creates a settling document for an amount of 1 with a single line naming doc, then raises the
// settled amount on doc itself. The kind has to be in settledBy: a missing one yields a default
// entry, and the first target is taken from its list without a check.
void settled(Database& db, const Doc& doc, const Kinds& kinds)
{
    // value() returns a copy, and binding it to a const reference keeps it alive to the end of the
    // function. The reference a and the pointer own both point into that copy.
    const Kinds::Settling& s = kinds.settledBy.value(doc.kind);
    const AllocationConfig& a = s.allocations;
    // Starts from the first target so the pointer is set in any case. The loop then moves it to
    // the target of the document's own kind, which supplies the type name and the sign.
    const AllocationTarget* own = &a.targets.first();
    for (const AllocationTarget& t : a.targets)
        if (t.kind == doc.kind)
            own = &t;
    QSqlQuery header = db.run(QStringLiteral("select rq, wlid, wldw from ywhz where id = :id"), {{"id", doc.id}});
    header.next();
    const QVariant date = header.value(0);
    const QVariant partnerId = header.value(1);
    const QVariant partner = header.value(2);
    header.finish();
    const double amount = 1;
    const QString number = freshNumber(db, a.documentKind);
    // Paid, total and the line's amount below get the same signed value, so the new header equals
    // the sum of its one line. If signOf gives -1, all three are -1, while the settled field of
    // the document still goes up by 1.
    db.exec(QStringLiteral("insert into ywhz (djlx, dh, rq, wlid, wldw, %1, %2, zdr, zdrid, sh) "
                           "values (:kind, :dh, :rq, :wlid, :wldw, :paid, :total, :zdr, :zdrid, 0)")
                .arg(s.paidField, s.totalField),
            {{"kind", a.documentKind}, {"dh", number}, {"rq", G.WorkDate.left(10)}, {"wlid", partnerId}, {"wldw", partner},
             {"paid", Allocations::signOf(*own) * amount}, {"total", Allocations::signOf(*own) * amount},
             {"zdr", G.LoginUserName}, {"zdrid", G.LoginUserId}});
    db.exec(QStringLiteral("insert into ywmx (djlx, dh, djlxmc, %1, %2, %3, %4) values (:kind, :dh, :name, :doc, :date, :type, :amount)")
                .arg(a.linkField, a.dateField, a.typeField, a.amountField),
            {{"kind", a.documentKind}, {"dh", number}, {"name", s.kindName}, {"doc", doc.number}, {"date", date},
             {"type", own->typeName}, {"amount", Allocations::signOf(*own) * amount}});
    db.exec(QStringLiteral("update ywhz set %1 = %1 + :amount where id = :id").arg(a.settledField),
            {{"amount", amount}, {"id", doc.id}});
}

// Turns copies of the order's header and lowest-numbered line into a receipt or delivery of one
// piece. The kind has to be in fulfilledBy and the order needs a line, since the new line is
// copied from it.
void fulfilled(Database& db, const Doc& doc, const Kinds& kinds)
{
    const Kinds::Fulfilling& f = kinds.fulfilledBy.value(doc.kind);
    QSqlQuery first = db.run(QStringLiteral("select id, coalesce(dj, 0), coalesce(hsdj, 0) from ywmx "
                                            "where dh = :dh and djlx = :kind order by id"),
                             {{"dh", doc.number}, {"kind", doc.kind}});
    first.next();
    const QVariant line = first.value(0);
    const double price = first.value(1).toDouble();
    const double grossPrice = first.value(2).toDouble();
    first.finish();
    // One piece of the order's first line received (or delivered).
    const QString number = freshNumber(db, f.flow.fulfilKind);
    // The header's total is the gross price, matching the hsje of the single line below, because
    // goods documents total their tax-inclusive amounts. The audit fields are reset so the copy
    // does not take over the order's audit.
    copyRow(db, QStringLiteral("ywhz"), doc.id,
            {{"djlx", f.flow.fulfilKind}, {"dh", number}, {"je", grossPrice}, {"sh", 0}, {"shr", QString()}, {"shrid", QString()}});
    // With a quantity of 1 the amounts are simply the unit prices. The link column names the order
    // number and line key, which ties this line to the order line it fulfils.
    copyRow(db, QStringLiteral("ywmx"), line,
            {{"djlx", f.flow.fulfilKind}, {"dh", number}, {"djlxmc", f.kindName}, {"sl", 1}, {"je", price}, {"hsje", grossPrice},
             {"dhsl", 0}, {"gb", 0}, {f.flow.linkColumn, OrderLineReference(doc.number, line.toLongLong())}});
    // Expressions in an SQL update see the row as it was before, so the + 1 is repeated in the
    // case. With sl 5 and dhsl 0 the line goes to 1 and stays open; with sl 1 it reaches its
    // quantity and gb becomes 1.
    db.exec(QStringLiteral("update ywmx set dhsl = coalesce(dhsl, 0) + 1, gb = case when coalesce(dhsl, 0) + 1 >= sl then 1 else 0 end"
                           " where id = :id"),
            {{"id", line}});
}

void issued(Database& db, const Doc& doc)
{
    // A requisition issues every unissued material line of the order, and the order is re-totalled.
    const QString number = freshNumber(db, QStringLiteral("24"));
    const QVariantMap order{{"order", doc.number}};
    // The sum has to be taken before the lines are updated: afterwards their djlx is '24' and this
    // condition would find none of them.
    const double amount = db.scalar(QStringLiteral("select coalesce(sum(je), 0) from ywmx where wxdjlx = '99' and wxdh = :order"
                                                   " and coalesce(djlx, '') = ''"),
                                    order)
                              .toDouble();
    db.exec(QStringLiteral("insert into ywhz (djlx, dh, rq, je, zdr, zdrid, sh) values ('24', :dh, :rq, :je, :zdr, :zdrid, 0)"),
            {{"dh", number}, {"rq", G.WorkDate.left(10)}, {"je", amount}, {"zdr", G.LoginUserName}, {"zdrid", G.LoginUserId}});
    // The material rows themselves become the requisition's lines; nothing is copied. Their wxdjlx
    // and wxdh stay, so they still count towards the work order.
    db.exec(QStringLiteral("update ywmx set dh = :dh, djlx = '24', djlxmc = :name where wxdjlx = '99' and wxdh = :order"
                           " and coalesce(djlx, '') = ''"),
            {{"dh", number}, {"name", lineName(QStringLiteral("24"))}, {"order", doc.number}});
    // The shared expression refers to the header by the alias h, which this update does not have,
    // so the table's own name is put in. The replacement is made on a copy because replace edits
    // the string in place and the constant is shared with brokenRules.
    db.exec(QStringLiteral("update wxhz set je = %1 where dh = :order").arg(QString(kWorkOrderLines).replace("h.dh", "wxhz.dh")),
            order);
}

// Looks for the move that starts from the given state and takes the first match. A state from
// which none of these moves starts leaves the order unwritten.
void movedOn(Database& db, const Doc& doc, const QString& state)
{
    for (RepairMove move : {RepairMove::ToWorkshop, RepairMove::OutOfWorkshop, RepairMove::Settle, RepairMove::Exit}) {
        if (RepairMoveFrom(move) != state)
            continue;
        // The old state is part of the condition, so an order that has meanwhile left it is not
        // moved a second time.
        db.exec(QStringLiteral("update wxhz set zt = :to where dh = :dh and zt = :from"),
                {{"to", RepairMoveTo(move)}, {"dh", doc.number}, {"from", state}});
        return;
    }
}

} // namespace

// The commit is the last step, so an exception thrown by one of the statements leaves the function
// before it. The state argument matters to MovedOn alone.
void act(Database& other, Act act, const Doc& doc, const Kinds& kinds, const QString& workOrderState)
{
    Transaction transaction(other);
    switch (act) {
    case Act::Deleted: deleted(other, doc); break;
    case Act::Audited:
        // Only the audit fields are written; unlike prepare, this leaves the maker of the document
        // alone.
        other.exec(QStringLiteral("update ywhz set sh = 1, shr = :shr, shrid = :shrid where id = :id"),
                   {{"shr", G.LoginUserName}, {"shrid", G.LoginUserId}, {"id", doc.id}});
        break;
    case Act::Changed: changed(other, doc, kinds); break;
    case Act::Settled: settled(other, doc, kinds); break;
    case Act::Fulfilled: fulfilled(other, doc, kinds); break;
    case Act::Processed: other.exec(QStringLiteral("update ywhz set gb = 1 where id = :id"), {{"id", doc.id}}); break;
    case Act::MovedOn: movedOn(other, doc, workOrderState); break;
    case Act::Issued: issued(other, doc); break;
    }
    transaction.commit();
}

// Rows come table by table in key order, so two calls with no write between them give equal lists.
// A written row shows up as a changed version, an added or deleted one as an extra or missing
// entry.
QStringList storedRows(Database& db)
{
    QStringList rows;
    for (const QString& table : kDocumentTables) {
        const QString key = db.primaryKeyOf(table);
        QSqlQuery q = db.run(QStringLiteral("select %1, %2 from %3 order by %1").arg(key, Query::versionField(), table));
        while (q.next())
            rows << QStringLiteral("%1 %2 v%3").arg(table, q.value(0).toString(), q.value(1).toString());
    }
    return rows;
}

// Reads the tables whole into memory, each row as a list of values in column order, the key and
// version included. restore needs both to put a row back under its old identity.
StoredDocuments::StoredDocuments(Database& db)
{
    for (const QString& name : kDocumentTables) {
        Table table{name, db.primaryKeyOf(name), {}, {}, {}};
        QSqlQuery q = db.run(QStringLiteral("select * from %1").arg(name));
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            table.columns << record.fieldName(i).toLower();
        // The positions are looked up by lowered name, because the order of columns under select *
        // is up to the table.
        const int key = int(table.columns.indexOf(table.key));
        const int version = int(table.columns.indexOf(Query::versionField()));
        while (q.next()) {
            QVariantList values;
            for (int i = 0; i < record.count(); ++i)
                values << q.value(i);
            table.versions.insert(q.value(key).toLongLong(), q.value(version).toLongLong());
            table.rows.insert(q.value(key).toLongLong(), values);
        }
        m_tables << table;
    }
}

// Compares keys and versions with the snapshot and writes only where they differ. Against a stored
// row 12 at version 3, a version 4 is deleted and inserted again, an unknown row 13 is just
// deleted, and a missing row 14 is just inserted. The snapshot itself is not altered, so it can be
// restored repeatedly.
void StoredDocuments::restore(Database& db) const
{
    Transaction transaction(db);
    for (const Table& table : m_tables) {
        QSqlQuery q = db.run(QStringLiteral("select %1, %2 from %3").arg(table.key, Query::versionField(), table.name));
        QList<qint64> gone;
        QList<qint64> back;
        QSet<qint64> seen;
        while (q.next()) {
            const qint64 key = q.value(0).toLongLong();
            seen.insert(key);
            if (!table.rows.contains(key))
                gone << key;
            else if (table.versions.value(key) != q.value(1).toLongLong()) {
                // A written row goes on both lists: it is replaced whole instead of updated, so
                // that every column, its version among them, is given from the snapshot.
                gone << key;
                back << key;
            }
        }
        q.finish();
        for (auto it = table.rows.cbegin(); it != table.rows.cend(); ++it)
            if (!seen.contains(it.key()))
                back << it.key();
        // The deletes have to come before the inserts, since a replaced row comes back under the
        // same key and would collide with itself.
        for (qint64 key : std::as_const(gone))
            db.exec(QStringLiteral("delete from %1 where %2 = :key").arg(table.name, table.key), {{"key", key}});
        QStringList columns;
        QStringList names;
        // Unlike copyRow, this lists the key and the version too. Placeholder vN stands for column
        // N, the order in which the constructor stored the values.
        for (int i = 0; i < table.columns.size(); ++i) {
            columns << QLatin1Char('"') + table.columns.at(i) + QLatin1Char('"');
            names << QStringLiteral(":v%1").arg(i);
        }
        const QString insert = QStringLiteral("insert into %1 (%2) values (%3)").arg(table.name, columns.join(','), names.join(','));
        for (qint64 key : std::as_const(back)) {
            const QVariantList& values = table.rows.value(key);
            QVariantMap bound;
            for (int i = 0; i < values.size(); ++i)
                bound.insert(QStringLiteral("v%1").arg(i), values.at(i));
            db.exec(insert, bound);
        }
    }
    transaction.commit();
}

// A row that was written appears on both sides, for example "ywmx 12 v3" before and "ywmx 12 v4"
// after. Each side stops at four rows to keep the message short. The text is not empty for equal
// lists, so the caller has to compare them itself.
QString rowsDiffer(const QStringList& before, const QStringList& after)
{
    QStringList gone;
    QStringList come;
    for (const QString& row : before)
        if (!after.contains(row) && gone.size() < 4)
            gone << row;
    for (const QString& row : after)
        if (!before.contains(row) && come.size() < 4)
            come << row;
    return QStringLiteral("stored rows changed; before: [%1]; after: [%2]").arg(gone.join(QStringLiteral("; ")), come.join(QStringLiteral("; ")));
}

// The total check covers the given kind alone, while the checks for lines without a header run
// over all stored lines. An empty list means that no rule was found broken.
QStringList brokenRules(Database& db, const QString& kind, const Kinds& kinds)
{
    QStringList broken;
    // Each query has to return two columns, which fill %1 and %2 of the message in that order.
    const auto collect = [&](const QString& sql, const QVariantMap& values, const QString& what) {
        QSqlQuery q = db.run(sql, values);
        while (q.next())
            broken << what.arg(q.value(0).toString(), q.value(1).toString());
    };
    const auto total = kinds.totals.constFind(kind);
    // The difference may be up to 0.005, which absorbs rounding in sums of fractions: 0.004
    // passes, 0.01 is reported. A header without lines is compared with 0.
    if (kind == QLatin1String("99"))
        collect(QStringLiteral("select h.dh, h.je from wxhz h where abs(coalesce(h.je, 0) - (%1)) > 0.005").arg(kWorkOrderLines), {},
                QStringLiteral("work order %1: je %2 is not the sum of its lines"));
    else if (total != kinds.totals.cend())
        collect(QStringLiteral("select h.dh, h.%1 from ywhz h where h.djlx = :kind and abs(coalesce(h.%1, 0) - coalesce("
                               "(select sum(%2) from ywmx l where l.dh = h.dh and l.djlx = h.djlx), 0)) > 0.005")
                    .arg(total->first, total->second),
                {{"kind", kind}}, QStringLiteral("header %1: total %2 is not the sum of its lines"));
    // Lines with an empty number are left out, as unissued work-order materials do not belong to a
    // ywhz document yet. The next check covers them through their work order.
    collect(QStringLiteral("select l.dh, l.djlx from ywmx l where coalesce(l.dh, '') <> '' and not exists "
                           "(select 1 from ywhz h where h.dh = l.dh and h.djlx = l.djlx)"),
            {}, QStringLiteral("line of %1 (kind %2) without its header"));
    collect(QStringLiteral("select l.wxdh, l.id from ywmx l where l.wxdjlx = '99' and not exists "
                           "(select 1 from wxhz h where h.dh = l.wxdh)"),
            {}, QStringLiteral("material line of work order %1 (id %2) without its order"));
    for (const char* table : {"wxgzmx", "wxxmmx", "wxfymx"})
        collect(QStringLiteral("select l.dh, l.rid from %1 l where not exists (select 1 from wxhz h where h.dh = l.dh)")
                    .arg(QLatin1String(table)),
                {}, QLatin1String(table) + QStringLiteral(" line of work order %1 (rid %2) without its order"));
    return broken;
}

qint64 storedVersion(Database& db, const Doc& doc)
{
    // Both header tables are keyed by id, so the same query serves work orders and other
    // documents.
    const QVariant version = db.scalar(QStringLiteral("select rowver from %1 where id = :id").arg(doc.table), {{"id", doc.id}});
    return version.isValid() ? version.toLongLong() : -1;
}

} // namespace TwoSeats
