#include "FileDialogs.h"
#include "GlobalState.h"
#include "Grid.h"
#include "KeyScript.h"
#include "Operators.h"
#include "PosFixture.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_deljl.h"
#include "Tfrm_gqd.h"
#include "Tfrm_lsd.h"
#include "Tfrm_lssk.h"
#include "Tfrm_lw.h"
#include "Tfrm_main.h"
#include "Tfrm_printform.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

using namespace KeyScript;

// The retail counter by keys alone: the main menu's "零售POS" chosen with the arrow keys, three
// codes typed into the code box, the receipt printed (its preview exported to PDF), the sale paid
// in cash with change by keypad +, the screen locked with F6 and unlocked with the password, Esc.
// Runs offscreen with the tests; when LANCHUAN_SCREENSHOTS names a folder it runs under a display
// of its own and leaves pictures of the counter, the payment, the lock and the receipt there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_cashretail PosOnScreenTest
namespace {
void settle(QWidget* w)
{
    if (!qEnvironmentVariableIsEmpty("LANCHUAN_SCREENSHOTS"))
        QTest::qWaitForWindowExposed(w);
    QTest::qWait(50);
}

void picture(QWidget* w, const QString& name)
{
    const QString folder = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
    if (!folder.isEmpty()) {
        settle(w);
        QVERIFY(w->grab().save(QDir(folder).filePath(name)));
    }
}

void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* w = focused();
    QVERIFY2(w, qPrintable(QStringLiteral("no focus for key %1").arg(int(k), 0, 16)));
    QTest::keyClick(w, k, m);
    QCoreApplication::processEvents();
}
// A key on a button that has the focus.
void keyOn(QWidget* w, Qt::Key k)
{
    w->setFocus();
    QTest::keyClick(w, k);
    QCoreApplication::processEvents();
}
} // namespace

class PosOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void saleByKeys()
    {
        TestAccountSet set;
        Database& db = set.db();
        PosFixture::addMasters(db);
        db.exec("update users set password = :p where bm = '001'", {{"p", HashOperatorPassword("pw")}});
        QTemporaryDir out;
        const QString pdf = out.filePath("receipt.pdf");
        FileDialogs::Hook previousFiles = FileDialogs::setHook([&](const FileDialogs::Request&) { return pdf; });
        MessageRecorder messages;
        QStringList flow;
        QString change;
        bool lockHeld = false;

        const auto drive = [&](QDialog* d) {
            const QString cls = d->metaObject()->className();
            flow << cls;
            settle(d);
            if (auto* w = qobject_cast<Tfrm_lsd*>(d)) {
                if (!activate(w))
                    return;
                QCOMPARE(focusName(), QString("DBEditEh5"));
                for (const char* code : {"A1", "6902", "A2"}) {
                    type(QString::fromLatin1(code));
                    key(Qt::Key_Return);
                }
                QCOMPARE(w->session().lineCount(), 3);
                QCOMPARE(w->DBGridEh1->footerValue("je"), QString("75.00"));
                picture(w, "pos-sale.png");
                // 打印 by Tab and Enter; the focus comes back to the code box.
                for (int i = 0; i < 12 && focusName() != "BitBtn3"; ++i)
                    key(Qt::Key_Tab);
                QCOMPARE(focusName(), QString("BitBtn3"));
                key(Qt::Key_Return);
                // Back from each dialog the counter is active again, its code box focused.
                QVERIFY(activate(w));
                QCOMPARE(focusName(), QString("DBEditEh5"));
                key(Qt::Key_Plus, Qt::KeypadModifier);
                QVERIFY(activate(w));
                QCOMPARE(w->session().lineCount(), 0);
                QCOMPARE(focusName(), QString("DBEditEh5"));
                key(Qt::Key_F6);
                QVERIFY(activate(w));
                QCOMPARE(focusName(), QString("DBEditEh5"));
                key(Qt::Key_Escape);
            } else if (auto* pay = qobject_cast<Tfrm_lssk*>(d)) {
                if (!activate(pay))
                    return;
                QCOMPARE(pay->Label11->text(), QString("75.00"));
                // A short tender first: 找零 shows what is missing, below zero.
                type("50");
                QCOMPARE(pay->Label12->text(), QString("-25.00"));
                picture(pay, "pos-payment-short.png");
                key(Qt::Key_Backspace);
                key(Qt::Key_Backspace);
                type("100");
                change = pay->Label12->text();
                picture(pay, "pos-payment.png");
                key(Qt::Key_Return);
            } else if (auto* lock = qobject_cast<Tfrm_lw*>(d)) {
                if (!activate(lock))
                    return;
                picture(lock, "pos-lock.png");
                key(Qt::Key_Escape);
                type("PW");
                key(Qt::Key_Return);
                lockHeld = lock->isVisible() && lock->Edit1->text().isEmpty() && lock->result() == 0;
                type(" pw ");
                key(Qt::Key_Return);
            } else if (auto* print = qobject_cast<Tfrm_printform*>(d)) {
                if (!activate(print))
                    return;
                keyOn(print->BitBtn4, Qt::Key_Return);  // 预览
                keyOn(print->BitBtn1, Qt::Key_Return);  // 返回
            } else if (cls == "ReportPreview") {
                for (QToolBar* bar : d->findChildren<QToolBar*>())
                    for (QAction* action : bar->actions())
                        if (action->text() == "导出PDF") {
                            keyOn(bar->widgetForAction(action), Qt::Key_Space);
                        }
                QTest::keyClick(d, Qt::Key_Escape);
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return d->result();
        });
        auto* main = WindowRegistry::instance<Tfrm_main>();
        main->show();
        QVERIFY(activate(main));
        QAction* retail = main->item("N64");
        main->menuBar()->setActiveAction(retail);
        QMenu* menu = retail->menu();
        QVERIFY(menu && menu->isVisible());
        for (int i = 0; i < 8 && (!menu->activeAction() || menu->activeAction()->text() != "零售POS"); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction()->text(), QString("零售POS"));
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(flow.contains("Tfrm_lw"), true);
        main->hide();
        FileDialogs::setHook(previousFiles);

        QCOMPARE(flow, QStringList({"Tfrm_lsd", "Tfrm_printform", "ReportPreview", "Tfrm_lssk", "Tfrm_lw"}));
        QCOMPARE(messages.texts().join("/"), QString());
        QCOMPARE(change, QString("25.00"));
        QVERIFY(lockHeld);
        QCOMPARE(PosFixture::storedHeaders(db), QStringList{"LS2026120001 13 0 75"});
        QCOMPARE(PosFixture::storedLines(db).size(), 3);
        QVERIFY(!WindowRegistry::instance<Tfrm_lsd>()->isVisible());
        QVERIFY(QFileInfo(pdf).size() > 0);
        const QString folder = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QProcess pdftoppm;
            pdftoppm.start("pdftoppm", {"-png", "-r", "110", "-f", "1", "-l", "1", "-singlefile", pdf,
                                        QDir(folder).filePath("pos-receipt")});
            QVERIFY(pdftoppm.waitForFinished(30000));
            QCOMPARE(pdftoppm.exitCode(), 0);
        }
    }
};

LC_TEST(PosOnScreenTest)
#include "PosOnScreenTest.moc"
