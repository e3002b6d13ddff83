#include "WaitBox.h"

#include <QApplication>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QLabel>
#include <QLibrary>
#include <QScopedValueRollback>
#include <QScreen>
#include <QThread>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {
int g_delay = 400;
// How often the windows are painted while the box is up.
constexpr int kPaintEvery = 100;
// How often the clock tells the work to look whether the box is due.
constexpr std::chrono::milliseconds kClockEvery{20};
// Work that follows work that showed the box this soon after is taken as the same work: its box
// comes up at once (a window made and then filled as it is shown).
constexpr int kFollowsWithin = 100;
// How often the keys held after a write look whether they can be handed on, and how long after
// the write a key for a window closed meanwhile is still taken to the window worked in now.
constexpr int kTypeAheadTick = 10;
constexpr int kTypeAheadAfter = 500;
QElapsedTimer g_painted;
QElapsedTimer g_lastBoxEnded;  // when the last scope that showed a box ended
int g_lastBoxLevel = -1;        // in which event loop

// The windows' thread, known once a scope has been opened there.
std::atomic<std::thread::id> g_windowsThread{};

// One open scope. Only the outermost scope of an event loop shows a box, which it owns.
struct ScopeEntry {
    quint64 serial = 0;
    int loopLevel = 0;
    QElapsedTimer started;
    qint64 head = 0;     // milliseconds of work taken over from the work just before
    bool boxed = false;  // a box was shown for this scope
    QPointer<QWidget> owner;
    QPointer<WaitBox> box;
};
// The open scopes of the windows' thread, outermost first (a deque: an entry stays where it is
// while scopes opened by the events painted meanwhile come and go).
std::deque<ScopeEntry> g_scopes;
quint64 g_lastSerial = 0;

bool onWindowsThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// The scope whose work runs now: the outermost one opened in the event loop that runs now. Work
// done in a window shown modally inside a scope runs in that window's own loop, not the scope's.
ScopeEntry* activeScope()
{
    const int level = loopLevel();
    for (ScopeEntry& e : g_scopes)
        if (e.loopLevel == level)
            return &e;
    return nullptr;
}

// Painting only: the window system's events but its input, and what was posted meanwhile; no
// timer fires (what a timer starts is other work), and clicks and keys stay where they wait.
void paintPending()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

// Takes every click and key that waits to be handled, and does nothing with it.
class InputDrop : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Accepted, so that no shortcut acts on the key either.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
        }
    }
};

bool g_dropping = false;  // the input that waited while the box was up is being dropped

// What the user clicked and typed while the box was up is dropped: it was meant for windows that
// did not answer, and would otherwise act on them once the work is done.
void dropWaitingInput()
{
    if (!qApp)
        return;
    const QScopedValueRollback dropping(g_dropping, true);
    InputDrop drop;
    qApp->installEventFilter(&drop);
    try {
        // A key pressed as the box goes may still be on its way from the window system: a round
        // trip to it first brings in everything it had by now, so that this is dropped too.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::sync();
        for (int i = 0; i < 2; ++i)
            QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    } catch (...) {
        // Called as a scope ends, also while an error of the work goes up the stack: what an
        // event handled here throws must not end the program.
    }
    qApp->removeEventFilter(&drop);
}

bool isKeyInput(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

bool isButtonInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// The window the clerk works in now: an open popup, else the modal window on top, else the active
// window; none while the window system has not yet given one the keyboard.
QWindow* frontWindow()
{
    QWidget* front = QApplication::activePopupWidget();
    if (!front)
        front = QApplication::activeModalWidget();
    if (!front || !front->isVisible())
        front = QApplication::activeWindow();
    if (!front || !front->isVisible() || qobject_cast<WaitBox*>(front))
        return nullptr;
    return front->windowHandle();
}

// Gives a shown window the keyboard at the window system at once, before the window that has it
// goes. On X11 the input focus is set directly: a window manager asked to activate the window
// does so only when it comes round to it, and gives the keyboard to a modal window still shown
// over it instead; keys typed meanwhile would go to no window. Elsewhere the window is activated.
void giveKeyboard(QWidget* window)
{
    if (!window || !window->isVisible() || !qApp)
        return;
    window = window->window();
#if QT_CONFIG(xcb)
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection()) {
        // libxcb is the X11 platform's own library, loaded with it.
        struct Cookie {
            unsigned int sequence;
        };
        using SetInputFocus = Cookie (*)(xcb_connection_t*, quint8 revertTo, quint32 window, quint32 time);
        using Flush = int (*)(xcb_connection_t*);
        static const auto setInputFocus =
            reinterpret_cast<SetInputFocus>(QLibrary::resolve(QStringLiteral("xcb"), 1, "xcb_set_input_focus"));
        static const auto flush = reinterpret_cast<Flush>(QLibrary::resolve(QStringLiteral("xcb"), 1, "xcb_flush"));
        if (setInputFocus && flush) {
            constexpr quint8 revertToParent = 2;  // XCB_INPUT_FOCUS_PARENT
            constexpr quint32 currentTime = 0;    // XCB_CURRENT_TIME
            setInputFocus(x11->connection(), revertToParent, quint32(window->winId()), currentTime);
            flush(x11->connection());
            return;
        }
    }
#endif
    window->activateWindow();
}

// The keys typed while a quick write runs, and just after it. They wait where the window system
// keeps input until the write is done, and are then handed to the window they were typed into:
// but the write's handler may close that window before they are taken (Enter that pays at the
// counter closes the payment, and the next goods code is typed meanwhile), and the keys would go
// to the closed window's focus, lost. So from the end of a write, a key that comes for a window no
// longer shown is held, and with it all input that comes after it, until the program is back in
// the event loop that ran the write (or an outer one) with no work under way: then what was held
// is handed on in its order, each key to the window it was typed into if that is still shown,
// else to the window the clerk works in now (at the counter, the next line's code). For a short
// while after that a key that still comes for a closed window goes to that window at once; a
// click on a closed window has nothing to act on and is dropped. Input for windows that are shown
// passes as it comes while nothing is held, and input in a window opened after the write (a
// message it says) is that window's. The input made while the box was up has been dropped
// before (dropWaitingInput); this holds only what comes after.
// A window system may give keys that come for a window no longer shown to nobody (X11 does): a
// handler that closes the window the keys were typed into takes them in first (takeIn), and they
// are held with the rest.
class TypeAhead : public QObject {
public:
    // Called as a write ends, in the event loop `level`.
    static void afterWrite(int level)
    {
        // A write run where no event loop runs (before the program's loop starts) has no window
        // whose keys wait for it.
        if (!qApp || level == 0)
            return;
        if (!s_instance) {
            s_instance = new TypeAhead(qApp);
            qApp->installEventFilter(s_instance);
        }
        TypeAhead* t = s_instance;
        // Keys still held for a write just before wait for the outer of the two loops; otherwise
        // this write's loop is the one to be back in.
        const bool fresh = t->m_held.empty() && (t->m_handedOn || t->m_since.elapsed() >= kTypeAheadAfter);
        t->m_level = fresh ? level : std::min(t->m_level, level);
        t->m_handedOn = false;
        t->m_since.start();
        if (!t->m_timer.isActive())
            t->m_timer.start(kTypeAheadTick, t);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only input on its way from the window system: what this hands on itself, and what a
        // window sends its widgets, is not.
        const QEvent::Type type = event->type();
        if (!event->spontaneous() || (!isKeyInput(type) && !isButtonInput(type)) || g_dropping)
            return false;
        QWindow* window = qobject_cast<QWindow*>(watched);
        if (!window) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget || type != QEvent::ShortcutOverride)
                return false;
            window = widget->window()->windowHandle();
        }
        if (!window || loopLevel() > m_level)
            return false;
        if (m_takingIn) {
            // Taken in ahead of the window's closing: held whatever window it is for.
            if (type == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            m_held.push_back({window, std::unique_ptr<QEvent>(event->clone())});
            return true;
        }
        const bool gone = !window->isVisible();
        if (isButtonInput(type)) {
            if (gone)
                return true;  // nothing there to act on
            // A click on a window that is shown acts as it comes, after the keys typed before it.
            handOn(true);
            return false;
        }
        if (m_handedOn) {
            if (!gone)
                return false;
            // Late for a window that has closed meanwhile: to the window worked in now.
            if (type == QEvent::ShortcutOverride) {
                event->accept();  // its shortcut, if any, is tried as the key is handed on
                return true;
            }
            if (QWindow* front = frontWindow()) {
                std::unique_ptr<QEvent> copy(event->clone());
                QCoreApplication::sendEvent(front, copy.get());
            }
            return true;
        }
        if (!gone && m_held.empty())
            return false;
        if (type == QEvent::ShortcutOverride) {
            // No shortcut acts on a key held: it is tried when the key is handed on.
            event->accept();
            return true;
        }
        m_held.push_back({window, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }

public:
    // Takes in what the window system has of the clerk's input by now and holds it, when the keys
    // typed after a write are still held (see takeTypedAhead()).
    static void takeIn()
    {
        TypeAhead* t = s_instance;
        if (!t || t->m_handedOn || loopLevel() > t->m_level)
            return;
        const QScopedValueRollback taking(t->m_takingIn, true);
        try {
            // A round trip to the window system brings in everything it had by now; what comes
            // after it is the next window's (giveKeyboard follows at once).
            if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                QGuiApplication::sync();
            else
                QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        } catch (...) {
            // What an event handled here throws must not end the handler that called for it.
        }
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != m_timer.timerId())
            return QObject::timerEvent(event);
        if (m_takingIn)
            return;
        // Back in the write's event loop, or an outer one, with no work under way.
        if (!g_scopes.empty() || loopLevel() > m_level)
            return;
        const bool late = m_since.elapsed() >= kTypeAheadAfter;
        if (!m_handedOn) {
            // A key for a closed window waits until the window system has given another window
            // the keyboard, for a little while.
            if (!late && !frontWindow() && std::any_of(m_held.begin(), m_held.end(), [](const Held& h) {
                    return !h.window || !h.window->isVisible();
                }))
                return;
            handOn(false);
        }
        if (late) {
            m_timer.stop();
            qApp->removeEventFilter(this);
            s_instance = nullptr;
            deleteLater();
        }
    }

private:
    struct Held {
        QPointer<QWindow> window;
        std::unique_ptr<QEvent> event;
    };

    explicit TypeAhead(QObject* parent) : QObject(parent) {}

    // Hands on what was held, in its order; from then on nothing is held.
    void handOn(bool early)
    {
        std::vector<Held> held = std::exchange(m_held, {});
        m_handedOn = !early || m_handedOn;
        for (Held& h : held) {
            const bool shown = h.window && h.window->isVisible();
            if (!shown && isButtonInput(h.event->type()))
                continue;  // a click on a window closed meanwhile has nothing to act on
            QWindow* to = shown ? h.window.data() : frontWindow();
            if (to)
                QCoreApplication::sendEvent(to, h.event.get());
        }
    }

    static inline QPointer<TypeAhead> s_instance;
    std::vector<Held> m_held;
    int m_level = 0;
    bool m_handedOn = true;
    bool m_takingIn = false;  // input is being taken in ahead of a window's closing
    QElapsedTimer m_since;
    QBasicTimer m_timer;
};

// The clock that sets WaitBox's flag while a scope is open; it sleeps while none is.
struct Clock {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;

    ~Clock()
    {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }
};

Clock& boxClock()
{
    static Clock c;
    return c;
}

// Spins for up to a millisecond or two until the condition holds: statements answered at once, one
// after the other, are handed over and back without putting either thread to sleep (waking a
// thread can take some hundred microseconds).
template <class Condition>
bool spinUntil(Condition condition, int microseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
    for (unsigned n = 1;; ++n) {
        if (condition())
            return true;
#if defined(__x86_64__) || defined(__i386__)
        _mm_pause();
#endif
        if ((n & 63) == 0) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            // The thread that is to answer may have been woken on this thread's processor: it
            // runs only when this one gives way.
            std::this_thread::yield();
        }
    }
}

// The thread on which calls that wait for the database run while the windows' thread keeps
// painting. It runs one call at a time; the windows' thread hands it over and waits.
class WaitingThread {
public:
    ~WaitingThread()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    bool busy() const { return m_busy; }

    // Runs the call over there; `waiting` is called here every `pause()` milliseconds until it is done.
    void run(const std::function<void()>& call, const std::function<void()>& waiting,
             const std::function<int()>& pause)
    {
        if (!m_thread.joinable())
            m_thread = std::thread([this] { loop(); });
        m_done.store(false, std::memory_order_relaxed);
        {
            const std::lock_guard lock(m_mutex);
            m_job.store(&call, std::memory_order_release);
        }
        m_wake.notify_one();
        m_busy = true;
        const auto done = [this] { return m_done.load(std::memory_order_acquire); };
        if (!spinUntil(done, 1000)) {
            for (;;) {
                {
                    std::unique_lock lock(m_mutex);
                    if (m_finished.wait_for(lock, std::chrono::milliseconds(pause()), done))
                        break;
                }
                try {
                    waiting();
                } catch (...) {
                    // The call still runs on what belongs to the caller: it ends before the caller does.
                    waitIdle();
                    m_busy = false;
                    throw;
                }
            }
        }
        m_busy = false;
        std::exception_ptr error;
        {
            const std::lock_guard lock(m_mutex);
            error = std::exchange(m_error, nullptr);
        }
        if (error)
            std::rethrow_exception(error);
    }

    // Wakes the thread ahead of the call to come: work that starts its scope has a statement to
    // hand over in a moment, and the thread is then awake and waiting for it.
    void nudge()
    {
        if (!m_thread.joinable())
            m_thread = std::thread([this] { loop(); });
        {
            const std::lock_guard lock(m_mutex);
            m_nudged = true;
        }
        m_wake.notify_one();
    }

    // Waits until the call under way is done.
    void waitIdle()
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_done.load(std::memory_order_acquire); });
    }

private:
    void loop()
    {
        const auto handed = [this] { return m_job.load(std::memory_order_acquire) != nullptr; };
        for (;;) {
            if (!spinUntil(handed, 2000)) {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || m_nudged || handed(); });
                m_nudged = false;
                if (!handed()) {
                    if (m_stop)
                        return;
                    continue;  // nudged: the call comes in a moment
                }
            }
            const std::function<void()>* job = m_job.exchange(nullptr, std::memory_order_acq_rel);
            std::exception_ptr error;
            try {
                (*job)();
            } catch (...) {
                error = std::current_exception();
            }
            {
                const std::lock_guard lock(m_mutex);
                m_error = error;
                m_done.store(true, std::memory_order_release);
            }
            m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::atomic<const std::function<void()>*> m_job{nullptr};
    std::atomic<bool> m_done{true};
    bool m_stop = false;
    bool m_nudged = false;
    bool m_busy = false;  // read and written on the windows' thread only
    std::exception_ptr m_error;
    std::thread m_thread;
};

WaitingThread& waitingThread()
{
    static WaitingThread thread;
    return thread;
}
} // namespace

QString WaitBox::text()
{
    return QStringLiteral("数据处理中，请稍候...");
}

WaitBox::WaitBox(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WaitBox"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(24, 20, 24, 20);
    auto* label = new QLabel(text(), this);
    frame->addWidget(label);
    frame->setSizeConstraint(QLayout::SetFixedSize);
    setAutoFillBackground(true);
}

bool WaitBox::event(QEvent* event)
{
    // A window shown modally over the work (the document of a drill-down) is the user's now.
    if (event->type() == QEvent::WindowBlocked)
        hide();
    return QWidget::event(event);
}

WaitBox::Scope::Scope(QWidget* owner, Kind kind) : m_kind(kind)
{
    // Only where there are windows to put the box over (not in a program without them).
    if (!onWindowsThread() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    m_counted = true;
    m_serial = ++g_lastSerial;
    g_windowsThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    const bool first = activeScope() == nullptr;
    ScopeEntry& e = g_scopes.emplace_back();
    e.serial = m_serial;
    e.loopLevel = loopLevel();
    e.started.start();
    e.owner = owner;
    if (first && kind == Kind::Work && g_lastBoxLevel == e.loopLevel && g_lastBoxEnded.isValid()
        && g_lastBoxEnded.elapsed() < kFollowsWithin)
        e.head = g_delay;
    if (s_scopes++ == 0) {
        waitingThread().nudge();
        Clock& c = boxClock();
        {
            const std::lock_guard lock(c.mutex);
            if (!c.thread.joinable())
                c.thread = std::thread(&WaitBox::clockLoop);
        }
        c.wake.notify_one();
    }
}

WaitBox::Scope::~Scope()
{
    if (!m_counted)
        return;
    // Scopes end in the reverse of their order but one: a write's scope ends with its transaction,
    // which may be ended inside a scope opened after it began.
    const auto it = std::find_if(g_scopes.begin(), g_scopes.end(),
                                 [this](const ScopeEntry& e) { return e.serial == m_serial; });
    if (it == g_scopes.end())
        return;
    QPointer<WaitBox> box = it->box;
    const bool boxed = it->boxed;
    const int level = it->loopLevel;
    g_scopes.erase(it);
    --s_scopes;
    if (box) {
        box->hide();
        delete box.data();
    }
    if (boxed) {
        dropWaitingInput();
        if (m_kind == Kind::Work) {
            g_lastBoxEnded.start();
            g_lastBoxLevel = level;
        }
    }
    // What is typed while a write runs, or after the box went, is the clerk's: it goes where it
    // was typed once the write's handler is done.
    if (m_kind == Kind::Write)
        TypeAhead::afterWrite(level);
}

void WaitBox::takeTypedAhead(QWidget* next)
{
    if (!onWindowsThread())
        return;
    TypeAhead::takeIn();
    giveKeyboard(next);
}

void WaitBox::clockLoop()
{
    Clock& c = boxClock();
    std::unique_lock lock(c.mutex);
    while (!c.stop) {
        if (s_scopes.load(std::memory_order_relaxed) > 0) {
            s_due.store(true, std::memory_order_relaxed);
            c.wake.wait_for(lock, kClockEvery);
        } else {
            c.wake.wait(lock);
        }
    }
}

void WaitBox::setDelay(int ms)
{
    g_delay = ms;
}

int WaitBox::delay()
{
    return g_delay;
}

WaitBox* WaitBox::shown()
{
    for (const ScopeEntry& e : g_scopes)
        if (e.box && e.box->isVisible())
            return e.box.data();
    return nullptr;
}

void WaitBox::showPainted(QWidget* window)
{
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && waited.elapsed() < 1000) {
        paintPending();
        QThread::msleep(5);
    }
    window->repaint();
    paintPending();
}

void WaitBox::tick()
{
    if (std::this_thread::get_id() != g_windowsThread.load(std::memory_order_relaxed))
        return;
    s_due.store(false, std::memory_order_relaxed);
    ScopeEntry* e = activeScope();
    if (!e || e->head + e->started.elapsed() < g_delay)
        return;
    if (!e->box) {
        // Over the window that runs the work once it is on the screen (a window being opened is
        // not yet), else over the active window, or centred on the screen when none is shown.
        QWidget* owner = e->owner ? e->owner->window() : nullptr;
        if (!owner || !owner->isVisible() || !owner->windowHandle() || !owner->windowHandle()->isExposed())
            owner = QApplication::activeWindow();
        if (qobject_cast<WaitBox*>(owner))
            owner = nullptr;
        auto* box = new WaitBox(owner);
        e->box = box;
        e->boxed = true;
        box->adjustSize();
        const QRect area = owner ? owner->frameGeometry()
                                 : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                      : QRect());
        box->move(area.center() - box->rect().center());
        g_painted.start();
        showPainted(box);
        return;
    }
    if (!e->box->isVisible()) {
        // Back from a window shown modally meanwhile, with the work still going on.
        g_painted.start();
        showPainted(e->box);
        return;
    }
    // The box and the windows under it keep being painted while the work goes on.
    if (g_painted.elapsed() >= kPaintEvery) {
        paintPending();
        g_painted.start();
    }
}

void WaitBox::whileWaiting(const std::function<void()>& call)
{
    if (s_scopes.load(std::memory_order_relaxed) == 0
        || std::this_thread::get_id() != g_windowsThread.load(std::memory_order_relaxed)) {
        call();
        return;
    }
    WaitingThread& helper = waitingThread();
    if (helper.busy()) {
        // Called by an event painted while another call waits: that call finishes first.
        helper.waitIdle();
        call();
        return;
    }
    if (!activeScope()) {
        call();
        return;
    }
    helper.run(call, &WaitBox::tick, [] {
        // Wake up when the box is due, and then often enough to keep the windows painted.
        const ScopeEntry* e = activeScope();
        const qint64 due = e && !e->box ? g_delay - e->head - e->started.elapsed() : 50;
        return int(std::clamp<qint64>(due, 1, 50));
    });
}
