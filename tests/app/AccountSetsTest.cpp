#include "AccountSetData.h"
#include "AccountSets.h"
#include "AppPaths.h"
#include "GlobalState.h"
#include "Query.h"
#include "Schema.h"
#include "SeatProcess.h"
#include "Tdm.h"
#include "TestOperators.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_login1.h"
#include "Tfrm_login3.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>

LC_BOTH_BACKENDS

namespace {
int serial = 0;

// The register and the server of one test: on SQLite the files in data/, on PostgreSQL a register
// database of the test's own (with the register table made) and account-set codes of its own.
class Server {
public:
    explicit Server(bool makeRegisterTable = true)
    {
        Database& reg = *dm->ADOConnection2;
        if (TestAccountSet::onPostgres()) {
            m_tag = QString("t%1x%2").arg(QCoreApplication::applicationPid()).arg(++serial);
            maintenance()->exec(QString("CREATE DATABASE %1reg").arg(m_tag));
            reg.open(G.ConnectionPrefix + m_tag + "reg");
        } else {
            reg.open(G.ConnectionPrefix + "master", Database::OpenMode::Create);
        }
        if (makeRegisterTable)
            AccountSets::createRegister(reg);
    }
    ~Server()
    {
        dm->ADOConnection2->close();
        if (m_tag.isEmpty())
            return;
        dm->ADOConnection1->close();
        auto m = maintenance();
        QSqlQuery q = m->run("select datname from pg_database where datname like :tag", {{"tag", m_tag + "%"}});
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        q.finish();
        for (const QString& n : names)
            m->exec(QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(n));
    }
    // A code of this test: unique on a shared PostgreSQL server.
    QString code(const QString& stem) const { return m_tag.isEmpty() ? stem : m_tag + stem; }
    bool setExists(const QString& code) const
    {
        if (m_tag.isEmpty())
            return QFile::exists(AppPaths::dataDir() + "/" + code + ".db");
        return maintenance()->scalar("select 1 from pg_database where datname = :n", {{"n", code}}).isValid();
    }
    // The files of the data folder; on the shared server the databases of this test and any
    // database of the given name.
    int databaseCount(const QString& name) const
    {
        if (m_tag.isEmpty())
            return int(QDir(AppPaths::dataDir()).entryList(QDir::Files).size());
        return maintenance()
            ->scalar("select count(*) from pg_database where datname like :tag or datname = :name",
                     {{"tag", m_tag + "%"}, {"name", name}})
            .toInt();
    }
    static std::unique_ptr<Database> maintenance()
    {
        auto db = std::make_unique<Database>();
        db->open(TestAccountSet::postgresPrefix() + "postgres");
        return db;
    }

private:
    QString m_tag;
};

QStringList registerRows()
{
    Query q(dm->ADOConnection2);
    q.open("select * from qxqp_ztmc order by id");
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << q.str("id") + ":" + q.str("code") + ":" + q.str("ztmc");
    return rows;
}

// "新建帐套" from the manager with the given code, name and opening date.
QStringList createSet(Tfrm_login1& manager, const QString& code, const QString& name, const QDate& opening)
{
    MessageRecorder messages;
    ModalDriver driver([&](QDialog* d) {
        auto* w = qobject_cast<Tfrm_login3*>(d);
        w->Edit1->setText(code);
        w->Edit2->setText(name);
        w->DateTimePicker1->setDate(opening);
        w->BitBtn1Click();
        return w->result();
    });
    manager.BitBtn3Click();
    return messages.texts();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files of an embedded set in the data folder (none on PostgreSQL).
QStringList setFiles(const QString& code)
{
    if (TestAccountSet::onPostgres())
        return {};
    return QDir(AppPaths::dataDir()).entryList({code + ".db*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// "删除" of the current set in the manager, confirmed and with its operator's login.
QStringList deleteSet(Tfrm_login1& manager, const QString& code)
{
    if (!manager.registerQuery()->locate("code", code))
        return {"not listed: " + code};
    MessageRecorder messages;
    messages.queue(Messages::Answer::Yes);
    ModalDriver driver([](QDialog* d) { return TestOperators::answerLogin(d, "系统管理员", "", QDate(2026, 1, 1)); });
    manager.BitBtn4Click();
    return messages.texts();
}

// Another workstation in a process of its own: it opens an account set, saves into it, leaves it.
QString seatCommand(const QString& command)
{
    Database& conn = *dm->ADOConnection1;
    const QString argument = command.section(' ', 1);
    if (command.startsWith(QLatin1String("open "))) {
        conn.open(G.ConnectionPrefix + argument);
        return QStringLiteral("in");
    }
    if (command.startsWith(QLatin1String("save "))) {
        conn.exec("insert into dw (mc) values (:mc)", {{"mc", argument}});
        return QStringLiteral("saved");
    }
    if (command == QLatin1String("leave")) {
        conn.close();
        return QStringLiteral("left");
    }
    return QStringLiteral("unknown command ") + command;
}
} // namespace

class AccountSetsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SeatProcess::serveIfSeat(&seatCommand); }
    void init() { LC_REQUIRE_BACKEND(); }

    // A set made before rows carried versions gets them when it is opened, and its writes are then
    // checked like any other's.
    void olderSetGetsRowVersions()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ckda (bh, mc) values ('01', '一号库')");
        for (const char* table : {"ckda", "ywhz"}) {
            db.exec(QStringLiteral("drop trigger %1_rowver%2").arg(table, TestAccountSet::onPostgres() ? QStringLiteral(" on ") + table : QString()));
            db.exec(QStringLiteral("alter table %1 drop column rowver").arg(table));
        }
        db.forgetColumns();
        QVERIFY(!db.columnsOf("ckda").contains("rowver"));
        AccountSetData::upgradeSchema(db);
        QVERIFY(db.columnsOf("ckda").contains("rowver") && db.columnsOf("ywhz").contains("rowver"));
        QCOMPARE(db.scalar("select rowver from ckda").toInt(), 0);
        db.exec("update ckda set mc = '甲库'");
        QCOMPARE(db.scalar("select rowver from ckda").toInt(), 1);
        AccountSetData::upgradeSchema(db);  // nothing more to add
        QCOMPARE(db.scalar("select mc from ckda").toString(), QString("甲库"));
    }

    // Two workstations open an older set at the same moment: one upgrades it, the other waits and
    // then finds it upgraded; neither is refused.
    void olderSetOpenedByTwoAtOnce()
    {
        TestAccountSet set;
        Database& db = set.db();
        for (const char* table : {"ckda", "ywhz"}) {
            db.exec(QStringLiteral("drop trigger %1_rowver%2").arg(table, TestAccountSet::onPostgres() ? QStringLiteral(" on ") + table : QString()));
            db.exec(QStringLiteral("alter table %1 drop column rowver").arg(table));
        }
        db.forgetColumns();
        const QString connection = set.connectionText();
        for (int round = 0; round < 3; ++round) {
            QString errors[2];
            std::atomic<int> ready{0};
            auto open = [&](int seat) {
                try {
                    Database own;
                    own.open(connection);
                    own.forgetColumns();
                    ++ready;
                    while (ready.load() < 2)
                        std::this_thread::yield();
                    AccountSetData::upgradeSchema(own);
                } catch (const DbError& e) {
                    errors[seat] = e.message();
                }
            };
            std::thread a(open, 0), b(open, 1);
            a.join();
            b.join();
            QCOMPARE(errors[0], QString());
            QCOMPARE(errors[1], QString());
            db.forgetColumns();
            QVERIFY(db.columnsOf("ckda").contains("rowver") && db.columnsOf("ywhz").contains("rowver"));
            db.exec("drop trigger ywhz_rowver" + QString(TestAccountSet::onPostgres() ? " on ywhz" : ""));
            db.exec("alter table ywhz drop column rowver");
            db.forgetColumns();
        }
    }

    // A set whose version triggers are those of an earlier version (every UPDATE that left the
    // version as it stood raised it) gets the triggers that keep a marked version when it is
    // opened, once; a set that has them is opened without a write to its schema.
    void olderVersionTriggersRenewed()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ckda (bh, mc) values ('01', '一号库')");
        const bool pg = TestAccountSet::onPostgres();
        // The server's own mark of a change of the schema.
        const auto schemaMark = [&] {
            return pg ? db.scalar("select xmin::text from pg_proc where proname = 'lc_raise_rowver'").toString()
                      : db.scalar("pragma schema_version").toString();
        };
        const QString current = schemaMark();
        AccountSetData::upgradeSchema(db);
        QCOMPARE(schemaMark(), current);

        if (pg) {
            db.exec("CREATE OR REPLACE FUNCTION lc_raise_rowver() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                    "BEGIN\n  IF NEW.rowver = OLD.rowver THEN\n    NEW.rowver := OLD.rowver + 1;\n  END IF;\n"
                    "  RETURN NEW;\nEND\n$$");
        } else {
            db.exec("drop trigger ckda_rowver");
            db.exec("CREATE TRIGGER ckda_rowver AFTER UPDATE ON ckda FOR EACH ROW WHEN NEW.rowver = OLD.rowver\n"
                    "BEGIN UPDATE ckda SET rowver = OLD.rowver + 1 WHERE rowid = NEW.rowid; END");
        }
        const QString older = schemaMark();
        AccountSetData::upgradeSchema(db);
        const QString renewed = schemaMark();
        QVERIFY(renewed != older);
        AccountSetData::upgradeSchema(db);
        QCOMPARE(schemaMark(), renewed);

        const auto version = [&] { return db.scalar("select rowver from ckda where bh = '01'").toInt(); };
        db.exec("update ckda set mc = '甲库'");
        QCOMPARE(version(), 1);
        db.exec("update ckda set mc = '乙库', " + schema::keptVersion());
        QCOMPARE(version(), 1);
        QCOMPARE(db.scalar("select mc from ckda").toString(), QString("乙库"));
        db.exec("update ckda set mc = '丙库'");
        QCOMPARE(version(), 2);
    }

    void createOpenAndDelete()
    {
        TestAccountSet set;
        Server server;
        Database& reg = *dm->ADOConnection2;
        // Numbers may have gaps: a new set takes the highest plus one.
        AccountSets::addToRegister(reg, 1, server.code("old1"), "旧帐套一");
        AccountSets::addToRegister(reg, 3, server.code("old3"), "旧帐套三");
        Tfrm_login1 manager;
        manager.FormShow();
        QCOMPARE(manager.registerQuery()->recordCount(), 2);

        const QString a = server.code("ab_1");
        QCOMPARE(createSet(manager, a, "新公司's帐套", QDate(2026, 3, 1)), QStringList{"成功完成！   "});
        QVERIFY(server.setExists(a));
        QCOMPARE(registerRows().last(), QString("4:%1:新公司's帐套").arg(a));
        QCOMPARE(manager.registerQuery()->recordCount(), 3);  // the manager lists it at once
        QCOMPARE(dm->ADOConnection1->scalar("select kzrq from xtpz").toString(), QString("2026-03-01"));
        QCOMPARE(dm->ADOConnection1->scalar("select name from users where bm = '001'").toString(), QString("系统管理员"));

        // Open it: the login runs on it and the set becomes the open one.
        QVERIFY(manager.registerQuery()->locate("code", a));
        {
            ModalDriver driver([](QDialog* d) { return TestOperators::answerLogin(d, "系统管理员", "", QDate(2026, 3, 5)); });
            manager.BitBtn1Click();
        }
        QCOMPARE(G.LoginResult, QString("1"));
        QCOMPARE(G.AccountSetCode, a);
        QCOMPARE(G.AccountSetName, QString("新公司's帐套"));
        QCOMPARE(G.OpeningDate, QString("2026-03-01"));
        QCOMPARE(manager.result(), int(QDialog::Accepted));

        // The open set cannot be deleted here.
        {
            MessageRecorder messages;
            manager.BitBtn4Click();
            QCOMPARE(messages.texts(), QStringList{"正在打开的帐套不能在这里删除！    "});
        }
        QVERIFY(server.setExists(a));

        // Another set is deleted after its operator has confirmed, without touching the session.
        const QString b = server.code("second");
        QCOMPARE(createSet(manager, b, "第二帐套", QDate(2026, 1, 1)), QStringList{"成功完成！   "});
        TestOperators::add(*dm->ADOConnection1, "009", "主管", "pw");
        const QString sessionUser = G.LoginUserName;
        QVERIFY(manager.registerQuery()->locate("code", b));
        {
            MessageRecorder messages;
            messages.queue(Messages::Answer::Yes);
            ModalDriver driver([](QDialog* d) { return TestOperators::answerLogin(d, "主管", "pw", QDate(2020, 1, 1)); });
            manager.BitBtn4Click();
            QCOMPARE(messages.texts(), QStringList{"确实要删除吗?    "});
            QCOMPARE(messages.boxes().first().caption, QString("操作确认"));
        }
        QVERIFY(!server.setExists(b));
        QVERIFY(!registerRows().join(' ').contains(b));
        QCOMPARE(manager.registerQuery()->recordCount(), 3);
        QCOMPARE(G.LoginUserName, sessionUser);
        QCOMPARE(G.AccountSetCode, a);
    }

    // A set that another workstation has open (in a process of its own, or on another connection)
    // is not deleted: the operator is told, naming the set, nothing of it is removed and the other
    // workstation's next save reaches it. Once nobody uses it, it is deleted.
    void setInUseIsNotDeleted_data()
    {
        QTest::addColumn<bool>("process");
        QTest::newRow("another process") << true;
        QTest::newRow("another connection") << false;
    }
    void setInUseIsNotDeleted()
    {
        QFETCH(bool, process);
        TestAccountSet set;
        Server server;
        Tfrm_login1 manager;
        manager.FormShow();
        const QString code = server.code("busy");
        QCOMPARE(createSet(manager, code, "乙公司帐套", QDate(2026, 1, 1)), QStringList{"成功完成！   "});
        dm->ADOConnection1->close();

        std::unique_ptr<SeatProcess> seat;
        std::unique_ptr<Database> other;
        if (process) {
            seat = std::make_unique<SeatProcess>("AccountSetsTest", QTest::currentTestFunction());
            QVERIFY(seat->ready());
            QCOMPARE(seat->ask("open " + code), QString("in"));
        } else {
            other = std::make_unique<Database>();
            other->open(G.ConnectionPrefix + code);
        }
        auto save = [&](const QString& name) {
            if (seat)
                return seat->ask("save " + name);
            other->exec("insert into dw (mc) values (:mc)", {{"mc", name}});
            return QString("saved");
        };
        QCOMPARE(save("甲"), QString("saved"));
        const QStringList files = setFiles(code);

        QCOMPARE(deleteSet(manager, code),
                 (QStringList{"确实要删除吗?    ", "帐套“乙公司帐套”正在被其他工作站使用，请其他工作站退出后再删除！    "}));
        QVERIFY(server.setExists(code));
        QCOMPARE(setFiles(code), files);
        QVERIFY(registerRows().join(' ').contains(code));
        QCOMPARE(save("乙"), QString("saved"));
        {
            Database fresh;
            fresh.open(G.ConnectionPrefix + code);
            QCOMPARE(fresh.scalar("select count(*) from dw where mc in ('甲', '乙')").toInt(), 2);
        }

        if (seat)
            QCOMPARE(seat->ask("leave"), QString("left"));
        other.reset();
        QCOMPARE(deleteSet(manager, code), QStringList{"确实要删除吗?    "});
        QVERIFY(!server.setExists(code));
        QCOMPARE(setFiles(code), QStringList());
        QVERIFY(!registerRows().join(' ').contains(code));
    }

    // A workstation that opens the set while its deletion is at work. Before the deletion holds the
    // set alone, the deletion is refused and the workstation keeps a set it can write into; once
    // it holds it, the workstation's open waits, then fails, and no file of the set is left.
    void openedDuringTheDeletion_data()
    {
        // The set is opened as the deletion takes its lock (BEGIN EXCLUSIVE): just before, or just after.
        QTest::addColumn<bool>("deleted");
        QTest::newRow("between the check and the lock") << false;
        QTest::newRow("while the set is held") << true;
    }
    void openedDuringTheDeletion()
    {
        QFETCH(bool, deleted);
        if (TestAccountSet::onPostgres())
            QSKIP("the files of the embedded database");
        TestAccountSet set;
        Server server;
        const QString code = "racing";
        AccountSets::createFromFile(*dm->ADOConnection2, G.ConnectionPrefix, code, AppPaths::dataDir() + "/first.bak");
        const QString connection = G.ConnectionPrefix + code;

        std::unique_ptr<Database> other;  // opens at once (no lock is held yet)
        std::thread late;                 // opens and waits for the lock
        std::atomic<bool> started{false};
        QString lateError;
        struct HookGuard {
            ~HookGuard() { Database::setFaultHook({}); }
        } guard;
        Database::setFaultHook([&](Database&, const QString& sql, bool answered) {
            if (answered != deleted || sql != "BEGIN EXCLUSIVE" || started.exchange(true))
                return;
            if (!deleted) {
                other = std::make_unique<Database>();
                other->open(connection);
                return;
            }
            late = std::thread([&] {
                try {
                    Database db;
                    db.open(connection);
                    db.exec("insert into dw (mc) values ('迟到')");
                } catch (const DbError& e) {
                    lateError = e.message();
                }
            });
            QThread::msleep(300);
        });
        QString refusal;
        QString failure;
        try {
            AccountSets::drop(*dm->ADOConnection2, G.ConnectionPrefix, code);
        } catch (const AccountSets::SetInUse& e) {
            refusal = e.message();
        } catch (const DbError& e) {
            failure = e.message();
        }
        Database::setFaultHook({});
        if (late.joinable())
            late.join();
        QVERIFY(started);
        QCOMPARE(failure, QString());
        if (deleted) {
            QCOMPARE(refusal, QString());
            QVERIFY2(!lateError.isEmpty(), "the late workstation wrote into a deleted set");
            QCOMPARE(setFiles(code), QStringList());
        } else {
            QVERIFY(!refusal.isEmpty());
            QVERIFY(server.setExists(code));
            other->exec("insert into dw (mc) values ('留下')");
            Database fresh;
            fresh.openSqliteFile(AppPaths::dataDir() + "/" + code + ".db", Database::OpenMode::ReadOnly);
            QCOMPARE(fresh.scalar("select count(*) from dw where mc = '留下'").toInt(), 1);
        }
    }

    void deletionNeedsTheOperatorsLogin()
    {
        TestAccountSet set;
        Server server;
        Tfrm_login1 manager;
        manager.FormShow();
        const QString code = server.code("keep");
        QCOMPARE(createSet(manager, code, "保留", QDate(2026, 1, 1)), QStringList{"成功完成！   "});
        QVERIFY(manager.registerQuery()->locate("code", code));
        {
            MessageRecorder messages;
            messages.queue(Messages::Answer::Yes);
            ModalDriver driver([](QDialog* d) {
                // A wrong password is refused; then the login is cancelled.
                TestOperators::answerLogin(d, "系统管理员", "wrong", QDate(2026, 1, 1));
                return 0;
            });
            manager.BitBtn4Click();
            QCOMPARE(messages.texts(), (QStringList{"确实要删除吗?    ", "密码错误!"}));
        }
        {
            MessageRecorder messages;  // No to the question: not even the login is asked
            ModalDriver driver([](QDialog*) { return 0; });
            manager.BitBtn4Click();
            QVERIFY(driver.shown().isEmpty());
        }
        QVERIFY(server.setExists(code));
        QCOMPARE(registerRows().size(), 1);
    }

    void codeIsCheckedBeforeAnythingIsTouched_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("quote") << "ab'c" << "注意：帐套代码不能用汉字  ";
        QTest::newRow("dot") << "ab.c" << "注意：帐套代码不能用汉字  ";
        QTest::newRow("slash") << "../ab" << "注意：帐套代码不能用汉字  ";
        QTest::newRow("space") << "ab c" << "注意：帐套代码不能用汉字  ";
        QTest::newRow("minus at the end") << "abc-" << "注意：帐套代码不能用汉字  ";
        QTest::newRow("chinese") << "ab中" << "注意：帐套代码不能用汉字  ";
        QTest::newRow("first a digit") << "1abc" << "帐套代号第一位不能用数字";
        QTest::newRow("the register's own name") << "master" << "帐套代码已经使用。   ";
    }
    void codeIsCheckedBeforeAnythingIsTouched()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        TestAccountSet set;
        Server server;
        Tfrm_login1 manager;
        manager.FormShow();
        const int databases = server.databaseCount(code);
        const QString connected = dm->ADOConnection1->connectionText();
        const QStringList texts = createSet(manager, code, "名称", QDate(2026, 1, 1));
        QVERIFY(!texts.isEmpty());
        QCOMPARE(texts.first(), message);
        QCOMPARE(server.databaseCount(code), databases);
        QVERIFY(registerRows().isEmpty());
        QCOMPARE(dm->ADOConnection1->connectionText(), connected);
        // The service refuses such a code as well, whoever calls it.
        QVERIFY(!AccountSets::isValidCode(code) || AccountSets::isReservedCode(code));
        QVERIFY_THROWS_EXCEPTION(DbError, AccountSets::createFromFile(*dm->ADOConnection2, G.ConnectionPrefix, code,
                                                                      AppPaths::dataDir() + "/first.bak"));
        QCOMPARE(server.databaseCount(code), databases);
    }

    void existingCodeAndEmptyBoxesAreRefused()
    {
        TestAccountSet set;
        Server server;
        Tfrm_login1 manager;
        manager.FormShow();
        const QString code = server.code("dup");
        QCOMPARE(createSet(manager, code, "第一个", QDate(2026, 1, 1)), QStringList{"成功完成！   "});
        dm->ADOConnection1->exec("insert into dw (mc) values ('台')");
        QCOMPARE(createSet(manager, code, "第二个", QDate(2026, 1, 1)), QStringList{"帐套代码已经使用。   "});
        QCOMPARE(createSet(manager, "", "名称", QDate(2026, 1, 1)), QStringList{"请输入帐套代号。   "});
        QCOMPARE(createSet(manager, server.code("x"), "  ", QDate(2026, 1, 1)), QStringList{"请输入帐套名称。   "});
        // The first set was not replaced.
        Database first;
        first.open(G.ConnectionPrefix + code);
        QCOMPARE(first.scalar("select count(*) from dw where mc = '台'").toInt(), 1);
        QCOMPARE(registerRows().size(), 1);
    }

    void demoSetFromItsBackup()
    {
        TestAccountSet set;
        Server server;
        const QString code = server.code("demo");
        AccountSets::createFromFile(*dm->ADOConnection2, G.ConnectionPrefix, code, AppPaths::dataDir() + "/quarn_qxqp");
        Database demo;
        demo.open(G.ConnectionPrefix + code);
        Database source;
        source.openSqliteFile(AppPaths::dataDir() + "/quarn_qxqp", Database::OpenMode::ReadOnly);
        for (const char* table : {"ywhz", "ywmx", "users", "qxfp", "qxmx", "spda"})
            QCOMPARE(demo.scalar(QString("select count(*) from %1").arg(table)).toInt(),
                     source.scalar(QString("select count(*) from %1").arg(table)).toInt());
        QCOMPARE(demo.scalar("select kzrq from xtpz").toString(), QString("2026-01-01"));
    }

    void firstUseMakesTheRegisterAndTheDemoSet()
    {
        if (TestAccountSet::onPostgres())
            QSKIP("the demo set's fixed name is made only on the embedded server here");
        TestAccountSet set;
        Server server(false);
        {
            Tfrm_login1 manager;
            manager.FormShow();
            QCOMPARE(registerRows(), QStringList{"1:quarn_qxqp:演示帐套"});
            QCOMPARE(manager.registerQuery()->row(), 0);
        }
        QVERIFY(server.setExists("quarn_qxqp"));
    }

    // A data folder copied without its register (or without the register's journal): the demo set
    // that stands there is listed as it is, with every row it holds; a file there that is not an
    // account set is left byte for byte, and the operator is told what to do.
    void lostRegisterKeepsTheSetsThatStand()
    {
        if (TestAccountSet::onPostgres())
            QSKIP("the files of the data folder");
        TestAccountSet set;
        const QString demoFile = AppPaths::dataDir() + "/quarn_qxqp.db";
        {
            QVERIFY(QFile::copy(AppPaths::dataDir() + "/quarn_qxqp", demoFile));
            Database demo;
            demo.openSqliteFile(demoFile);
            for (int i = 1; i <= 3; ++i)
                demo.exec("insert into wxhz (dh, rq) values (:dh, '2026-12-01')", {{"dh", QString("WX%1").arg(i)}});
        }
        Database before;
        before.openSqliteFile(demoFile, Database::OpenMode::ReadOnly);
        const int orders = before.scalar("select count(*) from wxhz").toInt();
        before.close();
        {
            Server server(false);
            MessageRecorder messages;
            Tfrm_login1 manager;
            manager.FormShow();
            QCOMPARE(messages.texts(), QStringList());
            QCOMPARE(registerRows(), QStringList{"1:quarn_qxqp:演示帐套"});
        }
        Database after;
        after.openSqliteFile(demoFile, Database::OpenMode::ReadOnly);
        QCOMPARE(after.scalar("select count(*) from wxhz").toInt(), orders);
        QCOMPARE(after.scalar("select count(*) from wxhz where dh like 'WX_'").toInt(), 3);
        after.close();

        // Not an account set: nothing is made over it, and the register is not made either.
        QFile::remove(AppPaths::dataDir() + "/master.db");
        QFile::remove(demoFile);
        {
            QFile other(demoFile);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("明细账 2026\n");
        }
        const QByteArray bytes = fileBytes(demoFile);
        Server server(false);
        MessageRecorder messages;
        Tfrm_login1 manager;
        manager.FormShow();
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.last().contains(QDir::toNativeSeparators(demoFile)) && messages.last().contains("移出数据文件夹"),
                 qPrintable(messages.last()));
        QCOMPARE(fileBytes(demoFile), bytes);
        QVERIFY(!AccountSets::registerExists(*dm->ADOConnection2));
    }

    // A new set whose code already has a set where it would be made (a file of an earlier set in
    // data/, or its journal; a database on the server) is refused, naming it; what stands is left
    // byte for byte and nothing is registered.
    void newSetNeverReplacesOneThatStands_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("set file") << "";
        QTest::newRow("journal left alone") << "-wal";
    }
    void newSetNeverReplacesOneThatStands()
    {
        QFETCH(QString, suffix);
        TestAccountSet set;
        Server server;
        const QString code = server.code("old");
        QString standing;
        QByteArray bytes;
        if (TestAccountSet::onPostgres()) {
            if (!suffix.isEmpty())
                QSKIP("files of the embedded database");
            AccountSets::createFromFile(*dm->ADOConnection2, G.ConnectionPrefix, code, AppPaths::dataDir() + "/first.bak");
            Database old;
            old.open(G.ConnectionPrefix + code);
            old.exec("insert into dw (mc) values ('旧单位')");
            standing = code;
        } else {
            standing = AppPaths::dataDir() + "/" + code + ".db" + suffix;
            QVERIFY(QFile::copy(AppPaths::dataDir() + "/first.bak", standing));
            if (suffix.isEmpty()) {
                Database old;
                old.openSqliteFile(standing);
                old.exec("insert into dw (mc) values ('旧单位')");
                old.exec("PRAGMA journal_mode = DELETE");
            }
            bytes = fileBytes(standing);
        }
        Tfrm_login1 manager;
        manager.FormShow();
        const QStringList texts = createSet(manager, code, "新帐套", QDate(2026, 1, 1));
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(TestAccountSet::onPostgres() ? code : QDir::toNativeSeparators(standing))
                     && texts.first().contains("请换一个帐套代码"),
                 qPrintable(texts.first()));
        QVERIFY(registerRows().isEmpty());
        if (TestAccountSet::onPostgres()) {
            Database old;
            old.open(G.ConnectionPrefix + code);
            QCOMPARE(old.scalar("select count(*) from dw where mc = '旧单位'").toInt(), 1);
        } else {
            QCOMPARE(fileBytes(standing), bytes);
            if (!suffix.isEmpty())
                QVERIFY(!QFileInfo::exists(AppPaths::dataDir() + "/" + code + ".db"));
        }
        // The routine itself refuses too, whoever calls it.
        try {
            AccountSets::createFromFile(*dm->ADOConnection2, G.ConnectionPrefix, code, AppPaths::dataDir() + "/first.bak");
            QFAIL("made over a set that stands");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains("请换一个帐套代码"));
        }
        if (!TestAccountSet::onPostgres())
            QCOMPARE(fileBytes(standing), bytes);
    }

    void failedFirstUseIsNotRepeated()
    {
        if (TestAccountSet::onPostgres())
            QSKIP("the demo set's fixed name is made only on the embedded server here");
        TestAccountSet set;
        Server server(false);
        QFile::remove(AppPaths::dataDir() + "/quarn_qxqp");
        MessageRecorder messages;
        {
            Tfrm_login1 manager;
            manager.FormShow();
            manager.BitBtn1Click();  // an empty register: nothing happens
            manager.BitBtn4Click();
        }
        QCOMPARE(messages.texts(), QStringList{"初始化帐套出现错误。   "});
        QVERIFY(AccountSets::registerExists(*dm->ADOConnection2));
        QVERIFY(registerRows().isEmpty());
        QVERIFY(!server.setExists("quarn_qxqp"));
        messages.clear();
        Tfrm_login1 again;
        again.FormShow();
        QVERIFY(messages.texts().isEmpty());
    }
};

LC_TEST(AccountSetsTest)
#include "AccountSetsTest.moc"
