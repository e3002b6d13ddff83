#pragma once
#include <QDate>
#include <QString>
#include <functional>

class Database;
class QWidget;

// Backup and restore of the open account set.
//
// SQLite: a backup is a consistent copy of the set file taken while it is open (VACUUM INTO); a
// restore checks the chosen file, copies it beside the set and renames the copy over the set
// file, so the set is either wholly the old one or wholly the restored one.
// PostgreSQL: pg_dump and pg_restore in their custom format; a restore goes into a fresh database
// that replaces the set by renaming only when it holds a whole account set. The tools read the
// password from the user's pgpass file; it never appears on their command line.

enum class BackupOutcome {
    Done,
    NotABackup,  // the chosen file is not a backup of an account set of this system
    InUse,       // another workstation is connected to the account set
    Failed,      // the database, the file system or a tool failed
};

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::Failed;
    QString detail;  // the database's or the tool's own text, for the log
    bool ok() const { return outcome == BackupOutcome::Done; }
};

// Writes the account set open on db into file; an existing file is replaced, and only when the
// backup has been written whole.
BackupResult BackupAccountSet(Database& db, const QString& file);

// Replaces the account set open on db by the backup in file and reconnects db to it. Every
// dataset on db is closed. On any failure the open set is left as it was and db stays connected.
BackupResult RestoreAccountSet(Database& db, const QString& file);

// "澜川汽修汽配管理软件" followed by year-month-day without leading zeros and ".bak".
QString SuggestedBackupName(const QDate& day);

// True when db holds every table of an account set with all its columns. why receives the first
// thing missing.
bool IsAccountSetDatabase(Database& db, QString* why = nullptr);

// The file dialogs of backup and restore: no filter, no default extension. A test installs a hook
// that answers in place of the dialog.
namespace BackupFileDialog {

enum class Mode { Save, Open };
// Receives the mode, the start folder and the suggested file name (empty for Open); returns the
// chosen path, or an empty text for a cancelled dialog.
using Hook = std::function<QString(Mode mode, const QString& folder, const QString& fileName)>;

// Installs a hook (an empty one restores the dialogs); returns the previous hook.
Hook setHook(Hook hook);
QString choose(QWidget* parent, Mode mode, const QString& folder, const QString& fileName = {});

} // namespace BackupFileDialog
