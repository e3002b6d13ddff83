#include "AccountSets.h"
#include "AppPaths.h"
#include "DbError.h"
#include "GlobalState.h"
#include "ServerConnection.h"
#include "Tdm.h"
#include "TestOperators.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_login.h"
#include "Tfrm_login1.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

LC_BOTH_BACKENDS

namespace {
// The superuser writes any file whatever its mode. Without the capabilities that let it pass over
// the file modes, this process meets a read-only file as any other account does (for the rest of
// its run: each test class runs in a process of its own). False when that cannot be done.
bool obeyFileModes()
{
    if (geteuid() != 0)
        return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        const unsigned bit = 1u << (cap % 32);
        data[cap / 32].effective &= ~bit;
        data[cap / 32].permitted &= ~bit;
        data[cap / 32].inheritable &= ~bit;
    }
    return syscall(SYS_capset, &header, data) == 0;
}

#define LC_OBEY_FILE_MODES()                                                          \
    do {                                                                              \
        if (!obeyFileModes())                                                         \
            QSKIP("this process writes read-only files (its rights cannot be dropped)"); \
    } while (0)

QStringList sideFiles(const QString& file)
{
    QStringList found;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFile::exists(file + suffix))
            found << QFileInfo(file + suffix).fileName();
    return found;
}

// An account set registered beside the test's own, ready to be opened from the manager.
QString registerSet(TestAccountSet& set)
{
    Database& reg = *dm->ADOConnection2;
    if (TestAccountSet::onPostgres()) {
        // The register in the test's own database, which goes with it.
        reg.open(set.connectionText());
        AccountSets::createRegister(reg);
        AccountSets::addToRegister(reg, 1, G.AccountSetCode, "只读帐套");
        return G.AccountSetCode;
    }
    reg.open(G.ConnectionPrefix + "master", Database::OpenMode::Create);
    AccountSets::createRegister(reg);
    AccountSets::createFromFile(reg, G.ConnectionPrefix, "rset", set.home() + "/data/first.bak");
    AccountSets::addToRegister(reg, 1, "rset", "只读帐套");
    return "rset";
}

// Opens the registered set from the manager; returns the messages shown, and whether the login
// was offered.
QStringList openFromManager(bool* loginShown)
{
    Tfrm_login1 manager;
    manager.FormShow();
    MessageRecorder messages;
    ModalDriver driver([](QDialog* d) { return TestOperators::answerLogin(d, "系统管理员", "", QDate(2030, 1, 1)); });
    manager.BitBtn1Click();
    *loginShown = !driver.shown().isEmpty();
    return messages.texts();
}
} // namespace

// A set or folder that cannot be written is refused at login, saying why, and leaves nothing
// behind; once it is writable again it opens as usual.
class ReadOnlySetTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void readOnlySetRefusedAtLogin()
    {
        if (!TestAccountSet::onPostgres())
            LC_OBEY_FILE_MODES();
        TestAccountSet set;
        const QString code = registerSet(set);
        dm->ADOConnection1->close();
        const QString file = AppPaths::dataDir() + "/" + code + ".db";
        if (TestAccountSet::onPostgres()) {
            Database other;
            other.open(TestAccountSet::postgresPrefix() + "postgres");
            other.exec(QString("ALTER DATABASE \"%1\" SET default_transaction_read_only = on").arg(code));
        } else {
            QVERIFY(sideFiles(file).isEmpty());
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        G.LoginResult = "0";
        bool loginShown = true;
        const QStringList texts = openFromManager(&loginShown);
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith("数据库连接失败！    \n" + DbError::describe(DbError::Cause::ReadOnly) + "\n"),
                 qPrintable(texts.first()));
        QVERIFY(!loginShown);
        QCOMPARE(G.LoginResult, QString("0"));
        QVERIFY(!dm->ADOConnection1->isOpen());

        // Fixed, the set opens and takes a write.
        if (TestAccountSet::onPostgres()) {
            Database other;
            other.open(TestAccountSet::postgresPrefix() + "postgres");
            other.exec(QString("ALTER DATABASE \"%1\" RESET default_transaction_read_only").arg(code));
        } else {
            QVERIFY2(sideFiles(file).isEmpty(), qPrintable(sideFiles(file).join(' ')));
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        QCOMPARE(openFromManager(&loginShown), QStringList());
        QVERIFY(loginShown);
        QCOMPARE(G.LoginResult, QString("1"));
        QCOMPARE(dm->ADOConnection1->exec("update xtpz set dwmc = '修好了'"), 1);
    }

    // The data folder of the embedded database: one that is a file, one that may not be written.
    void dataFolderThatCannotBeWritten_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("a file where the folder should be") << false;
        QTest::newRow("a read-only folder") << true;
    }
    void dataFolderThatCannotBeWritten()
    {
        if (TestAccountSet::onPostgres())
            QSKIP("a folder of the embedded database");
        QFETCH(bool, readOnlyFolder);
        if (readOnlyFolder)
            LC_OBEY_FILE_MODES();
        TestAccountSet set;
        const QString data = AppPaths::dataDir();
        QVERIFY(QDir(data).removeRecursively());
        if (readOnlyFolder) {
            QVERIFY(QDir().mkpath(data));
            QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            QFile blocker(data);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        MessageRecorder messages;
        G.LoginResult = "0";
        Tfrm_login w;
        w.FormShow();
        w.Edit1->setText(ServerConnection::LocalServer);
        w.RadioButton1->setChecked(true);
        w.BitBtn1Click();
        const QString expected = "数据库连接失败！    \n" + DbError::describe(DbError::Cause::FolderNotWritable) + "\n" + data;
        QCOMPARE(messages.texts(), QStringList{expected});
        QCOMPARE(G.LoginResult, QString("0"));
        if (readOnlyFolder) {
            QCOMPARE(QDir(data).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
            QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
    }
};

LC_TEST(ReadOnlySetTest)
#include "ReadOnlySetTest.moc"
