#pragma once
#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QPoint>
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
class Cover {
public:
    explicit Cover(QWidget* widget, QWidget* placedOver = nullptr);
    ~Cover();
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;
    // Whether the server shows it, above the covered window, now.
    bool over() const;

private:
    QWidget* m_window;
    unsigned long m_id = 0;
};

// The keys the X server hands to the program while it lives, and to which of its windows: where
// the clerk's keys went before the program did anything with them.
class KeysSeen : public QAbstractNativeEventFilter {
public:
    KeysSeen();
    ~KeysSeen() override;
    // "<keys> > <window>" for each run of keys given to one window, the window named by its class
    // (a plain widget by its title), or by its X id where it is none of the program's.
    QString text() const;
    void clear() { m_seen.clear(); }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QList<std::pair<QString, QString>> m_seen;  // key, window
};

} // namespace Desktop
