#include "KeyFlow.h"

#include "ScreenSight.h"
#include "WaitBox.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>
#include <QThread>
#include <QTimerEvent>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {
// How often held keys look whether they can be handed on.
constexpr int kTick = 10;
// How long keys wait at most for the handler that closed a window, when the program is idle
// meanwhile (a handler that never returns to its loop keeps nobody's keys for ever).
constexpr int kLongestHold = 3000;
// How long keys for a window that is gone wait for another window to get the keyboard.
constexpr int kWaitForKeyboard = 1000;
// How soon after the letter that answered a question an Enter typed is still the question's: the
// Enter of "y⏎" typed in one go, not one typed deliberately a moment later. An Enter that comes
// while the answer's handler is still at work is the question's too.
constexpr quint64 kEnterWithLetter = 300;
// How long a key sent to a window through the window system may take to come back before it is
// taken for lost (its window went meanwhile).
constexpr qint64 kSentLost = 1000;
// How many keys let through to the toolkit are remembered until it hands them on, and for how long
// at most: long enough for the work of a key that opens a window.
constexpr size_t kWaitingKept = 64;
constexpr qint64 kWaitingLost = 10000;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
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

bool isEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
}

// A window the clerk works in: not a popup, a tooltip or the wait box.
bool isWorkWindow(const QWidget* w)
{
    if (!w || !w->isWindow() || qobject_cast<const WaitBox*>(w))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// A shown window of the program that a modal window does not block.
bool takesKeys(const QWidget* w)
{
    if (!w || !w->isVisible())
        return false;
    if (w->windowType() == Qt::Popup)
        return true;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == w || modal->isAncestorOf(w);
}

QWidget* widgetOf(const QWindow* window)
{
    if (!window)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

class Flow : public QObject, public QAbstractNativeEventFilter {
public:
    static Flow* instance() { return s_instance; }

    static void install()
    {
        if (s_instance || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        s_instance = new Flow(qApp);
        qApp->installEventFilter(s_instance);
        qApp->installNativeEventFilter(s_instance);
        QObject::connect(qApp, &QApplication::focusChanged, s_instance, [](QWidget*, QWidget* now) {
            if (s_instance && now && !qobject_cast<QAbstractButton*>(now) && !now->isWindow())
                s_instance->fieldFocused(now);
        });
    }

    QWidget* lastField(QWidget* window) const
    {
        for (const Field& f : m_fields)
            if (f.window == window && f.field && f.field->window() == window)
                return f.field;
        return nullptr;
    }

    // From now on the keys wait until the program is back in the event loop `level` (or an outer
    // one) with no work under way, or a window opened meanwhile has the keyboard.
    void hold(int level)
    {
        // Work done where no event loop runs (before the program's loop starts) has no window
        // whose keys wait for it.
        if (level <= 0)
            return;
        m_level = m_holding ? std::min(m_level, level) : level;
        if (!m_holding)
            m_opened = nullptr;
        // A box that was up has been answered: what comes now waits for the work it started.
        m_boxUp = false;
        m_holding = true;
        m_since.start();
        if (!m_timer.isActive())
            m_timer.start(kTick, this);
    }

    void takeIn()
    {
        if (!m_holding || loopLevel() > m_level)
            return;
        const QScopedValueRollback taking(m_takingIn, true);
        try {
            // A round trip to the window system brings in everything it had by now; what comes
            // after it is the next window's (it is given the keyboard at once).
            if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                QGuiApplication::sync();
            else
                QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        } catch (...) {
            // What an event handled here throws must not end the handler that called for it.
        }
    }

    void answeredByLetter(quint64 timestamp)
    {
        m_letterAt = timestamp;
        m_letterPending = true;
    }

    bool holding() const { return m_holding; }

    void boxUp()
    {
        if (m_holding)
            m_boxUp = true;
    }

    bool belongsToAnsweredQuestion(const QKeyEvent* key) { return enterOfTheQuestion(key); }

    // The window last shown before `closing` of those still shown.
    QWidget* shownBefore(const QWidget* closing) const
    {
        for (auto it = m_shownAt.rbegin(); it != m_shownAt.rend(); ++it)
            if (it->window && it->window != closing && it->window->isVisible())
                return it->window;
        return nullptr;
    }

    // The window the clerk works in now: an open popup, else the modal window on top, else the
    // active window; else the window given the keyboard as the last one closed, while no window
    // has it yet.
    QWidget* front() const
    {
        QWidget* front = QApplication::activePopupWidget();
        if (!front)
            front = QApplication::activeModalWidget();
        if (!front || !front->isVisible())
            front = QApplication::activeWindow();
        if (!front || !front->isVisible() || qobject_cast<WaitBox*>(front))
            front = m_beneath && takesKeys(m_beneath) ? m_beneath.data() : nullptr;
        return front;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // Every key the X server hands the program is looked at here first: a key for a window out
        // of sight acts on nothing there and brings the window back (ScreenSight). A key given to
        // a window that is gone (Qt drops it: it knows no such window) or to one that a modal
        // window blocks (Qt drops it too) is the front window's.
        if (eventType != "xcb_generic_event_t" || !message)
            return false;
        auto* bytes = static_cast<unsigned char*>(message);
        const unsigned kind = bytes[0] & 0x7fu;
        constexpr unsigned keyPress = 2;
        constexpr unsigned keyRelease = 3;
        constexpr unsigned buttonPress = 4;
        constexpr unsigned buttonRelease = 5;
        constexpr int detailAt = 1;        // the key code, or the button
        constexpr int timeAt = 4;          // the time the server stamped
        constexpr int eventWindowAt = 12;  // the window the server hands it to
        constexpr unsigned generic = 35;   // an extension's event: the pointer's, through XInput 2
        if (kind == generic) {
            // xcb_input_button_press_event_t: its type, the button and the window it is for.
            constexpr int typeAt = 8;
            constexpr int buttonAt = 16;
            constexpr int windowAt = 24;
            constexpr quint16 xiButtonPress = 4;
            constexpr quint16 xiButtonRelease = 5;
            quint16 type = 0;
            std::memcpy(&type, bytes + typeAt, sizeof type);
            if (bytes[1] != ScreenSight::inputExtensionOpcode() || (type != xiButtonPress && type != xiButtonRelease))
                return false;
            quint32 button = 0;
            std::memcpy(&button, bytes + buttonAt, sizeof button);
            quint32 at = 0;
            std::memcpy(&at, bytes + windowAt, sizeof at);
            return clickOnBlocked(topLevelOf(at), type == xiButtonPress, button);
        }
        if (kind != keyPress && kind != keyRelease && kind != buttonPress && kind != buttonRelease)
            return false;
        quint32 target = 0;
        std::memcpy(&target, bytes + eventWindowAt, sizeof target);
        quint32 time = 0;
        std::memcpy(&time, bytes + timeAt, sizeof time);
        QWidget* window = topLevelOf(target);
        if (kind == buttonPress || kind == buttonRelease)
            return clickOnBlocked(window, kind == buttonPress, bytes[detailAt]);
        const Sent key{quint8(kind), bytes[detailAt], time, target};
        if (bytes[0] & 0x80u) {
            // A key this program sent itself comes back: it was looked at as it first came.
            const auto sent = std::find(m_sent.begin(), m_sent.end(), key);
            if (sent != m_sent.end()) {
                m_sent.erase(m_sent.begin(), sent + 1);
                passed(bytes);
                return false;
            }
        }
        if (!m_sent.empty() && m_sentSince.elapsed() > kSentLost)
            m_sent.clear();  // gone with a window that went meanwhile
        QWidget* to = window && takesKeys(window) ? window : nullptr;
        const bool retarget = !to;
        if (retarget) {
            to = front();
            if (!to || !to->internalWinId())
                return false;
        }
        if (isWorkWindow(to) && !ScreenSight::takesKey(to, time, bytes[detailAt], kind == keyPress))
            return true;
        // A key for another window than the X server's is sent to that window through the server,
        // as are the keys behind it until the last one sent has come back: they keep their order.
        if ((retarget || !m_sent.empty()) && sendTo(to, bytes))
            return true;
        if (retarget) {
            const quint32 id = quint32(to->internalWinId());
            std::memcpy(bytes + eventWindowAt, &id, sizeof id);
        }
        passed(bytes);
        return false;
    }

    // Sends a key to `to` through the X server, to come back behind the keys sent before it.
    bool sendTo(QWidget* to, const unsigned char* bytes)
    {
        if (!ScreenSight::sendKey(to, bytes))
            return false;
        quint32 time = 0;
        std::memcpy(&time, bytes + 4, sizeof time);
        m_sent.push_back({quint8(bytes[0] & 0x7fu), bytes[1], time, quint32(to->internalWinId())});
        m_sentSince.start();
        return true;
    }

    // The toolkit takes the keys the X server has by now, a batch at a time, and hands them to
    // their windows after the batch: a key in the batch behind one that opens a modal window
    // (F2 and the figures typed at once behind it) is handed to the window that opened it, which
    // the modal window blocks by then, and the toolkit drops it there. So each key let through is
    // remembered until the toolkit hands it on (or a shortcut takes it); those still waiting as a
    // modal window comes up, for a window that it blocks, go to the modal window instead.
    void passed(const unsigned char* bytes)
    {
        Waiting w;
        std::memcpy(w.bytes, bytes, sizeof w.bytes);
        w.bytes[0] &= 0x7fu;
        w.since.start();
        if (m_waiting.size() >= kWaitingKept)
            m_waiting.erase(m_waiting.begin());
        m_waiting.push_back(w);
    }
    // A key the toolkit handed on, or that a shortcut took: it and what came before it wait no
    // more (what came before was taken elsewhere).
    void handedOn(const QKeyEvent* key)
    {
        const quint8 kind = key->type() == QEvent::KeyRelease ? 3 : 2;
        const auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Waiting& w) {
            quint32 time = 0;
            std::memcpy(&time, w.bytes + 4, sizeof time);
            return w.bytes[0] == kind && w.bytes[1] == key->nativeScanCode() && time == quint32(key->timestamp());
        });
        if (it != m_waiting.end())
            m_waiting.erase(m_waiting.begin(), it + 1);
    }
    // `modal` comes up: the keys still waiting for a window it blocks are its own.
    void modalShown(QWidget* modal)
    {
        std::vector<Waiting> waiting = std::exchange(m_waiting, {});
        for (const Waiting& w : waiting) {
            quint32 id = 0;
            std::memcpy(&id, w.bytes + 12, sizeof id);
            QWidget* window = topLevelOf(id);
            const bool blocked = window && window != modal && !modal->isAncestorOf(window)
                && (modal->windowModality() == Qt::ApplicationModal || window->isAncestorOf(modal));
            if (blocked && w.since.elapsed() < kWaitingLost && isWorkWindow(modal))
                sendTo(modal, w.bytes);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide) {
            if (!event->spontaneous())
                windowShownOrHidden(watched, type == QEvent::Show);
            return false;
        }
        if (type == QEvent::Shortcut) {
            // The key whose shortcut check came last was taken by its shortcut.
            if (m_overridden)
                handedOn(m_overridden.get());
            return false;
        }
        if (event->spontaneous() && (type == QEvent::KeyPress || type == QEvent::KeyRelease) && qobject_cast<QWindow*>(watched))
            handedOn(static_cast<QKeyEvent*>(event));
        if (type == QEvent::ShortcutOverride)
            m_overridden.reset(static_cast<QKeyEvent*>(event->clone()));
        // Only input on its way from the window system: what this hands on itself, and what a
        // window sends its widgets, is not.
        if (!event->spontaneous() || (!isKeyInput(type) && !isButtonInput(type)))
            return false;
        if (isKeyInput(type) && enterOfTheQuestion(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        QWindow* window = qobject_cast<QWindow*>(watched);
        if (!window) {
            // The shortcut check of a key is sent to the focus widget as the key comes in.
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget || type != QEvent::ShortcutOverride)
                return false;
            window = widget->window()->windowHandle();
        }
        if (!window)
            return false;
        if (m_takingIn) {
            // Taken in ahead of the window's closing: held whatever window it is for.
            return keep(window, event);
        }
        const bool gone = !takesKeys(widgetOf(window));
        if (isButtonInput(type)) {
            if (gone)
                return true;  // nothing there to act on
            // A click on a window that is shown acts as it comes, after the keys typed before it.
            if (!m_held.empty())
                handOn(true);
            return false;
        }
        if (m_holding || !m_held.empty())
            return keep(window, event);
        if (!gone)
            return false;
        // For a window that is gone: to the window the clerk works in now, or held until one
        // has the keyboard.
        if (type == QEvent::ShortcutOverride) {
            event->accept();  // its shortcut, if any, is tried as the key is handed on
            return true;
        }
        if (QWidget* to = front()) {
            if (handOnTo(to, event))
                forward(to->windowHandle(), event);
            return true;
        }
        keep(window, event);
        m_since.start();
        if (!m_timer.isActive())
            m_timer.start(kTick, this);
        return true;
    }

    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != m_timer.timerId())
            return QObject::timerEvent(event);
        // A box up in work under way is the clerk's: what is held goes to it.
        if (m_takingIn || (WaitBox::working() && !m_boxUp))
            return;
        const qint64 since = m_since.elapsed();
        if (m_holding) {
            // Back where the handler was called from, or in a window it opened that has the
            // keyboard now.
            const bool back = loopLevel() <= m_level;
            const bool opened = (m_opened && m_opened->isVisible() && front() == m_opened) || m_boxUp;
            if (!back && !opened && since < kLongestHold)
                return;
        }
        // A key for a window that is gone waits until another window has the keyboard, for a
        // little while.
        if (!front() && since < kWaitForKeyboard && std::any_of(m_held.begin(), m_held.end(), [](const Held& h) {
                return !takesKeys(widgetOf(h.window));
            }))
            return;
        // Stopped first: a key handed on may close another window, whose hold starts it again.
        m_timer.stop();
        handOn(false);
    }

private:
    struct Held {
        QPointer<QWindow> window;
        std::unique_ptr<QEvent> event;
    };

    explicit Flow(QObject* parent) : QObject(parent) {}

    void fieldFocused(QWidget* field)
    {
        QWidget* window = field->window();
        std::erase_if(m_fields, [window](const Field& f) { return !f.window || f.window == window; });
        m_fields.push_back({window, field});
    }

    void windowShownOrHidden(QObject* watched, bool shown)
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !isWorkWindow(w))
            return;
        std::erase_if(m_shownAt, [w](const Shown& s) { return !s.window || s.window == w; });
        if (shown) {
            if (w->isModal())
                modalShown(w);
            // A window shown modally runs its own event loop, one deeper than the level it was
            // shown at: its handlers' keys wait for that level.
            m_shownAt.push_back({w, loopLevel()});
            if (m_holding)
                m_opened = w;
            return;
        }
        const auto at = std::find_if(m_shownAt.begin(), m_shownAt.end(), [w](const Shown& s) { return s.window == w; });
        const int level = at != m_shownAt.end() ? at->level : loopLevel();
        hold(level);
        // The window beneath has the keyboard at once, whatever the window manager does meanwhile.
        QWidget* next = front();
        if (next && next != w) {
            m_beneath = next;
            ScreenSight::giveKeyboard(next);
        }
    }

    // Holds an input event in its order.
    bool keep(QWindow* window, QEvent* event)
    {
        if (event->type() == QEvent::ShortcutOverride) {
            // No shortcut acts on a key held: it is tried when the key is handed on.
            event->accept();
            return true;
        }
        m_held.push_back({window, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }

    void forward(QWindow* to, QEvent* event)
    {
        if (!to)
            return;
        std::unique_ptr<QEvent> copy(event->clone());
        QCoreApplication::sendEvent(to, copy.get());
    }

    // Hands on what was held, in its order, each to its window while that is shown, else to the
    // window the clerk works in now. `early`: a click comes after them; the hold goes on.
    // A key handed on may close a window in turn (an Enter that answers a box): the keys after it
    // are then held again, in their order, for that window's handler.
    void handOn(bool early)
    {
        std::vector<Held> held = std::exchange(m_held, {});
        if (!early) {
            m_holding = false;
            m_boxUp = false;
        }
        for (auto it = held.begin(); it != held.end(); ++it) {
            if (!early && m_holding) {
                m_held.insert(m_held.begin(), std::make_move_iterator(it), std::make_move_iterator(held.end()));
                return;
            }
            const bool shown = takesKeys(widgetOf(it->window));
            if (!shown && isButtonInput(it->event->type()))
                continue;  // a click on a window closed meanwhile has nothing to act on
            QWidget* to = shown ? widgetOf(it->window) : front();
            if (to && handOnTo(to, it->event.get()))
                QCoreApplication::sendEvent(to->windowHandle(), it->event.get());
        }
    }

    // Whether a key held, or one for a window that is gone or that a modal window blocks, is
    // handed on to `to` now: not while that is out of sight (it is brought back) or on its way back.
    static bool handOnTo(QWidget* to, const QEvent* event)
    {
        if (!isKeyInput(event->type()) || !isWorkWindow(to))
            return true;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        if (!ScreenSight::takesKey(to, key->timestamp(), key->nativeScanCode(), press))
            return false;
        // Held a while: out of sight since it was typed, it acts on nothing.
        if (press && !ScreenSight::takesClick(to))
            return false;
        return true;
    }

    // The top-level widget whose window the X server names `id`.
    static QWidget* topLevelOf(quint32 id)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->internalWinId() == WId(id))
                return w;
        return nullptr;
    }

    // A click the X server hands a window that a modal window blocks (Qt drops it) brings that
    // modal window back where it is out of sight, so that the clerk sees why nothing else acts.
    // The click acts on nothing, nor does its release.
    bool clickOnBlocked(QWidget* window, bool press, unsigned button)
    {
        if (!press) {
            const bool dropped = m_clickDropped.contains(button);
            m_clickDropped.remove(button);
            return dropped;
        }
        m_clickDropped.remove(button);
        if (!window || takesKeys(window) || !isWorkWindow(window))
            return false;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !isWorkWindow(modal) || ScreenSight::takesClick(modal))
            return false;
        m_clickDropped.insert(button);
        return true;
    }

    // The Enter typed behind the letter that answered a question belongs to the question: it is
    // dropped, with its release, wherever the window system gives it.
    bool enterOfTheQuestion(const QKeyEvent* key)
    {
        if (!key->spontaneous() && key->type() != QEvent::ShortcutOverride)
            return false;
        const QEvent::Type type = key->type();
        if (type == QEvent::KeyRelease) {
            if (m_dropRelease && isEnter(key)) {
                m_dropRelease = false;
                return true;
            }
            return false;
        }
        if (!m_letterPending)
            return false;
        if (type == QEvent::ShortcutOverride)
            return isEnter(key);
        // Any key but the Enter ends the question's claim; so does a pause.
        m_letterPending = false;
        if (!isEnter(key) || key->isAutoRepeat())
            return false;
        const quint64 at = key->timestamp();
        if (at >= m_letterAt && at - m_letterAt > kEnterWithLetter && !m_holding)
            return false;
        m_dropRelease = true;
        return true;
    }

    struct Shown {
        QPointer<QWidget> window;
        int level;
    };
    struct Field {
        QPointer<QWidget> window;
        QPointer<QWidget> field;
    };

    static inline Flow* s_instance = nullptr;
    std::vector<Held> m_held;
    std::vector<Shown> m_shownAt;
    std::vector<Field> m_fields;  // the field last focused in each window
    int m_level = INT_MAX;
    bool m_holding = false;
    bool m_takingIn = false;  // input is being taken in ahead of a window's closing
    QPointer<QWidget> m_opened;   // a window shown while keys are held
    bool m_boxUp = false;         // a box drawn inside its window came up while keys are held
    QPointer<QWidget> m_beneath;  // the window given the keyboard as the last one closed
    QElapsedTimer m_since;
    QBasicTimer m_timer;
    quint64 m_letterAt = 0;
    bool m_letterPending = false;
    bool m_dropRelease = false;
    QSet<unsigned> m_clickDropped;  // buttons whose press on a blocked window was dropped
    struct Sent {
        quint8 kind;
        quint8 code;
        quint32 time;
        quint32 window;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> m_sent;  // keys sent to a window through the X server, not back yet
    QElapsedTimer m_sentSince;
    struct Waiting {
        unsigned char bytes[32];  // the key as the X server sent it
        QElapsedTimer since;
    };
    std::vector<Waiting> m_waiting;          // keys let through, not yet handed on by the toolkit
    std::unique_ptr<QKeyEvent> m_overridden;  // the key whose shortcut check came last
};
} // namespace

namespace KeyFlow {

void install()
{
    ScreenSight::install();
    Flow::install();
}

void holdAfterWrite(int level)
{
    if (Flow* f = Flow::instance())
        f->hold(level);
}

void holdAfterBox(int level)
{
    if (Flow* f = Flow::instance())
        f->hold(level);
}

void boxUp()
{
    if (Flow* f = Flow::instance())
        f->boxUp();
}

void takeTypedAhead(QWidget* next)
{
    if (!qApp || QThread::currentThread() != qApp->thread())
        return;
    if (Flow* f = Flow::instance())
        f->takeIn();
    ScreenSight::giveKeyboard(next);
}

void answeredByLetter(quint64 timestamp)
{
    if (Flow* f = Flow::instance())
        f->answeredByLetter(timestamp);
}

void windowClosing(QWidget* closing)
{
    if (!closing || !closing->isVisible())
        return;
    // The window it was opened over; for a window opened with none (a box raised while no window
    // was active), the last one shown of those still shown.
    QWidget* beneath = closing->parentWidget() ? closing->parentWidget()->window() : nullptr;
    if (!beneath || !beneath->isVisible() || beneath == closing) {
        Flow* f = Flow::instance();
        beneath = f ? f->shownBefore(closing) : nullptr;
    }
    if (beneath)
        ScreenSight::giveKeyboard(beneath);
}

bool belongsToAnsweredQuestion(const QKeyEvent* key)
{
    Flow* f = Flow::instance();
    return f && key && f->belongsToAnsweredQuestion(key);
}

QWidget* lastShownWindow()
{
    Flow* f = Flow::instance();
    return f ? f->shownBefore(nullptr) : nullptr;
}

QWidget* lastField(QWidget* window)
{
    Flow* f = Flow::instance();
    return f && window ? f->lastField(window) : nullptr;
}

bool holding()
{
    Flow* f = Flow::instance();
    return f && f->holding();
}

} // namespace KeyFlow
