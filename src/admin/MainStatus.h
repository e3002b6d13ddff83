#pragma once
#include <QString>

// The main window's status bar, reached from windows that cannot know the main window's class.
namespace MainStatus {
// Sets panel 1 to 8; does nothing while there is no main window.
void setPanel(int panel, const QString& text);
} // namespace MainStatus
