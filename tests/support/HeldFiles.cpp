/*
 * Checks that this process still works on the live set and register files after a second process
 * has opened and left them. The constructor stores one receipt and one register entry, and
 * verifyStillHeld adds a second of each, so its expected counts hold for one call with nothing
 * else added. seatCommand produces the answers it compares.
 */
#include "HeldFiles.h"

#include "AccountSets.h"
#include "AppPaths.h"
#include "GlobalState.h"
#include "SeatProcess.h"
#include "Tdm.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

void addReceipt(Database& db, const QString& number)
{
    db.exec("insert into ywhz (dh, djlx, rq) values (:dh, '06', '2026-12-01')", {{"dh", number}});
    db.exec("insert into ywmx (dh, djlx, bh, sl) values (:dh, '06', 'SP001', 3)", {{"dh", number}});
}

QStringList receipts(Database& db)
{
    QStringList numbers;
    QSqlQuery q = db.run("select dh from ywhz where djlx = '06' order by dh");
    while (q.next())
        numbers << q.value(0).toString();
    return numbers;
}

QStringList deletedFilesHeld(const QString& file)
{
    QStringList held;
    const QString name = QFileInfo(file).fileName();
    // Linux shows each open descriptor here as a link and ends the target with " (deleted)" once
    // the file is unlinked. Such a link is broken, and QDir lists broken links only with the
    // System filter. Matching by contains also catches the -wal and -shm files.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget();
        if (target.contains(name) && target.endsWith(QLatin1String(" (deleted)")))
            held << target;
    }
    return held;
}

HeldFiles::HeldFiles(Database& db, const QString& testClass)
    : setFile(QFileInfo(db.databaseName()).absoluteFilePath()),
      registerFile(AppPaths::dataDir() + "/master.db"),
      m_db(db),
      m_reg(*dm->ADOConnection2),
      m_testClass(testClass)
{
    m_reg.open(G.ConnectionPrefix + "master", Database::OpenMode::Create);
    AccountSets::createRegister(m_reg);
    AccountSets::addToRegister(m_reg, G.AccountSetCode, G.AccountSetName);
    addReceipt(m_db, "CG2026120001");
}

void HeldFiles::verifyStillHeld()
{
    // A failed check returns from this function only; the calling test goes on.
    QCOMPARE(deletedFilesHeld(setFile), QStringList());
    QCOMPARE(deletedFilesHeld(registerFile), QStringList());
    {
        // The block ends the other seat before the files are examined below.
        SeatProcess other(m_testClass, QTest::currentTestFunction());  // logs in to the set
        QVERIFY(other.ready());
        QCOMPARE(other.ask("register"), QString("1"));
        QCOMPARE(other.ask("leave"), QString("left"));
        // and exits
    }
    // SQLite removes these two files when the last connection to a WAL database closes, so their
    // presence shows that the other seat's leaving was not taken for the last.
    for (const QString& file : {registerFile, setFile}) {
        for (const char* journal : {"-wal", "-shm"})
            QVERIFY2(QFileInfo::exists(file + journal), qPrintable(file + journal));
    }
    AccountSets::addToRegister(m_reg, "second", "第二帐套");
    addReceipt(m_db, "CG2026120002");
    QCOMPARE(deletedFilesHeld(setFile), QStringList());
    QCOMPARE(deletedFilesHeld(registerFile), QStringList());
    // Fresh connections open the files by path, so rows written to an unlinked file would be
    // missing: the register must count 1 + 1 = 2 entries.
    Database freshRegister;
    freshRegister.openSqliteFile(registerFile, Database::OpenMode::ReadOnly);
    QCOMPARE(freshRegister.scalar("select count(*) from qxqp_ztmc").toInt(), 2);
    Database freshSet;
    freshSet.openSqliteFile(setFile, Database::OpenMode::ReadOnly);
    QCOMPARE(receipts(freshSet), QStringList({"CG2026120001", "CG2026120002"}));
}

QString HeldFiles::seatCommand(const QString& command)
{
    if (command == QLatin1String("leave")) {
        dm->ADOConnection1->close();
        return QStringLiteral("left");
    }
    if (command == QLatin1String("register")) {
        Database reg;
        reg.open(G.ConnectionPrefix + QStringLiteral("master"));
        return reg.scalar("select count(*) from qxqp_ztmc").toString();
    }
    return {};
}
