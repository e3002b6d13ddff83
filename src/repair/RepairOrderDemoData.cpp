/*
 * Builds up to six linked work orders from rows already in the catalogue tables and pushes them
 * through the order services to different depths. The main loop picks codes with firstCode, saves
 * the order as waiting, then dispatches labour, draws materials, leaves the workshop, settles and
 * exits, in that order, because each step starts from the state the one before it left. A step
 * that fails, or that is the last for its stage, ends that order and the loop goes on to the next.
 * Work date, user and stock setting come from the shared G, and catalogue rows arrive through
 * dm->ado_xmcx.
 */
#include "RepairOrderDemoData.h"

#include "DbError.h"
#include "GlobalState.h"
#include "InnerDocument.h"
#include "Lookup.h"
#include "Numbering.h"
#include "RepairDispatch.h"
#include "RepairOrderLines.h"
#include "RepairOrders.h"
#include "RepairRequisitions.h"
#include "RepairSettlement.h"
#include "Tdm.h"

#include <QSqlQuery>

namespace {
// Sorting by bh makes the choice repeatable, and the remainder wraps it round: with 4 rows, skip 5
// gives offset 1, so the sixth order reuses the second code.
QString firstCode(Database& db, const QString& table, int skip)
{
    // The table comes from the fixed list below, never from a user's text; the codes are taken in
    // turn when there are fewer than orders.
    const int rows = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
    // Without this the remainder below would divide by zero. Callers read the empty code as
    // nothing to use.
    if (rows == 0)
        return {};
    return db.scalar(QStringLiteral("SELECT bh FROM %1 ORDER BY bh LIMIT 1 OFFSET %2").arg(table).arg(skip % rows))
        .toString();
}

// Uses the same order as firstCode with skip 0, so the code and the name, though read by two
// queries, describe the same first row. Both must keep sorting by bh.
QString firstName(Database& db, const QString& table, const QString& nameColumn)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY bh LIMIT 1").arg(nameColumn, table)).toString();
}

// Every labour line of the order dispatched on `day` to the first employee and department, and
// finished that day when `finish`.
bool workLabour(Database& db, const QString& orderNo, const QString& day, bool finish)
{
    Query lines(&db);
    lines.open(QStringLiteral("SELECT * FROM wxxmmx WHERE dh = :dh ORDER BY rid"), {{QStringLiteral("dh"), orderNo}});
    // One entry serves all the lines, so every labour line gets the same mechanic, team and dates.
    DispatchEntry entry;
    entry.mechanicId = firstCode(db, QStringLiteral("zyda"), 0);
    entry.mechanic = firstName(db, QStringLiteral("zyda"), QStringLiteral("xm"));
    entry.teamId = firstCode(db, QStringLiteral("bmda"), 0);
    entry.team = firstName(db, QStringLiteral("bmda"), QStringLiteral("mc"));
    entry.dispatched = day;
    entry.expected = day;
    for (int r = 0; r < lines.recordCount(); ++r) {
        // DispatchLine is given no row number, so the row has to be set first.
        lines.setRow(r);
        DispatchLine(lines, entry);
    }
    if (finish && !lines.isEmpty())
        CompleteLinesFrom(lines, day);
    return SaveRepairDispatch(lines, orderNo);
}

// The order's material lines issued from the first warehouse by a requisition of its own.
bool drawMaterials(Database& db, const QString& orderNo, const QString& day)
{
    Query lines(&db);
    lines.open(QStringLiteral("SELECT * FROM ywmx WHERE wxdjlx = '99' AND wxdh = :dh ORDER BY id"),
               {{QStringLiteral("dh"), orderNo}});
    // Having no materials counts as success, otherwise an order with labour alone could not leave
    // the workshop.
    if (lines.isEmpty())
        return true;
    const QString number = NewDocumentNumber(Requisition::prefix(), QStringLiteral("ywhz"), Requisition::kind());
    if (number.isEmpty())
        return false;
    double amount = 0;
    for (int r = 0; r < lines.recordCount(); ++r) {
        lines.setRow(r);
        // These rows already belong to the order through wxdh and wxdjlx. FillRepairLine left dh,
        // djlx and djlxmc empty, and filling them ties the same rows to the requisition as well,
        // so no copies are made.
        lines.setValue(QStringLiteral("dh"), number);
        lines.setValue(QStringLiteral("djlx"), Requisition::kind());
        lines.setValue(QStringLiteral("djlxmc"), Requisition::kindName());
        // The header's je is the sum of its lines: amounts of 20 and 35.5 give 55.5.
        amount += lines.field(QStringLiteral("je")).asFloat();
    }
    Query header(&db);
    // A condition that is never true yields the columns without rows, so the append starts a new
    // header instead of touching a stored one.
    header.open(QStringLiteral("SELECT * FROM ywhz WHERE 1 = 0"));
    header.append();
    const QVariantMap values{{QStringLiteral("dh"), number},
                             {QStringLiteral("djlx"), Requisition::kind()},
                             {QStringLiteral("rq"), day},
                             {QStringLiteral("ckid"), firstCode(db, QStringLiteral("ckda"), 0)},
                             {QStringLiteral("ck"), firstName(db, QStringLiteral("ckda"), QStringLiteral("mc"))},
                             {QStringLiteral("zdrid"), G.LoginUserId},
                             {QStringLiteral("zdr"), G.LoginUserName},
                             {QStringLiteral("sh"), 0},
                             {QStringLiteral("xz"), 0},
                             {QStringLiteral("je"), amount},
                             {QStringLiteral("bz"), orderNo}};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        header.setValue(it.key(), it.value());
    // Goods the warehouse does not hold are not drawn: the order stays in the workshop.
    if (!G.AllowNegativeStock
        && RequisitionShortLine(RequisitionStockWalk(db, lines, header.str(QStringLiteral("ckid")), {})) >= 0)
        return false;
    return SaveRequisition(header, lines, {}, orderNo);
}

// One piece of the order's first material brought back to the first warehouse on a return.
void returnOne(Database& db, const QString& orderNo, const QString& day)
{
    // Asking for more than one piece leaves at least one on the order after the return. The
    // columns are read by position below, so dj must stay fifth (index 4) and the pack columns
    // after it.
    QSqlQuery m = db.run(QStringLiteral("SELECT bh, mc, gg, dw, dj, bdw, bbz1, sdw, sbz1 FROM ywmx WHERE wxdjlx = '99' AND wxdh = :dh "
                                        "AND sl > 1 ORDER BY id"),
                         {{QStringLiteral("dh"), orderNo}});
    if (!m.next())
        return;
    InnerDocument back;
    back.kind = QStringLiteral("25");
    back.kindName = QStringLiteral("退料单");
    back.prefix = QStringLiteral("TL");
    back.header = {{QStringLiteral("rq"), day},
                   {QStringLiteral("ckid"), firstCode(db, QStringLiteral("ckda"), 0)},
                   {QStringLiteral("ck"), firstName(db, QStringLiteral("ckda"), QStringLiteral("mc"))},
                   {QStringLiteral("bmid"), firstCode(db, QStringLiteral("bmda"), 0)},
                   {QStringLiteral("bm"), firstName(db, QStringLiteral("bmda"), QStringLiteral("mc"))},
                   {QStringLiteral("jbrid"), firstCode(db, QStringLiteral("zyda"), 0)},
                   {QStringLiteral("jbr"), firstName(db, QStringLiteral("zyda"), QStringLiteral("xm"))},
                   {QStringLiteral("zdrid"), G.LoginUserId},
                   {QStringLiteral("zdr"), G.LoginUserName},
                   {QStringLiteral("sh"), 0},
                   {QStringLiteral("xz"), 0}};
    const double price = m.value(4).toDouble();
    // With a quantity of 1 and zk at 100 the amount equals the price, so a material at 12.50 comes
    // back as a line of 12.50.
    back.lines = {{{QStringLiteral("bh"), m.value(0)},
                   {QStringLiteral("mc"), m.value(1)},
                   {QStringLiteral("gg"), m.value(2)},
                   {QStringLiteral("dw"), m.value(3)},
                   {QStringLiteral("bdw"), m.value(5)},
                   {QStringLiteral("bbz1"), m.value(6)},
                   {QStringLiteral("sdw"), m.value(7)},
                   {QStringLiteral("sbz1"), m.value(8)},
                   {QStringLiteral("sl"), 1},
                   {QStringLiteral("dj"), price},
                   {QStringLiteral("zk"), 100},
                   {QStringLiteral("je"), price}}};
    try {
        Transaction transaction(db);
        WriteInnerDocument(db, back);
        // Reached only when the document was written without an exception. A DbError is swallowed
        // and nothing is reported, so the caller carries on either way.
        transaction.commit();
    } catch (const DbError&) {
        // A demo return that cannot be written is left out.
    }
}

void addLine(RepairLineList list, Query& lines, const QString& code, const QString& orderNo)
{
    if (code.isEmpty())
        return;
    QuickLookup(RepairLineCatalogueOf(list).lookupKind, code, code);
    // The lookup may leave other entries in the result or stand on another row. FillRepairLine
    // copies whichever row is current, so the exact code is located first.
    if (G.LookupCount < 1 || !dm->ado_xmcx->locate(QStringLiteral("bh"), code))
        return;
    // FillRepairLine appends only to an empty list. Without this append a second line would
    // overwrite the first.
    lines.append();
    FillRepairLine(list, lines, *dm->ado_xmcx, orderNo);
}

// Writes into the header's current row, so the header must have been appended before. An unknown
// vehicle leaves it as it was.
void copyVehicle(Query& header, Database& db, const QString& vehicle)
{
    QSqlQuery v = db.run(QStringLiteral("SELECT * FROM clda WHERE bh = :bh"), {{QStringLiteral("bh"), vehicle}});
    if (!v.next())
        return;
    for (const char* f : {"bh", "cph", "wlid", "wldw", "lxrid", "lxr", "dz", "qcmc", "qclxid", "qclx", "fdjh", "cjh", "dph",
                          "vin", "ys", "lc"})
        header.setValue(QLatin1String(f), v.value(QLatin1String(f)));
    // Kept out of the loop because dh means different things: in clda it is copied as the
    // telephone, in the order header it is the order number. Copying it by name would overwrite
    // the number.
    header.setValue(QStringLiteral("tel"), v.value(QStringLiteral("dh")));
}
} // namespace

void RepairOrderDemoData::fill(Database& db)
{
    // Where each demo order has got to: received, in the workshop, finished, settled, gone, and
    // one back in the workshop after it had left.
    enum Stage { Waiting, Working, Finished, Settled, Gone, Reworked };
    const QString account = firstName(db, QStringLiteral("yhzh"), QStringLiteral("mc"));
    const QString today = G.WorkDate.left(10);
    // The stage is also the offset into the tables, so the orders take different vehicles and
    // faults as long as there are enough rows.
    for (int i = Waiting; i <= Reworked; ++i) {
        const QString vehicle = firstCode(db, QStringLiteral("clda"), i);
        const QString fault = firstCode(db, QStringLiteral("wxgz"), i);
        const QString item = firstCode(db, QStringLiteral("wxxm"), i);
        const QString goods = firstCode(db, QStringLiteral("spda"), i);
        // An empty table would stop the later orders too, so the whole run ends here. Either a
        // repair item or goods is enough.
        if (vehicle.isEmpty() || fault.isEmpty() || (item.isEmpty() && goods.isEmpty()))
            return;
        const QString number = NewDocumentNumber(QStringLiteral("QX"), QStringLiteral("wxhz"), QStringLiteral("99"));
        if (number.isEmpty())
            return;
        // Created anew on each pass, so lines of one order cannot carry over into the next.
        RepairOrderSets sets(&db);
        sets.header.open(QStringLiteral("SELECT * FROM wxhz WHERE 1 = 0"));
        LoadRepairOrderLines(sets, {});
        sets.header.append();
        const QVariantMap values{{QStringLiteral("dh"), number},   {QStringLiteral("djlx"), QStringLiteral("99")},
                                 {QStringLiteral("rq"), today},    {QStringLiteral("wgrq"), today},
                                 {QStringLiteral("zt"), RepairState::waiting()}, {QStringLiteral("fx"), 0},
                                 {QStringLiteral("je"), 0},        {QStringLiteral("ybyl"), QStringLiteral("1/2")},
                                 {QStringLiteral("sxr"), i % 2 == 0 ? QStringLiteral("张先生") : QStringLiteral("李女士")},
                                 {QStringLiteral("zdr"), G.LoginUserName}, {QStringLiteral("zdrid"), G.LoginUserId}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            sets.header.setValue(it.key(), it.value());
        copyVehicle(sets.header, db, vehicle);
        addLine(RepairLineList::Faults, sets.faults, fault, number);
        addLine(RepairLineList::Labour, sets.labour, item, number);
        addLine(RepairLineList::Materials, sets.materials, goods, number);
        // The quantity comes after the fill, which sets sl to 0. The stages 0 to 5 get 1, 2, 3, 1,
        // 2, 3 pieces, so the Finished order has 3 and can give one back.
        if (!sets.materials.isEmpty())
            RepairLineValueTyped(RepairLineList::Materials, sets.materials, QStringLiteral("sl"), QString::number(i % 3 + 1));
        addLine(RepairLineList::Fees, sets.fees, firstCode(db, QStringLiteral("qtfy"), 0), number);
        // The conditions run from left to right: the Waiting order is saved first and only then
        // left alone. The tests below rely on the same order.
        if (!SaveRepairOrder(sets, {}, RepairState::waiting()) || i == Waiting)
            continue;
        if (!MoveRepairOrder(db, number, RepairMove::ToWorkshop) || !workLabour(db, number, today, i != Working)
            || i == Working)
            continue;
        if (!drawMaterials(db, number, today))
            continue;
        // Comes after the draw, since the return takes back goods from it, and before the order
        // leaves the workshop.
        if (i == Finished)
            returnOne(db, number, today);
        // Without an account nothing can be settled, so the later stages stop as finished too.
        if (!MoveRepairOrder(db, number, RepairMove::OutOfWorkshop) || i == Finished || account.isEmpty())
            continue;
        if (!SettleRepairOrder(db, number, account, QString()) || i == Settled)
            continue;
        if (MoveRepairOrder(db, number, RepairMove::Exit) && i == Reworked)
            MoveRepairOrder(db, number, RepairMove::Rework);
    }
}
