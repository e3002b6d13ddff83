#include "SalesFixture.h"
#include "SalesRules.h"
#include "SeatProcess.h"
#include "SettlementRace.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

using namespace SalesFixture;

namespace {
const SettlementRace::Side& side()
{
    static const SettlementRace::Side s{SalesRules::collectionAllocations(), QStringLiteral("Tfrm_xsskd"),
                                        QStringLiteral("Tfrm_xsd"), QStringLiteral("Tfrm_xsthd"),
                                        QStringLiteral("客户甲"), QStringLiteral("skje")};
    return s;
}

QString seatCommand(const QString& command)
{
    return SettlementRace::act(side(), command);
}
} // namespace

// Three workstations at once, each in its own process and window: two collect on a delivery and a
// return of the same customer while the third changes the delivery or the return (修改 pressed
// before either collection was saved) or deletes it. Whichever comes first, no collection
// line names a document that is gone, none is collected beyond its total, and each document's
// collected amount is what its stored collection lines give it.
class CollectionRaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SeatProcess::serveIfSeat(&seatCommand); }
    void init() { LC_REQUIRE_BACKEND(); }

    void collectionsWhileDocumentsChangeOrGo_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("changed") << "change";
        QTest::newRow("deleted") << "delete";
    }
    void collectionsWhileDocumentsChangeOrGo()
    {
        QFETCH(QString, action);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 1000);
        MessageRecorder messages;
        const QStringList wrong =
            SettlementRace::run(side(), "CollectionRaceTest", QTest::currentTestFunction(), action, 30);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        const QStringList faults = SettlementRace::faults(db, side());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QVERIFY(count(db, "select count(*) from ywhz where djlx = '12'") > 0);
    }
};

LC_TEST(CollectionRaceTest)
#include "CollectionRaceTest.moc"
