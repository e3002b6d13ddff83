#pragma once
#include <QWidget>

#include <atomic>
#include <functional>

// The box that says a long piece of work is under way: "数据处理中，请稍候...", drawn as a raised
// box. Work that may run long (a report over a large account set, a list's query, a drill-down, a
// write) runs inside a WaitBox::Scope. Once the work has run longer than a moment, the box is shown
// over the window that started it, and from then on the windows are painted again every fraction
// of a second while the work goes on. Two things keep the box going: the loops that read and fill
// rows call WaitBox::keepAlive(), which reads one flag that a clock sets a few dozen times a second
// while a scope is open, and a call that waits for the database (whileWaiting) runs off the
// windows' thread, so that a statement the server takes seconds to answer neither hides the box
// nor freezes the windows. While the work runs only the window system's painting is done: no timer
// fires and no click or key is taken. What the user clicked while the box was up is dropped when
// the work ends, so that no click acts on the windows afterwards. Keys are not dropped: the box is
// nothing to answer, and what is typed before it comes up or while it is up is the clerk's typing
// ahead (a code typed or scanned as one is never cut where the box came). Those keys land where
// they were typed, in their order, once the work's handler is done, as they would have with no
// wait (KeyFlow). Work too short for the box leaves input to be taken as usual.
//
// A scope covers the work of its own event loop: a window shown modally inside it (the document a
// drill-down opens) is the user's, not the scope's, and the box steps aside while it is up.
class WaitBox : public QWidget {
    Q_OBJECT
public:
    static QString text();  // "数据处理中，请稍候..."

    class Scope {
    public:
        // A piece of work that follows closely on one that showed the box is taken as part of it
        // and shows the box at once (a window made and then filled); a write is a piece of its
        // own, which shows the box only when it runs long itself.
        enum class Kind { Work, Write };
        // The box is shown over the owner's window; without a shown owner, over the active window.
        explicit Scope(QWidget* owner = nullptr, Kind kind = Kind::Work);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool m_counted = false;  // opened on the windows' thread
        quint64 m_serial = 0;    // which of the open scopes it is
        Kind m_kind = Kind::Work;
    };

    // Called from the loops of a long piece of work; off the windows' thread it does nothing.
    static void keepAlive()
    {
        if (s_due.load(std::memory_order_relaxed))
            tick();
    }
    // Runs a call that waits for something outside the program (a statement on its database), or
    // a stretch of work in memory that takes long without a loop to call keepAlive() from.
    // Inside a scope, on the windows' thread, the call runs on a helper thread while this thread
    // shows the box when it is due and keeps the windows painted; anywhere else it runs here. One
    // call runs at a time: one made meanwhile (by an event painted during the wait) waits for it.
    // What the call throws is thrown here.
    static void whileWaiting(const std::function<void()>& call);
    // How long work runs before the box is shown (milliseconds; tests set 0).
    static void setDelay(int ms);
    static int delay();
    // Whether a scope is open on the windows' thread: work is under way; also while the input
    // that waited behind work that showed the box is being sorted as that work ends.
    static bool working();
    // The box while it is shown, else nullptr.
    static WaitBox* shown();

    // Keys typed while a write runs, and just after it, are held until its handler is done and
    // then go where they were typed, or to the window worked in now when that one has closed
    // (KeyFlow). A handler that closes the window they were typed into (a payment that is done)
    // calls this just before it closes it, naming the window worked in next.
    static void takeTypedAhead(QWidget* next);

    // Shows a window at once and waits (a second at most) until the window system has put it on
    // the screen, then paints it: work that follows without an event loop leaves it painted.
    static void showPainted(QWidget* window);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit WaitBox(QWidget* owner);
    static void tick();
    static void clockLoop();

    static inline std::atomic<int> s_scopes{0};
    // Set by the clock every few dozen milliseconds while a scope is open, cleared by tick().
    static inline std::atomic<bool> s_due{false};
};
