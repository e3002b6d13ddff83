#pragma once
#include <QWidget>

#include <atomic>

// The box that says a long piece of work is under way: "数据处理中，请稍候...". Work that may run
// long (a report over a large account set) runs inside a WaitBox::Scope; the loops that read and
// fill rows call WaitBox::keepAlive(), which costs nothing outside a scope. Once the work has run
// longer than a moment, the box is shown over the window that started it, and from then on the
// windows are painted again every fraction of a second while the work goes on (the user's input
// waits until the work is done).
class WaitBox : public QWidget {
    Q_OBJECT
public:
    static QString text();  // "数据处理中，请稍候..."

    class Scope {
    public:
        explicit Scope(QWidget* owner);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Called from the loops of a long piece of work; off the main thread it does nothing.
    static void keepAlive()
    {
        if (s_scopes.load(std::memory_order_relaxed) > 0 && (++s_calls & 255) == 1)
            tick();
    }
    // How long work runs before the box is shown (milliseconds; tests set 0).
    static void setDelay(int ms);
    static int delay();
    // The box while it is shown, else nullptr.
    static WaitBox* shown();

    // Shows a window at once and waits (a second at most) until the window system has put it on
    // the screen, then paints it: work that follows without an event loop leaves it painted.
    static void showPainted(QWidget* window);

private:
    explicit WaitBox(QWidget* owner);
    static void tick();

    static inline std::atomic<int> s_scopes{0};
    static inline thread_local unsigned s_calls = 0;
};
