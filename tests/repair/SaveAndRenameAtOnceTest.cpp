#include "Database.h"
#include "DocumentStore.h"
#include "OtherSeat.h"
#include "Query.h"
#include "RepairDispatch.h"
#include "RepairOrders.h"
#include "SeatProcess.h"
#include "ServerDeadlocks.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QThread>

LC_BOTH_BACKENDS

// Two workstations, each a program of its own: one saves a document that names a record (the
// reception's vehicle and owner, the dispatch sheet's worker, a material line's goods, a receipt's
// account), the other renames that record at the same moment, and a third holds the document's
// row for a moment meanwhile. Each round the document names the renamed record or gives it up.
// Both are stored, round after round, neither clerk is told anything, the document copies the
// record as it is stored now, and the server finds no deadlock: the save holds the records it
// names before its own rows, as the rename holds the record before the rows that copy it.
namespace {

constexpr int kRounds = 20;

struct Case {
    const char* name;
    const char* docTable;   // the document row the third seat holds
    const char* docKey;
    const char* docNumber;
    const char* copied;     // the document's copy of the renamed record, checked after each round
    const char* stored;     // that record's value now, of the code the document stores
};

const QList<Case>& cases()
{
    static const QList<Case> all{
        {"owner", "wxhz", "dh", "WX1", "select wldw from wxhz where dh = 'WX1'",
         "select w.mc from wxhz o join wldw w on w.bh = o.wlid where o.dh = 'WX1'"},
        {"vehicle", "wxhz", "dh", "WX1", "select tel from wxhz where dh = 'WX1'",
         "select c.dh from wxhz o join clda c on c.bh = o.bh where o.dh = 'WX1'"},
        {"employee", "wxhz", "dh", "WX1", "select wxr from wxxmmx where dh = 'WX1'",
         "select z.xm from wxxmmx l join zyda z on z.bh = l.wxrid where l.dh = 'WX1'"},
        {"goods", "wxhz", "dh", "WX1", "select mc from ywmx where wxdjlx = '99' and wxdh = 'WX1'",
         "select g.spmc from ywmx l join spda g on g.bh = l.bh where l.wxdjlx = '99' and l.wxdh = 'WX1'"},
        {"account", "ywhz", "dh", "SK1", "select yhzh from ywhz where dh = 'SK1'",
         "select a.mc from ywhz d join yhzh a on a.bh = d.yhzhid where d.dh = 'SK1'"},
    };
    return all;
}

void addRecords(Database& db)
{
    db.exec("insert into wlfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '客户')");
    db.exec("insert into wldw (bh, mc, sx, lxbm, lxmc) values ('P1', '车主0', '客户', '01', '客户')");
    db.exec("insert into clda (bh, cph, wlid, wldw, dh) values ('C1', '沪A10001', 'P1', '车主0', '电话0'), "
            "('C2', '沪A10002', 'P1', '车主0', '电话2')");
    db.exec("insert into zyda (bh, xm) values ('E1', '师傅0'), ('E2', '徒弟')");
    db.exec("insert into spda (bh, spmc, dw) values ('G1', '零件0', '个'), ('G2', '螺丝', '个')");
    db.exec("insert into yhzh (bh, mc) values ('A1', '现金0'), ('A2', '银行')");
    db.exec("insert into wxhz (dh, rq, zt, bh, cph, wlid, wldw, tel, jbrid, jbr) values "
            "('WX1', '2026-12-01', '在修', 'C1', '沪A10001', 'P1', '车主0', '电话0', 'E1', '师傅0')");
    db.exec("insert into wxxmmx (dh, mc, wxrid, wxr, je) values ('WX1', '换油', 'E2', '徒弟', 0)");
    db.exec("insert into ywmx (wxdjlx, wxdh, bh, mc, dw, sl, je) values ('99', 'WX1', 'G2', '螺丝', '个', 1, 0)");
    db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, yhzhid, yhzh, je) values "
            "('SK1', '12', '2026-12-01', 'P1', '车主0', 'A2', '银行', 0)");
}

// The record's values as a window puts them beside its code (read as it stands).
QVariantMap recordOf(Database& db, const QString& sql, const QString& code, const QStringList& columns)
{
    QVariantMap values;
    db.read(sql, {{"code", code}}, [&](QSqlQuery& q) {
        if (!q.next())
            return;
        for (int i = 0; i < columns.size(); ++i)
            values.insert(columns.at(i), q.value(i));
    });
    return values;
}

void setAll(Query& rows, const QVariantMap& values)
{
    if (rows.state() == Query::State::Browse)
        rows.edit();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        rows.setValue(it.key(), it.value());
    rows.post();
}

// In a seat: "save <case> <round>" saves the case's document naming the renamed record on odd
// rounds and the other one on even rounds; "rename <case> <text>" saves the record under that
// name (the vehicle: that telephone). Answers what the clerk was told.
QString seatCommand(const QString& command)
{
    const QString what = command.section(QLatin1Char(' '), 0, 0);
    const QString which = command.section(QLatin1Char(' '), 1, 1);
    const QString value = command.section(QLatin1Char(' '), 2);
    Database& db = *dm->ADOConnection1;
    MessageRecorder told;
    if (what == QLatin1String("save")) {
        const bool named = value.toInt() % 2 == 1;
        if (which == QLatin1String("owner") || which == QLatin1String("vehicle") || which == QLatin1String("goods")) {
            RepairOrderSets sets(&db);
            sets.header.open("select * from wxhz where dh = 'WX1'");
            LoadRepairOrderLines(sets, "WX1");
            if (which == QLatin1String("goods")) {
                sets.materials.first();
                setAll(sets.materials, recordOf(db, "select bh, spmc, dw from spda where bh = :code",
                                                named ? "G1" : "G2", {"bh", "mc", "dw"}));
            } else {
                setAll(sets.header, recordOf(db, "select bh, cph, wlid, wldw, dh from clda where bh = :code",
                                             named ? "C1" : "C2", {"bh", "cph", "wlid", "wldw", "tel"}));
            }
            SaveRepairOrder(sets, "WX1", "在修", {});
        } else if (which == QLatin1String("employee")) {
            Query lines(&db);
            lines.open("select * from wxxmmx where dh = 'WX1'");
            setAll(lines, recordOf(db, "select bh, xm from zyda where bh = :code", named ? "E1" : "E2", {"wxrid", "wxr"}));
            SaveRepairDispatch(lines, "WX1", {});
        } else if (which == QLatin1String("account")) {
            Query header(&db);
            header.open("select * from ywhz where dh = 'SK1'");
            setAll(header, recordOf(db, "select bh, mc from yhzh where bh = :code", named ? "A1" : "A2", {"yhzhid", "yhzh"}));
            StoreDocument(header, nullptr, "12", "SK1");
        } else {
            return QStringLiteral("unknown case: ") + which;
        }
    } else if (what == QLatin1String("rename")) {
        static const QHash<QString, QStringList> records{
            {"owner", {"wldw", "P1", "mc"}}, {"vehicle", {"clda", "C1", "dh"}}, {"employee", {"zyda", "E1", "xm"}},
            {"goods", {"spda", "G1", "spmc"}}, {"account", {"yhzh", "A1", "mc"}}};
        const QStringList r = records.value(which);
        if (r.isEmpty())
            return QStringLiteral("unknown case: ") + which;
        // As the record's editor saves it: held as read, written, its change carried; run again
        // when it lost a deadlock.
        Query record(&db);
        record.open(QStringLiteral("select * from %1 where bh = :bh").arg(r.at(0)), {{"bh", r.at(1)}});
        setAll(record, {{r.at(2), value}});
        for (WriteRuns runs(db);;) try {
            Transaction transaction(db);
            RequireStoredAsRead(record);
            record.updateBatch();
            transaction.commit();
            break;
        } catch (const DbError& e) {
            if (runs.again(e))
                continue;
            return e.message();
        }
    } else {
        return QStringLiteral("unknown command: ") + command;
    }
    QStringList said = told.texts();
    said.removeAll(QStringLiteral("保存成功！"));
    return said.join(QLatin1Char('|'));
}

} // namespace

class SaveAndRenameAtOnceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SeatProcess::serveIfSeat(&seatCommand); }
    void init() { LC_REQUIRE_BACKEND(); }

    void savedAndRenamedAtOnce_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(cases().size()); ++i)
            QTest::newRow(cases().at(i).name) << i;
    }

    void savedAndRenamedAtOnce()
    {
        QFETCH(int, index);
        const Case& c = cases().at(index);
        TestAccountSet set;
        Database& db = set.db();
        addRecords(db);
        const bool pg = TestAccountSet::onPostgres();
        const qint64 before = pg ? ServerDeadlocks(db) : 0;
        {
            SeatProcess saver("SaveAndRenameAtOnceTest", "savedAndRenamedAtOnce");
            SeatProcess renamer("SaveAndRenameAtOnceTest", "savedAndRenamedAtOnce");
            QVERIFY(saver.ready() && renamer.ready());
            for (int round = 1; round <= kRounds; ++round) {
                const QString name = QStringLiteral("名%1").arg(round);
                const QString where = QStringLiteral("round %1").arg(round);
                {
                    // A third workstation holds the document's row meanwhile, as a write holds it
                    // before it writes (on SQLite its write transaction holds the whole set).
                    OtherSeat third(set, [&c](Database& o) {
                        o.scalar(QStringLiteral("select %2 from %1 where %2 = :key%3").arg(c.docTable, c.docKey, o.lockRows()),
                                 {{"key", c.docNumber}});
                    });
                    saver.send(QStringLiteral("save %1 %2").arg(c.name).arg(round));
                    renamer.send(QStringLiteral("rename %1 %2").arg(c.name, name));
                    QThread::msleep(100);
                    third.letGo();
                    QCOMPARE(third.finish(), QString());
                }
                const QString saverTold = saver.answer();
                const QString renamerTold = renamer.answer();
                QVERIFY2(saverTold.isEmpty(), qPrintable(where + ", save: " + saverTold));
                QVERIFY2(renamerTold.isEmpty(), qPrintable(where + ", rename: " + renamerTold));
                // Both stored: the document copies the record it names as it is stored now.
                QCOMPARE(db.scalar(c.copied).toString(), db.scalar(c.stored).toString());
                if (round % 2 == 1)
                    QCOMPARE(db.scalar(c.copied).toString(), name);
            }
        }
        if (pg)
            QCOMPARE(ServerDeadlocksSettled(db, before), before);
    }
};

LC_TEST(SaveAndRenameAtOnceTest)
#include "SaveAndRenameAtOnceTest.moc"
