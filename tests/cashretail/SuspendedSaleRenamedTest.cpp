#include "DbError.h"
#include "Messages.h"
#include "PosFixture.h"
#include "PosSession.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_gqd.h"
#include "WindowRegistry.h"

#include <functional>
#include <memory>

LC_BOTH_BACKENDS

// A suspended sale, resumed at the counter and paid, or deleted from the suspended-sales list,
// while the other workstation renames a record the sale names (the account, the customer, the
// warehouse, a goods item), or renames it and back: the record's save carries the new name onto
// the sale, and the sale is paid, or deleted, as the counter read it, with no message; the
// record's names are what is stored. A real change of the sale by another counter still refuses
// it.
namespace {

const QString ls1 = QStringLiteral("LS2026120001");

// A master record's save on the other workstation's connection, as its editor writes it: one value
// changed, carried onto the rows that copy it.
void saveRecord(Database& other, const QString& table, const QString& code, const QString& column, const QString& value)
{
    Query record(&other);
    record.open(QStringLiteral("select * from %1 where bh = :code").arg(table), {{"code", code}});
    QVERIFY(!record.isEmpty());
    record.setValue(column, value);
    record.updateBatch();
}

// What the other workstation does meanwhile, on its own connection.
using Meanwhile = std::function<void(Database& other)>;

// The sale's stored names: customer/warehouse/account, and each line's name.
QString storedNames(Database& db)
{
    Query q(&db);
    q.open("select wldw, ck, yhzh from ywhz where dh = :dh and djlx = '13'", {{"dh", ls1}});
    if (q.isEmpty())
        return QStringLiteral("gone");
    QString names = q.str("wldw").trimmed() + "/" + q.str("ck").trimmed() + "/" + q.str("yhzh").trimmed();
    q.open("select mc from ywmx where dh = :dh and djlx = '13' order by id", {{"dh", ls1}});
    for (bool more = q.first(); more; more = q.next())
        names += " " + q.str("mc").trimmed();
    return names;
}

} // namespace

Q_DECLARE_METATYPE(Meanwhile)

class SuspendedSaleRenamedTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void cases_data()
    {
        QTest::addColumn<bool>("fromList");  // deleted from the list, or resumed and paid
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("names");  // the sale's stored names afterwards (paid) or "gone"
        const Meanwhile account = [](Database& o) { saveRecord(o, "yhzh", "01", "mc", "现金(新)"); };
        const Meanwhile customer = [](Database& o) { saveRecord(o, "wldw", "K1", "mc", "零售客户(新)"); };
        const Meanwhile warehouse = [](Database& o) { saveRecord(o, "ckda", "C1", "mc", "门市库(新)"); };
        const Meanwhile goods = [](Database& o) { saveRecord(o, "spda", "A1", "spmc", "机油(新)"); };
        // Another counter resumes it, changes it and suspends it again, or pays for it.
        const Meanwhile changed = [](Database& o) {
            Query h(&o), l(&o);
            PosSession other(&h, &l);
            QVERIFY(other.startSale());
            QVERIFY(other.resume(ls1).ok);
            QVERIFY(other.addGoods("A2").ok);
            other.suspend();
        };
        const Meanwhile paid = [](Database& o) {
            Query h(&o), l(&o);
            PosSession other(&h, &l);
            QVERIFY(other.startSale());
            QVERIFY(other.resume(ls1).ok);
            QVERIFY(other.pay("50"));
        };
        const Meanwhile renamedAndChanged = [=](Database& o) {
            account(o);
            changed(o);
        };
        const Meanwhile customerBack = [=](Database& o) {
            customer(o);
            saveRecord(o, "wldw", "K1", "mc", "零售客户");
        };
        const Meanwhile goodsBack = [=](Database& o) {
            goods(o);
            saveRecord(o, "spda", "A1", "spmc", "机油");
        };
        for (const bool fromList : {false, true}) {
            const char* how = fromList ? "deleted from the list" : "resumed and paid";
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(QString::fromUtf8(how) + ", " + QString::fromUtf8(what)));
            };
            const auto done = [&](const char* names) { return fromList ? QString("gone") : QString::fromUtf8(names); };
            row("account renamed") << fromList << account << true << done("零售客户/门市库/现金(新) 机油");
            row("customer renamed") << fromList << customer << true << done("零售客户(新)/门市库/现金 机油");
            row("warehouse renamed") << fromList << warehouse << true << done("零售客户/门市库(新)/现金 机油");
            row("goods renamed") << fromList << goods << true << done("零售客户/门市库/现金 机油(新)");
            row("customer renamed and back") << fromList << customerBack << true << done("零售客户/门市库/现金 机油");
            row("goods renamed and back") << fromList << goodsBack << true << done("零售客户/门市库/现金 机油");
            row("changed by another counter") << fromList << changed << false << "零售客户/门市库/现金 机油 滤芯";
            row("renamed and changed by another counter")
                << fromList << renamedAndChanged << false << "零售客户/门市库/现金(新) 机油 滤芯";
            if (!fromList)
                row("paid by another counter") << fromList << paid << false << "零售客户/门市库/现金 机油";
        }
    }
    void cases()
    {
        QFETCH(bool, fromList);
        QFETCH(Meanwhile, meanwhile);
        QFETCH(bool, done);
        TestAccountSet set;
        Database& db = set.db();
        PosFixture::addMasters(db);
        const std::unique_ptr<Database> second = set.openSecondConnection();
        Query header(dm->ADOConnection1), lines(dm->ADOConnection1);
        PosSession counter(&header, &lines);
        QVERIFY(counter.startSale());
        QVERIFY(counter.addGoods("A1").ok);
        counter.suspend();
        MessageRecorder messages;
        const QString refused = QStringLiteral("单据状态已被其他工作站改变，请刷新后重试！");

        if (!fromList) {
            QVERIFY(counter.resume(ls1).ok);
            meanwhile(*second);
            QString told;
            try {
                QVERIFY(counter.pay("100"));
            } catch (const DbError& e) {
                told = e.message();
            }
            QCOMPARE(messages.texts(), QStringList());
            QCOMPARE(told, done ? QString() : refused);
            QCOMPARE(counter.takenOver(), !done);
            if (done)
                QCOMPARE(PosFixture::storedHeaders(db), QStringList{"LS2026120001 13 0 50"});
        } else {
            auto* list = WindowRegistry::instance<Tfrm_gqd>();
            list->setSession(&counter);
            ModalDriver driver([&](QDialog* d) {
                if (d != list)
                    return 0;
                meanwhile(*second);
                list->DBGridEh1KeyDown(Qt::Key_Delete);
                return 0;
            });
            list->showModal();
            const QString asked = QStringLiteral("是否删除该笔挂单？");
            QCOMPARE(messages.texts(), done ? QStringList{asked} : QStringList({asked, refused}));
        }
        QTEST(storedNames(db), "names");
    }

    // The clerk puts another customer (or warehouse) on the resumed sale, one of the same name as
    // the one resumed, while the other workstation renames the one resumed, whose save carries the
    // new name onto the sale (keeping the sale's version, or moving it, as an earlier version's
    // save did): the sale is paid, or suspended again, naming the one the clerk put on it, beside
    // that one's name, not the other's new name.
    void codeOfTheSameName_data()
    {
        QTest::addColumn<QString>("table");  // of the record put on the sale
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("moved");     // the rename moved the sale's version
        QTest::addColumn<bool>("paid");      // paid, or suspended again
        QTest::addColumn<QString>("stored"); // wlid/wldw/ckid/ck afterwards
        for (const bool paid : {true, false}) {
            const QString then = paid ? "paid" : "suspended again";
            QTest::newRow(qPrintable("customer, " + then))
                << "wldw" << "K2" << "零售客户" << false << paid << "K2/零售客户/C1/门市库";
            QTest::newRow(qPrintable("warehouse, " + then))
                << "ckda" << "C2" << "门市库" << false << paid << "K1/零售客户/C2/门市库";
        }
        QTest::newRow("customer, version moved, paid") << "wldw" << "K2" << "零售客户" << true << true << "K2/零售客户/C1/门市库";
    }
    void codeOfTheSameName()
    {
        QFETCH(QString, table);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, moved);
        QFETCH(bool, paid);
        TestAccountSet set;
        Database& db = set.db();
        PosFixture::addMasters(db);
        db.exec("insert into wldw (bh, mc) values ('K2', '零售客户')");
        db.exec("insert into ckda (bh, mc) values ('C2', '门市库')");
        db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI202611010004', '14', '2026-11-01', 'C2', '门市库')");
        db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values ('QI202611010004', '14', 'A1', '机油', 10, 10, 100)");
        const std::unique_ptr<Database> second = set.openSecondConnection();
        Query header(dm->ADOConnection1), lines(dm->ADOConnection1);
        PosSession counter(&header, &lines);
        QVERIFY(counter.startSale());
        QVERIFY(counter.addGoods("A1").ok);
        counter.suspend();
        QVERIFY(counter.resume(ls1).ok);
        // As the counter's picker puts the record on the sale: its code, and its name.
        const bool customer = table == "wldw";
        header.setValue(customer ? "wlid" : "ckid", code);
        header.setValue(customer ? "wldw" : "ck", name);
        if (moved) {
            second->exec(QString("update %1 set mc = :new where bh = :code").arg(table), {{"new", name + "(新)"}, {"code", "K1"}});
            second->exec("update ywhz set wldw = :new where wlid = 'K1'", {{"new", name + "(新)"}});
        } else {
            saveRecord(*second, table, customer ? "K1" : "C1", "mc", name + "(新)");
        }

        MessageRecorder messages;
        if (paid)
            QVERIFY(counter.pay("100"));
        else
            counter.suspend();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(PosFixture::storedHeaders(db), QStringList{QString("LS2026120001 13 %1 50").arg(paid ? 0 : 1)});
        QTEST(db.scalar("select wlid || '/' || wldw || '/' || ckid || '/' || ck from ywhz where dh = :dh and djlx = '13'",
                        {{"dh", ls1}})
                  .toString(),
              "stored");
    }
};

LC_TEST(SuspendedSaleRenamedTest)
#include "SuspendedSaleRenamedTest.moc"
