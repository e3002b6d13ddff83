// A keyboard of the on-screen tests: a process of its own that types at the X server, as a clerk's
// keyboard or a scanner does, while the program under test goes on with its work. It reads one
// burst a line from its input, "<least gap> <most gap> <keys>" (milliseconds between one key and
// the next, each gap drawn at random between the two; the keys as the key scripts write them, in
// UTF-8), types it and answers "typed" on its output once the server has every key of it.
//
// With LANCHUAN_TYPIST_WATCH naming a file, it also writes there, for every key the server
// hands to a window, which window that was (the program's, the window manager's, the root): where a
// key went that the program never saw.
#include "KeySyms.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// Every window of the screen selected for its keys and its children's comings, so that each key is
// reported by the window the server hands it to.
class Watch {
public:
    Watch(const char* path) : m_out(std::fopen(path, "a")) {}
    ~Watch()
    {
        if (m_display)
            XCloseDisplay(m_display);
        if (m_out)
            std::fclose(m_out);
    }
    bool start()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display || !m_out)
            return false;
        selectAll(DefaultRootWindow(m_display));
        XFlush(m_display);
        return true;
    }
    // Reports what came so far.
    void drain()
    {
        while (XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
            if (e.type == CreateNotify) {
                selectAll(e.xcreatewindow.window);
            } else if (e.type == KeyPress || e.type == KeyRelease) {
                std::fprintf(m_out, "%s %lu window 0x%lx (%s) subwindow 0x%lx keycode %u focus 0x%lx\n",
                             e.type == KeyPress ? "press" : "release", e.xkey.time, e.xkey.window,
                             name(e.xkey.window).c_str(), e.xkey.subwindow, e.xkey.keycode, focus());
            }
        }
        std::fflush(m_out);
    }
    int fd() const { return m_display ? ConnectionNumber(m_display) : -1; }

private:
    void selectAll(Window w)
    {
        XSelectInput(m_display, w, KeyPressMask | KeyReleaseMask | SubstructureNotifyMask);
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(m_display, w, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i)
                selectAll(children[i]);
            if (children)
                XFree(children);
        }
    }
    std::string name(Window w)
    {
        if (w == DefaultRootWindow(m_display))
            return "root";
        char* n = nullptr;
        std::string s;
        if (XFetchName(m_display, w, &n) && n) {
            s = n;
            XFree(n);
        }
        XClassHint hint{};
        if (XGetClassHint(m_display, w, &hint)) {
            s += std::string(" class ") + (hint.res_class ? hint.res_class : "");
            if (hint.res_name)
                XFree(hint.res_name);
            if (hint.res_class)
                XFree(hint.res_class);
        }
        return s;
    }
    Window focus()
    {
        Window f = 0;
        int revert = 0;
        XGetInputFocus(m_display, &f, &revert);
        return f;
    }

    std::FILE* m_out;
    Display* m_display = nullptr;
};

KeyCode codeOf(Display* d, QChar c, bool& shifted)
{
    const unsigned long sym = keysymOf(c);
    if (!sym)
        return 0;
    const KeyCode code = XKeysymToKeycode(d, KeySym(sym));
    int perCode = 0;
    KeySym* levels = code ? XGetKeyboardMapping(d, code, 1, &perCode) : nullptr;
    shifted = levels && perCode > 1 && levels[0] != KeySym(sym) && levels[1] == KeySym(sym);
    if (levels)
        XFree(levels);
    return code;
}
} // namespace

int main()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "typist: no display\n");
        return 1;
    }
    Watch* watch = nullptr;
    if (const char* path = std::getenv("LANCHUAN_TYPIST_WATCH"); path && *path) {
        watch = new Watch(path);
        if (!watch->start()) {
            delete watch;
            watch = nullptr;
        }
    }
    std::mt19937 random(std::random_device{}());
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    std::string line;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The key typed last, of this burst or the one before: a burst handed over while the last one
    // is still being typed follows it with no gap.
    KeyCode last = 0;
    while (std::getline(std::cin, line)) {
        int least = 0;
        int most = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), "%d %d %n", &least, &most, &used) < 2)
            continue;
        const QString keys = QString::fromUtf8(line.c_str() + used);
        std::uniform_int_distribution<int> gap(least, std::max(least, most));
        bool first = true;
        for (const QChar c : keys) {
            bool shifted = false;
            const KeyCode code = codeOf(d, c, shifted);
            if (!code) {
                std::fprintf(stderr, "typist: no key for U+%04X\n", unsigned(c.unicode()));
                continue;
            }
            if (!first) {
                const int ms = gap(random);
                if (ms > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            }
            first = false;
            if (shifted)
                XTestFakeKeyEvent(d, shift, True, CurrentTime);
            // A key pressed again in the very millisecond it was let go is taken for the key held
            // down (auto-repeat), which no hand types: that press comes a millisecond later.
            XTestFakeKeyEvent(d, code, True, code == last ? 1 : CurrentTime);
            XTestFakeKeyEvent(d, code, False, CurrentTime);
            last = code;
            if (shifted)
                XTestFakeKeyEvent(d, shift, False, CurrentTime);
            XFlush(d);
        }
        XSync(d, False);
        if (watch) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            watch->drain();
        }
        std::printf("typed\n");
    }
    delete watch;
    XCloseDisplay(d);
    return 0;
}
