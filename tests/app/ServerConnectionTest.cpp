/*
 * Drives the connection window Tfrm_login and checks what a connect attempt leaves in the global
 * login state, the ini file, the password file and the environment. A case builds a TestAccountSet
 * before the window, sets the fields, calls the button handlers directly and then reads G, dm and
 * the files. Three cases skip on PostgreSQL and one runs there alone. Where a password is typed,
 * PasswordFileEnv is built before the click, because PGPASSFILE belongs to the whole process.
 */
#include "AppPaths.h"
#include "GlobalState.h"
#include "ServerConnection.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_login.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>

LC_BOTH_BACKENDS

namespace {
QString iniText()
{
    // A file that cannot be opened gives the same empty text as an empty file.
    QFile f(AppPaths::iniFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Keeps PGPASSFILE as the test found it.
struct PasswordFileEnv {
    QByteArray value = qgetenv("PGPASSFILE");
    // Kept apart from the value because qgetenv returns an empty array both for an unset variable
    // and for an empty one.
    bool set = qEnvironmentVariableIsSet("PGPASSFILE");
    // Runs on a failed check too, since QVERIFY and QCOMPARE return from the test function, so
    // later tests do not inherit a changed variable.
    ~PasswordFileEnv()
    {
        if (set)
            qputenv("PGPASSFILE", value);
        else
            qunsetenv("PGPASSFILE");
    }
};

// host and port of the PostgreSQL test server as "host:port".
QString testServer()
{
    QString host, port;
    for (const QString& part : qEnvironmentVariable("LANCHUAN_TEST_PG").split(' ', Qt::SkipEmptyParts)) {
        if (part.startsWith("host="))
            host = part.mid(5);
        else if (part.startsWith("port="))
            port = part.mid(5);
    }
    return port.isEmpty() ? host : host + ":" + port;
}
} // namespace

class ServerConnectionTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void firstStartDefaultsAndLocalServer()
    {
        if (TestAccountSet::onPostgres())
            QSKIP("the embedded server");
        TestAccountSet set;
        MessageRecorder messages;
        // Set to "0" first, so that the "1" checked below must come from the connect.
        G.LoginResult = "0";
        Tfrm_login w;
        w.show();
        QCOMPARE(w.Edit1->text(), QString("#local#"));
        QCOMPARE(w.Edit2->text(), QString("sa"));
        QCOMPARE(w.Edit3->text(), QString());
        QCOMPARE(w.Edit3->echoMode(), QLineEdit::Password);
        QVERIFY(w.RadioButton1->isChecked());
        QVERIFY(!w.Edit2->isEnabled() && !w.Edit3->isEnabled());
        w.RadioButton2->setChecked(true);
        // setChecked does not emit clicked, so the click handler is called by hand.
        w.RadioButton2Click();
        QVERIFY(w.Edit2->isEnabled() && w.Edit3->isEnabled());
        w.RadioButton1->setChecked(true);
        w.RadioButton1Click();
        QVERIFY(!w.Edit2->isEnabled());

        w.BitBtn1Click();
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(G.LoginResult, QString("1"));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(G.ConnectionPrefix, "sqlite:" + AppPaths::dataDir() + "/");
        QVERIFY(dm->ADOConnection2->isOpen());
        QVERIFY(QFile::exists(AppPaths::dataDir() + "/master.db"));
        QSettings ini(AppPaths::iniFile(), QSettings::IniFormat);
        QCOMPARE(ini.value("Connection/Server").toString(), QString("#local#"));
        QCOMPARE(ini.value("Connection/UID").toString(), QString("sa"));
        QCOMPARE(ini.value("Connection/fs").toString(), QString("1"));
        QVERIFY(!ini.contains("Connection/PWD"));
    }

    void storedSettingsAreShown()
    {
        if (TestAccountSet::onPostgres())
            QSKIP("no server needed");
        TestAccountSet set;
        {
            // The inner scope destroys the QSettings object, which writes the values to disk
            // before the window is built.
            QSettings ini(AppPaths::iniFile(), QSettings::IniFormat);
            ini.setValue("Connection/Server", "db.example:5433");
            ini.setValue("Connection/UID", "lanchuan");
            ini.setValue("Connection/PWD", "old clear text");
            ini.setValue("Connection/fs", "0");
        }
        Tfrm_login w;
        w.show();
        QCOMPARE(w.Edit1->text(), QString("db.example:5433"));
        QCOMPARE(w.Edit2->text(), QString("lanchuan"));
        QCOMPARE(w.Edit3->text(), QString());  // a password is never read back
        QVERIFY(w.RadioButton2->isChecked());
        QVERIFY(w.Edit2->isEnabled() && w.Edit3->isEnabled());
        // The temporary object writes the value when the statement ends, so FormShow, called
        // directly, finds the 2 without a new window.
        QSettings(AppPaths::iniFile(), QSettings::IniFormat).setValue("Connection/fs", "2");
        w.FormShow();
        QVERIFY(w.RadioButton1->isChecked());  // any number but 0 reads as true
    }

    void failedConnectionWritesNothing_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("nobody listening") << "127.0.0.1:1" << "lanchuan" << "pg:host=127.0.0.1;port=1;user=lanchuan;dbname=";
        // Semicolons separate the parts of the prefix, so this name would bring in a dbname part
        // of its own; the prefix is expected to stay empty.
        QTest::newRow("semicolon in the user name") << "127.0.0.1:1" << "a;dbname=x" << "";
        QTest::newRow("not a host name") << "host name" << "lanchuan" << "";
    }
    void failedConnectionWritesNothing()
    {
        if (TestAccountSet::onPostgres())
            QSKIP("no server needed");
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, prefix);
        TestAccountSet set;
        PasswordFileEnv env;
        MessageRecorder messages;
        G.LoginResult = "0";
        Tfrm_login w;
        w.show();
        w.Edit1->setText(server);
        w.RadioButton2->setChecked(true);
        w.RadioButton2Click();
        w.Edit2->setText(user);
        w.Edit3->setText("secret");
        w.BitBtn1Click();
        QCOMPARE(messages.texts(), QStringList{"数据库连接失败！    "});
        QCOMPARE(messages.boxes().first().caption, QString("提示信息"));
        QCOMPARE(G.LoginResult, QString("0"));
        QCOMPARE(G.ConnectionPrefix, prefix);
        QVERIFY(!QFile::exists(AppPaths::iniFile()));
        QVERIFY(!QFile::exists(ServerConnection::passwordFile()));
        QVERIFY(!QFile::exists(ServerConnection::passwordFile() + ".new"));
        // Holds for an unset variable as well, both sides then being empty.
        QCOMPARE(qgetenv("PGPASSFILE"), env.value);
    }

    void postgresServerWithAPassword()
    {
        if (!TestAccountSet::onPostgres())
            QSKIP("the PostgreSQL server");
        TestAccountSet set;
        PasswordFileEnv env;
        MessageRecorder messages;
        // Connected to the postgres database because PostgreSQL cannot drop the database a session
        // is connected to, and lanchuan_master may be dropped at the end.
        auto maintenance = std::make_unique<Database>();
        maintenance->open(TestAccountSet::postgresPrefix() + "postgres");
        // Noted before the connect, which may create the database, so that the clean-up spares one
        // that was already there.
        const bool registerExisted =
            maintenance->scalar("select 1 from pg_database where datname = 'lanchuan_master'").isValid();

        Tfrm_login w;
        w.show();
        w.Edit1->setText(testServer());
        w.RadioButton2->setChecked(true);
        w.RadioButton2Click();
        w.Edit2->setText("postgres");
        // The text is pa:ss\word, holding both characters that the password file must escape.
        w.Edit3->setText("pa:ss\\word");
        w.BitBtn1Click();
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(G.LoginResult, QString("1"));
        QCOMPARE(G.ConnectionPrefix, "pg:host=" + testServer().replace(":", ";port=") + ";user=postgres;dbname=");
        QVERIFY(dm->ADOConnection2->isOpen());
        QCOMPARE(dm->ADOConnection2->databaseName(), QString("lanchuan_master"));
        dm->ADOConnection2->close();

        // The password is kept only in the private password file, which libpq is pointed at.
        QVERIFY(!iniText().contains("pa:ss"));
        QFile file(ServerConnection::passwordFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // On Unix libpq ignores a password file that group or others can access, so none of these
        // four bits may be set.
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        // pgpass format: host:port:database:user:password, ":" and "\" escaped.
        const QString host = testServer().section(':', 0, 0), port = testServer().section(':', 1);
        // The "*" in the database field lets one entry serve any database on that server for this
        // user; trimmed drops the line end.
        QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(), host + ":" + port + ":*:postgres:pa\\:ss\\\\word");
        QCOMPARE(qgetenv("PGPASSFILE"), QFile::encodeName(ServerConnection::passwordFile()));

        if (!registerExisted)
            maintenance->exec("DROP DATABASE IF EXISTS lanchuan_master WITH (FORCE)");
    }
};

LC_TEST(ServerConnectionTest)
#include "ServerConnectionTest.moc"
