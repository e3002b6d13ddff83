#include "RepairOrders.h"

#include "DocumentStore.h"
#include "GlobalState.h"
#include "Messages.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QtMath>

namespace RepairState {
QString waiting() { return QStringLiteral("待修"); }
QString inWorkshop() { return QStringLiteral("在修"); }
QString finished() { return QStringLiteral("已完工"); }
QString settled() { return QStringLiteral("已结算"); }
QString gone() { return QStringLiteral("已出厂"); }
} // namespace RepairState

QString RepairStateChangedMessage()
{
    return DocumentStateChangedMessage();
}

QString RepairOrderGoneMessage(const QString& number)
{
    return QStringLiteral("维修工单 %1 已被其他工作站删除，请刷新后重试！").arg(number.trimmed());
}

QString RepairOrderChangedMessage(const QString& number)
{
    return QStringLiteral("维修工单 %1 已被其他工作站改变，请刷新后重试！").arg(number.trimmed());
}

namespace {
// The refusals of RequireRepairOrderAsRead carry the order's number as their text and the order's
// table as their statement; the order's own saves refuse with no text.
const QString kOrderTable = QStringLiteral("wxhz");

RepairOrderRead storedOrder(Database& db, const QString& number, bool lock)
{
    RepairOrderRead stored;
    QSqlQuery q = db.run(QStringLiteral("SELECT dh, zt, bh, wlid FROM wxhz WHERE dh = :dh%1").arg(lock ? db.lockRows() : QString()),
                         {{QStringLiteral("dh"), number.trimmed()}});
    if (q.next()) {
        stored.number = Query::valueToString(q.value(0)).trimmed();
        stored.state = Query::valueToString(q.value(1)).trimmed();
        stored.vehicle = Query::valueToString(q.value(2)).trimmed();
        stored.customer = Query::valueToString(q.value(3)).trimmed();
    }
    q.finish();
    return stored;
}

bool differs(const std::optional<QString>& read, const std::optional<QString>& stored)
{
    return read && read->trimmed() != stored.value_or(QString());
}
} // namespace

RepairOrderRead ReadRepairOrder(Database& db, const QString& number)
{
    return storedOrder(db, number, false);
}

void RequireRepairOrderAsRead(Database& db, const RepairOrderRead& read)
{
    const QString number = read.number.trimmed();
    if (number.isEmpty())
        return;
    const RepairOrderRead stored = storedOrder(db, number, true);
    if (stored.number.isEmpty())
        throw DbError(DbError::Cause::Gone, number, {}, kOrderTable);
    if (differs(read.state, stored.state) || differs(read.vehicle, stored.vehicle)
        || differs(read.customer, stored.customer))
        throw DbError(DbError::Cause::Changed, number, {}, kOrderTable);
}

QString RepairRefusalMessage(const DbError& error)
{
    if (error.isStale() && error.sql() == kOrderTable && !error.databaseText().trimmed().isEmpty())
        return error.cause() == DbError::Cause::Gone ? RepairOrderGoneMessage(error.databaseText())
                                                     : RepairOrderChangedMessage(error.databaseText());
    return StaleDocumentMessage(error);
}

QString RepairMoveFrom(RepairMove move)
{
    switch (move) {
    case RepairMove::ToWorkshop: return RepairState::waiting();
    case RepairMove::OutOfWorkshop: return RepairState::inWorkshop();
    case RepairMove::Settle: return RepairState::finished();
    case RepairMove::Exit: return RepairState::settled();
    case RepairMove::Rework: return RepairState::gone();
    }
    return {};
}

QString RepairMoveTo(RepairMove move)
{
    switch (move) {
    case RepairMove::ToWorkshop: return RepairState::inWorkshop();
    case RepairMove::OutOfWorkshop: return RepairState::finished();
    case RepairMove::Settle: return RepairState::settled();
    case RepairMove::Exit: return RepairState::gone();
    case RepairMove::Rework: return RepairState::inWorkshop();
    }
    return {};
}

RepairOrderSets::RepairOrderSets(Database* db)
    : m_own(std::make_unique<Own>()), header(m_own->header), faults(m_own->faults), labour(m_own->labour),
      materials(m_own->materials), fees(m_own->fees)
{
    setDatabase(db);
}

RepairOrderSets::RepairOrderSets(Query& header, Query& faults, Query& labour, Query& materials, Query& fees)
    : header(header), faults(faults), labour(labour), materials(materials), fees(fees)
{
}

void RepairOrderSets::setDatabase(Database* db)
{
    for (Query* q : {&header, &faults, &labour, &materials, &fees})
        q->setDatabase(db);
}

QList<Query*> RepairOrderSets::lineSets()
{
    return {&faults, &labour, &materials, &fees};
}

void LoadRepairOrderLines(RepairOrderSets& sets, const QString& number)
{
    if (number.isEmpty()) {
        sets.faults.open(QStringLiteral("SELECT * FROM wxgzmx WHERE 1 = 0"));
        sets.labour.open(QStringLiteral("SELECT * FROM wxxmmx WHERE 1 = 0"));
        sets.materials.open(QStringLiteral("SELECT * FROM ywmx WHERE 1 = 0"));
        sets.fees.open(QStringLiteral("SELECT * FROM wxfymx WHERE 1 = 0"));
        return;
    }
    const QVariantMap dh{{QStringLiteral("dh"), number}};
    sets.faults.open(QStringLiteral("SELECT * FROM wxgzmx WHERE dh = :dh ORDER BY rid"), dh);
    sets.labour.open(QStringLiteral("SELECT * FROM wxxmmx WHERE dh = :dh ORDER BY rid"), dh);
    sets.materials.open(QStringLiteral("SELECT * FROM ywmx WHERE wxdjlx = '99' AND wxdh = :dh ORDER BY id"), dh);
    sets.fees.open(QStringLiteral("SELECT * FROM wxfymx WHERE dh = :dh ORDER BY rid"), dh);
}

namespace {
double sumOf(Query& lines, const QString& field)
{
    if (!lines.isActive() || !lines.hasField(field))
        return 0;
    if (lines.state() == Query::State::Edit || lines.state() == Query::State::Insert)
        lines.post();
    const int column = lines.fieldIndex(field);
    double sum = 0;
    for (int row = 0; row < lines.recordCount(); ++row)
        sum += lines.valueAt(row, column).toDouble();
    return sum;
}

// Inside a write transaction: the stored order `number`, held locked to the end of it, must still be
// in `state`; otherwise another workstation has moved it since the caller read it, and the action
// is refused as one on a changed document (Gone when the order is no longer stored).
void requireState(Database& db, const QString& number, const QString& state)
{
    QSqlQuery stored = db.run(QStringLiteral("SELECT zt FROM wxhz WHERE dh = :dh%1").arg(db.lockRows()),
                              {{QStringLiteral("dh"), number}});
    if (!stored.next())
        throw DbError(DbError::Cause::Gone, QString(), {}, QStringLiteral("wxhz"));
    const QString zt = stored.value(0).toString().trimmed();
    stored.finish();
    if (zt != state.trimmed())
        throw DbError(DbError::Cause::Changed, QString(), {}, QStringLiteral("wxhz"));
}

// The sum of the order's stored labour, material and fee amounts.
double storedAmount(Database& db, const QString& number)
{
    return db
        .scalar(QStringLiteral("SELECT coalesce((SELECT sum(je) FROM wxxmmx WHERE dh = :dh), 0) + "
                               "coalesce((SELECT sum(je) FROM ywmx WHERE wxdjlx = '99' AND wxdh = :dh), 0) + "
                               "coalesce((SELECT sum(je) FROM wxfymx WHERE dh = :dh), 0)"),
                {{QStringLiteral("dh"), number}})
        .toDouble();
}

// A saved order renumbered: its stored lines, material lines, checklist and settlement receipt
// that are still under the old number follow the new one (the lines the window holds were written
// under it already, each as it was read).
void carryNumber(Database& db, const QString& from, const QString& to)
{
    const QVariantMap numbers{{QStringLiteral("old"), from}, {QStringLiteral("new"), to}};
    for (const char* table : {"wxgzmx", "wxxmmx", "wxfymx", "qczk"})
        db.exec(QStringLiteral("UPDATE %1 SET dh = :new WHERE dh = :old").arg(QLatin1String(table)), numbers);
    db.exec(QStringLiteral("UPDATE ywmx SET wxdh = :new WHERE wxdjlx = '99' AND wxdh = :old"), numbers);
    db.exec(QStringLiteral("UPDATE ywhz SET bz = '维修结算单(' || :new || ')' "
                           "WHERE djlx = '26' AND pjh = :old AND bz = '维修结算单(' || :old || ')'"),
            numbers);
    db.exec(QStringLiteral("UPDATE ywhz SET pjh = :new WHERE djlx = '26' AND pjh = :old"), numbers);
}
} // namespace

double RepairOrderAmount(RepairOrderSets& sets)
{
    const QString je = QStringLiteral("je");
    return sumOf(sets.labour, je) + sumOf(sets.materials, je) + sumOf(sets.fees, je);
}

void RecomputeRepairOrderAmount(Database& db, const QString& number)
{
    // Written only when the sum moved: an order whose amount stands keeps its version, so that a
    // window holding it is not refused over nothing.
    const QString sum = QStringLiteral("(coalesce((SELECT sum(je) FROM wxxmmx WHERE dh = :dh), 0) + "
                                       "coalesce((SELECT sum(je) FROM ywmx WHERE wxdjlx = '99' AND wxdh = :dh), 0) + "
                                       "coalesce((SELECT sum(je) FROM wxfymx WHERE dh = :dh), 0))");
    db.exec(QStringLiteral("UPDATE wxhz SET je = %1 WHERE dh = :dh AND (je IS NULL OR je <> %1)").arg(sum),
            {{QStringLiteral("dh"), number}});
}

bool SaveRepairOrder(RepairOrderSets& sets, const QString& previousNo, const QString& shownState,
                     const std::function<void(const DbError&)>& refusedAsStale)
{
    if (!sets.header.isActive() || sets.header.isEmpty())
        return false;
    Database& db = *sets.header.database();
    const QString previous = previousNo.trimmed();
    const QString number = sets.header.str(QStringLiteral("dh")).trimmed();
    sets.header.setValue(QStringLiteral("je"), RepairOrderAmount(sets));
    const QList<DocumentLineSet> lineSets{
        {&sets.faults},
        {&sets.labour},
        {&sets.materials, QStringLiteral("wxdh"), {{QStringLiteral("wxdjlx"), QStringLiteral("99")}}},
        {&sets.fees},
    };
    return SaveDocumentSets(
        sets.header, QStringLiteral("wxhz"), lineSets, previous,
        [&] {
            if (!previous.isEmpty())
                requireState(db, previous, shownState);
            return true;
        },
        [&] {
            // A checklist left under a new number by an order deleted since is not taken over.
            if (number != previous)
                db.exec(QStringLiteral("DELETE FROM qczk WHERE dh = :dh"), {{QStringLiteral("dh"), number}});
        },
        [&] {
            if (!previous.isEmpty() && previous != number)
                carryNumber(db, previous, number);
            sets.header.setValue(QStringLiteral("je"), storedAmount(db, number));
        },
        refusedAsStale);
}

namespace {
// Deletes the order in one transaction; with `header`, only while its row is stored as read.
bool deleteOrder(Database& db, const QString& number, const QString& shownState, Query* header)
{
    const QVariantMap dh{{QStringLiteral("dh"), number}};
    // A run that lost a deadlock or serialization failure to another workstation is run again.
    for (WriteRuns runs(db);;) try {
        Transaction transaction(db);
        if (header)
            RequireStoredAsRead(*header);
        requireState(db, number, shownState);
        if (db.scalar(QStringLiteral("SELECT count(*) FROM ywmx WHERE wxdjlx = '99' AND wxdh = :dh "
                                     "AND coalesce(djlx, '') <> ''"),
                      dh)
                .toInt()
            > 0) {
            Messages::information(QStringLiteral("该单已有材料领料出库，不能删除！"));
            return false;
        }
        if (db.scalar(QStringLiteral("SELECT count(*) FROM ywhz WHERE djlx = '26' AND pjh = :dh"), dh).toInt() > 0) {
            Messages::information(QStringLiteral("该单已有结算收款单，不能删除！"));
            return false;
        }
        db.exec(QStringLiteral("DELETE FROM wxgzmx WHERE dh = :dh"), dh);
        db.exec(QStringLiteral("DELETE FROM wxxmmx WHERE dh = :dh"), dh);
        db.exec(QStringLiteral("DELETE FROM ywmx WHERE wxdjlx = '99' AND wxdh = :dh"), dh);
        db.exec(QStringLiteral("DELETE FROM wxfymx WHERE dh = :dh"), dh);
        db.exec(QStringLiteral("DELETE FROM qczk WHERE dh = :dh"), dh);
        db.exec(QStringLiteral("DELETE FROM wxhz WHERE dh = :dh"), dh);
        transaction.commit();
        return true;
    } catch (const DbError& e) {
        if (runs.again(e))
            continue;
        if (e.isStale()) {
            Messages::information(StaleDocumentMessage(e));
            if (header)
                ShowStoredDocument(*header, nullptr, QStringLiteral("99"));
            return false;
        }
        Messages::information(QStringLiteral("删除失败：%1").arg(e.message()));
        return false;
    }
}
} // namespace

bool DeleteRepairOrder(Database& db, const QString& number, const QString& shownState)
{
    return deleteOrder(db, number, shownState, nullptr);
}

bool DeleteRepairOrder(Query& header, const QString& shownState)
{
    if (!header.isActive() || header.isEmpty() || header.row() < 0)
        return false;
    return deleteOrder(*header.database(), header.str(QStringLiteral("dh")).trimmed(), shownState, &header);
}

void ShowStoredRepairOrder(Query& header)
{
    if (!header.isActive() || header.isEmpty() || header.row() < 0)
        return;
    try {
        header.cancelBatch();
        header.refreshRow(header.row());
    } catch (const DbError&) {
        // Read again by the window's next action.
    }
}

namespace {
struct OrdersStatement {
    QString sql;
    QVariantMap params;
};

// The condition on the state of the orders in `states`, with its values.
OrdersStatement stateCondition(const QStringList& states)
{
    if (states.size() == 1)
        return {QStringLiteral("zt = :zt"), {{QStringLiteral("zt"), states.first()}}};
    QStringList names;
    QVariantMap params;
    for (int i = 0; i < states.size(); ++i) {
        names << QStringLiteral(":zt%1").arg(i);
        params.insert(QStringLiteral("zt%1").arg(i), states.at(i));
    }
    return {QStringLiteral("zt in (%1)").arg(names.join(QStringLiteral(", "))), params};
}

// Every order in `states`, oldest first.
OrdersStatement ordersIn(const QStringList& states)
{
    const OrdersStatement condition = stateCondition(states);
    return {QStringLiteral("select * from wxhz where %1 order by rq, id").arg(condition.sql), condition.params};
}

// The select of a header walking the orders in `states`: the one order it stands on, by its id,
// while that order is in one of the states.
OrdersStatement walkOf(const QStringList& states, const QVariant& id)
{
    OrdersStatement statement = stateCondition(states);
    statement.sql = QStringLiteral("select * from wxhz where %1 and id = :id").arg(statement.sql);
    statement.params.insert(QStringLiteral("id"), id);
    return statement;
}

// Whether `header` holds what OpenRepairOrders(states) read, and nothing typed into it.
bool holdsOrdersIn(const Query& header, const QStringList& states)
{
    if (!header.isActive() || header.hasPendingChanges() || header.state() != Query::State::Browse
        || !header.hasField(QStringLiteral("zt")) || !header.hasField(QStringLiteral("dh")))
        return false;
    const OrdersStatement statement = ordersIn(states);
    return header.sql() == statement.sql && header.params() == statement.params;
}

bool walkOpen(const Query& header, const QStringList& states)
{
    return header.isActive() && header.hasField(QStringLiteral("id")) && header.hasField(QStringLiteral("rq"))
        && header.sql() == walkOf(states, {}).sql;
}

// Where an order stands in the walk: its date, then its entry, as stored (as typed for one not yet
// stored).
struct OrderPlace {
    QVariant rq;
    QVariant id;
};

OrderPlace placeOf(const Query& header, int row)
{
    if (row < 0 || row >= header.recordCount())
        return {};
    const int rq = header.fieldIndex(QStringLiteral("rq"));
    const int id = header.fieldIndex(QStringLiteral("id"));
    if (header.rowStatus(row) == Query::RowStatus::Inserted)
        return {header.cell(row, rq), header.cell(row, id)};
    return {header.originalCell(row, rq), header.originalCell(row, id)};
}

// Opens `header` on the order in `states` alone whose id the statement (which binds the states)
// finds, as a walk of those orders; with no such order, the walk holds none.
void openWalkOn(Query& header, const QStringList& states, const QVariant& id)
{
    const OrdersStatement walk = walkOf(states, id.isNull() ? QVariant(qint64(-1)) : id);
    header.open(walk.sql, walk.params);
}

// Opens on `header` the order in `states` that follows (step > 0) or precedes `place` in the order
// of date, then entry; false, `header` left as it stood, when there is none.
bool stepFrom(Query& header, const QStringList& states, const OrderPlace& place, int step)
{
    if (place.rq.isNull() || place.id.isNull())
        return false;
    OrdersStatement statement = stateCondition(states);
    const QString sql = step > 0
        ? QStringLiteral("select id from wxhz where %1 and rq >= :rq and (rq > :rq or id > :id) order by rq, id limit 1")
        : QStringLiteral("select id from wxhz where %1 and rq <= :rq and (rq < :rq or id < :id)"
                         " order by rq desc, id desc limit 1");
    statement.params.insert(QStringLiteral("rq"), place.rq);
    statement.params.insert(QStringLiteral("id"), place.id);
    const QVariant id = header.database()->scalar(sql.arg(statement.sql), statement.params);
    if (id.isNull())
        return false;
    openWalkOn(header, states, id);
    return true;
}

bool inStates(const QVariant& state, const QStringList& states)
{
    return states.contains(Query::valueToString(state).trimmed());
}
} // namespace

void OpenRepairOrders(Query& header, const QStringList& states)
{
    const OrdersStatement statement = ordersIn(states);
    header.open(statement.sql, statement.params);
}

void OpenFirstRepairOrder(Query& header, const QStringList& states)
{
    const OrdersStatement condition = stateCondition(states);
    const QVariant id = header.database()->scalar(
        QStringLiteral("select id from wxhz where %1 order by rq, id limit 1").arg(condition.sql), condition.params);
    openWalkOn(header, states, id);
}

bool WalksRepairOrders(const Query& header, const QStringList& states)
{
    return walkOpen(header, states);
}

bool StepRepairOrders(Query& header, const QStringList& states, int step)
{
    if (!walkOpen(header, states) || header.isEmpty() || header.row() < 0)
        return false;
    return stepFrom(header, states, placeOf(header, header.row()), step);
}

RepairOrderPlace RepairOrderPlaceOf(const Query& header)
{
    if (!header.isActive() || header.isEmpty() || header.row() < 0 || !header.hasField(QStringLiteral("rq"))
        || !header.hasField(QStringLiteral("id")))
        return {};
    const OrderPlace place = placeOf(header, header.row());
    return {place.rq, place.id};
}

bool GiveWayInRepairOrders(Query& header, const QStringList& states, const RepairOrderPlace& place)
{
    if (!walkOpen(header, states) || !header.isEmpty())
        return false;
    const OrderPlace from{place.rq, place.id};
    return stepFrom(header, states, from, 1) || stepFrom(header, states, from, -1);
}

RepairOrderFollowed FollowRepairOrder(Query& header, const QString& number, const QStringList& states)
{
    const bool walk = walkOpen(header, states) && !header.hasPendingChanges() && header.state() == Query::State::Browse;
    if (!walk && !holdsOrdersIn(header, states))
        return RepairOrderFollowed::NotHeld;
    const QString dh = number.trimmed();
    const int dhColumn = header.fieldIndex(QStringLiteral("dh"));
    // Mostly the current row; otherwise looked for among the rows in memory.
    int row = header.row();
    if (row < 0 || Query::valueToString(header.cell(row, dhColumn)).trimmed() != dh) {
        row = -1;
        for (int r = 0; r < header.recordCount() && row < 0; ++r)
            if (Query::valueToString(header.cell(r, dhColumn)).trimmed() == dh)
                row = r;
    }
    if (row < 0)
        return RepairOrderFollowed::Left;
    header.setRow(row);
    // Its state first: an order that left is dropped without being read in whole.
    const QVariant stored = header.database()->scalar(QStringLiteral("SELECT zt FROM wxhz WHERE dh = :dh"),
                                                      {{QStringLiteral("dh"), dh}});
    // A walk holds the orders it stands on only: the one that left gives way to the order after
    // it, or before it when it was the last, as in the whole list.
    const OrderPlace place = placeOf(header, row);
    const auto giveWay = [&] {
        if (walk && !stepFrom(header, states, place, 1))
            stepFrom(header, states, place, -1);
    };
    if (!stored.isValid() || !inStates(stored, states)) {
        header.dropRow(row);
        giveWay();
        return RepairOrderFollowed::Left;
    }
    if (!header.refreshRow(row)) {
        giveWay();
        return RepairOrderFollowed::Left;
    }
    header.setRow(row);
    return RepairOrderFollowed::Stays;
}

void NarrowRepairOrders(Query& header, const QStringList& states)
{
    // The states the dataset was opened on, from its parameters.
    const QVariantMap params = header.params();
    QStringList shown;
    if (params.size() == 1 && params.contains(QStringLiteral("zt")))
        shown << params.value(QStringLiteral("zt")).toString();
    else
        for (int i = 0; i < params.size(); ++i)
            shown << params.value(QStringLiteral("zt%1").arg(i)).toString();
    bool within = holdsOrdersIn(header, shown);
    for (const QString& state : states)
        within = within && shown.contains(state);
    if (!within) {
        OpenRepairOrders(header, states);
        return;
    }
    const int zt = header.fieldIndex(QStringLiteral("zt"));
    header.keepRows([&](int row) { return inStates(header.cell(row, zt), states); });
    const OrdersStatement narrowed = ordersIn(states);
    header.setSql(narrowed.sql);
    header.setParams(narrowed.params);
}

bool MoveRepairOrder(Database& db, const QString& number, RepairMove move, const QString& unfinishedMessage,
                     const QString& shownState)
{
    const QVariantMap dh{{QStringLiteral("dh"), number}};
    QVariantMap params{{QStringLiteral("dh"), number},
                       {QStringLiteral("from"), RepairMoveFrom(move)},
                       {QStringLiteral("to"), RepairMoveTo(move)}};
    QString also;
    if (move == RepairMove::Settle) {
        also = QStringLiteral(", jsrq = :jsrq");
        // Settled on the working date, at the time of day of the clock.
        const QDateTime now = QDateTime::currentDateTime();
        const QString day = G.WorkDate.left(10).isEmpty() ? now.toString(QStringLiteral("yyyy-MM-dd")) : G.WorkDate.left(10);
        params.insert(QStringLiteral("jsrq"), day + now.toString(QStringLiteral(" hh:mm")));
    } else if (move == RepairMove::Rework) {
        also = QStringLiteral(", fx = 1, jsrq = NULL");
    }
    // A run that lost a deadlock or serialization failure to another workstation is run again.
    for (WriteRuns runs(db);;) try {
        Transaction transaction(db);
        // The order is held first: what the move looks at stays as it is until the commit.
        db.run(QStringLiteral("SELECT zt FROM wxhz WHERE dh = :dh%1").arg(db.lockRows()), dh).finish();
        if (move == RepairMove::OutOfWorkshop
            && db.scalar(QStringLiteral("SELECT count(*) FROM wxxmmx WHERE dh = :dh AND coalesce(wgrq, '') = ''"), dh)
                       .toInt()
                   > 0) {
            Messages::information(unfinishedMessage);
            return false;
        }
        const int moved = db.exec(
            QStringLiteral("UPDATE wxhz SET zt = :to%1 WHERE dh = :dh AND zt = :from").arg(also), params);
        if (moved == 0) {
            const QVariant zt = db.scalar(QStringLiteral("SELECT zt FROM wxhz WHERE dh = :dh"), dh);
            const QString stored = zt.toString().trimmed();
            // The move's own checks speak about the order as the window shows it; an order another
            // workstation moved (or deleted) since is told so instead.
            const bool asShown = shownState.trimmed().isEmpty() || shownState.trimmed() == stored;
            if (!zt.isValid())
                Messages::information(DocumentDeletedMessage());
            else if (!asShown)
                Messages::information(RepairStateChangedMessage());
            else if (move == RepairMove::Settle && stored == RepairState::settled())
                Messages::information(QStringLiteral("已结算！"));
            else if (move == RepairMove::Exit)
                Messages::information(QStringLiteral("单据未结算不能出厂！"));
            else
                Messages::information(RepairStateChangedMessage());
            return false;
        }
        transaction.commit();
        return true;
    } catch (const DbError& e) {
        if (runs.again(e))
            continue;
        Messages::information(QStringLiteral("保存失败：%1").arg(e.message()));
        return false;
    }
}
