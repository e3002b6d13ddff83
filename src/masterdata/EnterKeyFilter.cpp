/*
 * Keeps one hash from watched object to action: onEnter and chain fill it, and eventFilter looks
 * up the object that received the key press and consumes the event once its action has run.
 */
#include "EnterKeyFilter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

EnterKeyFilter::EnterKeyFilter(QObject* parent) : QObject(parent) {}

void EnterKeyFilter::onEnter(QWidget* widget, std::function<void()> action)
{
    m_actions.insert(widget, action);
    widget->installEventFilter(this);
    // An editable combo box has an inner line edit that receives the typing, so the same action is
    // registered for it as well.
    if (auto* box = qobject_cast<QComboBox*>(widget); box && box->lineEdit()) {
        m_actions.insert(box->lineEdit(), action);
        box->lineEdit()->installEventFilter(this);
    }
    connect(widget, &QObject::destroyed, this, [this](QObject* gone) { m_actions.remove(gone); });
}

void EnterKeyFilter::chain(const QList<QWidget*>& widgets)
{
    for (int i = 0; i + 1 < widgets.size(); ++i) {
        // The QPointer turns null when the next widget is deleted, so the stored action then does
        // nothing.
        QPointer<QWidget> next = widgets.at(i + 1);
        onEnter(widgets.at(i), [next] {
            if (next)
                next->setFocus(Qt::TabFocusReason);
        });
    }
}

bool EnterKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, which is masked out here; Ctrl+Enter or
        // Shift+Enter still goes to the widget.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) 
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            const auto it = m_actions.constFind(watched);
            if (it != m_actions.constEnd()) {
                const auto action = *it;  // the action may change the table
                action();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
