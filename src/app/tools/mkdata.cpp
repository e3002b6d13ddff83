// Build step: writes the template account set (first.bak) and the demo account set (quarn_qxqp)
// into the data folder given on the command line.
#include "AccountSetData.h"
#include "Database.h"
#include "DemoData.h"
#include "GlobalState.h"
#include "Modules.h"
#include "PasswordHash.h"
#include "Tdm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {
// Builds the template from nothing: a new file, the schema, then the seed rows that need its
// tables. A DbError on the way leaves through main, which prints it and returns 1.
void writeTemplate(const QString& path)
{
    // Create must not meet the file of an earlier run. remove returns false when there is none,
    // which is fine here.
    QFile::remove(path);
    Database db;
    db.openSqliteFile(path, Database::OpenMode::Create);
    AccountSetData::createSchema(db);
    AccountSetData::seedTemplate(db, PasswordHash::hash(QString()));
    // With a rollback journal the closed database is one file, with no write-ahead log beside it.
    // writeDemo copies just that file.
    db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    db.close();
}

// Fills a copy of the template under a .tmp name and moves it into place at the end, so a step
// that throws leaves the previous demo file as it was.
void writeDemo(const QString& templatePath, const QString& path)
{
    const QString work = path + QStringLiteral(".tmp");
    QFile::remove(work);
    if (!QFile::copy(templatePath, work))
        throw DbError(QStringLiteral("cannot write %1").arg(work));
    // The windows that the demo steps open take their datasets from dm, so it must exist before
    // runAll.
    dm = new Tdm;
    Database& db = *dm->ADOConnection1;
    db.openSqliteFile(work);
    db.exec(QStringLiteral("update xtpz set dwmc = :name, dwjc = :short, kzrq = :opening"),
            {{"name", QStringLiteral("澜川汽修汽配演示公司")},
             {"short", QStringLiteral("澜川汽修")},
             {"opening", QStringLiteral("2026-01-01")}});
    // The steps stamp their rows with this operator and count their dates back from WorkDate, so
    // these are set before runAll.
    G.LoginUserId = QStringLiteral("001");
    G.LoginUserName = QStringLiteral("系统管理员");
    G.WorkDate = QDate::currentDate().toString(Qt::ISODate);
    G.OpeningDate = QStringLiteral("2026-01-01");
    DemoData::runAll(db);
    db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    db.close();
    // db refers into dm and must not be used below this line.
    delete dm;
    dm = nullptr;
    // QFile::rename does not overwrite, so the old file has to go first.
    QFile::remove(path);
    if (!QFile::rename(work, path))
        throw DbError(QStringLiteral("cannot write %1").arg(path));
}
} // namespace

int main(int argc, char** argv)
{
    // The demo steps enter documents through real widgets, which need a QApplication.
    QApplication app(argc, argv);
    registerAllModules();
    if (argc < 2) {
        std::fprintf(stderr, "usage: lanchuan-mkdata <data folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    try {
        const QString templatePath = dir + QStringLiteral("/first.bak");
        writeTemplate(templatePath);
        writeDemo(templatePath, dir + QStringLiteral("/quarn_qxqp"));
    } catch (const DbError& e) {
        std::fprintf(stderr, "lanchuan-mkdata: %s\n%s\n", qPrintable(e.message()), qPrintable(e.sql()));
        return 1;
    }
    return 0;
}
