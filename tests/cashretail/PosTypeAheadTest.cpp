#include "DBControls.h"
#include "DataSource.h"
#include "Database.h"
#include "Form.h"
#include "KeyScript.h"
#include "PosFixture.h"
#include "Query.h"
#include "SlowedStatements.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_lsd.h"
#include "Tfrm_lssk.h"
#include "WaitBox.h"
#include "WaitBoxWatch.h"
#include "WindowRegistry.h"
#include "WindowSystemInput.h"

#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTest>
#include <QTimer>

LC_BOTH_BACKENDS

using namespace KeyScript;

// The clerk pays with Enter and types the next goods code at once, before 零售收款 has gone. Keys
// typed while the quick save runs, queued behind the Enter, or typed while the wait box is up (a
// save held up) end in the counter's code box for the next line. The counter and the payment run
// in their own event loops, as the program shows them, and every key comes as the window system
// hands it over.
namespace {

// Keys the clerk types into the window that has the keyboard, waiting where the window system
// keeps them until an event loop takes them.
void queueKeys(QWidget* window, const QString& keys)
{
    for (const QChar c : keys)
        queueKey(window, Qt::Key(c.toUpper().unicode()), QString(c));
}

// Windows shown modally as the program shows them, each in its own event loop, while it lives.
class OwnLoops {
public:
    OwnLoops() : m_previous(Modal::setHook({})) {}
    ~OwnLoops() { Modal::setHook(std::move(m_previous)); }

private:
    Modal::Hook m_previous;
};

// The window manager: as a window closes, the window beneath it gets the keyboard, some time
// after the program hid it, through the window system's queue.
class WindowManager : public QObject {
public:
    WindowManager(QWidget* closing, QWidget* beneath) : m_beneath(beneath) { closing->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && m_beneath)
            queueActivation(m_beneath);
        return false;
    }

private:
    QPointer<QWidget> m_beneath;
};

} // namespace

class PosTypeAheadTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        WaitBox::setDelay(400);
    }
    void cleanup()
    {
        Database::setFaultHook({});
        endWork();
        WaitBox::setDelay(400);
        WindowRegistry::destroyAll();
    }
    void cleanupTestCase() { forgetHold(); }

    void nextCodeAfterThePayingEnter_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("landed");  // in the code box of the next sale
        QTest::newRow("typed while the save runs") << "save" << "6902";
        QTest::newRow("typed behind the Enter") << "enter" << "6902";
        QTest::newRow("typed while the box is up") << "box" << "6902";
    }
    void nextCodeAfterThePayingEnter()
    {
        QFETCH(QString, when);
        QFETCH(QString, landed);
        const bool box = when == "box";
        TestAccountSet set;
        Database& db = set.db();
        PosFixture::addMasters(db);
        if (box)
            defineHold(db);
        // A quick save shows no box however busy the machine; a held one shows it soon.
        WaitBox::setDelay(box ? 200 : 5000);
        dm->query("ado_yhzh2")->open("select * from yhzh");
        auto* counter = WindowRegistry::instance<Tfrm_lsd>();
        auto* payment = WindowRegistry::instance<Tfrm_lssk>();
        QVERIFY(counter->session().startSale());
        MessageRecorder messages;
        OwnLoops loops;

        // The keys of the next code, typed as the payment's write commits; with the box, the
        // commit is held up by a statement that waits and they are typed as the box comes up.
        bool holding = false;
        Database::setFaultHook([&](Database& d, const QString& sql, bool answered) {
            if (answered || holding || sql != "COMMIT")
                return;
            if (when == "save") {
                queueKeys(payment, "6902");
            } else if (box) {
                const QScopedValueRollback busy(holding, true);
                d.scalar("select lc_hold()");
            }
        });
        WindowManager manager(payment, counter);
        BoxWatch watch(payment);
        watch.onShown = [&] { queueKeys(payment, "6902"); };

        QString fault;
        QString codeBox;
        QString nextNumber;
        QTimer::singleShot(0, counter, [&] {
            if (!activate(counter)) {
                fault = "the counter is not active";
                counter->done(QDialog::Rejected);
                return;
            }
            type("A1");
            press(Qt::Key_Return);
            if (counter->session().lineCount() != 1)
                fault = "no line of A1";
            // In 零售收款: the tender typed, then Enter as the window system hands it over.
            QTimer::singleShot(0, payment, [&] {
                if (!activate(payment)) {
                    fault = "the payment is not active";
                    payment->done(QDialog::Rejected);
                    return;
                }
                type("100");
                if (box) {
                    watch.start();
                    startWork(db, 1000, 5);
                }
                queueKey(payment, Qt::Key_Return, "\r");
                if (when == "enter")
                    queueKeys(payment, "6902");
            });
            QTest::keyClick(counter->DBEditEh5, Qt::Key_Plus, Qt::KeypadModifier);
            // Back at the counter once the payment has closed.
            if (payment->isVisible())
                fault = "the payment stayed open";
            if (landed.isEmpty())
                QTest::qWait(800);
            else
                (void)QTest::qWaitFor([&] { return counter->DBEditEh5->text() == landed; }, 3000);
            codeBox = counter->DBEditEh5->text();
            nextNumber = counter->DBEditEh1->text();
            counter->DBEditEh5->clear();
            counter->done(QDialog::Rejected);
        });
        Modal::exec(counter);

        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(PosFixture::storedHeaders(db), QStringList{"LS2026120001 13 0 50"});
        QCOMPARE(nextNumber, QString("LS2026120002"));
        QCOMPARE(codeBox, landed);
        QCOMPARE(counter->session().lineCount(), 0);
        if (box)
            QVERIFY2(watch.shownAt >= 0, "the box did not come up");
    }

    // A scanner's barcode read the moment the paying Enter is typed lands whole in the code box of
    // the next sale, sale after sale: every key of it is typed into the payment before the program
    // has taken the Enter. No window manager gives the counter the keyboard back: the program does.
    void barcodeWithNoPauseLandsWhole()
    {
        TestAccountSet set;
        Database& db = set.db();
        PosFixture::addMasters(db);
        const QString barcode = "6920000000013";
        db.exec("insert into spda (bh, spmc, dw, txm, xsdj, lxbm, lxmc) values ('A5', '矿泉水', '瓶', :txm, 2, '02', '配件')",
                {{"txm", barcode}});
        db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI202611010005', '14', '2026-11-01', 'C1', '门市库')");
        db.exec("insert into ywmx (dh, djlx, bh, mc, txm, sl, dj, je) values "
                "('QI202611010005', '14', 'A5', 'A5', :txm, 100, 1, 100)",
                {{"txm", barcode}});
        WaitBox::setDelay(5000);
        dm->query("ado_yhzh2")->open("select * from yhzh");
        auto* counter = WindowRegistry::instance<Tfrm_lsd>();
        auto* payment = WindowRegistry::instance<Tfrm_lssk>();
        QVERIFY(counter->session().startSale());
        MessageRecorder messages;
        OwnLoops loops;

        constexpr int sales = 20;
        QString fault;
        QStringList landed;
        QTimer::singleShot(0, counter, [&] {
            if (!activate(counter)) {
                fault = "the counter is not active";
                counter->done(QDialog::Rejected);
                return;
            }
            type(barcode);
            for (int sale = 0; sale < sales && fault.isEmpty(); ++sale) {
                press(Qt::Key_Return);
                if (counter->session().lineCount() != 1) {
                    fault = QString("sale %1: no line of the barcode").arg(sale + 1);
                    break;
                }
                // In 零售收款: the tender typed, then Enter and the next barcode with no pause.
                QTimer::singleShot(0, payment, [&] {
                    if (!activate(payment)) {
                        fault = "the payment is not active";
                        payment->done(QDialog::Rejected);
                        return;
                    }
                    type("2");
                    queueKey(payment, Qt::Key_Return, "\r");
                    queueKeys(payment, barcode);
                });
                QTest::keyClick(counter->DBEditEh5, Qt::Key_Plus, Qt::KeypadModifier);
                (void)QTest::qWaitFor([&] { return counter->DBEditEh5->text() == barcode; }, 2000);
                landed << counter->DBEditEh5->text();
                if (!counter->isActiveWindow() && !QTest::qWaitForWindowActive(counter))
                    fault = QString("sale %1: the counter has no keyboard").arg(sale + 1);
            }
            counter->DBEditEh5->clear();
            counter->session().cancelLines();
            counter->done(QDialog::Rejected);
        });
        Modal::exec(counter);

        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(landed, QStringList(sales, barcode));
        QCOMPARE(PosFixture::storedHeaders(db).size(), sales);
    }
};

LC_TEST(PosTypeAheadTest)
#include "PosTypeAheadTest.moc"
