#pragma once
#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QDialog;
class QWidget;

// A desktop of the test program's own: a virtual X display with a window manager running, started
// before the application connects to it and shared by every seat the test starts, so that two
// program instances work side by side on one screen as two workstations' windows do. Keys are
// typed at the X server, as a keyboard types them: the server hands each to the window that has
// the keyboard at that moment, and the window manager moves the keyboard as windows come and go.
//
// A test file marked LC_ON_DESKTOP runs on it (see tests/CMakeLists.txt).
#define LC_ON_DESKTOP

namespace Desktop {

// Called by the test program's main before the application is made: when the test is marked for
// a desktop, starts the display and the window manager (or joins the test's, in a seat) and points
// the application at it. False when it could not be started.
bool startIfAsked();
// Whether the program runs on such a desktop.
bool running();

// Types the keys at the X server one after the other with no pause, as fast as a scanner: each
// character is pressed and let go; "⏎" is Return, "⇥" Tab, "↓" Down, "↑" Up, "⎋" Escape, "⌫"
// Backspace, "＋" the keypad's plus and functionKey(n) the function key Fn.
void type(const QString& keys);
QString functionKey(int n);

// Types the keys from the test's keyboard, a process of its own, as a clerk's keyboard types them
// while the program is at work: `least` to `most` milliseconds (drawn at random) between one key
// and the next. Returns at once; the keys come while the program goes on.
void typeFromKeyboard(const QString& keys, int least = 0, int most = 30);
// Waits (the event loop running) until the keyboard has typed everything handed to it and the X
// server has it; false when it has not within `ms`.
bool keyboardDone(int ms = 10000);
// Whether the keyboard has typed everything handed to it, as keyboardDone() waits for, at once.
bool keyboardIdle();
// How many bursts a test of keys typed at speed tries per case: LANCHUAN_KEY_BURSTS, else `fallback`.
int bursts(int fallback);
// Milliseconds since the last key typed, by the keyboard (as it told it had typed a burst) or by
// type(); a day's worth before the first.
qint64 sinceLastKey();
// The window system's clock now, in milliseconds: on the test's X server, the time it stamps keys
// and clicks with (the machine's monotonic clock).
quint32 serverNow();

// Stops the window manager for `ms` milliseconds, as a window manager busy elsewhere leaves the
// requests of the program's windows waiting (a window asked back stays off the screen meanwhile);
// returns at once, and the window manager goes on by itself. False where the test did not start it
// (a seat of the test).
bool pauseWindowManager(int ms);
// Whether the window manager is stopped now.
bool windowManagerPaused();

// Runs `act` once, the moment a window of the class named has the keyboard (as the clerk starts
// typing into a window once it is there).
class WhenActive : public QObject {
public:
    WhenActive(const char* className, std::function<void(QWidget*)> act);
    ~WhenActive() override;
    bool done() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const char* m_class;
    std::function<void(QWidget*)> m_act;
    bool m_done = false;
};

// Waits (a few seconds at most) until the window system has given `window` the keyboard, asking
// the window manager for it once; true when it has.
bool waitForKeyboard(QWidget* window);
// Shows the window modally in its own event loop, as the program does, runs `body` in it once the
// window has the keyboard and closes it (unless `body` closed it). False when it never got the
// keyboard and `body` did not run.
bool inWindow(QDialog* window, const std::function<void()>& body);

// What the clerk does with a window through the window manager, asked at the X server from the
// test's own connection, as the window manager's buttons and frame ask it; each returns at once.
// Minimizes (iconifies) the window.
void minimize(QWidget* window);
// Asks for the window's client area to be `width` x `height`, as a drag of its frame does.
void resize(QWidget* window, int width, int height);
// Asks for the window to stand at `at` on the screen (its frame's corner), as a drag of its title
// bar does.
void move(QWidget* window, const QPoint& at);
// Gives the window the keyboard at the X server, as the window manager does for the window beneath
// one that went.
void activate(QWidget* window);
// Maximizes the window, or gives it back its size before.
void maximize(QWidget* window, bool on);
// A click of the left button at `at` in `widget`'s coordinates, at the X server: the pointer moved
// there, pressed and let go.
void click(QWidget* widget, const QPoint& at);

// A window of another program over the window of `widget`, as long as it lives: a plain window,
// managed by the window manager, shown over the window's frame and above it. It takes the
// keyboard as the window manager gives a new window the keyboard. Where `placedOver` is given, it
// lies over that window's frame instead (a larger one, that holds the covered window wherever the
// window manager puts it).
//
// An unmanaged cover is a window the window manager does not manage (override-redirect, as another
// program's menus, tooltips and notices are): it lies where it is put, above the windows, framed by
// nothing and given no keyboard.
class Cover {
public:
    enum Kind { Managed, Unmanaged };
    explicit Cover(QWidget* widget, QWidget* placedOver = nullptr, Kind kind = Managed);
    // Over `area` of the screen only (its client area there, for a managed one), which may leave
    // part of the window in sight.
    Cover(QWidget* widget, const QRect& area, Kind kind = Managed);
    ~Cover();
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;
    // Whether the server shows it, above the covered window and over all of it that is on the
    // screen, now.
    bool over() const;
    // Whether the server shows it above the covered window and over `area` (screen coordinates).
    bool overArea(const QRect& area) const;

private:
    void create(const QRect& r, Kind kind);

    QWidget* m_window;
    unsigned long m_id = 0;
};

// When the X server puts a window of the program on the screen again, as seen from the test's own
// connection: the window's MapNotify and the first Expose after it, on the window system's clock
// (serverNow), as they come in while the event loop runs.
class ScreenReturn : public QObject {
public:
    explicit ScreenReturn(QWidget* window);
    ~ScreenReturn() override;
    // From now on: the next time the window is mapped is recorded, and `onMapped` runs the moment
    // it comes in.
    void watch(std::function<void()> onMapped = {});
    // 0 while the window has not been mapped (exposed) since watch().
    quint32 mappedAt() const { return m_mapped; }
    quint32 exposedAt() const { return m_exposed; }

private:
    void drain();

    void* m_display = nullptr;
    unsigned long m_window = 0;
    QObject* m_notifier = nullptr;
    std::function<void()> m_onMapped;
    bool m_watching = false;
    quint32 m_mapped = 0;
    quint32 m_exposed = 0;
};

// The keys the X server hands to the program while it lives, and to which of its windows: where
// the clerk's keys went before the program did anything with them.
class KeysSeen : public QAbstractNativeEventFilter {
public:
    KeysSeen();
    ~KeysSeen() override;
    // "<keys> > <window>" for each run of keys given to one window, the window named by its class
    // (one of the toolkit's own classes by its title), or by its X id where it is none of the
    // program's.
    QString text() const;
    // The server's time of each key pressed, with the key's name, in their order.
    QList<std::pair<QString, quint32>> presses() const;
    void clear()
    {
        m_seen.clear();
        m_times.clear();
    }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QList<std::pair<QString, QString>> m_seen;  // key, window
    QList<quint32> m_times;                     // the server's time of each
};

} // namespace Desktop
