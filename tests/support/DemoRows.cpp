/*
 * Swaps the account set under a test for a private copy of the demo rows and puts it back when the
 * object goes. On PostgreSQL the demo file is loaded once per process into a template database,
 * from which the copies are made; on SQLite the demo file itself is copied. The constructor saves
 * the settings in G, points them at the copy and reopens the set's connection; the destructor
 * undoes this in the same order: close, remove the copy, restore G, reopen.
 */
#include "DemoRows.h"

#include "AccountSetData.h"
#include "GlobalState.h"
#include "TestSupport.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>

namespace {

QAtomicInt copies;
QString pgTemplate;
bool fileCopy = false;  // the server copies a database file by file (PostgreSQL 15 on): faster for a small set

std::unique_ptr<Database> maintenance()
{
    // Connected to the server's own "postgres" database, since PostgreSQL does not drop a database
    // from a connection to it.
    auto db = std::make_unique<Database>();
    db->open(TestAccountSet::postgresPrefix() + QStringLiteral("postgres"));
    return db;
}

void dropTemplate()
{
    // Runs while the application object is being destroyed, where an exception let out would end
    // the process.
    try {
        maintenance()->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgTemplate));
    } catch (const DbError&) {
    }
}

// One PostgreSQL database per test process made from the demo file; each DemoRows is a copy of it.
QString demoTemplate(const QString& file)
{
    if (!pgTemplate.isEmpty())
        return pgTemplate;
    const QString name = QStringLiteral("lc_demo_%1").arg(QCoreApplication::applicationPid());
    auto server = maintenance();
    // The number is major * 10000 + minor: 140009 for 14.9, 150000 for 15.0, the first to know the
    // STRATEGY clause.
    fileCopy = server->scalar(QStringLiteral("select current_setting('server_version_num')")).toInt() >= 150000;
    server->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    // The block ends both connections before the template is used: PostgreSQL refuses to copy a
    // database that has other sessions.
    server->exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    {
        Database db;
        db.open(TestAccountSet::postgresPrefix() + name);
        AccountSetData::createSchema(db);
        Database demo;
        demo.openSqliteFile(file, Database::OpenMode::ReadOnly);
        AccountSetData::copyRows(demo, db);
    }
    // Set only once the rows are in, so that a load that threw is started afresh by the next call.
    pgTemplate = name;
    qAddPostRoutine(dropTemplate);
    return name;
}

QString sqliteFile(const TestAccountSet& set, const QString& code)
{
    return set.home() + QStringLiteral("/data/") + code + QStringLiteral(".db");
}

} // namespace

DemoRows::DemoRows(TestAccountSet& set)
    : m_set(set), m_ownCode(G.AccountSetCode), m_costMethod(G.CostMethod), m_priceDecimals(G.PriceDecimals),
      m_defaultTaxRate(G.DefaultTaxRate), m_priceFormat(G.PriceFormat)
{
    Database& conn = set.db();
    const QString demo = set.home() + QStringLiteral("/data/quarn_qxqp");
    // Process 4711 gets lc_demo_4711_0, then lc_demo_4711_1; the template, lc_demo_4711, has no
    // second number.
    m_copy = QStringLiteral("lc_demo_%1_%2").arg(QCoreApplication::applicationPid()).arg(copies.fetchAndAddRelaxed(1));
    conn.close();
    if (TestAccountSet::onPostgres()) {
        const QString templ = demoTemplate(demo);
        maintenance()->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
                                .arg(m_copy, templ, fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
    } else {
        QFile::copy(demo, sqliteFile(set, m_copy));
    }
    G.AccountSetCode = m_copy;
    conn.open(G.ConnectionPrefix + G.AccountSetCode);
    conn.exec(QStringLiteral("update xtpz set kzrq = :kzrq, dwmc = :dwmc"), {{"kzrq", G.OpeningDate}, {"dwmc", G.CompanyName}});
    G.CostMethod = conn.scalar(QStringLiteral("select cbhs from xtpz")).toString();
    G.PriceDecimals = qint16(conn.scalar(QStringLiteral("select djxs from xtpz")).toInt());
    G.DefaultTaxRate = qint16(conn.scalar(QStringLiteral("select slxs from xtpz")).toInt());
    // 2 decimals give "0.00", 0 decimals give "0" without a point.
    G.PriceFormat = G.PriceDecimals > 0 ? QStringLiteral("0.") + QString(G.PriceDecimals, QLatin1Char('0')) : QStringLiteral("0");
}

DemoRows::~DemoRows()
{
    Database& conn = m_set.db();
    conn.close();
    if (TestAccountSet::onPostgres()) {
        try {
            maintenance()->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_copy));
        } catch (const DbError& e) {
            qWarning("could not drop %s: %s", qPrintable(m_copy), qPrintable(e.message()));
        }
    } else {
        // SQLite may leave its log, shared memory and journal beside the file under these endings.
        for (const char* side : {"", "-wal", "-shm", "-journal"})
            QFile::remove(sqliteFile(m_set, m_copy) + QLatin1String(side));
    }
    // Restored before the reopening below, which builds its target from the code.
    G.AccountSetCode = m_ownCode;
    G.CostMethod = m_costMethod;
    G.PriceDecimals = m_priceDecimals;
    G.DefaultTaxRate = m_defaultTaxRate;
    G.PriceFormat = m_priceFormat;
    try {
        conn.open(G.ConnectionPrefix + G.AccountSetCode);
    } catch (const DbError& e) {
        qWarning("could not reopen the test set: %s", qPrintable(e.message()));
    }
}
