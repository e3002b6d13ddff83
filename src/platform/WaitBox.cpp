#include "WaitBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {
int g_delay = 400;
// How often the windows are painted while the box is up.
constexpr int kPaintEvery = 100;
QElapsedTimer g_painted;

// One open scope. Only the outermost scope of an event loop shows a box, which it owns.
struct ScopeEntry {
    int loopLevel = 0;
    QElapsedTimer started;
    QPointer<QWidget> owner;
    QPointer<WaitBox> box;
};
// The open scopes of the windows' thread, outermost first (a deque: an entry stays where it is
// while scopes opened by the events painted meanwhile come and go).
std::deque<ScopeEntry> g_scopes;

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

void paintPending()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Spins for a few microseconds until the condition holds: a statement that is answered at once
// is handed over and back without putting either thread to sleep.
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
        if ((n & 63) == 0 && std::chrono::steady_clock::now() > until)
            return false;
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
        if (!spinUntil(done, 100)) {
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
            if (!spinUntil(handed, 200)) {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || handed(); });
                if (!handed())
                    return;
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

WaitBox::Scope::Scope(QWidget* owner)
{
    if (!onWindowsThread())
        return;
    m_counted = true;
    if (s_scopes++ == 0)
        s_calls = 0;
    ScopeEntry& e = g_scopes.emplace_back();
    e.loopLevel = loopLevel();
    e.started.start();
    e.owner = owner;
}

WaitBox::Scope::~Scope()
{
    if (!m_counted)
        return;
    QPointer<WaitBox> box = g_scopes.back().box;
    g_scopes.pop_back();
    --s_scopes;
    if (box) {
        box->hide();
        delete box.data();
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
    if (!onWindowsThread())
        return;
    ScopeEntry* e = activeScope();
    if (!e || e->started.elapsed() < g_delay)
        return;
    if (!e->box) {
        // Over the window that runs the work, or centred on the screen when none is shown.
        QWidget* owner = e->owner && e->owner->isVisible() ? e->owner->window() : QApplication::activeWindow();
        if (qobject_cast<WaitBox*>(owner))
            owner = nullptr;
        auto* box = new WaitBox(owner);
        e->box = box;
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
    if (s_scopes.load(std::memory_order_relaxed) == 0 || !onWindowsThread()) {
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
        const qint64 due = e && !e->box ? g_delay - e->started.elapsed() : 50;
        return int(std::clamp<qint64>(due, 1, 50));
    });
}
