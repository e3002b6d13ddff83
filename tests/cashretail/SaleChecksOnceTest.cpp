#include "Database.h"
#include "GlobalState.h"
#include "PosFixture.h"
#include "PosSession.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QMap>
#include <QRegularExpression>

LC_BOTH_BACKENDS

// A retail sale checks the records it names (customer, warehouse, account, maker, goods) once,
// inside its write and before it takes the lock of the numbers: the writes of its rows take that
// check as done, and nothing is read for it while the numbers are held. Seen in the statements
// one payment, suspend or payment of a resumed sale sends.
namespace {

// The statements the program sends while it lives.
class StatementLog {
public:
    StatementLog()
    {
        Database::setFaultHook([this](Database&, const QString& sql, bool answered) {
            if (!answered)
                m_statements << sql;
        });
    }
    ~StatementLog() { Database::setFaultHook({}); }
    const QStringList& statements() const { return m_statements; }

private:
    QStringList m_statements;
};

// The reads of the stored-record check, by the record's table, and how many of them came after the
// sale's number was checked under the lock of the numbers.
struct Checks {
    QMap<QString, int> reads;
    int afterNumber = 0;
};

Checks checksOf(const QStringList& statements)
{
    static const QRegularExpression check(QStringLiteral("^select .+ from (\\w+) where \\w+ in \\(:m0[,)]"));
    Checks checks;
    bool numberHeld = false;
    for (const QString& sql : statements) {
        if (sql.startsWith(QLatin1String("select count(*) from ywhz where djlx = :k and dh = :dh")))
            numberHeld = true;
        const QRegularExpressionMatch m = check.match(sql);
        if (!m.hasMatch())
            continue;
        ++checks.reads[m.captured(1)];
        if (numberHeld)
            ++checks.afterNumber;
    }
    return checks;
}

} // namespace

class SaleChecksOnceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { Database::setFaultHook({}); }

    void checkedOnceBeforeTheNumber_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("paid") << "pay";
        QTest::newRow("suspended") << "suspend";
        QTest::newRow("resumed and paid") << "resume";
        QTest::newRow("a return paid") << "return";
    }
    void checkedOnceBeforeTheNumber()
    {
        QFETCH(QString, action);
        TestAccountSet set;
        Database& db = set.db();
        PosFixture::addMasters(db);
        G.AllowNegativeStock = false;
        Query header(&db), lines(&db);
        PosSession counter(&header, &lines);
        QVERIFY(counter.startSale());
        if (action == "return")
            QVERIFY(counter.switchMode());
        if (action == "resume") {
            QVERIFY(counter.addGoods("A1").ok);
            counter.suspend();
            QVERIFY(counter.resume("LS2026120001").ok);
        }
        QVERIFY(counter.addGoods("A1").ok);
        QVERIFY(counter.addGoods("A2").ok);
        Checks checks;
        {
            StatementLog log;
            if (action == "suspend")
                counter.suspend();
            else
                QVERIFY(counter.pay("500"));
            checks = checksOf(log.statements());
        }
        // Stored; the goods among what was checked, and the customer of a new sale (a resumed
        // sale's was checked when it was suspended); each table read once.
        QCOMPARE(PosFixture::storedHeaders(db).size(), 1);
        const QString read = QStringList(checks.reads.keys()).join(',');
        QVERIFY2(checks.reads.value("spda") > 0, qPrintable(read));
        QVERIFY2(action == "resume" || checks.reads.value("wldw") > 0, qPrintable(read));
        for (auto it = checks.reads.cbegin(); it != checks.reads.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(QString("%1 read %2 times").arg(it.key()).arg(it.value())));
        QCOMPARE(checks.afterNumber, 0);
    }
};

LC_TEST(SaleChecksOnceTest)
#include "SaleChecksOnceTest.moc"
