#include "ScreenSight.h"

#include <QApplication>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace {
// How long a window brought back must have been on the screen before it takes keys: long enough
// for the clerk to see it come back.
constexpr quint64 kSeen = 250;
// A press less than this after the press before it belongs to the same run of keys: a run that
// brought a window back is dropped whole, however slowly it is typed.
constexpr quint64 kRun = 500;
// How often a window on its way back is looked at.
constexpr int kLook = 10;
// How long the window system is given to bring a window back before it is asked again (a window
// manager busy elsewhere may let a request go).
constexpr qint64 kAskAgain = 1000;
// How long after the last press a window back on the screen stays on the list of those brought
// back: long past the end of any run, and of the keys of a run still on their way to the program.
constexpr quint64 kForget = 3000;
// How many presses are remembered with the answer they got.
constexpr size_t kJudged = 32;
// How long after the program shows a window the window manager is given to raise it over the
// window it opens in front of: until then, a window not yet seen in sight is being shown for the
// first time.
constexpr qint64 kRaising = 1000;

template <class T>
struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

// The window system's clock, in milliseconds: on an X server of this machine the time its input
// events carry (the system's monotonic clock).
quint64 windowSystemNow()
{
    using namespace std::chrono;
    return quint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) & 0xffffffffu;
}

// Whether a time the window system stamped reads on this machine's clock (a display elsewhere
// stamps on its own).
bool onOurClock(quint64 stamped)
{
    const quint32 ago = quint32(windowSystemNow()) - quint32(stamped);
    return ago < 60000u || quint32(-ago) < 60000u;
}

xcb_connection_t* connection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The windows the program has shown, and whether each has been on the screen since: a window shown
// and not yet exposed is being shown for the first time, not one that went out of sight.
class Watch : public QObject {
public:
    static Watch* instance() { return s_instance; }
    static void install()
    {
        if (s_instance || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        s_instance = new Watch(qApp);
        qApp->installEventFilter(s_instance);
    }

    bool beenOnScreen(const QWindow* window) const
    {
        const Shown* s = shown(window);
        return s && s->exposed;
    }

    // Whether the window, shown by the program, is still on its way onto the screen: not put
    // there yet, or put there and not yet raised over the window it opens in front of. A window
    // once seen in sight, or shown a while ago, is not.
    bool showingFirst(const QWindow* window) const
    {
        if (!window)
            return false;
        const Shown* s = shown(window);
        if (!s || !s->exposed)
            return true;
        return !s->seenInSight && s->since.isValid() && s->since.elapsed() < kRaising;
    }
    void seenInSight(const QWindow* window)
    {
        if (Shown* s = shown(window))
            s->seenInSight = true;
    }

    QWidget* part(const QWidget* window) const
    {
        for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it)
            if (*it && (*it)->window() == window)
                return *it;
        return nullptr;
    }
    void addPart(QWidget* part) { m_parts.push_back(part); }
    void removePart(QWidget* part)
    {
        std::erase_if(m_parts, [part](const QPointer<QWidget>& p) { return !p || p == part; });
    }

    struct Returning {
        QPointer<QWidget> window;
        QElapsedTimer asked;
        bool needsExpose = false;  // not on the screen when asked back: back once exposed again
        bool exposed = false;      // exposed since it was asked back
        quint64 backAt = 0;        // the window system's time it was seen back; 0 while it is not
        QElapsedTimer back;        // since then, on this program's clock
    };

    Returning* returning(const QWidget* window)
    {
        for (Returning& r : m_returning)
            if (r.window == window)
                return &r;
        return nullptr;
    }
    void doneReturning(const QWidget* window)
    {
        std::erase_if(m_returning, [window](const Returning& r) { return !r.window || r.window == window; });
    }

    void startReturning(QWidget* window, bool needsExpose)
    {
        Returning* r = returning(window);
        if (!r) {
            m_returning.push_back({window, {}, false, false, 0, {}});
            r = &m_returning.back();
        }
        r->asked.start();
        r->needsExpose = needsExpose;
        r->exposed = false;
        r->backAt = 0;
        r->back.invalidate();
        if (!m_timer.isActive())
            m_timer.start(kLook, this);
    }

    // Records a press; whether it comes less than kRun after the press before it, dropped or not.
    bool pressInRun(quint64 timestamp)
    {
        bool inRun = false;
        if (m_lastPress.arrived.isValid()) {
            if (m_lastPress.onClock && onOurClock(timestamp))
                inRun = qint32(quint32(timestamp) - quint32(m_lastPress.stamped)) < qint32(kRun);
            else
                inRun = m_lastPress.arrived.elapsed() < qint64(kRun);
        }
        m_lastPress.stamped = timestamp;
        m_lastPress.onClock = onOurClock(timestamp);
        m_lastPress.arrived.start();
        return inRun;
    }
    // Whether the last press came a while ago, as the window system's clock reads it now.
    bool pressedLongAgo() const
    {
        if (!m_lastPress.arrived.isValid())
            return true;
        if (m_lastPress.onClock)
            return quint32(windowSystemNow()) - quint32(m_lastPress.stamped) > quint32(kForget);
        return m_lastPress.arrived.elapsed() > qint64(kForget);
    }

    // The answer a press got, when it was asked of before.
    const bool* judged(quint64 timestamp, quint32 code) const
    {
        if (!onOurClock(timestamp) || code == 0)
            return nullptr;  // not told apart from other presses
        for (const Judged& j : m_judged)
            if (j.timestamp == timestamp && j.code == code)
                return &j.takes;
        return nullptr;
    }
    void remember(quint64 timestamp, quint32 code, bool takes)
    {
        if (m_judged.size() >= kJudged)
            m_judged.erase(m_judged.begin());
        m_judged.push_back({timestamp, code, takes});
    }

    // Whether the window on its way back is back now; marks the moment it is first seen back.
    bool lookAt(Returning& r);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Expose:
            if (auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed()) {
                Shown* s = shown(window);
                if (!s) {
                    // Shown before the watch began: not on its way onto the screen.
                    std::erase_if(m_shown, [](const Shown& s) { return !s.window; });
                    s = &m_shown.emplace_back(Shown{window, {}, false, false});
                }
                s->exposed = true;
                for (Returning& r : m_returning)
                    if (r.window && r.window->windowHandle() == window)
                        r.exposed = true;
                // Looked at until it is seen in sight: from then on it is no longer on its way.
                if (onItsWay(*s) && !m_timer.isActive())
                    m_timer.start(kLook, this);
            }
            break;
        case QEvent::Show:
        case QEvent::Hide:
            // Shown (again) by the program, or hidden: it is on the screen once it is exposed.
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow() && !event->spontaneous()) {
                QWindow* window = widget->windowHandle();
                std::erase_if(m_shown, [window](const Shown& s) { return !s.window || s.window == window; });
                if (event->type() == QEvent::Show && window) {
                    m_shown.push_back({window, {}, false, false});
                    m_shown.back().since.start();
                }
            }
            break;
        default:
            break;
        }
        return false;
    }

    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != m_timer.timerId())
            return QObject::timerEvent(event);
        for (Returning& r : m_returning)
            if (r.window)
                lookAt(r);
        bool showing = false;
        for (Shown& s : m_shown) {
            if (!onItsWay(s))
                continue;
            // Seen once it has been in sight long enough to be seen: a window that another
            // window covers the moment it comes up is still on its way.
            QWidget* widget = widgetOf(s.window);
            if (!widget || !seenNow(widget))
                s.inSight.invalidate();
            else if (!s.inSight.isValid())
                s.inSight.start();
            if (s.inSight.isValid() && s.inSight.elapsed() >= qint64(kSeen))
                s.seenInSight = true;
            else
                showing = true;
        }
        // A window back long enough is forgotten once no run can still be under way: its next key
        // comes after a pause whatever it is.
        const bool quiet = pressedLongAgo();
        std::erase_if(m_returning, [quiet](const Returning& r) {
            return !r.window || !r.window->isVisible() || (r.back.isValid() && r.back.elapsed() > qint64(kForget) && quiet);
        });
        if (m_returning.empty() && !showing)
            m_timer.stop();
    }

private:
    explicit Watch(QObject* parent) : QObject(parent) {}

    struct Shown {
        QPointer<QWindow> window;
        QElapsedTimer since;  // since the program showed it (invalid: shown before the watch began)
        bool exposed;         // on the screen since
        bool seenInSight;
        QElapsedTimer inSight = {};  // since it has been in sight without a break, while on its way
    };

    // Whether a window the program showed is on the screen and not yet seen in sight there, for
    // the while the window manager is given to raise it.
    static bool onItsWay(const Shown& s)
    {
        return s.window && s.exposed && !s.seenInSight && s.since.isValid() && s.since.elapsed() < kRaising;
    }
    static QWidget* widgetOf(const QWindow* window)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window)
                return w;
        return nullptr;
    }
    // Whether the X server shows the part of `window` now (ScreenSight's reading, declared below).
    static bool seenNow(QWidget* window);

    Shown* shown(const QWindow* window)
    {
        if (!window)
            return nullptr;
        const auto s = std::find_if(m_shown.begin(), m_shown.end(), [window](const Shown& s) { return s.window == window; });
        return s != m_shown.end() ? &*s : nullptr;
    }
    const Shown* shown(const QWindow* window) const { return const_cast<Watch*>(this)->shown(window); }

    struct Press {
        quint64 stamped = 0;
        bool onClock = false;
        QElapsedTimer arrived;
    };
    struct Judged {
        quint64 timestamp;
        quint32 code;
        bool takes;
    };

    static inline Watch* s_instance = nullptr;
    Press m_lastPress;
    std::vector<Judged> m_judged;  // the last presses asked of, with their answers
    std::vector<Shown> m_shown;  // the windows shown by the program, until they are hidden
    std::vector<QPointer<QWidget>> m_parts;
    std::vector<Returning> m_returning;
    QBasicTimer m_timer;
};

// The top-level windows of this program that take no keys and go by themselves (the wait box): they
// hide nothing the clerk types into.
std::vector<xcb_window_t> passingWindows()
{
    std::vector<xcb_window_t> ids;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->internalWinId()
            && (w->testAttribute(Qt::WA_ShowWithoutActivating) || (w->windowFlags() & Qt::WindowDoesNotAcceptFocus)
                || (w->windowFlags() & Qt::WindowTransparentForInput)))
            ids.push_back(xcb_window_t(w->internalWinId()));
    return ids;
}

xcb_atom_t wmStateAtom(xcb_connection_t* c)
{
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE) {
        static const char name[] = "WM_STATE";
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr));
        if (reply)
            atom = reply->atom;
    }
    return atom;
}

// Whether the window has the property a window manager puts on the windows it manages: it is a
// program's window, not one of the window manager's frames.
bool isClient(xcb_connection_t* c, xcb_window_t w)
{
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, wmStateAtom(c), XCB_GET_PROPERTY_TYPE_ANY, 0, 0), &error));
    std::free(error);
    return reply && reply->type != XCB_ATOM_NONE;
}

bool viewable(xcb_connection_t* c, xcb_window_t w)
{
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), &error));
    std::free(error);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The program's window that `w` is or holds a few levels down (a window manager's frame holds
// it): none for a window manager's own.
xcb_window_t clientIn(xcb_connection_t* c, xcb_window_t w, int depth)
{
    if (isClient(c, w))
        return w;
    if (depth == 0)
        return XCB_WINDOW_NONE;
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), &error));
    std::free(error);
    if (!tree)
        return XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = count - 1; i >= 0; --i)
        if (const xcb_window_t client = clientIn(c, children[i], depth - 1))
            return client;
    return XCB_WINDOW_NONE;
}

xcb_atom_t atomNamed(xcb_connection_t* c, const char* name, size_t length)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(length), name), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// Whether a window manager says it runs on the screen of `root`.
bool windowManagerRuns(xcb_connection_t* c, xcb_window_t root)
{
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    static const xcb_atom_t check = atomNamed(c, name, sizeof name - 1);
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), &error));
    std::free(error);
    return reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply.get()) == 4;
}

// Whether a window stacked over ours hides what lies under it: a window of a program (or a
// window manager's frame holding one) that is on the screen. A frame whose program's window has
// gone (unmapped, or already handed back by the window manager, which takes the frame down next)
// is on its way out, and the wait box takes no keys and goes by itself. Where no window manager
// runs, a window that is no program's managed window is a program's window all the same.
bool hides(xcb_connection_t* c, xcb_window_t top, xcb_window_t root, const std::vector<xcb_window_t>& passing)
{
    const xcb_window_t client = clientIn(c, top, 3);
    if (client == XCB_WINDOW_NONE)
        return !windowManagerRuns(c, root);
    if (std::find(passing.begin(), passing.end(), client) != passing.end())
        return false;
    return client == top || viewable(c, client);
}

// The windows of this program at the X server: its own tooltips, menus and pop-ups, which the
// window manager does not manage, hide nothing of it.
std::vector<xcb_window_t> ownWindows()
{
    std::vector<xcb_window_t> ids;
    for (const QWindow* w : QGuiApplication::allWindows())
        if (w->handle())
            ids.push_back(xcb_window_t(w->winId()));
    return ids;
}

// Whether a window id was made by the X server itself rather than by a program (a compositing
// manager's overlay): what such a window shows is what lies under it. The server's own ids carry
// no client's bits.
bool serverOwned(xcb_window_t w)
{
    return w < 0x100000u;
}

// What the X server says of the part `area` of `window` now: false when the window is not on the
// screen, when the part is not wholly on a screen, or when another window lies over it.
bool seenOnXNow(xcb_connection_t* c, QWidget* window, const QRect& area, bool asAsked = true)
{
    const auto w = xcb_window_t(window->internalWinId());
    xcb_generic_error_t* error = nullptr;
    const auto attributesAsked = xcb_get_window_attributes(c, w);
    const auto treeAsked = xcb_query_tree(c, w);
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(c, attributesAsked, &error));
    std::free(std::exchange(error, nullptr));
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeAsked, &error));
    std::free(std::exchange(error, nullptr));
    if (!attributes || !tree)
        return true;  // gone meanwhile: no key reaches it
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    const xcb_window_t root = tree->root;
    // Where the window stands as the X server has it: a move the program asked for counts once the
    // window manager has made it.
    const auto placeAsked = xcb_translate_coordinates(c, w, root, 0, 0);
    const auto stackAsked = xcb_query_tree(c, root);
    Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(c, placeAsked, &error));
    std::free(std::exchange(error, nullptr));
    Reply<xcb_query_tree_reply_t> stack(xcb_query_tree_reply(c, stackAsked, &error));
    std::free(std::exchange(error, nullptr));
    if (!place || !stack)
        return true;
    const QRect onRoot(QPoint(place->dst_x, place->dst_y) + area.topLeft(), area.size());
    QRegion screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens += screen->geometry();
    // A move or a resize the program asked for itself (a window fitted to its contents as it
    // opens) puts nothing out of sight while the window manager makes it, unless `asAsked` is
    // false: then only what the X server shows counts.
    const QRect asked(window->mapToGlobal(area.topLeft()), area.size());
    const auto whole = [&screens](const QRect& r) { return screens.intersected(r) == QRegion(r); };
    if (!whole(onRoot) && !(asAsked && whole(asked)))
        return false;

    // The window's top-level ancestor (the window manager's frame around it, or itself).
    xcb_window_t top = w;
    xcb_window_t parent = tree->parent;
    for (int depth = 0; parent != root && parent != XCB_WINDOW_NONE && depth < 8; ++depth) {
        top = parent;
        Reply<xcb_query_tree_reply_t> up(xcb_query_tree_reply(c, xcb_query_tree(c, parent), &error));
        std::free(std::exchange(error, nullptr));
        if (!up)
            return true;
        parent = up->parent;
    }
    // The root's children from the bottom of the stack to its top: those after ours lie over it.
    const xcb_window_t* children = xcb_query_tree_children(stack.get());
    const int count = xcb_query_tree_children_length(stack.get());
    const int ours = int(std::find(children, children + count, top) - children);
    if (ours >= count)
        return true;
    std::vector<xcb_get_window_attributes_cookie_t> attributesAskedAbove;
    std::vector<xcb_get_geometry_cookie_t> geometryAsked;
    for (int i = ours + 1; i < count; ++i) {
        attributesAskedAbove.push_back(xcb_get_window_attributes(c, children[i]));
        geometryAsked.push_back(xcb_get_geometry(c, children[i]));
    }
    std::vector<xcb_window_t> over;
    std::vector<xcb_window_t> own;
    bool ownRead = false;
    for (int i = ours + 1; i < count; ++i) {
        const size_t k = size_t(i - ours - 1);
        Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, attributesAskedAbove[k], &error));
        std::free(std::exchange(error, nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometryAsked[k], &error));
        std::free(std::exchange(error, nullptr));
        // A window that draws nothing hides nothing.
        if (!a || !g || a->map_state != XCB_MAP_STATE_VIEWABLE || a->_class == XCB_WINDOW_CLASS_INPUT_ONLY
            || serverOwned(children[i]))
            continue;
        const QRect r(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
        if (!r.intersects(onRoot))
            continue;
        if (a->override_redirect) {
            // Not managed by the window manager: the program's own tooltips, menus and pop-ups go
            // by themselves; another program's (a notification, an on-screen display) hides.
            if (!std::exchange(ownRead, true))
                own = ownWindows();
            if (std::find(own.begin(), own.end(), children[i]) != own.end())
                continue;
            return false;
        }
        over.push_back(children[i]);
    }
    if (over.empty())
        return true;
    const std::vector<xcb_window_t> passing = passingWindows();
    return std::none_of(over.begin(), over.end(), [&](xcb_window_t o) { return hides(c, o, root, passing); });
}

bool Watch::seenNow(QWidget* window)
{
    xcb_connection_t* c = connection();
    return window->isVisible() && window->internalWinId() && c
        && seenOnXNow(c, window, ScreenSight::partOf(window));
}

// Whether the part `area` of `window` is in sight: as the X server has it, unless the window is
// being shown for the first time, on its way onto the screen and over the window it opens in front
// of; it takes the keys typed behind the key that opened it. A window on its way back is not being
// shown for the first time, whatever the program did to bring it back.
bool seenOnX(xcb_connection_t* c, QWidget* window, const QRect& area)
{
    const bool seen = seenOnXNow(c, window, area);
    Watch* watch = Watch::instance();
    if (!watch)
        return seen;
    if (seen) {
        watch->seenInSight(window->windowHandle());
        return true;
    }
    return !watch->returning(window) && watch->showingFirst(window->windowHandle());
}

// Whether the window system shows `window` mapped, whatever lies over it.
bool mapped(QWidget* window)
{
    xcb_connection_t* c = connection();
    if (!c || !window->internalWinId())
        return window->isVisible() && !window->isMinimized();
    return viewable(c, xcb_window_t(window->internalWinId()));
}

// Whether the window is back in sight as the X server shows it (the window system's state, not the
// program's request nor its own restoring of the window): mapped, exposed again where it was not
// on the screen, and its part in sight.
bool backOnScreen(QWidget* window, bool exposed)
{
    if (!window->isVisible() || window->isMinimized())
        return false;
    xcb_connection_t* c = connection();
    if (!c || !window->internalWinId())
        return true;
    return exposed && seenOnXNow(c, window, ScreenSight::partOf(window), false);
}

bool Watch::lookAt(Returning& r)
{
    if (r.backAt)
        return true;
    if (!backOnScreen(r.window, r.exposed || !r.needsExpose)) {
        if (r.asked.elapsed() >= kAskAgain)
            ScreenSight::bringBack(r.window);
        return false;
    }
    r.backAt = windowSystemNow();
    r.back.start();
    return true;
}

// Whether a key stamped `timestamp` comes before the window was back long enough to be seen.
bool beforeSeen(const Watch::Returning& r, quint64 timestamp)
{
    if (onOurClock(timestamp) && onOurClock(r.backAt))
        return qint32(quint32(timestamp) - quint32(r.backAt + kSeen)) < 0;
    return r.back.elapsed() < qint64(kSeen);
}

// The answer to a key for a work window, the press counted in the run of keys.
bool judge(Watch* watch, QWidget* window, quint64 timestamp, bool press)
{
    const bool inRun = press && watch->pressInRun(timestamp);
    if (Watch::Returning* r = watch->returning(window)) {
        // On its way back: nothing until it is back, seen, and the run that brought it has ended.
        if (!watch->lookAt(*r) || beforeSeen(*r, timestamp) || !press || inRun)
            return false;
        if (!ScreenSight::inSight(window)) {
            ScreenSight::bringBack(window);
            return false;
        }
        watch->doneReturning(window);
        return true;
    }
    // A key let go is let go where it was pressed: only a press is looked at on the screen.
    if (!press)
        return true;
    if (ScreenSight::inSight(window))
        return true;
    ScreenSight::bringBack(window);
    return false;
}
} // namespace

namespace ScreenSight {

void install()
{
    Watch::install();
}

Part::Part(QWidget* part) : m_part(part)
{
    if (Watch* w = Watch::instance())
        w->addPart(part);
}

Part::~Part()
{
    if (Watch* w = Watch::instance())
        w->removePart(m_part);
}

QRect partOf(QWidget* window)
{
    if (!window)
        return {};
    window = window->window();
    QWidget* part = Watch::instance() ? Watch::instance()->part(window) : nullptr;
    if (!part || !part->isVisible())
        part = window->focusWidget();
    if (!part || part == window || !part->isVisible())
        return window->rect();
    return QRect(part->mapTo(window, QPoint(0, 0)), part->size()).intersected(window->rect());
}

QRect onScreen(QWidget* window)
{
    window = window->window();
    if (!connection())
        return window->rect();
    const QScreen* screen = QGuiApplication::screenAt(window->mapToGlobal(window->rect().center()));
    if (!screen)
        screen = window->screen();
    if (!screen)
        return window->rect();
    return QRect(window->mapFromGlobal(screen->geometry().topLeft()), screen->geometry().size()).intersected(window->rect());
}

bool inSight(QWidget* window)
{
    if (!window)
        return false;
    window = window->window();
    if (!window->isVisible() || (window->windowState() & Qt::WindowMinimized))
        return false;
    xcb_connection_t* c = connection();
    if (!c || !window->internalWinId())
        return true;
    return seenOnX(c, window, partOf(window));
}

void bringBack(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    window = window->window();
    // Asked already and on its way: asked again only when the window system let the request go.
    Watch* watch = Watch::instance();
    if (const Watch::Returning* r = watch ? watch->returning(window) : nullptr;
        r && !r->backAt && r->asked.isValid() && r->asked.elapsed() < kAskAgain)
        return;
    // Back once the X server shows it: exposed again where it was not on the screen at all.
    const bool needsExpose = (window->windowState() & Qt::WindowMinimized) || !mapped(window);
    xcb_connection_t* c = connection();
    if (window->windowState() & Qt::WindowMinimized) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    } else if (c && window->internalWinId() && !viewable(c, xcb_window_t(window->internalWinId()))
               && Watch::instance() && Watch::instance()->beenOnScreen(window->windowHandle())) {
        // Minimized at the window system before the toolkit has heard of it: a window mapped
        // again asks for its normal state.
        xcb_map_window(c, xcb_window_t(window->internalWinId()));
        xcb_flush(c);
    }
    putOnScreen(window);
    window->raise();
    window->activateWindow();
    if (watch)
        watch->startReturning(window, needsExpose);
}

void giveKeyboard(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    window = window->window();
    if (!window->internalWinId())
        return;
    xcb_connection_t* c = connection();
    if (!c) {
        window->activateWindow();
        return;
    }
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
}

quint8 inputExtensionOpcode()
{
    static int opcode = -1;
    if (opcode < 0) {
        xcb_connection_t* c = connection();
        if (!c)
            return 0;
        static const char name[] = "XInputExtension";
        Reply<xcb_query_extension_reply_t> reply(
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr));
        opcode = reply && reply->present ? reply->major_opcode : 0;
    }
    return quint8(opcode);
}

bool sendKey(QWidget* window, const void* event)
{
    xcb_connection_t* c = connection();
    if (!c || !window || !window->window()->internalWinId())
        return false;
    const auto id = xcb_window_t(window->window()->internalWinId());
    // Sent to the program that made the window (this one), whatever events it selected.
    xcb_focus_in_event_t focus{};
    focus.response_type = XCB_FOCUS_IN;
    focus.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    focus.event = id;
    focus.mode = XCB_NOTIFY_MODE_NORMAL;
    char focusBytes[32] = {};
    std::memcpy(focusBytes, &focus, sizeof focus);
    xcb_send_event(c, 0, id, XCB_EVENT_MASK_NO_EVENT, focusBytes);
    xcb_key_press_event_t key{};
    std::memcpy(&key, event, sizeof key);
    key.response_type &= 0x7f;
    key.event = id;
    key.child = XCB_WINDOW_NONE;
    char keyBytes[32] = {};
    std::memcpy(keyBytes, &key, sizeof key);
    xcb_send_event(c, 0, id, XCB_EVENT_MASK_NO_EVENT, keyBytes);
    xcb_flush(c);
    return true;
}

void putOnScreen(QWidget* window)
{
    if (!window || !connection())
        return;
    window = window->window();
    // On the screen that holds most of the window.
    const QScreen* screen = QGuiApplication::screenAt(window->mapToGlobal(window->rect().center()));
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect part = partOf(window);
    const QRect at(window->mapToGlobal(part.topLeft()), part.size());
    QPoint by;
    if (at.right() > room.right())
        by.rx() = room.right() - at.right();
    if (at.left() + by.x() < room.left())
        by.rx() = room.left() - at.left();
    if (at.bottom() > room.bottom())
        by.ry() = room.bottom() - at.bottom();
    if (at.top() + by.y() < room.top())
        by.ry() = room.top() - at.top();
    if (!by.isNull())
        window->move(window->pos() + by);
}

bool takesKey(QWidget* window, quint64 timestamp, quint32 code, bool press)
{
    if (!window)
        return true;
    window = window->window();
    Watch* watch = Watch::instance();
    if (!watch)
        return !press || inSight(window);
    if (press) {
        if (const bool* takes = watch->judged(timestamp, code))
            return *takes;
    }
    const bool takes = judge(watch, window, timestamp, press);
    if (press)
        watch->remember(timestamp, code, takes);
    return takes;
}

bool takesClick(QWidget* window)
{
    if (!window)
        return true;
    window = window->window();
    if (inSight(window))
        return true;
    bringBack(window);
    return false;
}

} // namespace ScreenSight
