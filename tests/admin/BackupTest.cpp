#include "AccountSetData.h"
#include "AccountSets.h"
#include "AppPaths.h"
#include "Backup.h"
#include "FileDialogs.h"
#include "GlobalState.h"
#include "HeldFiles.h"
#include "MaintenanceModule.h"
#include "Schema.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "SeatProcess.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

LC_BOTH_BACKENDS

namespace {

QMap<QString, qint64> rowCounts(Database& db)
{
    QMap<QString, qint64> counts;
    for (const schema::Table& table : schema::accountSetTables())
        counts.insert(table.name, db.scalar(QString("select count(*) from %1").arg(table.name)).toLongLong());
    return counts;
}

// Every row of every account-set table, each as one text, in a stable order.
QStringList contents(Database& db)
{
    QStringList rows;
    for (const schema::Table& table : schema::accountSetTables()) {
        QStringList names;
        for (const schema::Column& column : table.columns)
            names << schema::quoteIdentifier(column.name);
        QSqlQuery q = db.run(QString("select %1 from %2").arg(names.join(','), table.name));
        QStringList tableRows;
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < int(names.size()); ++c) {
                const QVariant v = q.value(c);
                if (v.isNull())
                    values << "<null>";
                else if (table.columns.at(c).type == schema::ColType::Blob)
                    values << v.toByteArray().toHex();
                else
                    values << v.toString();
            }
            tableRows << table.name + ": " + values.join('|');
        }
        tableRows.sort();
        rows += tableRows;
    }
    return rows;
}

// The objects of the set's own schema beside its tables: views, triggers and functions.
QStringList objectsOf(Database& db, const QString& kind)
{
    QString sql;
    if (db.dialect() == Dialect::SQLite) {
        sql = QString("select name from sqlite_master where type = '%1' and name not like 'sqlite\\_%' escape '\\' "
                      "order by name").arg(kind);
    } else if (kind == "table" || kind == "view") {
        sql = QString("select table_name from information_schema.tables where table_schema = 'public' "
                      "and table_type = '%1' order by 1").arg(kind == "table" ? "BASE TABLE" : "VIEW");
    } else if (kind == "trigger") {
        sql = "select tgname from pg_trigger where not tgisinternal order by 1";
    } else {
        sql = "select proname from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
              "where n.nspname = 'public' order by 1";
    }
    QStringList names;
    QSqlQuery q = db.run(sql);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QByteArray fileDigest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Another workstation of the same program folder, in a process of its own: it counts the receipts
// it sees, leaves the account set (as 更换账套 does) and logs in to it again.
QString seatCommand(const QString& command)
{
    Database& conn = *dm->ADOConnection1;
    if (command == QLatin1String("count"))
        return conn.scalar("select count(*) from ywhz where djlx = '06'").toString();
    if (command == QLatin1String("login")) {
        conn.open(G.ConnectionPrefix + G.AccountSetCode);
        return QStringLiteral("in");
    }
    const QString answer = HeldFiles::seatCommand(command);  // "leave", "register"
    return answer.isEmpty() ? QStringLiteral("unknown command ") + command : answer;
}

QString bakFile(const QString& name)
{
    QDir().mkpath(AppPaths::bakDir());
    return AppPaths::bakDir() + '/' + name;
}

// While it lives no file of the process (nor of a tool it starts) grows past the given size: a
// write beyond it fails as on a full disk.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

// Files and databases that a restore makes for itself must be gone afterwards, whatever happened.
QStringList restoreLeftovers(Database& db)
{
    if (db.dialect() == Dialect::PostgreSQL) {
        QStringList names;
        QSqlQuery q = db.run("select datname from pg_database where datname like 'lc\\_restore\\_%' "
                             "or datname like 'lc\\_replaced\\_%'");
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
    return QDir(AppPaths::dataDir()).entryList({".*.db.*"}, QDir::Files | QDir::Hidden);
}

int otherSessions(Database& db)
{
    if (db.dialect() != Dialect::PostgreSQL)
        return 0;
    return db.scalar("select count(*) from pg_stat_activity where datname = current_database() "
                     "and pid <> pg_backend_pid()").toInt();
}

// A database other than an account set, filled by the caller and written to file by the
// backup of its back end.
void backupOfOtherDatabase(const std::function<void(Database&)>& fill, const QString& file)
{
    auto other = std::make_unique<Database>();
    QString pgName;
    std::unique_ptr<Database> server;
    if (TestAccountSet::onPostgres()) {
        pgName = QString("lc_other_%1").arg(QCoreApplication::applicationPid());
        server = std::make_unique<Database>();
        server->open(TestAccountSet::postgresPrefix() + "postgres");
        server->exec(QString("DROP DATABASE IF EXISTS %1").arg(pgName));
        server->exec(QString("CREATE DATABASE %1").arg(pgName));
        other->open(TestAccountSet::postgresPrefix() + pgName);
    } else {
        other->openSqliteFile(AppPaths::home() + "/other.sqlite", Database::OpenMode::Create);
    }
    fill(*other);
    const BackupResult result = BackupAccountSet(*other, file);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    other.reset();
    if (server)
        server->exec(QString("DROP DATABASE %1").arg(pgName));
}

// Counts the showings of the wait box (it is shown without being modal).
class WaitBoxWatch : public QObject {
public:
    WaitBoxWatch() { qApp->installEventFilter(this); }
    ~WaitBoxWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;
    static bool alive()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->inherits("Tfrm_bf"))
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("Tfrm_bf"))
            ++shown;
        return false;
    }
};

// Answers the file dialogs with a fixed path (empty: cancel) and records what they were given.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(const QString& answer)
    {
        m_previous = BackupFileDialog::setHook([this, answer](BackupFileDialog::Mode mode, const QString& folder,
                                                              const QString& name) {
            asked << QString("%1|%2|%3").arg(mode == BackupFileDialog::Mode::Save ? "save" : "open", folder, name);
            return answer;
        });
    }
    ~FileDialogAnswer() { BackupFileDialog::setHook(std::move(m_previous)); }
    QStringList asked;

private:
    BackupFileDialog::Hook m_previous;
};

} // namespace

class BackupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SeatProcess::serveIfSeat(&seatCommand); }
    void init() { LC_REQUIRE_BACKEND(); }

    // After a backup or a restore this workstation holds the embedded set as after a fresh login:
    // another workstation that logs in and leaves again never takes the journal this one writes
    // into, so every save of this one reaches the file.
    void setStillHeldAfterTheWork_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("backup") << false;
        QTest::newRow("restore") << true;
    }
    void setStillHeldAfterTheWork()
    {
        QFETCH(bool, restore);
        if (TestAccountSet::onPostgres())
            QSKIP("the embedded database's files");
        TestAccountSet set;
        Database& db = set.db();
        const QString setFile = QFileInfo(db.databaseName()).absoluteFilePath();
        addReceipt(db, "CG2026120001");
        const QString file = bakFile("a.bak");
        QVERIFY(BackupAccountSet(db, file).ok());
        if (restore) {
            const BackupResult result = RestoreAccountSet(db, file);
            QVERIFY2(result.ok(), qPrintable(result.detail));
        }
        QCOMPARE(deletedFilesHeld(setFile), QStringList());

        int saved = 1;
        for (int round = 0; round < 2; ++round) {
            SeatProcess other("BackupTest", QTest::currentTestFunction());
            QVERIFY(other.ready());
            QCOMPARE(other.ask("count"), QString::number(saved));
            addReceipt(db, QString("CG20261201%1").arg(++saved, 2, 10, QChar('0')));
            QCOMPARE(other.ask("leave"), QString("left"));
            addReceipt(db, QString("CG20261201%1").arg(++saved, 2, 10, QChar('0')));
            QCOMPARE(other.ask("login"), QString("in"));
            QCOMPARE(other.ask("count"), QString::number(saved));
            addReceipt(db, QString("CG20261201%1").arg(++saved, 2, 10, QChar('0')));
            // The other workstation ends here, its process with it.
        }
        addReceipt(db, QString("CG20261201%1").arg(++saved, 2, 10, QChar('0')));

        QCOMPARE(deletedFilesHeld(setFile), QStringList());
        QVERIFY(QFileInfo::exists(setFile + "-wal"));
        Database third;
        third.openSqliteFile(setFile, Database::OpenMode::ReadOnly);
        QCOMPARE(receipts(third).size(), saved);
        QCOMPARE(receipts(db).size(), saved);
    }

    // A file that SQLite holds for this workstation (the register of account sets, a set, a journal
    // of either; under another name too) is refused as a restore source before it is opened: the
    // workstation keeps its locks, so another workstation's login and exit removes no journal under
    // it, and what it writes next reaches the files.
    void restoreNeverOpensAFileSqliteHolds_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("register") << "data/master.db";
        QTest::newRow("register's log") << "data/master.db-wal";
        QTest::newRow("register's shared memory") << "data/master.db-shm";
        QTest::newRow("open set") << "data/lc_test.db";
        QTest::newRow("open set's shared memory") << "data/lc_test.db-shm";
        QTest::newRow("another set") << "data/other.db";
        QTest::newRow("link to the register") << "bak/register-link.bak";
        QTest::newRow("second name of the open set") << "bak/set-second-name.bak";
    }
    void restoreNeverOpensAFileSqliteHolds()
    {
        QFETCH(QString, chosen);
        if (TestAccountSet::onPostgres())
            QSKIP("the embedded database's files");
        TestAccountSet set;
        HeldFiles held(set.db(), "BackupTest");
        QVERIFY(QFile::copy(AppPaths::dataDir() + "/first.bak", AppPaths::dataDir() + "/other.db"));
        QVERIFY(QFile::link(held.registerFile, bakFile("register-link.bak")));
        QCOMPARE(::link(QFile::encodeName(held.setFile).constData(), QFile::encodeName(bakFile("set-second-name.bak")).constData()), 0);
        const QString file = AppPaths::home() + '/' + chosen;
        QVERIFY(QFileInfo::exists(file));

        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        FileDialogAnswer dialog(file);
        QVERIFY(!RunRestore(nullptr));
        const QStringList lines = messages.last().split('\n');
        QCOMPARE(lines.first(), QString("恢复出错  ！"));
        QVERIFY2(lines.size() == 2 && lines.at(1).startsWith("所选文件是帐套的数据文件") && lines.at(1).endsWith(QDir::toNativeSeparators(file)),
                 qPrintable(messages.last()));
        held.verifyStillHeld();
    }

    // The file dialogs (of backup and restore, and the program's others) show the data folder
    // without opening its files.
    void fileDialogOverTheDataFolderKeepsTheLocks_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("backup and restore") << true;
        QTest::newRow("other dialogs") << false;
    }
    void fileDialogOverTheDataFolderKeepsTheLocks()
    {
        QFETCH(bool, backup);
        if (TestAccountSet::onPostgres())
            QSKIP("the embedded database's files");
        TestAccountSet set;
        HeldFiles held(set.db(), "BackupTest");
        QFileDialog* shown = nullptr;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!shown) {
                shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (shown)
                    QTimer::singleShot(1500, shown, &QDialog::reject);  // time to list and tell kinds
            }
        });
        poll.start(20);
        const QString chosen = backup ? BackupFileDialog::choose(nullptr, BackupFileDialog::Mode::Open, AppPaths::dataDir())
                                      : FileDialogs::openFile(nullptr, {false, "打开", AppPaths::dataDir(), {}, "所有文件 (*)", {}});
        QCOMPARE(chosen, QString());
        poll.stop();
        QVERIFY(shown);
        held.verifyStillHeld();
    }

    void backUpChangeRestore()
    {
        TestAccountSet set;
        Database& db = set.db();
        addReceipt(db, "CG2026120001");
        const QString file = bakFile("a.bak");

        // A first backup is replaced by a second one to the same file.
        QVERIFY(BackupAccountSet(db, file).ok());
        addReceipt(db, "CG2026120002");
        // Texts with what a file format could mistake for its own marks, and an empty value.
        db.exec("update ywhz set bz = :bz, wldw = null where dh = 'CG2026120002'",
                {{"bz", QString("制表\t换行\n回车\r反斜杠\\ \\N 引号' \"双\" \\.")}});
        db.exec("update ywmx set bz = '' where dh = 'CG2026120002'");
        const BackupResult backup = BackupAccountSet(db, file);
        QVERIFY2(backup.ok(), qPrintable(backup.detail));
        const auto before = rowCounts(db);
        const QStringList everyRow = contents(db);

        db.exec("delete from ywhz where dh = 'CG2026120001'");
        addReceipt(db, "CG2026120003");
        db.exec("update xtpz set dwmc = '改过的名称'");
        db.exec("delete from users where bm <> '001'");
        db.exec("insert into users (bm, name) values ('009', '新人')");
        dm->ado_gy->open("select * from ywhz");

        const BackupResult restore = RestoreAccountSet(db, file);
        QVERIFY2(restore.ok(), qPrintable(restore.detail));
        QCOMPARE(receipts(db), QStringList({"CG2026120001", "CG2026120002"}));
        QCOMPARE(db.scalar("select dwmc from xtpz").toString(), QString("测试汽修厂"));
        QCOMPARE(rowCounts(db), before);
        QCOMPARE(contents(db), everyRow);
        QVERIFY(!dm->ado_gy->isActive());
        QVERIFY(restoreLeftovers(db).isEmpty());

        // The restored set takes new rows (identities continue after the restored ones).
        addReceipt(db, "CG2026120004");
        QCOMPARE(db.scalar("select count(distinct id) from ywmx").toInt(), before.value("ywmx") + 1);
    }

    // A backup that carries more than an account set holds gives back the set and its rows only:
    // the schema is this program's own, whatever the file defines beside the known tables.
    void restoreTakesOnlyTheKnownTablesAndColumns()
    {
        TestAccountSet set;
        Database& db = set.db();
        addReceipt(db, "CG2026120001");
        const bool pg = db.dialect() == Dialect::PostgreSQL;
        QStringList kinds{"table", "view", "trigger"};
        if (pg)
            kinds << "function";
        QMap<QString, QStringList> fresh;
        for (const QString& kind : kinds)
            fresh.insert(kind, objectsOf(db, kind));
        const QStringList viewColumns = db.columnsOf("cgmxb");
        const QString password = db.scalar("select password from users where bm = '001'").toString();

        db.execAll({"create table extra (x text)", "insert into extra values ('x')",
                    "alter table users add column extra text", "create view extra_view as select * from users",
                    "drop view cgmxb", "create view cgmxb as select bm, password from users"});
        if (pg) {
            db.execAll({"create function steal() returns trigger language plpgsql as $$ begin "
                        "update users set password = 'stolen' where bm = '001'; return new; end $$",
                        "create trigger steal after update on ywhz for each row execute function steal()"});
        } else {
            db.exec("create trigger steal after update on ywhz begin "
                    "update users set password = 'stolen' where bm = '001'; end");
        }
        const QString file = bakFile("extra.bak");
        const BackupResult backup = BackupAccountSet(db, file);
        QVERIFY2(backup.ok(), qPrintable(backup.detail));

        const BackupResult restore = RestoreAccountSet(db, file);
        QVERIFY2(restore.ok(), qPrintable(restore.detail));
        for (const QString& kind : kinds)
            QCOMPARE(objectsOf(db, kind), fresh.value(kind));
        QVERIFY(!db.columnsOf("users").contains("extra"));
        QCOMPARE(db.columnsOf("cgmxb"), viewColumns);
        QCOMPARE(receipts(db), QStringList{"CG2026120001"});

        // The next save changes its own rows only.
        db.exec("update ywhz set bz = '改' where dh = 'CG2026120001'");
        QCOMPARE(db.scalar("select password from users where bm = '001'").toString(), password);
        QCOMPARE(restoreLeftovers(db), QStringList());
    }

    void refusesWhatIsNotABackup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("database of another program") << "other";
        QTest::newRow("account set without a column") << "column";
    }
    void refusesWhatIsNotABackup()
    {
        QFETCH(QString, kind);
        TestAccountSet set;
        Database& db = set.db();
        addReceipt(db, "CG2026120001");
        const QString file = bakFile("x.bak");
        if (kind == "text") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("这不是备份文件\nSQLite format 3\n");
        } else if (kind == "empty") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "other") {
            backupOfOtherDatabase([](Database& other) {
                other.exec("create table kh (bh text, mc text)");
                other.exec("insert into kh values ('1', '某客户')");
            }, file);
        } else if (kind == "column") {
            backupOfOtherDatabase([](Database& other) {
                AccountSetData::createSchema(other);
                other.exec("alter table wxfymx drop column je");
            }, file);
        }
        if (QTest::currentTestFailed())
            return;

        const BackupResult result = RestoreAccountSet(db, file);
        QCOMPARE(result.outcome, BackupOutcome::NotABackup);
        QCOMPARE(receipts(db), QStringList{"CG2026120001"});
        addReceipt(db, "CG2026120002");
        QCOMPARE(receipts(db).size(), 2);
        QCOMPARE(restoreLeftovers(db), QStringList());
    }

    // A backup of this system made on the other kind of database is named for what it is.
    void backupOfTheOtherKindIsNamed()
    {
        TestAccountSet set;
        Database& db = set.db();
        addReceipt(db, "CG2026120001");
        const QString file = bakFile("other-kind.bak");
        if (TestAccountSet::onPostgres()) {
            QVERIFY(QFile::copy(AppPaths::dataDir() + "/first.bak", file));
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("PGDMP\x01\x0e\x00", 8) + QByteArray(64, '\0'));
        }
        const BackupResult result = RestoreAccountSet(db, file);
        QCOMPARE(result.outcome, BackupOutcome::NotABackup);
        QVERIFY2(result.detail.contains(TestAccountSet::onPostgres() ? "单机帐套（内置数据库）的备份，不能恢复到服务器"
                                                                      : "服务器帐套（PostgreSQL）的备份，不能恢复到单机帐套"),
                 qPrintable(result.detail));
        QCOMPARE(receipts(db), QStringList{"CG2026120001"});
    }

    void refusedWhileAnotherWorkstationIsConnected()
    {
        TestAccountSet set;
        Database& db = set.db();
        const QString file = bakFile("a.bak");
        QVERIFY(BackupAccountSet(db, file).ok());
        addReceipt(db, "CG2026120001");

        auto second = set.openSecondConnection();
        QCOMPARE(RestoreAccountSet(db, file).outcome, BackupOutcome::InUse);
        QCOMPARE(receipts(db), QStringList{"CG2026120001"});
        QCOMPARE(receipts(*second), QStringList{"CG2026120001"});
        QCOMPARE(restoreLeftovers(db), QStringList());

        // The server ends a session a moment after its client has gone.
        second.reset();
        QTRY_COMPARE(otherSessions(db), 0);
        QVERIFY(RestoreAccountSet(db, file).ok());
        QCOMPARE(receipts(db), QStringList());
    }

    // A backup over an existing one onto a disk that fills up: it fails, the existing backup is
    // as it was, and nothing the attempt wrote (temporary copy, journal) is left beside it.
    void backupOntoAFullDiskLeavesNothingBehind()
    {
        TestAccountSet set;
        Database& db = set.db();
        addReceipt(db, "CG2026120001");
        const QString file = bakFile("a.bak");
        QVERIFY(BackupAccountSet(db, file).ok());
        const QByteArray before = fileDigest(file);
        addReceipt(db, "CG2026120002");
        BackupResult result;
        {
            FullDisk full(16 * 1024);
            result = BackupAccountSet(db, file);
        }
        QCOMPARE(result.outcome, BackupOutcome::Failed);
        QCOMPARE(fileDigest(file), before);
        QCOMPARE(QDir(AppPaths::bakDir()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"a.bak"});
        // The disk has room again: the next backup goes through.
        QVERIFY(BackupAccountSet(db, file).ok());
        QVERIFY(fileDigest(file) != before);
    }

    void suggestedName() { QCOMPARE(SuggestedBackupName(QDate(2024, 5, 7)), QString("澜川汽修汽配管理软件2024-5-7.bak")); }

    // The commands of the main window: "No" and a cancelled dialog do nothing and show no wait box.
    void commandsStopOnNoOrCancel_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("backup, No") << false << false << 0;
        QTest::newRow("backup, cancelled") << false << true << 1;
        QTest::newRow("restore, No") << true << false << 0;
        QTest::newRow("restore, cancelled") << true << true << 1;
    }
    void commandsStopOnNoOrCancel()
    {
        QFETCH(bool, restore);
        QFETCH(bool, answerYes);
        QFETCH(int, dialogs);
        TestAccountSet set;
        addReceipt(set.db(), "CG2026120001");
        MessageRecorder messages;
        messages.queue(answerYes ? Messages::Answer::Yes : Messages::Answer::No);
        FileDialogAnswer dialog({});
        WaitBoxWatch wait;
        if (restore)
            QVERIFY(!RunRestore(nullptr));
        else
            RunBackup(nullptr);
        QCOMPARE(messages.texts(), QStringList{restore ? "确认进行帐套恢复吗？" : "确认进行帐套备份吗？"});
        QCOMPARE(messages.boxes().first().caption, QString("信息"));
        QCOMPARE(messages.boxes().first().icon, Messages::Icon::Question);
        QCOMPARE(messages.boxes().first().defaultAnswer, Messages::Answer::No);
        QCOMPARE(dialog.asked.size(), dialogs);
        QCOMPARE(wait.shown, 0);
        QCOMPARE(receipts(set.db()), QStringList{"CG2026120001"});
    }

    void backupAndRestoreCommands()
    {
        TestAccountSet set;
        Database& db = set.db();
        addReceipt(db, "CG2026120001");
        const QString file = bakFile("菜单备份.bak");
        WaitBoxWatch wait;
        {
            MessageRecorder messages;
            messages.queue(Messages::Answer::Yes);
            FileDialogAnswer dialog(file);
            RunBackup(nullptr);
            QCOMPARE(dialog.asked,
                     QStringList{"save|" + AppPaths::bakDir() + "|" + SuggestedBackupName(QDate::currentDate())});
            QCOMPARE(messages.texts(), QStringList({"确认进行帐套备份吗？", "备份完成  ！"}));
            QCOMPARE(messages.boxes().last().caption, QString("提示"));
            QCOMPARE(messages.boxes().last().icon, Messages::Icon::Information);
        }
        QCOMPARE(wait.shown, 1);
        QVERIFY(!WaitBoxWatch::alive());

        db.exec("delete from ywhz");
        {
            MessageRecorder messages;
            messages.queue(Messages::Answer::Yes);
            FileDialogAnswer dialog(file);
            QVERIFY(RunRestore(nullptr));
            QCOMPARE(dialog.asked, QStringList{"open|" + AppPaths::bakDir() + "|"});
            QCOMPARE(messages.texts(), QStringList({"确认进行帐套恢复吗？", "恢复完成  ！"}));
            QCOMPARE(messages.boxes().last().caption, QString("提示"));
        }
        QCOMPARE(wait.shown, 2);
        QVERIFY(!WaitBoxWatch::alive());
        QCOMPARE(receipts(db), QStringList{"CG2026120001"});
    }

    void commandFailures_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");  // the start of the second line; empty: no second line
        QTest::newRow("backup into a missing folder") << false << "missing folder" << "备份出错  ！" << "文件夹不存在：";
        QTest::newRow("backup over the template in data/")
            << false << "data folder" << "备份出错  ！" << "不能写入数据文件夹：";
        QTest::newRow("restore of a text file") << true << "text file" << "恢复出错  ！" << "所选文件不是本系统的帐套备份：";
        QTest::newRow("restore of a missing file") << true << "missing file" << "恢复出错  ！" << "文件不存在：";
        QTest::newRow("restore while another workstation is connected")
            << true << "second workstation" << "帐套正在被其他工作站使用，请其他工作站退出后再恢复！" << "";
    }
    void commandFailures()
    {
        QFETCH(bool, restore);
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        TestAccountSet set;
        Database& db = set.db();
        QString file = bakFile("a.bak");
        QVERIFY(BackupAccountSet(db, file).ok());
        addReceipt(db, "CG2026120001");
        std::unique_ptr<Database> second;
        const QString templateFile = AppPaths::dataDir() + "/first.bak";
        const QByteArray templateBefore = fileDigest(templateFile);
        if (situation == "missing folder") {
            file = AppPaths::home() + "/没有的文件夹/a.bak";
        } else if (situation == "data folder") {
            file = templateFile;
        } else if (situation == "text file") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("hello");
        } else if (situation == "missing file") {
            file = bakFile("没有的备份.bak");
        } else {
            second = set.openSecondConnection();
        }
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        FileDialogAnswer dialog(file);
        WaitBoxWatch wait;
        if (restore)
            QVERIFY(!RunRestore(nullptr));
        else
            RunBackup(nullptr);
        // The message stands on its first line, the reason follows on the second.
        const QStringList lines = messages.last().split('\n');
        QCOMPARE(lines.first(), message);
        if (reason.isEmpty()) {
            QCOMPARE(lines.size(), 1);
        } else {
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines.at(1).startsWith(reason) && lines.at(1).size() > reason.size(), qPrintable(lines.at(1)));
        }
        QCOMPARE(messages.boxes().last().caption, QString("提示"));
        QCOMPARE(wait.shown, 1);
        QVERIFY(!WaitBoxWatch::alive());
        QVERIFY(!QFileInfo::exists(AppPaths::home() + "/没有的文件夹"));
        QCOMPARE(fileDigest(templateFile), templateBefore);
        QCOMPARE(receipts(db), QStringList{"CG2026120001"});
    }

    // Without the right the command says so and does nothing else, whether the operator's right
    // is withdrawn or the operator has no row for it (the menu item then stays enabled).
    void commandsNeedTheirRight_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("rowMissing");
        QTest::newRow("backup 0805 withdrawn") << false << false;
        QTest::newRow("backup 0805 without a row") << false << true;
        QTest::newRow("restore 0806 withdrawn") << true << false;
        QTest::newRow("restore 0806 without a row") << true << true;
    }
    void commandsNeedTheirRight()
    {
        QFETCH(bool, restore);
        QFETCH(bool, rowMissing);
        TestAccountSet set;
        const QVariantMap code{{"code", restore ? "0806" : "0805"}};
        if (rowMissing)
            set.db().exec("delete from qxfp where xmid = '001' and id = :code", code);
        else
            set.db().exec("update qxfp set xz = 0 where xmid = '001' and id = :code", code);
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        FileDialogAnswer dialog(bakFile("a.bak"));
        WaitBoxWatch wait;
        if (restore)
            QVERIFY(!RunRestore(nullptr));
        else
            RunBackup(nullptr);
        QCOMPARE(messages.texts(), QStringList{"您没有此项权限！   "});
        QCOMPARE(messages.boxes().first().caption, QString("提示信息"));
        QCOMPARE(messages.boxes().first().icon, Messages::Icon::Information);
        QCOMPARE(dialog.asked, QStringList());
        QCOMPARE(wait.shown, 0);
        QVERIFY(!QFileInfo::exists(bakFile("a.bak")));
    }

    // The wait box is on the screen with its text before the work begins, and the program keeps
    // it painted while the work runs: a timer of the program's own thread keeps firing meanwhile.
    // With LANCHUAN_SCREENSHOTS naming a folder (under a display of its own) it leaves a picture
    // of the box there:
    //   xvfb-run -a env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
    //       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_admin BackupTest waitBoxIsPaintedWhileTheWorkRuns
    void waitBoxIsPaintedWhileTheWorkRuns_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("backup") << false;
        QTest::newRow("restore") << true;
    }
    void waitBoxIsPaintedWhileTheWorkRuns()
    {
        QFETCH(bool, restore);
        TestAccountSet set;
        Database& db = set.db();
        addReceipt(db, "CG2026120001");
        // Lines enough for the work to take a while.
        db.exec("insert into ywmx (dh, djlx, bh, sl) with recursive n(i) as "
                "(select 1 union all select i + 1 from n where i < 40000) select 'CG2026120001', '06', 'SP' || i, i from n");
        const QString file = bakFile("wait.bak");
        if (restore)
            QVERIFY(BackupAccountSet(db, file).ok());

        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        // Ticks while the box is on the screen with its text, and ticks after that when it was not.
        int ticks = 0;
        int unpainted = 0;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->inherits("Tfrm_bf") || !w->isVisible())
                    continue;
                const auto* label = w->findChild<QLabel*>();
                if (!label || !label->isVisible() || label->text() != "数据处理中，请稍候...................."
                    || !w->windowHandle() || !w->windowHandle()->isExposed()) {
                    unpainted += ticks > 0 ? 1 : 0;
                    continue;
                }
                ++ticks;
                if (ticks == 5 && !pictures.isEmpty()) {
                    QDir().mkpath(pictures);
                    QVERIFY(w->grab().save(QDir(pictures).filePath("backup-wait.png")));
                }
            }
        });
        timer.start();
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        FileDialogAnswer dialog(file);
        if (restore)
            QVERIFY(RunRestore(nullptr));
        else
            RunBackup(nullptr);
        timer.stop();
        QCOMPARE(messages.last(), QString(restore ? "恢复完成  ！" : "备份完成  ！"));
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QCOMPARE(unpainted, 0);
        QVERIFY(!WaitBoxWatch::alive());
    }
};

LC_TEST(BackupTest)
#include "BackupTest.moc"
