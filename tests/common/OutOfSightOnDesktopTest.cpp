#include "DBControls.h"
#include "Desktop.h"
#include "DesktopBoxes.h"
#include "DesktopDocuments.h"
#include "DocumentListWindow.h"
#include "DocumentWindow.h"
#include "Grid.h"
#include "GridCells.h"
#include "OutOfSight.h"
#include "Query.h"
#include "ScreenSight.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <optional>

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// Out of sight is out of sight on the screen, on a desktop with a window manager, the keys typed at
// the X server by the test's keyboard: a question whose window is minimized, moved off the screen
// or covered by another program's window answers nothing typed at it, comes back into sight and
// answers the "n" typed once it has been back a while; keys typed in the main window never reach a
// document minimized over it.
namespace {

// Whether the part of the window on its screen is too small to hold its box, which lies off the
// screen.
bool boxCannotBeShown(QWidget* w)
{
    QWidget* box = boxIn(w);
    if (!box || boxOnScreen(w))
        return false;
    const QRect shown = w->geometry() & w->screen()->geometry();
    return shown.width() < box->width() || shown.height() < box->height();
}
} // namespace

class OutOfSightOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // The question's window minimized through the window manager, the main window given the
    // keyboard and two keys typed there as one burst, the second of which would answer the
    // question: nothing is deleted, the document stays open in 修改 with its change, and the
    // question is up in its window brought back.
    void minimizedQuestionAnswersNothing_data()
    {
        QTest::addColumn<bool>("list");  // a list's delete question, else a document's close question
        QTest::addColumn<QString>("keys");
        for (const bool list : {true, false})
            for (const char* keys : {"5y", "yy", "5⏎"})
                QTest::addRow("%s %s", list ? "销售订单列表 删除" : "销售出库单 修改 关闭", keys) << list << QString::fromUtf8(keys);
    }
    void minimizedQuestionAnswersNothing()
    {
        QFETCH(bool, list);
        QFETCH(QString, keys);
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        LoadSystemSettings();
        MainWindow main;
        RealBoxes boxes;
        QuestionOutOfSight q;
        DocumentWindow* document = nullptr;
        if (list) {
            QVERIFY(askListToDelete(q, db));
        } else {
            document = storedDeliveryInEdit();
            QVERIFY(document);
            askDocumentToClose(q, document);
        }
        q.hideByMinimizing(&main.window);
        const QStringList wrong = q.rounds(keys);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        if (list)
            QCOMPARE(documents(db, "09"), 2);
        else
            QCOMPARE(document->editState(), DocumentWindow::EditState::Edit);
    }

    // The list's delete question put out of sight while the list keeps the keyboard: the list
    // moved at the X server so that all but a strip of it is off the right edge of the screen, too
    // narrow for the question; or a window of another program shown over it, the list given the
    // keyboard back without being raised. "y" and Return typed at it answer nothing; once the
    // question is whole in sight again (the window moved back by the program, the other window
    // gone), "n" answers it.
    void listQuestionOutOfSightAnswersNothing_data()
    {
        QTest::addColumn<bool>("moved");  // else covered
        QTest::newRow("moved off the screen") << true;
        QTest::newRow("under another program's window") << false;
    }
    void listQuestionOutOfSightAnswersNothing()
    {
        QFETCH(bool, moved);
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        LoadSystemSettings();
        RealBoxes boxes;
        QuestionOutOfSight q;
        DocumentListWindow* l = askListToDelete(q, db);
        QVERIFY(l);
        std::optional<Desktop::Cover> cover;
        if (moved) {
            q.hide = [l](Steps& steps) {
                steps.add([] { return true; }, [l] { Desktop::move(l, QPoint(l->screen()->geometry().right() - 40, 100)); });
                steps.add([l] { return boxCannotBeShown(l) && l->isActiveWindow(); }, [] {});
            };
            q.hidden = [l] { return boxCannotBeShown(l) && l->isActiveWindow(); };
        } else {
            q.hide = [l, &cover](Steps& steps) {
                steps.add([] { return true; }, [l, &cover] {
                    cover.emplace(l);
                    Desktop::activate(l);
                });
                // The window manager gives a new window the keyboard when it comes round to it:
                // the list is given it again where that came after.
                steps.add([l, &cover] { return cover->over() && l->isActiveWindow(); }, [l] {
                    if (!l->isActiveWindow())
                        Desktop::activate(l);
                }, 1000);
                steps.add([l, &cover] { return cover->over() && l->isActiveWindow(); }, [] {}, 3000);
            };
            q.hidden = [l, &cover] { return cover && cover->over() && l->isActiveWindow(); };
            q.uncover = [&cover] { cover.reset(); };
        }
        q.back = [l, &cover] { return !cover && boxOnScreen(l) && l->isActiveWindow(); };
        const QStringList wrong = q.rounds("y⏎");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(documents(db, "09"), 2);
    }

    // A stored 销售出库单 in 修改, shown modally over the main window, minimized, the cursor in a
    // quantity of its lines or in its 备注: figures, letters and Enter typed in the main window change
    // nothing of it, save nothing and raise no box nor window.
    void keysInTheMainWindowMissAMinimizedDocument_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("数量") << "sl";
        QTest::newRow("备注") << "bz";
    }
    void keysInTheMainWindowMissAMinimizedDocument()
    {
        QFETCH(QString, field);
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        LoadSystemSettings();
        MainWindow main;
        DocumentWindow* d = storedDeliveryInEdit();
        QVERIFY(d);
        const QString number = d->config().header->value("dh").toString();
        MessageRecorder boxes;
        ModalDriver opened([](QDialog*) { return 0; });
        KeysBehindMinimized k;
        k.window = d;
        k.main = &main.window;
        k.prepare = [d, field] {
            if (field == "sl")
                GridCells::click(d->DBGridEh1, 0, "sl");
            else
                d->editorOf("bz")->setFocus();
        };
        k.outcome = [&] {
            return QStringLiteral("%1, %2 lines, 数量 %3, 备注 \"%4\", stored 数量 %5, boxes [%6], windows [%7]")
                .arg(d->editState() == DocumentWindow::EditState::Edit ? QStringLiteral("修改") : QStringLiteral("not 修改"))
                .arg(d->config().lines->recordCount())
                .arg(lineValue(d, 0, "sl").toDouble())
                .arg(d->config().header->value("bz").toString())
                .arg(db.scalar("select sl from ywmx where dh = :dh and djlx = '10'", {{"dh", number}}).toDouble())
                .arg(boxes.texts().join('|'), opened.shown().join('|'));
        };
        const QStringList wrong = k.rounds("7⏎abc⏎3⏎", {{0, 20}});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(lineValue(d, 0, "sl").toDouble(), 2.0);
        QCOMPARE(d->editState(), DocumentWindow::EditState::Edit);
    }

    // A window just shown, that the window manager has put on the screen but not yet raised over
    // the window that opened it (here another program's window lies over it), takes the keys typed
    // right behind the key that opened it, while the window beneath still has the keyboard.
    void windowNotYetRaisedTakesTheKeysBehind()
    {
        QWidget opener;
        opener.setWindowTitle("opener");
        opener.resize(500, 400);
        opener.show();
        // A window mapped as the window manager starts up may go unmanaged: shown again then.
        if (!QTest::qWaitForWindowExposed(&opener, 3000)) {
            opener.hide();
            opener.show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(&opener, 5000));
        Desktop::activate(&opener);
        QVERIFY(Desktop::waitForKeyboard(&opener));
        QStringList wrong;
        const int rounds = Desktop::bursts(3);
        // The window manager places a new window that it does not give the keyboard under the
        // window that has it: a round whose cover went under the dialog is tried again.
        int covered = 0;
        for (int i = 0; covered < rounds && i < 3 * rounds && wrong.size() < 5; ++i) {
            QDialog d(&opener);
            auto* edit = new QLineEdit(&d);
            d.resize(240, 80);
            const QString typed = QString::number(10 + i);
            QTimer::singleShot(0, &d, [&] {
                // On the screen, and then under the other program's window at once.
                if (!QTest::qWaitForWindowExposed(&d, 5000)) {
                    wrong << QStringLiteral("round %1: not shown").arg(i);
                } else {
                    Desktop::Cover cover(&d, &opener);
                    if (QTest::qWaitFor([&] { return cover.over(); }, 300)) {
                        ++covered;
                        ScreenSight::giveKeyboard(&opener);  // where the key that opened it was typed
                        Desktop::typeFromKeyboard(typed);
                        Desktop::keyboardDone();
                        QTest::qWaitFor([&] { return edit->text() == typed; }, 1000);
                        if (edit->text() != typed)
                            wrong << QStringLiteral("round %1: %2 typed, the field holds \"%3\"").arg(i).arg(typed, edit->text());
                    }
                }
                d.done(0);
            });
            d.exec();
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        QCOMPARE(covered, rounds);
    }
};

LC_TEST(OutOfSightOnDesktopTest)
#include "OutOfSightOnDesktopTest.moc"
