#pragma once
#include <QString>
#include <functional>

class QWidget;

// File dialogs of the program. Tests install a hook that answers them instead of a person.
namespace FileDialogs {

struct Request {
    bool save = false;
    QString caption;
    QString folder;         // where the dialog starts
    QString fileName;       // preset name (save)
    QString filter;         // Qt filter text ("Report Files (*.rep);;All Files (*)")
    QString defaultSuffix;  // added to a name chosen in a save dialog without one ("rep")
};

// The chosen path, or an empty text when the dialog was cancelled.
using Hook = std::function<QString(const Request&)>;

QString openFile(QWidget* parent, const Request& request);
QString saveFile(QWidget* parent, const Request& request);
// Installs a hook (an empty one restores the dialogs); returns the previous hook.
Hook setHook(Hook hook);

} // namespace FileDialogs
