#include "DBControls.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "PosFixture.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_lsd.h"
#include "WindowRegistry.h"

#include <QLineEdit>

LC_BOTH_BACKENDS

// A payment whose number another counter stored meanwhile draws the next number inside its write;
// when the write is refused and rolled back, that number is no number of the books (another
// counter may store it the moment after). The counter then shows its sale, lines and all, under
// the number drawn as the books stand after the refusal, and the next payment stores it there.
class RefusedPaymentNumberTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup()
    {
        Database::setFaultHook({});
        WindowRegistry::destroyAll();
    }

    void numberAsItStandsAfterTheRefusal()
    {
        TestAccountSet set;
        Database& db = set.db();
        PosFixture::addMasters(db);
        dm->query("ado_yhzh2")->open("select * from yhzh");
        auto* counter = WindowRegistry::instance<Tfrm_lsd>();
        PosSession& sale = counter->session();
        QVERIFY(sale.startSale());
        QCOMPARE(sale.header()->str("dh"), QString("LS2026120001"));
        QVERIFY(sale.setQuantity("10").ok);
        QVERIFY(sale.addGoods("A1").ok);

        // Another counter stores LS2026120001: this sale draws LS2026120002 inside its write. The
        // write is refused as it stores its lines (the server fails it), and as it is rolled back
        // another counter stores LS2026120002.
        db.exec("insert into ywhz (dh, djlx, rq, ckid, ck, gb, je) values "
                "('LS2026120001', '13', '2026-12-01', 'C1', '门市库', 0, 12.5)");
        db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values ('LS2026120001', '13', 'A2', '滤芯', 1, 12.5, 12.5)");
        const QString failed = QStringLiteral("写入失败：磁盘已满");
        bool armed = true;
        Database::setFaultHook([&](Database& d, const QString& sql, bool answered) {
            if (answered || !armed || !sql.contains("into ywmx", Qt::CaseInsensitive))
                return;
            armed = false;
            d.onRollback([&d] {
                d.exec("insert into ywhz (dh, djlx, rq, ckid, ck, gb, je) values "
                       "('LS2026120002', '13', '2026-12-01', 'C1', '门市库', 0, 0)");
            });
            throw DbError(failed, QStringLiteral("53100"), sql);
        });
        QString refusal;
        try {
            sale.pay("1000");
        } catch (const DbError& e) {
            refusal = e.message();
        }
        Database::setFaultHook({});
        QVERIFY(!armed);
        QVERIFY2(refusal.contains(failed), qPrintable(refusal));
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '13'").toInt(), 2);

        counter->showSale();
        QCOMPARE(counter->DBEditEh1->text(), QString("LS2026120003"));
        QCOMPARE(sale.header()->str("dh"), QString("LS2026120003"));
        Query* lines = sale.lines();
        QCOMPARE(lines->recordCount(), 1);
        QCOMPARE(lines->valueAt(0, lines->fieldIndex("dh")).toString(), QString("LS2026120003"));

        // The next payment stores the sale under that number.
        QVERIFY(sale.pay("1000"));
        QCOMPARE(PosFixture::storedLines(db), (QStringList{"LS2026120001 A2 1 12.5 100 12.5", "LS2026120003 A1 10 50 100 500"}));
    }
};

LC_TEST(RefusedPaymentNumberTest)
#include "RefusedPaymentNumberTest.moc"
