/*
 * Runs the backup and restore commands of the account set and registers two maintenance windows.
 * Both commands pass the same gates in order, the right, a yes/no question and the choice of a
 * file, and stopping at one of them ends the command before the work starts. The work then runs
 * under a wait box, and the BackupResult it returns decides which message follows.
 */
#include "MaintenanceModule.h"

#include "AppPaths.h"
#include "Backup.h"
#include "Dialogs.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Rights.h"
#include "Tdm.h"
#include "Tfrm_bf.h"
#include "Tfrm_sjql.h"
#include "Tfrm_ztqk.h"
#include "WindowRegistry.h"

#include <QDir>

namespace {

bool askQuestion(const QString& text)
{
    // Only an explicit Yes lets a command go on; whatever else comes back counts as a refusal.
    return Messages::show({QStringLiteral("信息"), text, Messages::Icon::Question, Messages::Buttons::YesNo,
                           Messages::Answer::No})
           == Messages::Answer::Yes;
}

// The message of a failed backup or restore, with the reason on a line of its own (a database's
// explanation and its own text, given on two lines, are joined into that one).
QString withReason(const QString& message, const BackupResult& result)
{
    // simplified() trims the text and turns each run of whitespace, line breaks included, into one
    // space, so "a\n b" becomes "a b". A blank detail leaves the message without a second line.
    const QString reason = result.detail.simplified();
    return reason.isEmpty() ? message : message + QLatin1Char('\n') + reason;
}

// Runs the work while the wait box is shown; the box is freed whatever happens.
template <class Work>
BackupResult withWaitBox(Work work)
{
    // The box is a local, so it is destroyed when work() returns or throws. The callers therefore
    // show their result message after the box has gone.
    Tfrm_bf wait;
    wait.showNow();
    return work();
}

} // namespace

void registerMaintenanceWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Tfrm_ztqk"), [] { return new Tfrm_ztqk; });
    WindowRegistry::registerWindow(QStringLiteral("Tfrm_sjql"), [] { return new Tfrm_sjql; });
}

bool HasMaintenanceRight(const QString& code)
{
    if (HasRight(code, G.LoginUserId))
        return true;
    ShowInfo(QStringLiteral("您没有此项权限！   "));
    return false;
}

void RunBackup(QWidget* parent)
{
    if (!HasMaintenanceRight(QStringLiteral("0805")))
        return;
    if (!askQuestion(QStringLiteral("确认进行帐套备份吗？")))
        return;
    // The dialog starts in this folder, so it is created first; mkpath also makes the parents and
    // accepts a folder that already exists.
    QDir().mkpath(AppPaths::bakDir());
    const QString file = BackupFileDialog::choose(parent, BackupFileDialog::Mode::Save, AppPaths::bakDir(),
                                                  SuggestedBackupName(QDate::currentDate()));
    if (file.isEmpty())
        return;
    const BackupResult result = withWaitBox([&] { return BackupAccountSet(*dm->ado_bf->database(), file); });
    if (!result.ok()) {
        qWarning("backup failed: %s", qPrintable(result.detail));
        Messages::box(QStringLiteral("提示"), withReason(QStringLiteral("备份出错  ！"), result));
        return;
    }
    Messages::box(QStringLiteral("提示"), QStringLiteral("备份完成  ！"));
}

bool RunRestore(QWidget* parent)
{
    if (!HasMaintenanceRight(QStringLiteral("0806")))
        return false;
    if (!askQuestion(QStringLiteral("确认进行帐套恢复吗？")))
        return false;
    const QString file = BackupFileDialog::choose(parent, BackupFileDialog::Mode::Open, AppPaths::bakDir());
    if (file.isEmpty())
        return false;
    const BackupResult result = withWaitBox([&] { return RestoreAccountSet(*dm->ado_bf->database(), file); });
    // Tested before the general failure, because InUse has its own instruction to the user and is
    // not logged as an error.
    if (result.outcome == BackupOutcome::InUse) {
        Messages::box(QStringLiteral("提示"), QStringLiteral("帐套正在被其他工作站使用，请其他工作站退出后再恢复！"));
        return false;
    }
    if (!result.ok()) {
        qWarning("restore failed: %s", qPrintable(result.detail));
        Messages::box(QStringLiteral("提示"), withReason(QStringLiteral("恢复出错  ！"), result));
        return false;
    }
    Messages::box(QStringLiteral("提示"), QStringLiteral("恢复完成  ！"));
    return true;
}
