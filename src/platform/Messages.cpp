#include "Messages.h"

#include "KeyFlow.h"

#include <QApplication>
#include <QCursor>
#include <QList>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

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

// The box gives the window beneath it the keyboard before it goes.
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

Answer showNow(const Box& box)
{
    ++g_shown;
    if (currentResponder())
        return currentResponder()(box);

    const KeyboardBack keyboard;
    PointerWhileAsking pointer;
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
