/*
 * Makes Enter click the focused push or tool button, through a single event filter on the
 * application.
 */
#include "ButtonEnterKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

void ButtonEnterKey::install()
{
    static const char* const property = "lanchuanButtonEnterKey";
    // The property marks the filter as installed, so later calls add no second one.
    if (!qApp || qApp->property(property).toBool())
        return;
    qApp->setProperty(property, true);
    qApp->installEventFilter(new ButtonEnterKey(qApp));
}

bool ButtonEnterKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keypad Enter carries a modifier of its own, which is masked out; Ctrl+Enter passes through.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
        return false;
    // A held key clicks once, and its repeats are swallowed.
    if (!key->isAutoRepeat() && button->isEnabled() && button->isVisible())
        button->click();
    return true;
}
