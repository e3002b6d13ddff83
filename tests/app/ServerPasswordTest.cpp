#include "AppPaths.h"
#include "DbError.h"
#include "ForeignText.h"
#include "GlobalState.h"
#include "KeyScript.h"
#include "ServerConnection.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_login.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include <libpq-fe.h>

// The server password of 服务器配置 is kept in the password file, one entry a line, and libpq reads
// it from there: the password libpq reads is the one typed, whatever signs it holds, and a password
// with a line break, which the file cannot hold, is refused before anything is tried or written.
namespace {

const QString kRefusal = QStringLiteral("密码不能包含换行符！");

// Keeps PGPASSFILE as the test found it.
struct PasswordFileEnv {
    QByteArray value = qgetenv("PGPASSFILE");
    bool set = qEnvironmentVariableIsSet("PGPASSFILE");
    ~PasswordFileEnv()
    {
        if (set)
            qputenv("PGPASSFILE", value);
        else
            qunsetenv("PGPASSFILE");
    }
};

// The password libpq takes from the program's password file for a connection to the server and
// user (nobody listens there: the password is read before the connection is tried).
QString passwordLibpqReads(const QString& host, const QString& port, const QString& user)
{
    qputenv("PGPASSFILE", QFile::encodeName(ServerConnection::passwordFile()));
    const QByteArray h = host.toUtf8(), p = port.toUtf8(), u = user.toUtf8();
    const char* keys[] = {"host", "port", "user", "dbname", "connect_timeout", nullptr};
    const char* values[] = {h.constData(), p.constData(), u.constData(), "lanchuan_master", "1", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    const QString password = QString::fromUtf8(PQpass(conn));
    PQfinish(conn);
    return password;
}

// The connection window with a server and a user, the login by user name and password chosen.
void prepare(Tfrm_login& w)
{
    w.show();
    w.Edit1->setText("127.0.0.1:1");
    w.RadioButton2->setChecked(true);
    w.RadioButton2Click();
    w.Edit2->setText("lanchuan");
}

} // namespace

class ServerPasswordTest : public QObject {
    Q_OBJECT
private slots:
    // A line break pasted or dropped into the password box is refused whole, said once, and the
    // password that stood is kept; a password without one is taken as it comes.
    void lineBreakRefusedInTheBox_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QStringList>("said");
        for (const char* how : {"Ctrl+V", "Shift+Insert", "drop"}) {
            const QString way = QString::fromLatin1(how);
            QTest::newRow(qPrintable(way + ": a line feed")) << way << "new\npass" << "secret" << QStringList{kRefusal};
            QTest::newRow(qPrintable(way + ": a Windows line end")) << way << "new\r\npass" << "secret" << QStringList{kRefusal};
            QTest::newRow(qPrintable(way + ": a trailing carriage return")) << way << "newpass\r" << "secret" << QStringList{kRefusal};
            QTest::newRow(qPrintable(way + ": a line break alone")) << way << "\n" << "secret" << QStringList{kRefusal};
            // A drop goes in where it falls, beside the text that stood; a paste replaces it.
            if (way != "drop")
                QTest::newRow(qPrintable(way + ": signs but no line break")) << way << "n:e\\w #*" << "n:e\\w #*" << QStringList();
        }
    }
    void lineBreakRefusedInTheBox()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(QStringList, said);
        TestAccountSet set;
        MessageRecorder messages;
        Tfrm_login w;
        prepare(w);
        QVERIFY(KeyScript::activate(&w));
        w.Edit3->setText("secret");
        ForeignText::putOver(w.Edit3, ForeignText::wayNamed(how), text);
        QCoreApplication::processEvents();
        QCOMPARE(w.Edit3->text(), kept);
        QCOMPARE(messages.texts(), said);
    }

    // A password that holds a line break all the same (put there by the program) is refused by 连接:
    // nothing is tried, nothing written, the window stays.
    void connectRefusesALineBreak()
    {
        TestAccountSet set;
        PasswordFileEnv env;
        MessageRecorder messages;
        G.LoginResult = "0";
        G.ConnectionPrefix = "as before";
        Tfrm_login w;
        prepare(w);
        w.Edit3->setText("first\nsecond");
        w.BitBtn1Click();
        QCOMPARE(messages.texts(), QStringList{kRefusal});
        QCOMPARE(G.LoginResult, QString("0"));
        QCOMPARE(G.ConnectionPrefix, QString("as before"));
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(AppPaths::iniFile()));
        QVERIFY(!QFile::exists(ServerConnection::passwordFile()));
        QVERIFY(!QFile::exists(ServerConnection::passwordFile() + ".new"));
        QCOMPARE(qgetenv("PGPASSFILE"), env.value);

        // The operating system's own authentication takes no password: the box's text is not read.
        messages.clear();
        w.RadioButton1->setChecked(true);
        w.RadioButton1Click();
        w.BitBtn1Click();
        QCOMPARE(messages.texts(), QStringList{"数据库连接失败！    "});
    }

    // The password file itself never takes a line break: the entry is not written.
    void passwordFileRefusesALineBreak()
    {
        TestAccountSet set;
        PasswordFileEnv env;
        for (const QString& password : {QStringLiteral("a\nb"), QStringLiteral("a\r")}) {
            bool refused = false;
            try {
                ServerConnection::PendingPassword pending("127.0.0.1:1", "lanchuan", password);
                pending.commit();
            } catch (const DbError& e) {
                refused = e.message().contains(kRefusal);
            }
            QVERIFY(refused);
            QVERIFY(!QFile::exists(ServerConnection::passwordFile()));
            QVERIFY(!QFile::exists(ServerConnection::passwordFile() + ".new"));
        }
    }

    // What libpq reads back from the file is the password as typed: ":" and "\" are escaped as the
    // file's format asks, in the user name too, and the entries of other servers stay.
    void libpqReadsThePasswordTyped_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("colon and backslash") << "postgres" << "pa:ss\\word";
        QTest::newRow("a colon alone") << "postgres" << ":";
        QTest::newRow("a backslash alone") << "postgres" << "\\";
        QTest::newRow("an escaped colon typed") << "postgres" << "\\:";
        QTest::newRow("a trailing backslash") << "postgres" << "end\\";
        QTest::newRow("blanks around") << "postgres" << "  spaced  ";
        QTest::newRow("wildcard and hash") << "postgres" << "*#x";
        QTest::newRow("Chinese") << "postgres" << "密码：中文:甲";
        QTest::newRow("a colon in the user name") << "us:er\\1" << "pw:1";
    }
    void libpqReadsThePasswordTyped()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        TestAccountSet set;
        PasswordFileEnv env;
        {
            ServerConnection::PendingPassword other("127.0.0.1:2", user, "other:server");
            other.commit();
        }
        {
            ServerConnection::PendingPassword pending("127.0.0.1:1", user, password);
            pending.commit();
        }
        QFile file(ServerConnection::passwordFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), 2);
        QCOMPARE(passwordLibpqReads("127.0.0.1", "1", user), password);
        QCOMPARE(passwordLibpqReads("127.0.0.1", "2", user), QString("other:server"));
    }
};

LC_TEST(ServerPasswordTest)
#include "ServerPasswordTest.moc"
