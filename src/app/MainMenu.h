#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The main menu as data: every menu, item and separator of the menu bar in order, with its
// caption, log title, window, right code and what it does beyond the standard command.
struct MenuEntry {
    enum class Kind { Menu, Item, Separator };
    enum class Action {
        Standard,   // log row, optional normal window state, the window shown modally
        LogAfter,   // the window first, its log row after it has closed
        Special,    // a handler of its own (retail entry, help, about, changes of operator and set,
                    // backup, restore, clearing)
        None,       // no command (hidden item)
    };

    Kind kind;
    QString name;       // N33, POS1 … (object name of the action)
    QString parent;     // the menu it sits in; empty for a menu of the bar
    QString caption;
    QString code;       // right code that governs it; empty when none
    QString logTitle;   // empty: no log row
    QString window;     // class name of the window it opens
    bool normal = false;  // sets the window's state to normal before showing it
    QString page;       // the page of the window to show first
    Action action = Action::Standard;
    bool hidden = false;
};

const QList<MenuEntry>& mainMenuEntries();

// The shortcut panels of the main window: each section label shows one panel; each shortcut
// stands for one menu item.
struct ShortcutPanel {
    QString labelName;  // Label12 …
    QString section;    // caption without the two leading blanks
    QString panelName;  // jcsz …
    QList<QPair<QString, QString>> shortcuts;  // caption, menu item
};

const QList<ShortcutPanel>& shortcutPanels();
