#pragma once
#include <QString>
#include <stdexcept>

// A failed database statement. Raised by Database and Query; windows catch it in their handlers
// (or the application's event guard does) and show message().
//
// The common faults of the machine (a lost server, a full disk, a lock held by another workstation,
// an account set that cannot be written...) are told in Chinese with what to do, whatever the back
// end: message() gives that text with the database's own text on a second line. A lost
// connection, a held lock, a deadlock and a serialization failure are said in Chinese alone, what
// happened and what to do, without the server's or the driver's words. Any other error keeps its text as it stands. This is the one place
// that turns a database's text into the user's.
class DbError : public std::runtime_error {
public:
    enum class Cause {
        Other,
        ConnectionLost,     // the server went away (or is not back yet)
        CannotConnect,      // the server does not answer a new connection
        LoginRefused,       // the server refused the user name or password
        DiskFull,
        Locked,             // another workstation held the data longer than the wait allows, or
                            // the write lost a deadlock or serialization failure to another
                            // workstation's (isConflict)
        ReadOnly,           // the account set cannot be written
        FolderNotWritable,  // the data folder cannot be written (or made)
        CannotOpen,         // the account set cannot be opened
        Corrupt,            // not an account set, or a damaged one
        Duplicate,          // a unique index or primary key refused the row
        Changed,            // the row was changed by another workstation since it was read
        Gone,               // the row was deleted by another workstation since it was read
        RelatedChanged,     // a record the write relies on, not the one it writes (the document a
                            // payment settles, the order a receipt is drawn from), was changed or
                            // deleted by another workstation since it was read: the text names
                            // that record and is what the user is shown, as it stands
    };

    // The cause is read from the database's code and text.
    DbError(const QString& text, const QString& nativeCode = {}, const QString& sql = {});
    // The cause is known to the caller; the text tells the particulars (a file, the server's words).
    DbError(Cause cause, const QString& text, const QString& nativeCode = {}, const QString& sql = {});

    // What the user is shown.
    QString message() const { return m_message; }
    // The database's own text (or the program's, for the errors it raises itself).
    QString databaseText() const { return m_text; }
    QString nativeCode() const { return m_nativeCode; }
    QString sql() const { return m_sql; }
    Cause cause() const { return m_cause; }
    // True when a unique index or primary key refused the row (both back ends).
    bool isUniqueViolation() const { return m_cause == Cause::Duplicate; }
    // True when the write was refused because another workstation changed or deleted the row
    // since it was read: nothing of the action was written.
    bool isStale() const { return m_cause == Cause::Changed || m_cause == Cause::Gone; }
    // True when the write was refused over another record than the one written (RelatedChanged):
    // nothing was written, the window keeps its input and shows message(), which names the record.
    bool isRelatedChange() const { return m_cause == Cause::RelatedChanged; }
    // True when the write lost a deadlock (PostgreSQL 40P01) or a serialization failure (40001) to
    // another workstation's: the server undid the transaction, and the same write run again from
    // its start may well go through (Database::writeRetrying does so).
    bool isConflict() const;
    // A fault of the machine (disk, files, folder, lock) rather than of the connection's settings
    // or of the statement: worth telling after a window's own failure text.
    bool isMachineFault() const;
    // The window's own failure text, followed on a second line by message() for a fault of the
    // machine; the text alone otherwise.
    QString explain(const QString& text) const;

    // The cause that a native code (SQLite result code or PostgreSQL SQLSTATE) and text tell.
    static Cause classify(const QString& nativeCode, const QString& text);
    // The Chinese sentence of a cause, with what to do; empty for Other.
    static QString describe(Cause cause);

private:
    static QString userMessage(Cause cause, const QString& text, const QString& nativeCode);

    Cause m_cause;
    QString m_text;
    QString m_nativeCode;
    QString m_sql;
    QString m_message;
};
