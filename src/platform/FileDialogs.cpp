/*
 * Gets a path to open or save from the installed hook or, without one, from a Qt file dialog.
 * openFile and saveFile set the direction on a copy of the request, whatever its save flag said,
 * and pass it to run. The check against live database files sits in run after both branches, so it
 * covers a hook's answer as well as a person's.
 */
#include "FileDialogs.h"

#include "LiveDatabaseFiles.h"
#include "Messages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace FileDialogs {
namespace {
Hook& currentHook()
{
    static Hook hook;
    return hook;
}

QString withSuffix(const QString& path, const QString& suffix)
{
    // Only a name without an extension is completed: with "rep", "march" becomes "march.rep",
    // while "march.txt" stays. An empty path stays empty, or a cancelled dialog would come back as
    // ".rep".
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

// Icons and kinds told by the name alone; the files listed are never opened.
class NameOnlyIcons : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        // A root is a directory too, so it is tested first.
        return icon(info.isRoot() ? Drive : info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info);
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    }
};

// The default extension completes a name typed into a save dialog; an opened file is taken as chosen.
QString suffixOf(const Request& request)
{
    return request.save ? request.defaultSuffix : QString();
}

QString run(QWidget* parent, const Request& request)
{
    QString path;
    if (currentHook()) {
        path = withSuffix(currentHook()(request), suffixOf(request));
    } else {
        QDir().mkpath(request.folder);
        path = showDialog(parent, request);
    }
    // Writing over a file SQLite holds would destroy it under every workstation that has it open.
    if (request.save && LiveDatabaseFiles::contains(path)) {
        // The caller gets the same empty text as for a cancelled dialog.
        Messages::error(QStringLiteral("无法写入文件：%1\n%2，不能覆盖").arg(path, LiveDatabaseFiles::refusal()));
        return {};
    }
    return path;
}
} // namespace

QString showDialog(QWidget* parent, const Request& request)
{
    const QString suffix = suffixOf(request);
    // Declared before the dialog so that it outlives it: the dialog does not own its icon
    // provider.
    NameOnlyIcons icons;
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return withSuffix(dialog.selectedFiles().first(), suffix);
}

QString openFile(QWidget* parent, const Request& request)
{
    Request r = request;
    r.save = false;
    return run(parent, r);
}

QString saveFile(QWidget* parent, const Request& request)
{
    Request r = request;
    r.save = true;
    return run(parent, r);
}

Hook setHook(Hook hook)
{
    // A moved-from std::function has an unspecified value, so the slot is assigned anew at once.
    Hook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

} // namespace FileDialogs
