#include "RepairOrders.h"

#include "DocumentStore.h"
#include "GlobalState.h"
#include "Messages.h"

#include <QDateTime>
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

// Holds the stored order in `state` for the rest of the transaction: a compare-and-set that writes
// nothing but locks the row, so that another workstation's move waits for this transaction.
bool holdsState(Database& db, const QString& number, const QString& state)
{
    return db.exec(QStringLiteral("UPDATE wxhz SET zt = zt WHERE dh = :dh AND zt = :zt"),
                   {{QStringLiteral("dh"), number}, {QStringLiteral("zt"), state}})
           > 0;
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

// True while the stored order's amount is the one the header was read with: another workstation
// that saved lines of the order meanwhile has moved it.
bool amountAsRead(Database& db, const QString& number, Query& header)
{
    const double stored =
        db.scalar(QStringLiteral("SELECT coalesce(je, 0) FROM wxhz WHERE dh = :dh"), {{QStringLiteral("dh"), number}})
            .toDouble();
    return qAbs(stored - header.originalValue(QStringLiteral("je")).toDouble()) < 0.005;
}

// A saved order renumbered: its stored lines, material lines, checklist and settlement receipt
// follow the new number.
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
    db.exec(QStringLiteral("UPDATE wxhz SET je = "
                           "coalesce((SELECT sum(je) FROM wxxmmx WHERE dh = :dh), 0) + "
                           "coalesce((SELECT sum(je) FROM ywmx WHERE wxdjlx = '99' AND wxdh = :dh), 0) + "
                           "coalesce((SELECT sum(je) FROM wxfymx WHERE dh = :dh), 0) "
                           "WHERE dh = :dh"),
            {{QStringLiteral("dh"), number}});
}

bool SaveRepairOrder(RepairOrderSets& sets, const QString& previousNo, const QString& shownState)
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
            // The row is held first, so that the amount compared stays as read until the commit.
            if (previous.isEmpty()
                || (holdsState(db, previous, shownState) && amountAsRead(db, previous, sets.header)))
                return true;
            Messages::information(RepairStateChangedMessage());
            return false;
        },
        [&] {
            if (!previous.isEmpty() && previous != number)
                carryNumber(db, previous, number);
        },
        [&] { sets.header.setValue(QStringLiteral("je"), storedAmount(db, number)); });
}

bool DeleteRepairOrder(Database& db, const QString& number, const QString& shownState)
{
    const QVariantMap dh{{QStringLiteral("dh"), number}};
    try {
        Transaction transaction(db);
        if (!holdsState(db, number, shownState)) {
            Messages::information(RepairStateChangedMessage());
            return false;
        }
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
        Messages::information(QStringLiteral("删除失败：%1").arg(e.message()));
        return false;
    }
}

bool MoveRepairOrder(Database& db, const QString& number, RepairMove move, const QString& unfinishedMessage)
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
    try {
        Transaction transaction(db);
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
            const QString stored = db.scalar(QStringLiteral("SELECT zt FROM wxhz WHERE dh = :dh"), dh).toString();
            if (move == RepairMove::Settle && stored == RepairState::settled())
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
        Messages::information(QStringLiteral("保存失败：%1").arg(e.message()));
        return false;
    }
}
