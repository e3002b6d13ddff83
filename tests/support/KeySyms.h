#pragma once
#include <QChar>
#include <X11/keysym.h>

// The key symbol the on-screen tests' key scripts mean by a character: "⏎" Return, "⇥" Tab, "↓"
// Down, "↑" Up, "⎋" Escape, "⌫" Backspace, "＋" the keypad's plus, U+F701.. the function keys;
// Latin-1 characters are their own symbols. 0 (NoSymbol) for any other.
inline unsigned long keysymOf(QChar c)
{
    switch (c.unicode()) {
    case u'⏎': return XK_Return;
    case u'⇥': return XK_Tab;
    case u'↓': return XK_Down;
    case u'↑': return XK_Up;
    case u'⎋': return XK_Escape;
    case u'⌫': return XK_BackSpace;
    case u'＋': return XK_KP_Add;
    default:
        if (c.unicode() >= 0xF701 && c.unicode() <= 0xF70C)
            return XK_F1 + (c.unicode() - 0xF701);
        return c.unicode() >= 0x20 && c.unicode() < 0x7f ? c.unicode() : 0;
    }
}
