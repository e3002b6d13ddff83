/*
 * Runs a test on an X desktop of its own and lets it type, click and cover windows there.
 * startIfAsked starts Xvfb and openbox, or joins a desktop named in the environment, and sets the
 * variables that Qt and keyboard() read later, so it has to come first. Input and window requests
 * go over a connection apart from Qt's, or through a typing process, and reach the program as
 * events from the server. The classes watch the outcome: what lies over a window, when it is
 * mapped and exposed again, which windows key presses were sent to.
 */
#include "Desktop.h"

#include "KeySyms.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib's headers define words (None, Bool, KeyPress) that Qt's use: they come last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
// 0 while this process has started none. A process that joined a desktop keeps both at 0, so
// stop() leaves that desktop alone and pauseWindowManager() answers false.
pid_t g_server = 0;
pid_t g_manager = 0;
bool g_running = false;
// Whether the window manager is stopped, and how many pauses are still to end.
int g_managerPauses = 0;
// Since the last key typed, by the keyboard or by type().
QElapsedTimer g_lastKey;

// Starts a program that ends with the test program, whatever way that ends; its output goes
// nowhere but for the descriptor `keep`, which it inherits.
pid_t spawn(const char* const argv[], int keep)
{
    // Taken before the fork for the child to compare with. Had the parent died before prctl took
    // effect, no signal would come any more; getppid() then gives another process and the child
    // ends itself.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        _exit(1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // Descriptors open in the test program would otherwise stay open in the child for as long as
    // it runs. With `keep` at -1 none of these is spared.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keep)
            close(fd);
    execvp(argv[0], const_cast<char* const*>(argv));
    // Reached only if the program could not be started. _exit skips the exit handlers and
    // unwritten output the child has copied from the test program.
    _exit(127);
}

void stop()
{
    // The manager goes first, while its display is still there. The test for > 0 matters, since
    // kill() on 0 signals the whole process group, and setting the pid back to 0 makes a second
    // call do nothing.
    for (pid_t* pid : {&g_manager, &g_server}) {
        if (*pid > 0) {
            // A stopped window manager would take its end only once it goes on.
            kill(*pid, SIGCONT);
            kill(*pid, SIGTERM);
            waitpid(*pid, nullptr, 0);
            *pid = 0;
        }
    }
}

// The display number Xvfb writes once it takes connections.
QByteArray readDisplay(int fd)
{
    // Read byte by byte up to the newline: "99\n" gives "99". Polling in steps of 200 ms keeps the
    // limit of 30 seconds even if nothing arrives; a timeout or a closed pipe gives an empty
    // result, which the caller takes as failure.
    QByteArray number;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0)
            break;
        if (c == '\n')
            return number;
        number += c;
    }
    return {};
}

// Whether a window manager has said it runs on the display's root window.
bool managerRuns(Display* d)
{
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType, &type, &format,
                                          &count, &after, &data);
    // A property that does not exist also gives Success, but with a count of 0, so the status
    // alone would not tell.
    const bool runs = status == Success && data && count == 1;
    if (data)
        XFree(data);
    return runs;
}

// The test's own connection to the X server, through which it types.
Display* keyboard()
{
    // Opened at the first call with the DISPLAY of that moment, and the result is kept, a failed
    // one too. A call before startIfAsked() has set DISPLAY would settle it for the whole run.
    static Display* d = XOpenDisplay(nullptr);
    return d;
}

} // namespace

namespace Desktop {

// True also when no desktop was asked for; false only when one was and could not be started. It
// has to run before the QApplication is made, which picks its platform from QT_QPA_PLATFORM.
bool startIfAsked()
{
    if (qgetenv("LANCHUAN_TEST_DESKTOP") != "1")
        return true;
    const QByteArray joined = qgetenv("LANCHUAN_TEST_DESKTOP_DISPLAY");
    if (!joined.isEmpty()) {
        // A seat of the test: the test's desktop.
        qputenv("DISPLAY", joined);
        qputenv("QT_QPA_PLATFORM", "xcb");
        g_running = true;
        return true;
    }
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const QByteArray fd = QByteArray::number(fds[1]);
    const char* const server[] = {"Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                  nullptr};
    g_server = spawn(server, fds[1]);
    // With this end closed only Xvfb holds the pipe for writing, so its early death ends the read
    // in readDisplay at once instead of after 30 seconds.
    close(fds[1]);
    const QByteArray number = readDisplay(fds[0]);
    close(fds[0]);
    if (g_server <= 0 || number.isEmpty()) {
        std::fprintf(stderr, "Desktop: Xvfb did not start\n");
        stop();
        return false;
    }
    const QByteArray display = ":" + number;
    qputenv("DISPLAY", display);
    const char* const manager[] = {"openbox", "--sm-disable", nullptr};
    g_manager = spawn(manager, -1);
    Display* d = XOpenDisplay(display.constData());
    QElapsedTimer waited;
    waited.start();
    bool ready = false;
    // The manager is asked every 20 ms until it has announced itself. Windows shown before that
    // would come up without anyone to frame them or give them the keyboard.
    while (d && !(ready = managerRuns(d)) && waited.elapsed() < 30000)
        usleep(20000);
    if (d)
        XCloseDisplay(d);
    if (!ready) {
        std::fprintf(stderr, "Desktop: the window manager did not start on %s\n", display.constData());
        stop();
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Inherited by the processes this one starts, which then take the joining branch above. Only
    // the process that gets here registers stop().
    qputenv("LANCHUAN_TEST_DESKTOP_DISPLAY", display);
    std::atexit(stop);
    g_running = true;
    return true;
}

// Gives a private-use character, U+F701 for n = 1, so that such a key can stand in a string
// between ordinary characters.
QString functionKey(int n)
{
    return QString(QChar(char16_t(0xF700 + n)));
}

bool running()
{
    return g_running;
}

// Types at once over the test's own connection, without waiting for the program to take the keys.
// A character without a key on the server's layout is reported and left out, and the rest is still
// typed.
void type(const QString& keys)
{
    Display* d = keyboard();
    if (!d)
        return;
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    // The key typed last, by this call or the one before it.
    static KeyCode last = 0;
    for (const QChar c : keys) {
        const KeySym sym = keysymOf(c) ? KeySym(keysymOf(c)) : NoSymbol;
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
        if (!code) {
            std::fprintf(stderr, "Desktop: no key for U+%04X\n", unsigned(c.unicode()));
            continue;
        }
        // A symbol on the key's second level (capitals, most signs) is typed with Shift.
        int perCode = 0;
        KeySym* levels = XGetKeyboardMapping(d, code, 1, &perCode);
        // For "A" the key's levels are a and A: the first differs and the second matches, so Shift
        // is held. For "a" the first matches and Shift stays up.
        const bool shifted = levels && perCode > 1 && levels[0] != sym && levels[1] == sym;
        if (levels)
            XFree(levels);
        if (shifted)
            XTestFakeKeyEvent(d, shift, True, CurrentTime);
        // A key pressed again in the very millisecond it was let go is taken for the key held down
        // (auto-repeat), which no hand types: the second press comes a millisecond later.
        XTestFakeKeyEvent(d, code, True, code == last ? 1 : CurrentTime);
        last = code;
        // The last argument is a delay in milliseconds; CurrentTime is 0 and so means none.
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(d, shift, False, CurrentTime);
    }
    XFlush(d);
    g_lastKey.start();
}

namespace {
// `sent` counts the requests written to the process and `typed` its answers; the keyboard is idle
// once the second has caught up with the first.
struct Keyboard {
    QProcess* process = nullptr;
    int sent = 0;
    int typed = 0;
};

Keyboard& keyboardProcess()
{
    static Keyboard k;
    if (!k.process) {
        k.process = new QProcess;
        k.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // It ends when its input does, with the test program.
        k.process->start(QStringLiteral(LC_TYPIST), QStringList());
        if (!k.process->waitForStarted(10000))
            qWarning("Desktop: the keyboard process did not start");
        // The handler calls keyboardProcess() again; k.process is set by then, so it gets the same
        // object and starts no second process.
        QObject::connect(k.process, &QProcess::readyReadStandardOutput, k.process, [] {
            Keyboard& kb = keyboardProcess();
            // One signal may bring several answers, or only part of one: whole lines are counted
            // and a part is left for the next signal.
            while (kb.process->canReadLine())
                if (kb.process->readLine().trimmed() == "typed") {
                    ++kb.typed;
                    g_lastKey.start();
                }
        });
    }
    return k;
}
} // namespace

void typeFromKeyboard(const QString& keys, int least, int most)
{
    // One request is one line: 0, 30 and "ab" go out as "0 30 ab". The keys must hold no newline,
    // which would end the request early. The call returns without waiting for the typing;
    // keyboardDone() does that.
    Keyboard& k = keyboardProcess();
    k.process->write(QByteArray::number(least) + ' ' + QByteArray::number(most) + ' ' + keys.toUtf8() + '\n');
    k.process->waitForBytesWritten(1000);
    ++k.sent;
}

bool keyboardDone(int ms)
{
    // qWaitFor keeps the event loop going, and it has to: the answers are counted in a signal
    // handler, which a plain sleep would hold up.
    return QTest::qWaitFor(keyboardIdle, ms);
}

bool keyboardIdle()
{
    const Keyboard& k = keyboardProcess();
    return k.typed >= k.sent;
}

int bursts(int fallback)
{
    bool ok = false;
    // Text that is no number, 0 and negative values all lead to the fallback, as does an unset
    // variable.
    const int n = qEnvironmentVariableIntValue("LANCHUAN_KEY_BURSTS", &ok);
    return ok && n > 0 ? n : fallback;
}

qint64 sinceLastKey()
{
    // Before the first key a whole day is given, 86400000 ms, so that a caller waiting for quiet
    // since the last key finds it long past.
    return g_lastKey.isValid() ? g_lastKey.elapsed() : qint64(24) * 3600 * 1000;
}

quint32 serverNow()
{
    using namespace std::chrono;
    // Milliseconds cut to 32 bits, the form of the times in X events. They wrap after 2^32 ms,
    // about 49.7 days, so compare two of them by their unsigned difference.
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool pauseWindowManager(int ms)
{
    if (g_manager <= 0 || kill(g_manager, SIGSTOP) != 0)
        return false;
    // Pauses may overlap. With one of 100 ms and one of 300 ms begun together the count goes 2, 1,
    // 0, and only the end of the longer one lets the manager go on. The timers need a running
    // event loop.
    ++g_managerPauses;
    QTimer::singleShot(ms, qApp, [] {
        if (--g_managerPauses == 0 && g_manager > 0)
            kill(g_manager, SIGCONT);
    });
    return true;
}

bool windowManagerPaused()
{
    return g_managerPauses > 0;
}

WhenActive::WhenActive(const char* className, std::function<void(QWidget*)> act)
    : m_class(className), m_act(std::move(act))
{
    qApp->installEventFilter(this);
}

WhenActive::~WhenActive()
{
    qApp->removeEventFilter(this);
}

bool WhenActive::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_done && event->type() == QEvent::WindowActivate && watched->inherits(m_class)) {
        // Set before the call, since m_act may run an event loop of its own in which the window is
        // activated again; it would then be called a second time.
        m_done = true;
        m_act(static_cast<QWidget*>(watched));
    }
    return false;
}

bool waitForKeyboard(QWidget* window)
{
    if (!window)
        return false;
    window = window->window();
    // Both sides must agree: the platform's focus window and the widget's own active state.
    // windowHandle() is null until the window has been created, which counts as not yet.
    const auto has = [window] {
        return window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle()
            && window->isActiveWindow();
    };
    if (has())
        return true;
    window->activateWindow();
    return QTest::qWaitFor(has, 5000);
}

bool inWindow(QDialog* window, const std::function<void()>& body)
{
    bool ran = false;
    // Fires once exec() below runs its event loop. The captures by reference hold because exec()
    // does not return before the dialog is closed. False comes back if the keyboard did not arrive
    // and the body was not run.
    QTimer::singleShot(0, window, [&] {
        if (waitForKeyboard(window)) {
            ran = true;
            body();
        } else {
            qWarning("the window did not get the keyboard");
        }
        // The body may have closed the dialog itself; otherwise it is closed here, or exec() would
        // go on waiting.
        if (window->isVisible())
            window->done(0);
    });
    window->exec();
    return ran;
}

namespace {
// The window the window manager manages for `window`: the client window itself (the manager's
// frame is its parent).
Window clientOf(QWidget* window)
{
    // The handle is looked at first because winId() would create a native window for a widget that
    // has none; such a widget gives 0.
    return window && window->window()->windowHandle() ? Window(window->window()->winId()) : 0;
}

void sendStateMessage(QWidget* window, bool add, const char* state)
{
    Display* d = keyboard();
    const Window w = clientOf(window);
    if (!d || !w)
        return;
    // The state request of the window manager protocol: l[0] is 1 to add and 0 to remove, l[1] the
    // state, l[2] an unused second state, l[3] = 1 for an ordinary application as sender. It goes
    // to the root window with the substructure masks, under which the manager receives it.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = add ? 1 : 0;
    e.xclient.data.l[1] = long(XInternAtom(d, state, False));
    e.xclient.data.l[3] = 1;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
}
} // namespace

void minimize(QWidget* window)
{
    Display* d = keyboard();
    const Window w = clientOf(window);
    if (!d || !w)
        return;
    XIconifyWindow(d, w, DefaultScreen(d));
    XFlush(d);
}

void resize(QWidget* window, int width, int height)
{
    Display* d = keyboard();
    const Window w = clientOf(window);
    if (!d || !w)
        return;
    // Sent past Qt, which learns the new size from the server's events, as when a user drags the
    // frame. Width and height must be at least 1, since X answers 0 with an error.
    XResizeWindow(d, w, unsigned(width), unsigned(height));
    XFlush(d);
}

void move(QWidget* window, const QPoint& at)
{
    Display* d = keyboard();
    const Window w = clientOf(window);
    if (!d || !w)
        return;
    XMoveWindow(d, w, at.x(), at.y());
    XFlush(d);
}

void activate(QWidget* window)
{
    // The keyboard itself, as a window manager gives it when the window beneath another goes: a
    // request to the window manager to activate it may bring a modal window of the program
    // forward instead.
    Display* d = keyboard();
    const Window w = clientOf(window);
    if (!d || !w)
        return;
    // The window has to be viewable, or X answers with an error.
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XFlush(d);
}

void maximize(QWidget* window, bool on)
{
    // The protocol keeps the two directions as separate states, so a full maximize or restore
    // takes both messages.
    sendStateMessage(window, on, "_NET_WM_STATE_MAXIMIZED_VERT");
    sendStateMessage(window, on, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

void click(QWidget* widget, const QPoint& at)
{
    Display* d = keyboard();
    if (!d || !widget)
        return;
    const QPoint global = widget->mapToGlobal(at);
    // A button event has no position of its own and happens where the pointer is, so the pointer
    // is moved first. The click goes to whatever window lies on top at that point, which need not
    // be the widget's.
    XTestFakeMotionEvent(d, DefaultScreen(d), global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
}

namespace {
// The window of the root's children (a window manager's frame, or a window it does not frame)
// that holds `w`.
Window topOf(Display* d, Window w)
{
    // Climbs parent by parent: a client inside a frame gives the frame, a window directly on the
    // root gives itself. 0 means that a query failed. Stacking order can only be compared between
    // children of the same parent, hence this step.
    while (w) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (!parent || parent == root)
            return w;
        w = parent;
    }
    return 0;
}

QRect rectOf(Display* d, Window w)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a))
        return {};
    // x and y are relative to the parent, so this is a place on the screen only for the root and
    // its direct children. A width of 100 with a border of 2 counts as 104.
    return QRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
}
} // namespace

Cover::Cover(QWidget* widget, QWidget* placedOver, Kind kind) : m_window(widget->window())
{
    create((placedOver ? placedOver->window() : m_window)->frameGeometry(), kind);
}

Cover::Cover(QWidget* widget, const QRect& area, Kind kind) : m_window(widget->window())
{
    create(area, kind);
}

void Cover::create(const QRect& r, Kind kind)
{
    Display* d = keyboard();
    if (!d)
        return;
    const int screen = DefaultScreen(d);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(d, screen);
    attributes.border_pixel = BlackPixel(d, screen);
    // With the override set the server maps the window without asking the manager, which neither
    // frames nor places it.
    attributes.override_redirect = kind == Unmanaged ? True : False;
    m_id = XCreateWindow(d, DefaultRootWindow(d), r.x(), r.y(), unsigned(r.width()), unsigned(r.height()), 0,
                         CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWBorderPixel | CWOverrideRedirect,
                         &attributes);
    // Placed where asked, as a program that remembers its place asks the window manager.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = r.x();
    hints.y = r.y();
    hints.width = r.width();
    hints.height = r.height();
    XSetWMNormalHints(d, m_id, &hints);
    XStoreName(d, m_id, "another program");
    XMapRaised(d, m_id);
    // A managed window is mapped only when the manager gets to it, so its viewable state is
    // awaited for up to 5 seconds. The result is dropped, as overArea() checks the state again.
    XFlush(d);
    (void)QTest::qWaitFor([d, this] {
        XWindowAttributes a{};
        return XGetWindowAttributes(d, m_id, &a) && a.map_state == IsViewable;
    }, 5000);
}

Cover::~Cover()
{
    Display* d = keyboard();
    if (!d || !m_id)
        return;
    XDestroyWindow(d, m_id);
    // Waits until the server has carried out the destruction, so that the cover is gone when the
    // destructor returns.
    XSync(d, False);
}

bool Cover::over() const
{
    Display* d = keyboard();
    if (!d)
        return false;
    // The part of the covered window's client area on the screen.
    return overArea(QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size()).intersected(rectOf(d, DefaultRootWindow(d))));
}

bool Cover::overArea(const QRect& area) const
{
    Display* d = keyboard();
    const Window covered = clientOf(m_window);
    if (!d || !m_id || !covered)
        return false;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, m_id, &a) || a.map_state != IsViewable)
        return false;
    // A framed window lies inside its frame, so both are taken up to the root's children before
    // their places in the stack are compared.
    const Window mine = topOf(d, m_id);
    const Window theirs = topOf(d, covered);
    if (!mine || !theirs || !rectOf(d, mine).contains(area))
        return false;
    // The root's children come bottom first.
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return false;
    int mineAt = -1;
    int theirsAt = -1;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == mine)
            mineAt = int(i);
        if (children[i] == theirs)
            theirsAt = int(i);
    }
    if (children)
        XFree(children);
    // A window not found keeps -1. Without the second condition a missing `theirs` would count as
    // covered, since a found 0 is above -1.
    return mineAt > theirsAt && theirsAt >= 0;
}

ScreenReturn::ScreenReturn(QWidget* window)
{
    // A connection of its own: its events are read by nothing else.
    Display* d = XOpenDisplay(nullptr);
    m_display = d;
    m_window = clientOf(window);
    if (!d || !m_window)
        return;
    // Event masks belong to a connection, so Qt's own choice for this window is untouched. The
    // XSync makes sure the server has the mask before the constructor goes on.
    XSelectInput(d, Window(m_window), StructureNotifyMask | ExposureMask);
    XSync(d, False);
    auto* notifier = new QSocketNotifier(ConnectionNumber(d), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { drain(); });
    m_notifier = notifier;
    // XSync may have read events into Xlib's queue already. The socket then has nothing left to
    // report and the notifier would stay silent about them.
    drain();
}

ScreenReturn::~ScreenReturn()
{
    // Deleted by hand, as a child object would outlive this body and watch a descriptor that
    // XCloseDisplay has closed.
    delete m_notifier;
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
}

void ScreenReturn::watch(std::function<void()> onMapped)
{
    // Takes out what is already queued before the marks are reset, so that an earlier mapping is
    // not counted as the new one. 0 in either mark means not seen yet.
    drain();
    m_onMapped = std::move(onMapped);
    m_watching = true;
    m_mapped = 0;
    m_exposed = 0;
}

void ScreenReturn::drain()
{
    auto* d = static_cast<Display*>(m_display);
    if (!d)
        return;
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (!m_watching)
            continue;
        if (e.type == MapNotify && !m_mapped) {
            // The first mapping counts, then the first exposure after it. The times are those of
            // reading the event here, so a busy event loop makes them later.
            m_mapped = serverNow();
            if (m_onMapped)
                std::exchange(m_onMapped, {})();
        } else if (e.type == Expose && m_mapped && !m_exposed) {
            m_exposed = serverNow();
        }
    }
}

KeysSeen::KeysSeen()
{
    // The filter installed last sees the events first: before the program hands on a key the
    // server gave to a window that takes none.
    qApp->installNativeEventFilter(this);
}

KeysSeen::~KeysSeen()
{
    qApp->removeNativeEventFilter(this);
}

bool KeysSeen::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(message);
    // The event is read by byte offsets: type at 0, key code at 1, time at 4, window at 12. The
    // top bit of the type marks events sent by another client and is masked off, so these are
    // recorded too.
    constexpr unsigned keyPress = 2;
    constexpr int eventWindowAt = 12;  // xcb_key_press_event_t::event
    if ((bytes[0] & 0x7fu) != keyPress)
        return false;
    quint32 target = 0;
    std::memcpy(&target, bytes + eventWindowAt, sizeof target);
    // The fallback is the bare code, such as #38. Otherwise the name on the key's first level is
    // used whatever Shift does: a typed "A" is recorded as Shift_L and then a.
    QString key = QStringLiteral("#%1").arg(bytes[1]);
    if (Display* d = keyboard()) {
        int perCode = 0;
        KeySym* levels = XGetKeyboardMapping(d, KeyCode(bytes[1]), 1, &perCode);
        if (levels && perCode > 0 && levels[0] != NoSymbol)
            if (const char* name = XKeysymToString(levels[0]))
                key = QString::fromLatin1(name);
        if (levels)
            XFree(levels);
    }
    QString window = QStringLiteral("0x%1").arg(target, 0, 16);
    // internalWinId() only reads the id, where winId() could create a window in the middle of
    // handling an event. A target that is no top-level widget keeps its hexadecimal number.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId() == WId(target))
            // A window of the toolkit's own classes (a plain widget or dialog of a test) by its title.
            window = w->metaObject()->className()[0] == 'Q' ? w->windowTitle()
                                                            : QString::fromLatin1(w->metaObject()->className());
    m_seen.append({key, window});
    quint32 time = 0;
    constexpr int timeAt = 4;  // xcb_key_press_event_t::time
    std::memcpy(&time, bytes + timeAt, sizeof time);
    // Appended in step with m_seen, as presses() pairs the two lists by index.
    m_times.append(time);
    return false;
}

QList<std::pair<QString, quint32>> KeysSeen::presses() const
{
    QList<std::pair<QString, quint32>> list;
    for (qsizetype i = 0; i < m_seen.size(); ++i)
        list.append({m_seen.at(i).first, m_times.value(i)});
    return list;
}

QString KeysSeen::text() const
{
    QStringList runs;
    QStringList keys;
    for (qsizetype i = 0; i < m_seen.size(); ++i) {
        keys << m_seen.at(i).first;
        // A run ends at the last key or where the next key went to another window: a and b to
        // Main, then Return to Box, read "a b > Main, Return > Box".
        if (i + 1 == m_seen.size() || m_seen.at(i + 1).second != m_seen.at(i).second) {
            runs << keys.join(QLatin1Char(' ')) + QStringLiteral(" > ") + m_seen.at(i).second;
            keys.clear();
        }
    }
    return runs.isEmpty() ? QStringLiteral("none") : runs.join(QStringLiteral(", "));
}

} // namespace Desktop
