#pragma once
#include <QRect>
#include <QtGlobal>

class QWidget;

// Whether what the clerk types into can be seen on the screen, as the X server has it rather than
// as the toolkit believes: a window minimized, moved off the screen or covered by another window
// (of this program or another) is out of sight, though the toolkit may still give it keys. A key
// that reaches a window out of sight acts on nothing: the window is brought back into sight, and
// it takes keys again only once it has been back on the screen long enough to be seen and the
// clerk has paused. A window of another program over it hides it whether or not a window manager
// manages that window; the program's own tooltips, menus, pop-ups and wait box hide nothing.
//
// What must be in sight in a window is its part: a box drawn inside it while that is up, else the
// field that has its focus, else the whole window. Where the program does not run on X (tests
// offscreen), in sight means shown and not minimized.
namespace ScreenSight {

// Starts watching which windows have been on the screen; once, as soon as the application exists.
void install();

// A box drawn inside its window: while it lives, it is the part of its window that must be in
// sight.
class Part {
public:
    explicit Part(QWidget* part);
    ~Part();
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

private:
    QWidget* m_part;
};

// Whether the part of `window` (a top-level widget) can be seen now: the window mapped and not
// minimized, its part wholly on a screen and no other window over it. A window being shown for
// the first time counts as in sight while it is on its way onto the screen and over the window it
// opens in front of: it takes the keys typed behind the key that opened it.
bool inSight(QWidget* window);

// Brings `window` back into sight: restored, moved so that its part lies on the screen, raised and
// given the keyboard. Until it has been back long enough to be seen, and the run of keys that
// brought it back has ended, keys for it are dropped (takesKey).
void bringBack(QWidget* window);

// Gives a shown window the keyboard at the window system at once. On X the input focus is set
// directly: a window manager asked to activate the window does so only when it comes round to it,
// and gives the keyboard to a modal window still shown over it instead; keys typed meanwhile
// would go to no window. Elsewhere the window is activated.
void giveKeyboard(QWidget* window);

// Hands a key event of the window system (`event`, as the X server sent it) to `window` through
// the window system, the toolkit told first that `window` has the keyboard: the toolkit gives keys
// to the window it believes has the keyboard, which may be one that a modal window blocks (the
// window a key just opened has not been given the keyboard yet), and drops them there. The key
// comes back as an event the window system sends, behind what it had already. False where the
// program does not run on X.
bool sendKey(QWidget* window, const void* event);

// The major opcode of the X input extension, through which the toolkit takes the pointer's
// buttons; 0 where there is none (or the program does not run on X).
quint8 inputExtensionOpcode();

// Moves `window` so that its part lies wholly on the screen it is mostly on, where it does not.
void putOnScreen(QWidget* window);

// Whether a key the window system stamped `timestamp` (its key code `code`, pressed or let go) may
// act on `window`, the work window it reaches (a box's window included). A key for a window out of
// sight acts on nothing and brings the window back; a window brought back takes keys again only
// once it has been on the screen long enough to be seen and the run of keys that brought it back
// has ended: a press less than half a second after the press before it (dropped ones included)
// belongs to that run. Every key handler of the program asks this: the same press asked of again
// (a box's filter behind the window system's) gets the same answer.
bool takesKey(QWidget* window, quint64 timestamp, quint32 code, bool press);

// Whether a click on a window that `window` blocks (a modal window, or the window of a box) may go
// on: not while `window` is out of sight; it is brought back instead, and the click acts on nothing.
bool takesClick(QWidget* window);

// The part of `window` that must be in sight, in the window's coordinates.
QRect partOf(QWidget* window);

// The part of `window` (its coordinates) that lies on the screen it is on; the whole window where
// the program does not run on X.
QRect onScreen(QWidget* window);

} // namespace ScreenSight
