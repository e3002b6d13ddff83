#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace FileDialogs {
namespace {
Hook& currentHook()
{
    static Hook hook;
    return hook;
}

QString withSuffix(const QString& path, const QString& suffix)
{
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString run(QWidget* parent, Request request)
{
    // The default extension completes a name typed into a save dialog; an opened file is taken as chosen.
    const QString suffix = request.save ? request.defaultSuffix : QString();
    if (currentHook())
        return withSuffix(currentHook()(request), suffix);
    QDir().mkpath(request.folder);
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return withSuffix(dialog.selectedFiles().first(), suffix);
}
} // namespace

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
    Hook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

} // namespace FileDialogs
