#include "DBControls.h"
#include "Grid.h"
#include "KeyScript.h"
#include "Messages.h"
#include "PosSession.h"
#include "PosFixture.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_gqd.h"
#include "Tfrm_lsd.h"
#include "Tfrm_lssk.h"
#include "WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <memory>

LC_BOTH_BACKENDS

using namespace KeyScript;

namespace {
void key(Qt::Key k)
{
    QWidget* w = focused();
    QVERIFY2(w, qPrintable(QStringLiteral("no focus for key %1").arg(int(k), 0, 16)));
    QTest::keyClick(w, k);
    QCoreApplication::processEvents();
}
} // namespace

// A sale suspended at the counter and taken up again there with F9; meanwhile another counter takes
// it up too and is paid for it. This counter's payment (F3, the tender, Enter) is refused with the
// state-changed message, and the counter gives that sale up: it shows a new sale with the next
// number and no lines, takes the next customer's goods, and closes with Esc. (It used to keep the
// other counter's sale: no payment, no F7 and no closing until its lines were deleted one by one.)
class PosTakenOverTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void saleTakenOverIsGivenUp()
    {
        TestAccountSet set;
        Database& db = set.db();
        PosFixture::addMasters(db);
        dm->query("ado_yhzh2")->open("select * from yhzh");
        MessageRecorder messages;
        QStringList flow;
        QStringList due;
        ModalDriver driver([&](QDialog* d) {
            flow << d->metaObject()->className();
            if (!activate(d))
                return 0;
            if (qobject_cast<Tfrm_gqd*>(d)) {
                key(Qt::Key_Return);  // the first suspended sale
            } else if (auto* pay = qobject_cast<Tfrm_lssk*>(d)) {
                due << pay->Label11->text();
                type("100");
                key(Qt::Key_Return);
            }
            return d->result();
        });
        auto* w = WindowRegistry::instance<Tfrm_lsd>();
        QVERIFY(w->session().startSale());
        w->show();
        QVERIFY(activate(w));
        w->DBEditEh5->setFocus();
        for (const char* code : {"A1", "6902"}) {
            type(QString::fromLatin1(code));
            key(Qt::Key_Return);
        }
        key(Qt::Key_F8);  // 是否挂单？ 是
        QCOMPARE(w->DBEditEh1->text(), QString("LS2026120002"));
        key(Qt::Key_F9);
        QVERIFY(activate(w));
        QCOMPARE(w->DBEditEh1->text(), QString("LS2026120001"));
        QCOMPARE(w->session().lineCount(), 2);

        // The other counter takes the same sale up and is paid for it.
        const std::unique_ptr<Database> second = set.openSecondConnection();
        Query otherHeader(second.get());
        Query otherLines(second.get());
        PosSession other(&otherHeader, &otherLines);
        QVERIFY(other.startSale());
        QVERIFY(other.resume("LS2026120001").ok);
        QVERIFY(other.pay("62.5"));

        messages.clear();
        key(Qt::Key_F3);
        QVERIFY(activate(w));
        QCOMPARE(messages.texts(), QStringList{"单据状态已被其他工作站改变，请刷新后重试！"});
        QCOMPARE(w->session().lineCount(), 0);
        QCOMPARE(w->DBGridEh1->model()->rowCount(), 0);
        QCOMPARE(w->Label1->text(), QString("零售单"));
        QCOMPARE(w->DBEditEh1->text(), QString("LS2026120002"));
        QCOMPARE(focusName(), QString("DBEditEh5"));

        // The next customer's sale is this counter's own.
        type("6902");
        key(Qt::Key_Return);
        key(Qt::Key_F3);
        QVERIFY(activate(w));
        QCOMPARE(w->session().lineCount(), 0);
        key(Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(messages.texts(), QStringList{"单据状态已被其他工作站改变，请刷新后重试！"});
        QCOMPARE(flow, QStringList({"Tfrm_gqd", "Tfrm_lssk", "Tfrm_lssk"}));
        QCOMPARE(due, QStringList({"62.50", "12.50"}));
        QCOMPARE(PosFixture::storedHeaders(db), QStringList({"LS2026120001 13 0 62.5", "LS2026120002 13 0 12.5"}));
        QCOMPARE(PosFixture::storedLines(db), QStringList({"LS2026120001 A1 1 50 100 50", "LS2026120001 A2 1 12.5 100 12.5",
                                                          "LS2026120002 A2 1 12.5 100 12.5"}));
    }

    // The suspended-sales list read a sale; then another counter, on its own connection, acts on
    // it. Delete (是) deletes the sale only as the list read it: one that the other counter changed
    // and suspended again, or paid, is refused with the state-changed message and nothing of it is
    // deleted, the list then showing what is suspended; one it only took up is deleted.
    void suspendedListDeletesWhatItRead_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("listed");  // rows of the list after the delete
        const QString asked = QStringLiteral("是否删除该笔挂单？");
        const QString changed = QStringLiteral("单据状态已被其他工作站改变，请刷新后重试！");
        QTest::newRow("nothing meanwhile") << "nothing" << QStringList{asked} << QStringList() << QStringList() << 0;
        QTest::newRow("taken up only") << "resumed" << QStringList{asked} << QStringList() << QStringList() << 0;
        QTest::newRow("resumed, a line added, suspended again")
            << "changed" << QStringList{asked, changed} << QStringList{"LS2026120001 13 1 62.5"}
            << QStringList{"LS2026120001 A1 1 50 100 50", "LS2026120001 A2 1 12.5 100 12.5"} << 2;
        QTest::newRow("resumed and paid") << "paid" << QStringList{asked, changed} << QStringList{"LS2026120001 13 0 50"}
                                          << QStringList{"LS2026120001 A1 1 50 100 50"} << 0;
    }
    void suspendedListDeletesWhatItRead()
    {
        QFETCH(QString, meanwhile);
        TestAccountSet set;
        Database& db = set.db();
        PosFixture::addMasters(db);
        Query header(dm->ADOConnection1), lines(dm->ADOConnection1);
        PosSession counter(&header, &lines);
        QVERIFY(counter.startSale());
        QVERIFY(counter.addGoods("A1").ok);
        counter.suspend();
        QCOMPARE(header.str("dh"), QString("LS2026120002"));

        const std::unique_ptr<Database> second = set.openSecondConnection();
        Query otherHeader(second.get()), otherLines(second.get());
        PosSession other(&otherHeader, &otherLines);
        QVERIFY(other.startSale());

        auto* list = WindowRegistry::instance<Tfrm_gqd>();
        list->setSession(&counter);
        MessageRecorder messages;
        int listed = -1;
        ModalDriver driver([&](QDialog* d) {
            if (d != list)
                return 0;
            [&] { QCOMPARE(list->DBGridEh1->model()->rowCount(), 1); }();
            if (meanwhile != "nothing")
                [&] { QVERIFY(other.resume("LS2026120001").ok); }();
            if (meanwhile == "changed") {
                [&] { QVERIFY(other.addGoods("A2").ok); }();
                other.suspend();
            } else if (meanwhile == "paid") {
                [&] { QVERIFY(other.pay("50")); }();
            }
            list->DBGridEh1KeyDown(Qt::Key_Delete);
            listed = list->DBGridEh1->model()->rowCount();
            return 0;
        });
        list->showModal();
        QTEST(messages.texts(), "told");
        QTEST(PosFixture::storedHeaders(db), "headers");
        QTEST(PosFixture::storedLines(db), "lines");
        QTEST(listed, "listed");
        WindowRegistry::destroyAll();
    }
};

LC_TEST(PosTakenOverTest)
#include "PosTakenOverTest.moc"
