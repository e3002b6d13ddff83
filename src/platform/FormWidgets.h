#pragma once
#include <QAction>
#include <QPushButton>
#include <QString>
#include <QToolBar>
#include <QToolButton>

// Small builders shared by the windows: toolbars and buttons named like the windows' components.
namespace FormWidgets {

// A text button of a window's toolbar, named like the window's component.
inline QToolButton* addToolButton(QToolBar* bar, const char* name, const QString& text)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setMinimumWidth(56);
    bar->addWidget(button);
    return button;
}

// The toolbar's action that holds a button placed on it; nullptr when the button is on no toolbar.
inline QAction* toolBarAction(const QToolButton* button)
{
    auto* bar = button ? qobject_cast<QToolBar*>(button->parentWidget()) : nullptr;
    if (!bar)
        return nullptr;
    for (QAction* action : bar->actions())
        if (bar->widgetForAction(action) == button)
            return action;
    return nullptr;
}

// Shows or hides a button of a toolbar. A toolbar lays out and shows its widgets through their
// actions: a widget hidden by itself is shown again by the toolbar's layout, an empty clickable
// slot when it has no text. The action is hidden instead, and the toolbar closes up.
inline void setToolButtonVisible(QToolButton* button, bool visible)
{
    if (QAction* action = toolBarAction(button))
        action->setVisible(visible);
    else if (button)
        button->setVisible(visible);
}

inline QToolBar* makeToolBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setMovable(false);
    bar->setFloatable(false);
    return bar;
}

inline QPushButton* makeButton(const char* name, const QString& text, QWidget* parent = nullptr)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace FormWidgets
