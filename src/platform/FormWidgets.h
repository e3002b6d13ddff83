#pragma once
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
