#include "WaitBox.h"

#include "KeyFlow.h"

#include <QApplication>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QThread>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <qdrawutil.h>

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
// The box's edges: a dark line round it, and the width of the raised edge inside that line.
constexpr int kEdge = 1;
constexpr int kRaised = 2;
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

// Takes every click that waits to be handled, and does nothing with it: a click made while the box
// was up was meant for windows that did not answer, and would act on them only now, on whatever is
// under the pointer by then. Keys go on, typed before the box came up or while it was up alike:
// the box is nothing to answer, and the keys are the clerk's typing ahead (a code typed or scanned
// as one, cut nowhere by the box). They are held with the keys typed behind the work and land
// where they were typed, in their order, once the work's handler is done (KeyFlow, which also
// keeps their shortcuts from acting meanwhile).
class InputDrop : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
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

bool g_dropping = false;  // the input that waited while the box was up is being sorted

// Sorts the input that waited while the box was up: the clicks are dropped, the keys go on to be
// held for the work's handler.
void dropWaitingClicks()
{
    if (!qApp)
        return;
    const QScopedValueRollback dropping(g_dropping, true);
    InputDrop drop;
    qApp->installEventFilter(&drop);
    try {
        // A click made as the box goes may still be on its way from the window system: a round
        // trip to it first brings in everything it had by now, so that this is dropped too (and
        // a key typed then is held in its order with the others).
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
}

void WaitBox::paintEvent(QPaintEvent*)
{
    // Drawn as a box, so that it reads as one over any window, a dialog of the window's own colour
    // too: filled, edged with a dark line, and raised inside it.
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.window());
    qDrawPlainRect(&painter, rect(), colours.color(QPalette::Shadow), kEdge);
    qDrawShadePanel(&painter, rect().adjusted(kEdge, kEdge, -kEdge, -kEdge), colours, false, kRaised);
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
    // What is typed while a write or work that showed the box runs, before the box came up, while
    // it was up or after it went, is the clerk's: it goes where it was typed, in its order, once
    // the handler is done. The hold starts before the waiting input is sorted, so that those keys
    // are held too.
    if (m_kind == Kind::Write || boxed)
        KeyFlow::holdAfterWrite(level);
    if (boxed) {
        dropWaitingClicks();
        if (m_kind == Kind::Work) {
            g_lastBoxEnded.start();
            g_lastBoxLevel = level;
        }
    }
}

void WaitBox::takeTypedAhead(QWidget* next)
{
    KeyFlow::takeTypedAhead(next);
}

bool WaitBox::working()
{
    // The round trip that brings in the waiting input runs every event that is due, timers too:
    // nothing that waits for the work to be done may act on it before the input is sorted.
    return !g_scopes.empty() || g_dropping;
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
