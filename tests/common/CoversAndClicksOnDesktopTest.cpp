#include "Desktop.h"
#include "DesktopBoxes.h"
#include "DesktopDocuments.h"
#include "DocumentListWindow.h"
#include "OutOfSight.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShortcut>
#include <optional>

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// Out of sight on a desktop with a window manager, and what is not: a window of another program
// that the window manager does not manage (override-redirect) hides a list's question as a managed
// one does, and the keys typed at the list answer nothing; a click on the main window that a
// minimized question blocks acts on nothing there and brings the question back, which then answers
// the key typed after a pause. The harmless side loses no key: a covered window raised by a click
// takes the line typed into it a moment after, and a window opened by a key takes the keys typed
// right behind that key.
namespace {

// The program's windows on the screen (a box drawn inside its window is none of them).
int shownWindows()
{
    int shown = 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            ++shown;
    return shown;
}
} // namespace

class CoversAndClicksOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // The delete question of 销售订单列表 under a window of another program that the window manager
    // does not manage, laid over the list's frame, the list keeping the keyboard: the keys typed at
    // it delete nothing; once the other window has gone, "n" typed 0.6 s after the last key
    // answers it.
    void listQuestionUnderAnUnmanagedWindowAnswersNothing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<KeyGaps>("gaps");
        QTest::newRow("y Return") << "y⏎" << kTypedOrSlow;
        QTest::newRow("y") << "y" << kTypedOrSlow;
        QTest::newRow("Return") << "⏎" << kTypedOrSlow;
        QTest::newRow("5 5 y, 300 ms a key") << "55y" << KeyGaps{{300, 300}};
    }
    void listQuestionUnderAnUnmanagedWindowAnswersNothing()
    {
        QFETCH(QString, keys);
        QFETCH(KeyGaps, gaps);
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        LoadSystemSettings();
        RealBoxes boxes;
        QuestionOutOfSight q;
        DocumentListWindow* l = askListToDelete(q, db);
        QVERIFY(l);
        std::optional<Desktop::Cover> cover;
        q.hide = [l, &cover](Steps& steps) {
            steps.add([] { return true; }, [l, &cover] {
                cover.emplace(l, nullptr, Desktop::Cover::Unmanaged);
                if (!l->isActiveWindow())
                    Desktop::activate(l);
            });
            steps.add([l, &cover] { return cover->over() && l->isActiveWindow(); }, [] {}, 3000);
        };
        q.hidden = [l, &cover] { return cover && cover->over() && l->isActiveWindow(); };
        q.uncover = [&cover] { cover.reset(); };
        q.back = [l, &cover] { return !cover && boxOnScreen(l) && l->isActiveWindow(); };
        const QStringList wrong = q.rounds(keys, gaps);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(documents(db, "09"), 2);
    }

    // A click on a button of the main window while the list's delete question, minimized, blocks
    // it: the button is not pressed, no window nor menu opens, the question's window is back in
    // sight (restored, active, its box on the screen) with the question up, and "n" typed 0.6 s
    // later answers it.
    void clickOnAWindowBlockedByAQuestionOutOfSightBringsItBack()
    {
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        LoadSystemSettings();
        MainWindow main;
        auto* button = new QPushButton(QStringLiteral("新增"), &main.window);
        button->setGeometry(40, 40, 160, 40);
        button->show();
        int clicks = 0;
        connect(button, &QPushButton::clicked, button, [&clicks] { ++clicks; });
        RealBoxes boxes;
        QuestionOutOfSight q;
        DocumentListWindow* l = askListToDelete(q, db);
        QVERIFY(l);
        q.hideByMinimizing(&main.window);
        q.back = [l] { return !l->isMinimized() && l->isActiveWindow() && boxOnScreen(l); };
        const auto stored = q.outcome;
        q.outcome = [stored, &clicks] {
            return QStringLiteral("%1, the button pressed %2 times, %3 windows shown%4")
                .arg(stored())
                .arg(clicks)
                .arg(shownWindows())
                .arg(QApplication::activePopupWidget() ? QStringLiteral(", a menu open") : QString());
        };
        QStringList wrong;
        const int rounds = Desktop::bursts(3);
        for (int i = 0; i < rounds && wrong.size() < 5; ++i) {
            const QString fault = q.round(QStringLiteral("a click on the main window's button"), [button](Steps& steps) {
                steps.add([] { return true; }, [button] { Desktop::click(button, button->rect().center()); });
            });
            if (!fault.isEmpty())
                wrong << QStringLiteral("round %1: %2").arg(i).arg(fault);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(clicks, 0);
        QCOMPARE(documents(db, "09"), 2);
    }

    // A window whose field lies under another program's window, raised by a click on a part of it
    // still in sight: the line typed 100 to 300 ms after the click is all in the field.
    void windowRaisedByAClickTakesTheLineTypedAtOnce()
    {
        QDialog d;
        d.setWindowTitle(QStringLiteral("raised by a click"));
        d.resize(500, 400);
        auto* edit = new QLineEdit(&d);
        edit->setGeometry(20, 20, 300, 30);
        QStringList wrong;
        const int rounds = Desktop::bursts(3);
        int covered = 0;
        const bool ran = Desktop::inWindow(&d, [&] {
            for (int i = 0; i < rounds && wrong.size() < 5; ++i) {
                edit->clear();
                edit->setFocus();
                const QRect field(edit->mapToGlobal(QPoint(0, 0)), edit->size());
                const QRect frame = d.frameGeometry();
                // Over the window's top, the field with it; the bottom of the window in sight.
                Desktop::Cover cover(&d, QRect(frame.left(), frame.top(), frame.width(), field.bottom() + 60 - frame.top()));
                if (!QTest::qWaitFor([&] { return cover.overArea(field); }, 2000)) {
                    wrong << QStringLiteral("round %1: the other program's window did not lie over the field").arg(i);
                    continue;
                }
                ++covered;
                // The window manager gives the new window the keyboard.
                const bool coverHadKeyboard = QTest::qWaitFor([&] { return !d.isActiveWindow(); }, 1000);
                const QString line = QStringLiteral("abc%1").arg(100 + i);
                const int after = 100 + int(QRandomGenerator::global()->bounded(201));
                Desktop::click(&d, QPoint(d.width() / 2, d.height() - 30));
                QTest::qWait(after);
                const bool raised = !cover.overArea(field);
                const auto [least, most] = kTypedOrSlow.at(i % kTypedOrSlow.size());
                Desktop::typeFromKeyboard(line, least, most);
                Desktop::keyboardDone();
                (void)QTest::qWaitFor([&] { return edit->text() == line; }, 2000);
                if (!raised || !coverHadKeyboard)
                    wrong << QStringLiteral("round %1: %2").arg(i).arg(
                        raised ? QStringLiteral("the other program's window never had the keyboard")
                               : QStringLiteral("the click did not raise the window over the other program's"));
                else if (edit->text() != line)
                    wrong << QStringLiteral("round %1: \"%2\" typed %3 ms after the click, %4-%5 ms a key: the field holds \"%6\"")
                                 .arg(i)
                                 .arg(line)
                                 .arg(after)
                                 .arg(least)
                                 .arg(most)
                                 .arg(edit->text());
            }
        });
        QVERIFY(ran);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(covered, rounds);
    }

    // A window opened by a key (F2) takes the figures typed right behind that key, at a scanner's
    // pace and at a clerk's.
    void windowOpenedByAKeyTakesTheKeysTypedAtOnce()
    {
        QDialog opener;
        opener.setWindowTitle(QStringLiteral("opener"));
        opener.resize(500, 400);
        auto* first = new QLineEdit(&opener);
        first->setGeometry(20, 20, 300, 30);
        QDialog opened(&opener);
        opened.setWindowTitle(QStringLiteral("opened"));
        opened.resize(300, 120);
        auto* field = new QLineEdit(&opened);
        field->setGeometry(20, 20, 200, 30);
        QShortcut f2(QKeySequence(Qt::Key_F2), &opener);
        connect(&f2, &QShortcut::activated, &opened, [&] {
            field->clear();
            field->setFocus();
            opened.exec();
        });
        QStringList wrong;
        const int rounds = Desktop::bursts(3);
        const bool ran = Desktop::inWindow(&opener, [&] {
            for (int i = 0; i < rounds && wrong.size() < 5; ++i) {
                first->setFocus();
                const QString figures = QString::number(1000 + i);
                const int least = kTypedOrSlow.at(i % kTypedOrSlow.size()).first;
                const int most = kTypedOrSlow.at(i % kTypedOrSlow.size()).second;
                bool wasOpen = false;
                QString got;
                Desktop::KeysSeen seen;
                Steps steps;
                steps.add([] { return true; }, [&] { Desktop::typeFromKeyboard(Desktop::functionKey(2) + figures, least, most); });
                steps.add(Desktop::keyboardIdle, [] {});
                steps.add([&] { return field->text() == figures; }, [&] {
                    wasOpen = opened.isVisible();
                    got = field->text();
                    if (opened.isVisible())
                        opened.done(0);
                }, 2000);
                steps.start();
                steps.finish();
                (void)QTest::qWaitFor([&] { return !opened.isVisible(); }, 2000);
                if (!wasOpen || got != figures || !first->text().isEmpty())
                    wrong << QStringLiteral("round %1: F2 and %2 typed %3-%4 ms a key: %5, its field \"%6\", the opener's \"%7\"; keys seen: %8")
                                 .arg(i)
                                 .arg(figures)
                                 .arg(least)
                                 .arg(most)
                                 .arg(wasOpen ? QStringLiteral("opened") : QStringLiteral("not opened"), got, first->text(), seen.text());
                first->clear();
            }
        });
        QVERIFY(ran);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    }
};

LC_TEST(CoversAndClicksOnDesktopTest)
#include "CoversAndClicksOnDesktopTest.moc"
