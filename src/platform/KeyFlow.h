#pragma once
#include <QtGlobal>

class QKeyEvent;
class QWidget;

// Where the clerk's keys go. The window system hands each key to the window that it believes has
// the keyboard. On a desktop with a window manager that is, for a while after a box or a window
// closes, the window that is gone, or a window that a modal one blocks, or no window of the
// program at all; and the keys typed behind the key that closed it come in before the program has
// done what that key asked (put the cursor back on the cell a box refused, resumed a sale). So
// every key of the program's windows passes through here:
// - Every key the window system hands the program asks ScreenSight first: a work window out of
//   sight (minimized, moved off the screen, covered) takes no key, whether the key comes to it or
//   to a window it blocks, and is brought back instead; a window brought back takes no key of the
//   run that brought it back. A click on a window that a modal window out of sight blocks brings
//   that window back.
// - A key the window system gives to a window that is gone, or to one that a modal window blocks,
//   is the window's the clerk works in now: it is sent there through the window system (the
//   toolkit hands keys to the window it believes has the keyboard), and so are the keys behind it
//   until it has come back, so that they keep their order. Keys the toolkit has taken but not yet
//   handed on when a modal window comes up, for a window it blocks, go to the modal window too.
// - From the moment a window closes (a box answered, a dialog closed by a key or a click, a
//   window hidden by its handler) and from the end of a write, the keys that follow are held until
//   the handler that closed it is done: the program is back in the event loop it ran in, or a
//   window it opened meanwhile has the keyboard. They are then handed on in their order, each to
//   the window it was typed into if that is still shown, else to where the keyboard is now.
// - An Enter typed with the letter that answered a question is the question's: it is dropped.
// - As a window closes, the window beneath it is given the keyboard at the window system at
//   once, so that no key typed meanwhile goes to no window.
// Clicks made while the wait box is up are dropped before they come here; keys go on, held with the
// rest until the work's handler is done (WaitBox).
namespace KeyFlow {

// Starts watching the program's input; once, as soon as the application exists.
void install();

// A write ended in the event loop `level`: the keys typed behind it wait for its handler.
void holdAfterWrite(int level);

// A box drawn inside its window, asked from the event loop `level`, was answered: the keys typed
// behind the answer wait for the work that asked it.
void holdAfterBox(int level);

// A box drawn inside its window is up and takes keys: what is held for the work that raised it
// (keys typed behind a save that then says "done") is handed on to it now, in its order, instead
// of waiting for the work to be back where it was called from.
void boxUp();

// A handler that closes the window the keys are typed into (a payment that is done) calls this
// just before it closes it, naming the window worked in next: what the window system has of the
// clerk's input by now is taken in and held with the rest, and `next` is given the keyboard.
void takeTypedAhead(QWidget* next);

// A question was answered by the letter typed at `timestamp` (the window system's milliseconds):
// an Enter typed right behind it belongs to the question.
void answeredByLetter(quint64 timestamp);

// Whether a key from the window system is the Enter typed with the letter that answered a question
// (or its release): it is the question's, and is dropped wherever it comes, a box the answer
// raised included. A box that takes keys before the program's other input handling asks this first.
bool belongsToAnsweredQuestion(const QKeyEvent* key);

// Gives the keyboard to the window beneath `closing` at the window system, before `closing` goes.
void windowClosing(QWidget* closing);

// The work window of the program shown last of those still shown (minimized ones included), for
// a box raised while none is active.
QWidget* lastShownWindow();

// The field (any widget but a button) the clerk was last in in `window`: a box raised by a button
// pressed by key gives the keyboard back there, not to the button, which the next Enter would
// press again.
QWidget* lastField(QWidget* window);

// Whether keys are held now, waiting for a handler (for tests).
bool holding();

} // namespace KeyFlow
