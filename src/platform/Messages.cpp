#include "Messages.h"

#include "KeyFlow.h"
#include "ScreenSight.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace Messages {
namespace {
Responder& currentResponder()
{
    static Responder responder;
    return responder;
}

// The writes under way on the windows' thread, and the boxes they asked for meanwhile.
int g_writes = 0;
// The boxes put before the clerk (or answered by a responder) so far.
int g_shown = 0;
QList<Box>& heldBoxes()
{
    static QList<Box> boxes;
    return boxes;
}

Answer showNow(const Box& box);

// A box asked while a save is at work shows the ordinary pointer, not the save's wait cursor; the
// wait cursor returns when the box is answered.
class PointerWhileAsking {
public:
    PointerWhileAsking()
    {
        while (const QCursor* cursor = QApplication::overrideCursor()) {
            m_suspended.prepend(*cursor);
            QApplication::restoreOverrideCursor();
        }
    }
    ~PointerWhileAsking()
    {
        for (const QCursor& cursor : std::as_const(m_suspended))
            QApplication::setOverrideCursor(cursor);
    }
    PointerWhileAsking(const PointerWhileAsking&) = delete;
    PointerWhileAsking& operator=(const PointerWhileAsking&) = delete;

private:
    QList<QCursor> m_suspended;
};
} // namespace

Answer show(const Box& box)
{
    if (g_writes > 0) {
        if (box.buttons == Buttons::YesNo) {
            qCritical("Messages: a question inside a write transaction was answered No without being shown: %s",
                      qUtf8Printable(box.text));
            return Answer::No;
        }
        heldBoxes().append(box);
        return Answer::Ok;
    }
    return showNow(box);
}

void holdWhileWriting()
{
    ++g_writes;
}

void releaseAfterWriting()
{
    if (g_writes <= 0 || --g_writes > 0)
        return;
    // A box shown here may start other work that holds its own boxes: each is taken off first.
    while (g_writes == 0 && !heldBoxes().isEmpty())
        showNow(heldBoxes().takeFirst());
}

bool holdingForWrite()
{
    return g_writes > 0;
}

int heldCount()
{
    return int(heldBoxes().size());
}

void dropHeldAfter(int count)
{
    while (heldBoxes().size() > std::max(count, 0))
        heldBoxes().removeLast();
}

namespace {
// The keys of a question's box. A letter that names a button (是(Y), 否(N)) answers at once, as a
// click on that button does: the box's own handling presses the button first and answers only
// when its press has been shown a moment later, and an Enter typed meanwhile would answer with
// the preselected button instead. The first answer is the box's: what comes for the box after it
// (an Enter typed with the letter, a second click) is dropped, so that it neither changes the
// answer nor acts on the window behind.
class AnswerKeys : public QObject {
public:
    AnswerKeys(QMessageBox* box, QAbstractButton* yes, QAbstractButton* no) : m_box(box), m_yes(yes), m_no(no)
    {
        QObject::connect(box, &QMessageBox::buttonClicked, this, [this](QAbstractButton* button) {
            if (!m_answer)
                m_answer = button;
        });
    }
    QAbstractButton* answer() const { return m_answer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_box)
            return false;
        if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress
             || event->type() == QEvent::KeyRelease)
            && KeyFlow::belongsToAnsweredQuestion(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            if (m_answer) {
                event->accept();
                return true;
            }
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier | Qt::KeypadModifier))
                return false;
            QAbstractButton* button = key->key() == Qt::Key_Y ? m_yes : key->key() == Qt::Key_N ? m_no : nullptr;
            if (!button || !m_yes)
                return false;
            event->accept();
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
                KeyFlow::answeredByLetter(key->timestamp());
                button->click();
            }
            return true;
        }
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Shortcut:
            return m_answer != nullptr;
        default:
            return false;
        }
    }

private:
    QMessageBox* m_box;
    QAbstractButton* m_yes;
    QAbstractButton* m_no;
    QAbstractButton* m_answer = nullptr;
};

// The keyboard goes back to where the clerk typed once the box is answered: the window system
// gives it to the window beneath the box when it sees fit (or not at all, where no window manager
// runs), and a widget that was closed meanwhile (a grid's cell editor) would leave its window's
// keyboard to the first button of its toolbar.
class KeyboardBack {
public:
    KeyboardBack() : m_typedIn(QApplication::focusWidget()) {}
    ~KeyboardBack()
    {
        QWidget* w = m_typedIn;
        if (!w || !w->isVisible() || !w->isEnabled())
            return;
        // A button pressed by key (保存 reached by Enter) is not where the clerk types: the
        // keyboard goes back to the field the clerk was in before it, so that the next Enter
        // does not press the button again.
        if (qobject_cast<QAbstractButton*>(w)) {
            QWidget* field = KeyFlow::lastField(w->window());
            if (field && field->isVisible() && field->isEnabled() && field->focusPolicy() != Qt::NoFocus)
                w = field;
        }
        QWidget* window = w->window();
        if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window
            && !window->isAncestorOf(QApplication::activeModalWidget()))
            return;  // a window opened meanwhile over it has the clerk now
        w->setFocus(Qt::OtherFocusReason);
        if (QApplication::activeWindow() != window)
            window->activateWindow();
    }
    KeyboardBack(const KeyboardBack&) = delete;
    KeyboardBack& operator=(const KeyboardBack&) = delete;

private:
    QPointer<QWidget> m_typedIn;
};

// A box raised with no window to draw it in gives the window beneath it the keyboard before it
// goes.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void done(int result) override
    {
        KeyFlow::windowClosing(this);
        QMessageBox::done(result);
    }
};

bool isWorkWindow(const QWidget* w)
{
    return w && w->isVisible() && w->windowHandle()
        && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) && !w->inherits("WaitBox");
}

// A window that can hold a box: one the window system has been asked to show. A window whose show
// is still under way (its show handler at work, the window not yet asked to map) would hold a box
// that never comes on the screen.
bool canHoldBox(const QWidget* w)
{
    return isWorkWindow(w) && w->windowHandle()->isVisible();
}

// The window a box is drawn in: the modal window on top (minimized or not: it is brought back),
// else the active window, else the window shown last; none while a popup is open or no window of
// the program is shown.
QWidget* hostWindow()
{
    if (QApplication::activePopupWidget())
        return nullptr;
    if (QWidget* modal = QApplication::activeModalWidget(); canHoldBox(modal))
        return modal;
    if (QWidget* active = QApplication::activeWindow(); canHoldBox(active) && !active->isMinimized())
        return active;
    QWidget* last = KeyFlow::lastShownWindow();
    return canHoldBox(last) ? last : nullptr;
}

// The top-level widget of a window of the program.
QWidget* widgetOfWindow(const QWindow* window)
{
    if (!window)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// A box drawn inside the window that raised it, over its fields: the window keeps the keyboard
// throughout, so that no key typed at the box or right behind the key that answers it waits on
// the window manager to move the keyboard between windows. The box takes every key and click of
// the program while it is up, answers by its own keys (Enter or Space on the button marked,
// Tab and the arrows to mark the other, Esc, and the letters of 是(Y) and 否(N)), and leaves the
// cursor where it was: the field behind it keeps the focus and does not see the box come and go.
class InWindowBox : public QFrame {
public:
    InWindowBox(QWidget* host, const Messages::Box& box) : QFrame(host), m_sight(this)
    {
        setObjectName(QStringLiteral("lc_messageBox"));
        setFrameStyle(QFrame::Box | QFrame::Raised);
        setLineWidth(1);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(1, 1, 1, 1);
        outer->setSpacing(0);
        auto* caption = new QLabel(box.caption, this);
        caption->setObjectName(QStringLiteral("lc_caption"));
        caption->setAutoFillBackground(true);
        QPalette captionColours = caption->palette();
        captionColours.setColor(QPalette::Window, captionColours.color(QPalette::Highlight));
        captionColours.setColor(QPalette::WindowText, captionColours.color(QPalette::HighlightedText));
        caption->setPalette(captionColours);
        caption->setContentsMargins(8, 4, 8, 4);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        outer->addWidget(caption);

        auto* body = new QHBoxLayout;
        body->setContentsMargins(16, 16, 16, 8);
        body->setSpacing(14);
        auto* icon = new QLabel(this);
        QStyle::StandardPixmap standard = QStyle::SP_MessageBoxInformation;
        switch (box.icon) {
        case Icon::Information: standard = QStyle::SP_MessageBoxInformation; break;
        case Icon::Warning: standard = QStyle::SP_MessageBoxWarning; break;
        case Icon::Question: standard = QStyle::SP_MessageBoxQuestion; break;
        case Icon::Error: standard = QStyle::SP_MessageBoxCritical; break;
        }
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(standard, nullptr, this).pixmap(side, side));
        icon->setAlignment(Qt::AlignTop);
        body->addWidget(icon);
        m_text = new QLabel(box.text, this);
        m_text->setObjectName(QStringLiteral("lc_text"));
        m_text->setWordWrap(true);
        m_text->setTextFormat(Qt::PlainText);
        m_text->setTextInteractionFlags(Qt::NoTextInteraction);
        body->addWidget(m_text, 1);
        outer->addLayout(body);

        auto* row = new QHBoxLayout;
        row->setContentsMargins(16, 8, 16, 12);
        row->addStretch(1);
        if (box.buttons == Buttons::Ok) {
            m_buttons << new QPushButton(QStringLiteral("确定"), this);
            m_escape = 0;
        } else {
            m_buttons << new QPushButton(QStringLiteral("是(&Y)"), this) << new QPushButton(QStringLiteral("否(&N)"), this);
            m_yes = m_buttons.at(0);
            m_no = m_buttons.at(1);
            m_escape = 1;
        }
        for (QPushButton* b : std::as_const(m_buttons)) {
            // The field behind keeps the focus: the box's keys come to it through its filter.
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoDefault(false);
            row->addWidget(b);
            QObject::connect(b, &QPushButton::clicked, b, [this, b] { answer(b); });
        }
        outer->addLayout(row);
        mark(box.buttons == Buttons::YesNo && box.defaultAnswer == Answer::Yes ? 0 : m_escape);
    }

    // Places the box over the middle of its window, or of the part of it on the screen when the
    // window lies partly off it and that part holds the box; false when the window is too small
    // for it.
    bool place()
    {
        QWidget* host = parentWidget();
        const int room = host->width() - 24;
        int width = std::max(sizeHint().width(), 300);
        if (width > room)
            width = room;
        if (width < minimumSizeHint().width() || width < 200)
            return false;
        const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
        if (height > host->height() - 8)
            return false;
        QRect area = ScreenSight::onScreen(host);
        if (area.width() - 24 < width || area.height() - 8 < height)
            area = host->rect();
        setGeometry(QRect(QPoint(area.x() + (area.width() - width) / 2,
                                 area.y() + std::max(4, (area.height() - height) / 3)),
                          QSize(width, height)));
        return true;
    }

    // Makes the window hold the box while it is up: the window is kept at least the size the box
    // needs (grown at once where it is smaller, within the screen) and the box is placed over its
    // middle. False when even the screen cannot hold it; the window is then as it was.
    bool holdWindow()
    {
        QWidget* host = parentWidget();
        m_hostMinimum = host->minimumSize();
        m_hostMaximum = host->maximumSize();
        // A minimum the window's layout gives it (not one set by the program) is the layout's again
        // once the box is answered, so that it keeps following the window's fields.
        const QLayout* layout = host->layout();
        m_layoutMinimum = layout && layout->sizeConstraint() == QLayout::SetDefaultConstraint
            && m_hostMinimum == layout->totalMinimumSize();
        m_hostSize = host->size();
        QSize need = needs();
        if (const QScreen* screen = host->screen()) {
            const QSize frame = host->frameGeometry().size() - host->geometry().size();
            need = need.boundedTo(screen->availableGeometry().size() - frame);
        }
        need = need.expandedTo(m_hostMinimum);
        m_holding = true;
        if (need != m_hostMinimum) {
            host->setMaximumSize(m_hostMaximum.expandedTo(need));
            host->setMinimumSize(need);  // grows the window where it is smaller
        }
        m_grownTo = host->size() != m_hostSize ? host->size() : QSize();
        if (place())
            return true;
        releaseWindow();
        return false;
    }

    // Shows the box and waits for its answer in an event loop of its own.
    QPushButton* exec()
    {
        m_level = QThread::currentThread()->loopLevel();
        qApp->installEventFilter(this);
        show();
        raise();
        // A window that the box grew past the screen's edge is moved back onto it: the box is
        // whole and in sight from the start, and takes the keys typed behind the one that raised
        // it. A window out of sight as the box comes up is brought back.
        ScreenSight::putOnScreen(parentWidget());
        if (!inSight())
            bringBack();
        KeyFlow::boxUp();
        QEventLoop loop;
        m_loop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_loop = nullptr;
        qApp->removeEventFilter(this);
        hide();
        releaseWindow();
        return m_answer;
    }

    bool isYes(const QPushButton* answer) const { return answer && answer == m_yes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
            // Made smaller, larger or maximized, or moved: the box is placed again over the
            // window's middle (of its part on the screen), and the window grown back where it was
            // made too small for it.
            if (watched == parentWidget() && m_holding && !m_placing)
                refit();
            return false;
        case QEvent::ShortcutOverride:
            if (KeyFlow::belongsToAnsweredQuestion(static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            if (m_answer)
                return false;
            // No shortcut of the window behind acts while the box is up: the key is the box's.
            event->accept();
            return true;
        case QEvent::Shortcut:
            return !m_answer;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!qobject_cast<QWindow*>(watched) && !qobject_cast<QWidget*>(watched))
                return false;
            // The Enter typed with the letter that answered the question before this box is that
            // question's, not this box's answer.
            if (KeyFlow::belongsToAnsweredQuestion(static_cast<QKeyEvent*>(event)))
                return true;
            return key(static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // Held at the window, before the toolkit gives the widget under the pointer the focus:
            // a click behind the box neither moves the cursor nor starts the field's check.
            if (auto* window = qobject_cast<QWindow*>(watched)) {
                const QPointF at = event->type() == QEvent::Wheel ? static_cast<QWheelEvent*>(event)->position()
                                                                   : static_cast<QMouseEvent*>(event)->position();
                if (!m_answer && onBox(window, at.toPoint())) {
                    m_pressPassed = event->type() != QEvent::Wheel;
                    return false;
                }
                if (!m_answer && (anotherWindowHasTheKeyboard() || !ScreenSight::takesClick(parentWidget())))
                    bringBack();
                return true;
            }
            return widgetInput(watched);
        case QEvent::MouseButtonRelease:
            if (qobject_cast<QWindow*>(watched))
                return !std::exchange(m_pressPassed, false);
            return widgetInput(watched);
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return widgetInput(watched);
        case QEvent::Close:
            // The window behind does not close under its box.
            return !m_answer && event->spontaneous();
        default:
            return false;
        }
    }

private:
    // The size the window needs to hold the box at its width of choice.
    QSize needs() const
    {
        const int width = std::max(sizeHint().width(), 300);
        const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
        return {width + 24, height + 8};
    }

    // The box placed again over its window after the window changed its size; a window made
    // smaller than the box is given the box's size back.
    void refit()
    {
        const QScopedValueRollback placing(m_placing, true);
        if (place())
            return;
        QWidget* host = parentWidget();
        host->resize(host->size().expandedTo(host->minimumSize()));
        place();
    }

    // The window's sizes as they were before the box came up, once it is answered. A window the
    // box grew goes back to its size, unless the clerk changed that meanwhile.
    void releaseWindow()
    {
        if (!std::exchange(m_holding, false))
            return;
        QWidget* host = parentWidget();
        const QScopedValueRollback placing(m_placing, true);
        if (host->minimumSize() != m_hostMinimum || host->maximumSize() != m_hostMaximum) {
            host->setMaximumSize(m_hostMaximum);
            if (m_layoutMinimum && host->layout()) {
                host->setMinimumSize(0, 0);
                host->layout()->invalidate();
                host->layout()->activate();
            } else {
                host->setMinimumSize(m_hostMinimum);
            }
        }
        if (m_grownTo.isValid() && host->size() == m_grownTo)
            host->resize(m_hostSize);
    }

    // Whether another window of the program, one that the box's window does not block, has the
    // keyboard: the box is not where the clerk types.
    bool anotherWindowHasTheKeyboard() const
    {
        QWidget* host = parentWidget();
        QWidget* active = QApplication::activeWindow();
        // A window blocked by the box's modal window sends its keys to the box's window.
        return active && active != host && !host->isAncestorOf(active) && isWorkWindow(active)
            && QApplication::activeModalWidget() != host;
    }

    // Whether the box can be seen where the clerk types: on the screen (its window mapped and not
    // minimized, the box wholly on a screen and no other window over it), and no other window of
    // the program that the box's window does not block has the keyboard.
    bool inSight() const { return !anotherWindowHasTheKeyboard() && ScreenSight::inSight(parentWidget()); }

    // A box out of sight is brought back before it takes a key: its window restored, moved onto
    // the screen, raised and given the keyboard. The key or click that found it out of sight
    // answers nothing, nor does any key until the box has been back long enough to be seen.
    void bringBack() { ScreenSight::bringBack(parentWidget()); }

    // Whether the point of the window lies on the box.
    bool onBox(QWindow* window, const QPoint& at) const
    {
        QWidget* top = widgetOfWindow(window);
        if (top != parentWidget())
            return false;
        QWidget* under = top->childAt(at);
        return under && (under == this || isAncestorOf(under));
    }

    // A click that reaches a widget acts on the box's buttons only, and only until it is answered.
    bool widgetInput(QObject* watched) const
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;  // the window's own copy of the event: its widget gets it next
        return m_answer || !isAncestorOf(widget);
    }

private:
    bool key(QKeyEvent* key)
    {
        const bool press = key->type() == QEvent::KeyPress;
        if (m_answer) {
            // The release of a key pressed at the box is the box's; any other key is the clerk's
            // next one, and goes where the clerk types.
            if (!press && m_pressed.contains(key->key()) && !key->isAutoRepeat()) {
                m_pressed.remove(key->key());
                return true;
            }
            return false;
        }
        // Each key comes to the window first and then to the field that has the focus: the box
        // takes it at the first and answers the field's copy (a key handed on from a window) the same.
        if (!press) {
            m_pressed.remove(key->key());
            return true;
        }
        m_pressed.insert(key->key());
        // Typed where the box cannot be seen (its window minimized or behind another), or before
        // the box brought back could be seen again, or in the run of keys that brought it back:
        // it answers nothing.
        if (!ScreenSight::takesKey(parentWidget(), key->timestamp(), key->nativeScanCode(), true))
            return true;
        if (anotherWindowHasTheKeyboard()) {
            bringBack();
            return true;
        }
        if (key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (!mods)
                answer(m_buttons.at(m_marked));
            return true;
        case Qt::Key_Escape:
            if (!mods)
                answer(m_buttons.at(m_escape));
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            mark((m_marked + 1) % int(m_buttons.size()));
            return true;
        case Qt::Key_Y:
        case Qt::Key_N:
            if (m_yes && !(mods & ~Qt::AltModifier) && !key->isAutoRepeat()) {
                KeyFlow::answeredByLetter(key->timestamp());
                answer(key->key() == Qt::Key_Y ? m_yes : m_no);
            }
            return true;
        default:
            return true;
        }
    }

    void mark(int index)
    {
        m_marked = index;
        for (int i = 0; i < m_buttons.size(); ++i)
            m_buttons.at(i)->setDefault(i == index);
    }

    void answer(QPushButton* button)
    {
        if (m_answer)
            return;
        m_answer = button;
        // The keys typed behind the answer wait for the work that raised the box to be done with
        // it (the cursor put back on the cell it refused), then go where the clerk typed them.
        KeyFlow::holdAfterBox(m_level);
        if (m_loop)
            m_loop->exit(0);
    }

    ScreenSight::Part m_sight;  // the box is what must be in sight of its window
    QLabel* m_text = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
    QPushButton* m_answer = nullptr;
    QSet<int> m_pressed;
    QEventLoop* m_loop = nullptr;
    // The window's sizes before the box came up, and the size the box grew it to (none: not grown).
    QSize m_hostMinimum;
    QSize m_hostMaximum;
    QSize m_hostSize;
    QSize m_grownTo;
    bool m_layoutMinimum = false;  // the window's minimum was its layout's
    bool m_holding = false;       // the window is held at the box's size
    bool m_placing = false;       // the box changes its window's size itself
    bool m_pressPassed = false;   // a press on the box went on to its button
    int m_marked = 0;
    int m_escape = 0;
    int m_level = 0;
};


Answer showNow(const Box& box)
{
    ++g_shown;
    if (currentResponder())
        return currentResponder()(box);

    const KeyboardBack keyboard;
    PointerWhileAsking pointer;
    if (QWidget* host = hostWindow()) {
        InWindowBox drawn(host, box);
        if (drawn.holdWindow()) {
            QPushButton* answer = drawn.exec();
            if (box.buttons == Buttons::Ok)
                return Answer::Ok;
            // Not answered (the program quits meanwhile): the cautious answer.
            return drawn.isYes(answer) ? Answer::Yes : Answer::No;
        }
    }
    MessageBox message(QApplication::activeWindow());
    message.setWindowTitle(box.caption);
    message.setText(box.text);
    switch (box.icon) {
    case Icon::Information: message.setIcon(QMessageBox::Information); break;
    case Icon::Warning: message.setIcon(QMessageBox::Warning); break;
    case Icon::Question: message.setIcon(QMessageBox::Question); break;
    case Icon::Error: message.setIcon(QMessageBox::Critical); break;
    }
    if (box.buttons == Buttons::Ok) {
        message.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        AnswerKeys keys(&message, nullptr, nullptr);
        qApp->installEventFilter(&keys);
        message.exec();
        qApp->removeEventFilter(&keys);
        return Answer::Ok;
    }
    QPushButton* yes = message.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
    QPushButton* no = message.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
    message.setDefaultButton(box.defaultAnswer == Answer::Yes ? yes : no);
    message.setEscapeButton(no);
    AnswerKeys keys(&message, yes, no);
    qApp->installEventFilter(&keys);
    message.exec();
    qApp->removeEventFilter(&keys);
    // Closed by the window's close button (or Esc) without a button pressed: the escape button's.
    const QAbstractButton* answer = keys.answer() ? keys.answer() : message.clickedButton();
    return answer == yes ? Answer::Yes : Answer::No;
}
} // namespace

int shownCount()
{
    return g_shown;
}

Responder setResponder(Responder responder)
{
    Responder previous = std::move(currentResponder());
    currentResponder() = std::move(responder);
    return previous;
}

void information(const QString& text)
{
    show({QStringLiteral("信息"), text, Icon::Information, Buttons::Ok, Answer::Ok});
}

bool confirm(const QString& text)
{
    return show({QStringLiteral("警告"), text, Icon::Warning, Buttons::YesNo, Answer::No}) == Answer::Yes;
}

void error(const QString& text)
{
    show({QStringLiteral("错误"), text, Icon::Error, Buttons::Ok, Answer::Ok});
}

void box(const QString& caption, const QString& text)
{
    show({caption, text, Icon::Information, Buttons::Ok, Answer::Ok});
}

} // namespace Messages
