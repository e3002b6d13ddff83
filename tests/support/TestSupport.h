#pragma once
#include "Database.h"
#include "Form.h"
#include "Messages.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

class QDialog;

// A fresh account set for one test: a temporary program folder (LANCHUAN_HOME) holding copies of
// the template and demo sets, an account set made from the template on the back end named by
// LANCHUAN_TEST_BACKEND (sqlite, or pg on the server of LANCHUAN_TEST_PG), the data module
// connected to it, operator "001" logged in and the global state set.
class TestAccountSet {
public:
    TestAccountSet();
    ~TestAccountSet();
    TestAccountSet(const TestAccountSet&) = delete;
    TestAccountSet& operator=(const TestAccountSet&) = delete;

    static bool onPostgres();
    // False when the PostgreSQL run has no server configured (the test then skips).
    static bool backendAvailable();
    // Connection text of the PostgreSQL test server up to the database name ("pg:host=…;dbname=").
    static QString postgresPrefix();

    Database& db();
    QString home() const { return m_home.path(); }
    QString connectionText() const;
    // A second connection to the same account set, as a second workstation has.
    std::unique_ptr<Database> openSecondConnection() const;

private:
    QTemporaryDir m_home;
    QString m_pgDatabase;
};

// Skips the current test function when its back end is not available.
#define LC_REQUIRE_BACKEND()                                                      \
    do {                                                                          \
        if (!TestAccountSet::backendAvailable())                                  \
            QSKIP("no PostgreSQL test server (LANCHUAN_TEST_PG is not set)");     \
    } while (0)

// Records every message box while it lives and answers it: from the queued answers first, else
// with the box's preselected button.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    void queue(Messages::Answer answer) { m_answers << answer; }
    QStringList texts() const;
    QString last() const { return m_boxes.isEmpty() ? QString() : m_boxes.last().text; }
    const QList<Messages::Box>& boxes() const { return m_boxes; }
    void clear() { m_boxes.clear(); }

private:
    QList<Messages::Box> m_boxes;
    QList<Messages::Answer> m_answers;
    Messages::Responder m_previous;
};

// Replaces modal showing while it lives: each dialog is shown (so its show handler runs), handed to
// the callback, hidden again; the callback's return value is the dialog's result.
class ModalDriver {
public:
    explicit ModalDriver(std::function<int(QDialog*)> onShow);
    ~ModalDriver();
    QStringList shown() const { return m_shown; }

private:
    QStringList m_shown;
    Modal::Hook m_previous;
};

// Stores a master record that a fixture's documents name, unless a row of `table` already holds
// its key: `values` holds the key column first (its name in `key`) and the record's other columns.
void StoreRecord(Database& db, const QString& table, const QString& key, const QVariantMap& values);

// PostgreSQL only. Ends the server process of `victim`'s connection from another connection, as a
// server restart or a network fault does, and waits until it has gone.
void DropConnection(Database& victim);
// PostgreSQL only. The server refuses new connections to the set of `db` (as while it is down), or
// takes them again.
void AcceptConnections(Database& db, bool accept);

// A record's save as its editor writes it: the row of `table` whose `key` is `code` read into a
// dataset, `values` set on it and the batch written in one transaction (what the write carries of
// the changed columns onto their copies included).
void SaveRecordChange(Database& db, const QString& table, const QString& key, const QString& code,
                      const QVariantMap& values);
