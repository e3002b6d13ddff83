#include "PurchaseFixture.h"
#include "PurchaseRules.h"
// The race and its seats are the collection race's (tests/sales), on the payment's side.
#include "SettlementRace.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

using namespace PurchaseFixture;

namespace {
const SettlementRace::Side& side()
{
    static const SettlementRace::Side s{PurchaseRules::paymentAllocations(), QStringLiteral("Tfrm_cgfkd"),
                                        QStringLiteral("Tfrm_cgd"), QStringLiteral("Tfrm_cgthd"),
                                        QStringLiteral("供货公司"), QStringLiteral("fkje")};
    return s;
}

QString seatCommand(const QString& command)
{
    return SettlementRace::act(side(), command);
}
} // namespace

// Three workstations at once, each in its own process and window: two pay a receipt and a return of
// the same supplier while the third changes the receipt or the return (修改 pressed before either
// payment was saved) or deletes it. Whichever comes first, no payment line names a document that
// is gone, none is paid beyond its total, and each document's paid amount is what its stored
// payment lines give it.
class PaymentRaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SeatProcess::serveIfSeat(&seatCommand); }
    void init() { LC_REQUIRE_BACKEND(); }

    void paymentsWhileDocumentsChangeOrGo_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("changed") << "change";
        QTest::newRow("deleted") << "delete";
    }
    void paymentsWhileDocumentsChangeOrGo()
    {
        QFETCH(QString, action);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        // Stock for the returns, received from another supplier.
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, ckid, ck) values"
                " ('CG2026110001', '06', '2026-11-01', 'G2', 'O''Brien 配件行', 'C1', '一号库')");
        db.exec("insert into ywmx (dh, djlx, bh, sl) values ('CG2026110001', '06', 'A1', 1000)");
        MessageRecorder messages;
        const QStringList wrong =
            SettlementRace::run(side(), "PaymentRaceTest", QTest::currentTestFunction(), action, 30);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        const QStringList faults = SettlementRace::faults(db, side());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QVERIFY(count(db, "select count(*) from ywhz where djlx = '08'") > 0);
    }
};

LC_TEST(PaymentRaceTest)
#include "PaymentRaceTest.moc"
