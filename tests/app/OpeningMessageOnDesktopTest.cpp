#include "AppPaths.h"
#include "Database.h"
#include "Desktop.h"
#include "DesktopBoxes.h"
#include "Form.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_login.h"
#include "Tfrm_login1.h"
#include "Tfrm_main.h"
#include "Tfrm_zydacx.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

#include <xcb/xcb.h>

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// A window whose opening raises a message, on a desktop with a window manager, keys typed at the X
// server by the test's keyboard: the message is drawn in the window once the X server shows the
// window, Return typed there answers it, and the program goes on. 帐套管理 over a demo set file
// that is empty or is no account set says so as the login opens it; a list whose table cannot be
// read says why as it opens, and the next window opens and takes keys.
namespace {

// Whether the X server shows the window: mapped, and all its ancestors mapped (the window
// manager's frame).
bool viewable(QWidget* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window->internalWinId())
        return false;
    xcb_connection_t* c = x11->connection();
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(window->internalWinId())), nullptr);
    const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return shown;
}

// Whether the screen shows the caption bar of the box where the box stands: most of the bar, read
// back from the screen, in the bar's colour.
bool captionOnScreen(QWidget* box)
{
    auto* caption = box->findChild<QLabel*>(QStringLiteral("lc_caption"));
    if (!caption || !caption->isVisible())
        return false;
    const QRect bar(caption->mapToGlobal(QPoint(0, 0)), caption->size());
    QScreen* screen = QGuiApplication::screenAt(bar.center());
    if (!screen)
        return false;
    const QRect within = bar.translated(-screen->geometry().topLeft());
    const QImage shot = screen->grabWindow(0, within.x(), within.y(), within.width(), within.height()).toImage();
    if (shot.isNull())
        return false;
    const QRgb colour = caption->palette().color(QPalette::Window).rgb() & 0xffffff;
    qint64 same = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            same += (shot.pixel(x, y) & 0xffffff) == colour;
    return same * 2 > qint64(shot.width()) * shot.height();
}

// What keeps the box up in `host` from being seen: empty when the X server shows the window, the
// window has been exposed, the box lies wholly on the screen and the screen shows it.
QString boxUnseen(QWidget* host)
{
    QWidget* box = boxIn(host);
    if (!box)
        return QStringLiteral("no box up");
    if (!viewable(host))
        return QStringLiteral("its window is not mapped at the X server");
    if (!host->windowHandle() || !host->windowHandle()->isExposed())
        return QStringLiteral("its window was never exposed");
    if (!boxOnScreen(host))
        return QStringLiteral("the box is not wholly on the screen");
    if (!captionOnScreen(box))
        return QStringLiteral("the screen does not show the box");
    return {};
}

// The window of class T that the program shows, if any.
template <class T>
T* shownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// The window of the program with a box up in it, if any.
QWidget* hostWithBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && boxIn(w))
            return w;
    return nullptr;
}

// Windows shown modally as the program shows them, while it stands (tests hand them to a hook).
struct RealWindows {
    RealWindows() : previous(Modal::setHook({})) {}
    ~RealWindows() { Modal::setHook(std::move(previous)); }
    Modal::Hook previous;
};

// One round of a message raised as a window opens: once the box is seen in `opening()` (the window
// that raised it), Return is typed; once the box is gone and the window has the keyboard,
// `afterwards` is typed. Each step that does not come about in time is said in `faults` and undone
// by hand, so that the round ends.
void answerAsItOpens(Steps& steps, const std::function<QWidget*()>& opening, const QString& afterwards,
                     QStringList& faults, QString& text)
{
    auto host = std::make_shared<QPointer<QWidget>>();
    steps.add(
        [=] {
            QWidget* w = opening();
            if (!w || !boxIn(w))
                return false;
            *host = w;
            return boxUnseen(w).isEmpty();
        },
        [=, &faults, &text] {
            QWidget* w = host->data();
            if (!w) {
                QWidget* other = hostWithBox();
                faults << (other ? QStringLiteral("the box came up in %1").arg(other->metaObject()->className())
                                 : QStringLiteral("no box came up"));
                if (other)
                    closeBox(other);
                return;
            }
            text = boxText(w);
            if (const QString unseen = boxUnseen(w); !unseen.isEmpty()) {
                faults << QStringLiteral("the box in %1 was not seen: %2").arg(w->metaObject()->className(), unseen);
                closeBox(w);
                return;
            }
            Desktop::typeFromKeyboard(QStringLiteral("⏎"));
        },
        8000);
    steps.add(
        [=] {
            QWidget* w = host->data();
            return w && !boxIn(w) && w->isVisible() && QApplication::activeWindow() == w;
        },
        [=, &faults] {
            QWidget* w = host->data();
            if (!w)
                return;
            if (boxIn(w)) {
                faults << QStringLiteral("Return did not answer the box");
                closeBox(w);
                return;
            }
            if (QApplication::activeWindow() != w)
                faults << QStringLiteral("%1 did not get the keyboard after the box").arg(w->metaObject()->className());
            Desktop::typeFromKeyboard(afterwards);
        },
        5000);
    steps.add(
        [=] { return !host->data() || !host->data()->isVisible(); },
        [=, &faults] {
            auto* d = qobject_cast<QDialog*>(host->data());
            if (d && d->isVisible()) {
                faults << QStringLiteral("%1 stayed open").arg(d->metaObject()->className());
                d->reject();
            }
        },
        5000);
}

} // namespace

class OpeningMessageOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // Return on 服务器配置 opens 帐套管理, which finds no register and a demo set file that it
    // must not build over; what it says is on the screen and Return answers it; Esc then closes
    // 帐套管理 and the program ends, as a login given up ends it.
    void demoSetFileThatIsNoSet_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("not an account set") << QByteArray("明细账 2026\n");
    }
    void demoSetFileThatIsNoSet()
    {
        QFETCH(QByteArray, bytes);
        if (TestAccountSet::onPostgres())
            QSKIP("the files of the data folder");
        const int rounds = Desktop::bursts(3);
        for (int round = 1; round <= rounds; ++round) {
            TestAccountSet set;
            resetGlobalState();
            dm->ADOConnection1->close();
            const QString demoFile = AppPaths::dataDir() + "/quarn_qxqp.db";
            {
                QFile file(demoFile);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(bytes);
            }
            Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
            main->showMaximized();
            QVERIFY(Desktop::waitForKeyboard(main));
            QSignalSpy closed(main, &Tfrm_main::closed);
            RealBoxes boxes;
            RealWindows windows;
            const int shownBefore = Messages::shownCount();
            QStringList faults;
            QString text;
            Steps steps;
            steps.add([] { return qobject_cast<Tfrm_login*>(QApplication::activeWindow()) != nullptr; },
                      [&] {
                          if (!qobject_cast<Tfrm_login*>(QApplication::activeModalWidget()))
                              faults << "服务器配置 is not up";
                          else if (!qobject_cast<Tfrm_login*>(QApplication::activeWindow()))
                              faults << "服务器配置 did not get the keyboard";
                          Desktop::typeFromKeyboard(QStringLiteral("⏎"));
                      });
            answerAsItOpens(
                steps, [] { return shownWindow<Tfrm_login1>(); },
                QStringLiteral("⎋"), faults, text);
            steps.start();
            main->Timer1Timer();  // the login chain, as the program starts it
            steps.finish();
            Desktop::keyboardDone();
            QVERIFY2(faults.isEmpty(), qPrintable(QString("round %1: %2").arg(round).arg(faults.join("; "))));
            QVERIFY2(text.contains(QDir::toNativeSeparators(demoFile)) && text.contains("不是帐套文件"), qPrintable(text));
            QCOMPARE(Messages::shownCount() - shownBefore, 1);
            QCOMPARE(closed.count(), 1);
            QCOMPARE(G.LoginResult, QString("0"));
            QVERIFY(!main->isVisible());
            QFile file(demoFile);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
        }
    }

    // A list whose table cannot be read: the error is on the screen as the list opens and Return
    // answers it; the list stays open, empty, and Esc closes it; the next window opens and takes
    // what is typed into it.
    void listWhoseReadFails()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("alter table ywhz rename to ywhz_away");
        auto* list = qobject_cast<Form*>(WindowRegistry::window("Tfrm_xsddlb"));
        auto* query = qobject_cast<Tfrm_zydacx*>(WindowRegistry::window("Tfrm_zydacx"));
        QVERIFY(list && query);
        QLineEdit* name = query->Edit1;
        MainWindow main;
        RealBoxes boxes;
        RealWindows windows;
        const int rounds = Desktop::bursts(3);
        for (int round = 1; round <= rounds; ++round) {
            const int shownBefore = Messages::shownCount();
            QStringList faults;
            QString text;
            Steps steps;
            answerAsItOpens(steps, [list] { return list->isVisible() ? list : nullptr; }, QStringLiteral("⎋"), faults,
                            text);
            steps.start();
            try {
                Modal::exec(list);
            } catch (const std::exception& e) {
                faults << QStringLiteral("the error left the window's opening: %1").arg(QString::fromLocal8Bit(e.what()));
                list->hide();
            }
            steps.finish();
            Desktop::keyboardDone();
            QVERIFY2(faults.isEmpty(), qPrintable(QString("round %1: %2").arg(round).arg(faults.join("; "))));
            QVERIFY2(text.contains("ywhz"), qPrintable(text));
            QCOMPARE(Messages::shownCount() - shownBefore, 1);

            // The next window opens and takes the keys typed into it.
            QString typed;
            Steps next;
            next.add([query] { return query->isVisible() && QApplication::activeWindow() == query; },
                     [&] {
                         if (QApplication::activeWindow() != query)
                             faults << "员工档案查询 did not get the keyboard";
                         Desktop::typeFromKeyboard(QStringLiteral("w%1").arg(round));
                     });
            next.add([&] { return name->text() == QString("w%1").arg(round); },
                     [&] {
                         typed = name->text();
                         Desktop::typeFromKeyboard(QStringLiteral("⎋"));
                     });
            next.add([query] { return !query->isVisible(); }, [query] { query->done(0); });
            next.start();
            Modal::exec(query);
            next.finish();
            Desktop::keyboardDone();
            QVERIFY2(faults.isEmpty(), qPrintable(QString("round %1: %2").arg(round).arg(faults.join("; "))));
            QCOMPARE(typed, QString("w%1").arg(round));
        }
    }
};

LC_TEST(OpeningMessageOnDesktopTest)
#include "OpeningMessageOnDesktopTest.moc"
