#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class Database;
class QWidget;

// Backup and restore of the open account set.
//
// SQLite: a backup is a consistent copy of the set file taken while it is open (VACUUM INTO).
// PostgreSQL: a backup is pg_dump's custom format. The tools read the password from the user's
// pgpass file; it never appears on their command line.
//
// A restore never takes a file's own definitions: it builds the account set's schema afresh (the
// definition new sets are made from) and copies into it only the rows of the known tables and
// columns of the file, so no trigger, view, function, table or column that the file carries
// reaches the set. SQLite: the new set is written beside the set file and renamed over it, so the
// set is either wholly the old one or wholly the restored one. PostgreSQL: pg_restore writes the
// file's data out as text, which is read as data only (never run); the rows fill a new database
// that replaces the set by renaming.
//
// Both run the long work on a thread of their own with connections of their own, and keep the
// calling thread's windows painted meanwhile (user input waits until they return).

enum class BackupOutcome {
    Done,
    NotABackup,  // the chosen file is not a backup of an account set of this system (or is a file
                 // that SQLite holds: a set, the register, a journal of one)
    InUse,       // another workstation is connected to the account set
    Failed,      // the database, the file system or a tool failed
};

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::Failed;
    QString detail;  // why it failed: a short text of our own or the database's or tool's text
    bool ok() const { return outcome == BackupOutcome::Done; }
};

// Writes the account set open on db into file; an existing file is replaced, and only when the
// backup has been written whole.
BackupResult BackupAccountSet(Database& db, const QString& file);

// Replaces the account set open on db by the backup in file and reconnects db to it. Every
// dataset on db is closed. On any failure the open set is left as it was and db stays connected.
// A file that SQLite may hold for this program (a set or the register in the data folder, the
// open set, a journal of one; under any name) is refused before anything opens it.
BackupResult RestoreAccountSet(Database& db, const QString& file);

// "澜川汽修汽配管理软件" followed by year-month-day without leading zeros and ".bak".
QString SuggestedBackupName(const QDate& day);

// True when db holds every table of an account set with all its columns. why receives the first
// thing missing.
bool IsAccountSetDatabase(Database& db, QString* why = nullptr);

// Holds an embedded account set's file as its only user, so that it can be removed or replaced.
//
// SQLite takes a WAL database back to rollback mode only for its sole connection: the switch,
// tried without waiting, tells whether any other connection (of this workstation or another) has
// the file open; refused, it leaves the file as it was, a WAL database for whoever has it open.
// Switched, the file is locked exclusively at once and stays locked while the hold lives, so no
// workstation opens it between the check and what the holder does with it: one that tries waits,
// and then finds the file moved or gone and cannot write into it.
class SoleSetFile {
public:
    enum class State { Held, InUse, Failed };

    explicit SoleSetFile(const QString& path);
    ~SoleSetFile();  // lets the file go
    SoleSetFile(const SoleSetFile&) = delete;
    SoleSetFile& operator=(const SoleSetFile&) = delete;

    State state() const { return m_state; }
    bool held() const { return m_state == State::Held; }
    // Why the file is not held: the database's text.
    QString detail() const { return m_detail; }

private:
    void release();

    std::unique_ptr<Database> m_probe;
    bool m_locked = false;
    State m_state = State::Failed;
    QString m_detail;
};

// The file dialogs of backup and restore: no filter, no default extension. A test installs a hook
// that answers in place of the dialog. The dialog is that of FileDialogs, which tells the kind of a
// file by its name alone and so never opens the set files and the register it lists.
namespace BackupFileDialog {

enum class Mode { Save, Open };
// Receives the mode, the start folder and the suggested file name (empty for Open); returns the
// chosen path, or an empty text for a cancelled dialog.
using Hook = std::function<QString(Mode mode, const QString& folder, const QString& fileName)>;

// Installs a hook (an empty one restores the dialogs); returns the previous hook.
Hook setHook(Hook hook);
QString choose(QWidget* parent, Mode mode, const QString& folder, const QString& fileName = {});

} // namespace BackupFileDialog
