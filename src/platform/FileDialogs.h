#pragma once
#include <QString>
#include <functional>

class QWidget;

// File dialogs of the program. Tests install a hook that answers them instead of a person.
//
// The dialog is the program's own (never the desktop's), and tells the kind of a file by its name
// alone: a dialog that reads the files it lists to tell their kinds would open and close the
// account sets and the register whenever it shows the data folder, and closing any descriptor of
// a file drops the locks SQLite holds on it for this program.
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

// Shows the dialog for the request whatever hook is installed, in the folder as it is; the chosen
// path, or an empty text when the dialog was cancelled. For dialogs with hooks of their own.
QString showDialog(QWidget* parent, const Request& request);

} // namespace FileDialogs
