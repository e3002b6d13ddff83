#include "Desktop.h"
#include "DesktopBoxes.h"
#include "DocumentListWindow.h"
#include "DocumentWindow.h"
#include "DesktopDocuments.h"
#include "Grid.h"
#include "GridCells.h"
#include "Messages.h"
#include "OtherSeat.h"
#include "Query.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_main.h"
#include "WaitBox.h"
#include "WaitBoxWatch.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// A box drawn inside its window is modal in every way, on a desktop with a window manager, keys
// and clicks coming through the X server as the clerk's do: a question whose window was minimized
// answers nothing typed in another window and comes back in sight; a window resized under its box
// keeps it whole and centred, and is not made smaller than the box; a click behind the box moves
// no cursor and runs no check; the Return typed behind 保存 closes "存盘完成！" also when the save
// waited long enough for the wait box.
namespace {

// What is wrong with where the box stands in its window: empty when it is whole inside it and
// centred across it.
QString boxPlacement(QWidget* host)
{
    QWidget* box = boxIn(host);
    if (!box)
        return QStringLiteral("no box up");
    const QRect r = box->geometry();
    if (!host->rect().contains(r))
        return QStringLiteral("box %1,%2 %3x%4 outside the window of %5x%6")
            .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(host->width()).arg(host->height());
    if (std::abs(r.center().x() - host->width() / 2) > 2)
        return QStringLiteral("box at x %1 (%2 wide) not centred in a window %3 wide")
            .arg(r.x()).arg(r.width()).arg(host->width());
    return {};
}

// Runs `whileUp` the moment a box comes up in `host` (within `ms`), from the box's own event loop.
void whenBoxUp(QWidget* host, const std::function<void()>& whileUp, int ms = 5000)
{
    auto* timer = new QTimer(host);
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(timer, &QTimer::timeout, host, [=] {
        const bool up = boxIn(host) != nullptr;
        if (!up && waited->elapsed() < ms)
            return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        if (up)
            whileUp();
        else
            qWarning("no box came up in %s", host->metaObject()->className());
    });
    timer->start(10);
}

// Runs `act` once, when `watched` first gets an event of `type`.
class OnEvent : public QObject {
public:
    OnEvent(QObject* watched, QEvent::Type type, std::function<void()> act) : m_type(type), m_act(std::move(act))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type && m_act)
            std::exchange(m_act, {})();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_act;
};
} // namespace

class BoxModalOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // The window of a question is minimized through the window manager, the main window gets the
    // keyboard, and "y" and Return are typed there: nothing is deleted or closed, and the question
    // is back in sight.
    void minimizedQuestionAnswersNothing_data()
    {
        QTest::addColumn<bool>("list");  // a list's delete question, else a document's close question
        QTest::newRow("销售订单列表 删除") << true;
        QTest::newRow("销售出库单 修改 关闭") << false;
    }
    void minimizedQuestionAnswersNothing()
    {
        QFETCH(bool, list);
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        addDocuments(db, "09");
        LoadSystemSettings();
        MainWindow main;
        RealBoxes boxes;
        QDialog* w = nullptr;
        DocumentWindow* document = nullptr;
        if (list) {
            w = qobject_cast<DocumentListWindow*>(WindowRegistry::window("Tfrm_xsddlb"));
        } else {
            document = storedDeliveryInEdit();
            w = document;
        }
        QVERIFY(w);
        bool minimized = false;
        bool broughtBack = false;
        int left = -1;
        bool closed = false;
        Steps steps;
        // The clerk goes on in the main window.
        steps.addMinimizing(w, &main.window, [&] { return boxIn(w) != nullptr; });
        steps.add([] { return true; }, [&] {
            minimized = w->isMinimized();
            Desktop::typeFromKeyboard("y⏎");
        });
        steps.add([&] { return false; }, [&] {
            // The keys are in, and whatever they did is done.
            left = documents(db, "09");
            closed = !w->isVisible();
        }, 800);
        steps.add([&] { return !w->isMinimized() && w->isActiveWindow(); }, [&] {
            broughtBack = !w->isMinimized() && w->isActiveWindow();
        }, 3000);
        // Back long enough to be seen, the question is answered; a question that the key did not
        // answer is closed all the same, so that the window's loop ends.
        steps.add([] { return false; }, [&] {
            if (boxIn(w))
                Desktop::typeFromKeyboard("n");
        }, 400);
        steps.add([&] { return !boxIn(w); }, [&] { closeBox(w); }, 3000);
        Desktop::inWindow(w, [&] {
            steps.start();
            if (list) {
                static_cast<DocumentListWindow*>(w)->DBGridEh1->setFocus();
                QTest::mouseClick(static_cast<DocumentListWindow*>(w)->ToolButton2, Qt::LeftButton);  // 删除
            } else {
                document->commitField("bz", "未存的备注");
                Desktop::typeFromKeyboard("⎋");
            }
            steps.finish();
            QTest::qWaitFor([&] { return !boxIn(w); }, 3000);
        });
        QVERIFY(minimized);
        QCOMPARE(left, 2);
        QVERIFY2(!closed, "the window closed");
        QVERIFY2(broughtBack, "the question's window was not brought back");
        if (list) {
            QCOMPARE(documents(db, "09"), 2);
        } else {
            QCOMPARE(document->editState(), DocumentWindow::EditState::Edit);
            QCOMPARE(document->config().header->value("bz").toString(), QString("未存的备注"));
        }
    }

    // A window resized under its question, smaller than the box and then larger, and maximized: the
    // box is whole inside it and centred, and the window is not made smaller than the box.
    void resizedWindowKeepsItsBoxWhole()
    {
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        addDocuments(db, "09");
        LoadSystemSettings();
        auto* l = qobject_cast<DocumentListWindow*>(WindowRegistry::window("Tfrm_xsddlb"));
        QVERIFY(l);
        RealBoxes boxes;
        QStringList faults;
        Desktop::inWindow(l, [&] {
            whenBoxUp(l, [&] {
                const auto check = [&](const QString& step, const std::function<bool()>& settled) {
                    QTest::qWaitFor(settled, 3000);
                    QTest::qWait(300);
                    if (const QString f = boxPlacement(l); !f.isEmpty())
                        faults << step + ": " + f;
                };
                const QSize box = boxIn(l)->size();
                Desktop::resize(l, 220, 140);
                check("made smaller", [&] { return l->width() < 600; });
                if (l->width() < box.width() || l->height() < box.height())
                    faults << QStringLiteral("made smaller than its box: %1x%2").arg(l->width()).arg(l->height());
                Desktop::resize(l, 1100, 800);
                check("made larger", [&] { return l->width() >= 1000; });
                Desktop::maximize(l, true);
                check("maximized", [&] { return l->isMaximized(); });
                Desktop::maximize(l, false);
                check("restored", [&] { return !l->isMaximized(); });
                Desktop::typeFromKeyboard("n");
            });
            l->DBGridEh1->setFocus();
            QTest::mouseClick(l->ToolButton2, Qt::LeftButton);  // 删除
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        QCOMPARE(documents(db, "09"), 2);
    }

    // The main window un-maximized to a small size under the backup question: the question stays
    // whole and in sight, and the "n" typed at it answers it.
    void mainWindowUnmaximizedUnderTheBackupQuestion()
    {
        TestAccountSet set;
        auto* main = WindowRegistry::instance<Tfrm_main>();
        main->showMaximized();
        QVERIFY(Desktop::waitForKeyboard(main));
        QVERIFY(QTest::qWaitFor([&] { return main->isMaximized(); }, 3000));
        ModalDriver opened([](QDialog*) { return 0; });
        RealBoxes boxes;
        QStringList faults;
        whenBoxUp(main, [&] {
            Desktop::maximize(main, false);
            Desktop::resize(main, 300, 200);
            QTest::qWaitFor([&] { return !main->isMaximized() && main->width() < 1000; }, 3000);
            QTest::qWait(300);
            if (const QString f = boxPlacement(main); !f.isEmpty())
                faults << f;
            Desktop::typeFromKeyboard("n");
        });
        main->N81Click();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        QCOMPARE(opened.shown(), QStringList());
        main->hide();
    }

    // A click on 经办人 behind "是否中止新增并退出！" while 部门 holds a code of no department: the
    // cursor stays in 部门, its check does not run and no picker opens; "n" answers the question,
    // and what is typed next goes into 部门.
    void clickBehindTheBoxMovesNoCursor()
    {
        TestAccountSet set;
        LoadSystemSettings();
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_qtsrd"));
        QVERIFY(w);
        ModalDriver opened([](QDialog*) { return 0; });
        RealBoxes boxes;
        auto* department = w->findChild<QLineEdit*>(QStringLiteral("DBEditEh2"));
        auto* handler = w->findChild<QWidget*>(QStringLiteral("DBEditEh3"));
        QVERIFY(department && handler);
        QString fault;
        QString typed;
        QStringList openedWhileUp;
        bool stillNew = false;
        Desktop::inWindow(w, [&] {
            w->ToolButton1Click();
            department->setFocus();
            Desktop::typeFromKeyboard("9");
            Desktop::keyboardDone();
            QTest::qWaitFor([&] { return department->text() == "9"; }, 3000);
            whenBoxUp(w, [&] {
                if (QRect(boxIn(w)->mapTo(w, QPoint()), boxIn(w)->size()).contains(handler->mapTo(w, handler->rect().center())))
                    fault = QStringLiteral("经办人 lies under the box");
                Desktop::click(handler, handler->rect().center());
                QTest::qWait(400);
                if (QApplication::focusWidget() != department)
                    fault = QStringLiteral("the cursor moved to %1").arg(QApplication::focusWidget()
                                                                              ? QApplication::focusWidget()->objectName()
                                                                              : QStringLiteral("nowhere"));
                Desktop::typeFromKeyboard("n5");
                Desktop::keyboardDone();
            });
            Desktop::typeFromKeyboard("⎋");
            QTest::qWaitFor([&] { return department->text() == "95"; }, 5000);
            typed = department->text();
            openedWhileUp = opened.shown();
            stillNew = w->isVisible() && w->editState() == DocumentWindow::EditState::New;
            w->setEditState(DocumentWindow::EditState::Browse);
        });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(openedWhileUp, QStringList());
        QCOMPARE(typed, QString("95"));
        QVERIFY(stillNew);
    }

    // A click on another cell behind the seventh-decimal box: the grid's cursor stays on 金额, and the
    // figure typed behind the Enter that answers the box goes into 金额.
    void clickOnACellBehindTheBoxMovesNoCursor()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into szfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '营业外收入'), ('0101', '01', '01', '租金收入')");
        LoadSystemSettings();
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_qtsrd"));
        QVERIFY(w);
        {
            MessageRecorder entering;
            w->ToolButton1Click();
            w->N1Click();
            w->config().lines->setValue("mc", "租金收入");
            w->lineCodeTyped(QString());
            w->lineEnterPressed();
            w->lineCellEdited("je", "1");
        }
        ModalDriver opened([](QDialog*) { return 0; });
        RealBoxes boxes;
        QString fault;
        Desktop::inWindow(w, [&] {
            GridCells::click(w->DBGridEh1, 0, "je");
            whenBoxUp(w, [&] {
                // A cell of the line beside 金额 that the box does not cover.
                QWidget* viewport = w->DBGridEh1->viewport();
                const QRect box(boxIn(w)->mapTo(w, QPoint()), boxIn(w)->size());
                QPoint cell(-1, -1);
                for (const char* field : {"mc", "bz"}) {
                    const QPoint at = GridCells::centre(w->DBGridEh1, 0, field);
                    if (!box.contains(viewport->mapTo(w, at))) {
                        cell = at;
                        break;
                    }
                }
                if (cell.x() < 0) {
                    fault = QStringLiteral("every other cell of the line lies under the box");
                    Desktop::typeFromKeyboard("⏎");
                    return;
                }
                Desktop::click(viewport, cell);
                QTest::qWait(400);
                if (w->DBGridEh1->currentIndex().column() != w->DBGridEh1->columnIndex("je"))
                    fault = QStringLiteral("the grid's cursor moved off 金额");
                Desktop::typeFromKeyboard("⏎70.5⏎");
            });
            Desktop::typeFromKeyboard("1.1234567⏎");
            QTest::qWaitFor([&] { return lineValue(w, 0, "je").toDouble() == 70.5; }, 5000);
            Desktop::keyboardDone();
            QTest::qWait(200);
            w->setEditState(DocumentWindow::EditState::Browse);
        });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(lineValue(w, 0, "je").toDouble(), 70.5);
        QCOMPARE(lineValue(w, 0, "bz").toString(), QString());
        QCOMPARE(opened.shown(), QStringList());
    }

    // 保存 clicked and Return typed at once while another workstation holds what the save writes long
    // enough for the wait box: the document is stored, and the Return closes "存盘完成！".
    void returnBehindASaveThatWaitsClosesItsMessage()
    {
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        LoadSystemSettings();
        DocumentWindow* w = storedDeliveryInEdit();
        QVERIFY(w);
        const QString number = w->config().header->value("dh").toString();
        const int delay = WaitBox::delay();
        WaitBox::setDelay(300);
        RealBoxes boxes;
        BoxWatch watch(w);
        const int shownBefore = Messages::shownCount();
        bool leftUp = true;
        QString other;
        Steps steps;
        // A second after the message came up, from the loop that runs then: the box's own while it
        // is still up.
        steps.add([&] { return Messages::shownCount() > shownBefore; }, [] {}, 15000);
        steps.add([] { return false; }, [&] {
            leftUp = boxIn(w) != nullptr;
            if (leftUp)
                Desktop::typeFromKeyboard("⏎");
        }, 1000);
        Desktop::inWindow(w, [&] {
            w->lineCellEdited("sl", "3");
            OtherSeat seat(set, [](Database& d) { d.exec("update spda set spmc = spmc where bh = 'A1'"); });
            seat.letGoWhenThisSeatBegins(1500);
            watch.start();
            steps.start();
            // The Return is typed the moment the press on 保存 comes in, before the save starts.
            OnEvent pressed(w->ToolButton4, QEvent::MouseButtonPress, [] { Desktop::typeFromKeyboard("⏎"); });
            Desktop::click(w->ToolButton4, w->ToolButton4->rect().center());
            steps.finish();
            QTest::qWaitFor([&] { return !boxIn(w); }, 3000);
            other = seat.finish();
        });
        WaitBox::setDelay(delay);
        QVERIFY2(other.isEmpty(), qPrintable(other));
        QCOMPARE(db.scalar("select sl from ywmx where dh = :dh and djlx = '10'", {{"dh", number}}).toInt(), 3);
        QCOMPARE(Messages::shownCount(), shownBefore + 1);
        QVERIFY2(watch.shownAt >= 0, "the save did not wait long enough for the wait box");
        QVERIFY2(!leftUp, "存盘完成！ was left up");
    }
};

LC_TEST(BoxModalOnDesktopTest)
#include "BoxModalOnDesktopTest.moc"
