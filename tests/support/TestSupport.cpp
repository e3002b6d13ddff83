/*
 * Builds the account set a test runs on, answers the program's boxes and dialogs in place of a
 * person, and writes fixture rows. Constructing a TestAccountSet resets the global state, makes a
 * new data module in dm and opens its connection on a copy of the template: a copied file for
 * SQLite, a database copied by the server for PostgreSQL. The destructor undoes this in turn.
 * Since dm and G belong to the whole process, two sets must not be alive at once. Server-wide work
 * goes through short-lived connections to the "postgres" database.
 */
#include "TestSupport.h"

#include "AccountSetData.h"
#include "Form.h"
#include "GlobalState.h"
#include "Query.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>

namespace {
QAtomicInt databaseCounter;

QString templateDir()
{
    const QString dir = qEnvironmentVariable("LANCHUAN_DATA_TEMPLATE");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/data") : dir;
}

// The maintenance database of the test server.
std::unique_ptr<Database> postgresMaintenance()
{
    auto db = std::make_unique<Database>();
    db->open(TestAccountSet::postgresPrefix() + QStringLiteral("postgres"));
    return db;
}

// Empty until the template is completely built; a name here means it can be copied.
QString pgTemplateName;

void dropPostgresTemplate()
{
    if (pgTemplateName.isEmpty())
        return;
    // Runs while the application object is destroyed, where an exception getting out would end the
    // process.
    try {
        postgresMaintenance()->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgTemplateName));
    } catch (const DbError&) {
    }
}

// One template database per test process, made from the template file; every test's account set
// is a copy of it, which the server makes much faster than the schema and rows again.
QString postgresTemplate(const QString& templateFile)
{
    if (!pgTemplateName.isEmpty())
        return pgTemplateName;
    const QString name = QStringLiteral("lc_tpl_%1").arg(QCoreApplication::applicationPid());
    auto maintenance = postgresMaintenance();
    // Process ids come round again, so a run that was killed may have left a database of this
    // name.
    maintenance->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    maintenance->exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    {
        // The block ends both Database objects before the name is handed out: PostgreSQL refuses
        // to copy a template while another session is connected to it.
        Database db;
        db.open(TestAccountSet::postgresPrefix() + name);
        AccountSetData::createSchema(db);
        Database templ;
        templ.openSqliteFile(templateFile, Database::OpenMode::ReadOnly);
        AccountSetData::copyRows(templ, db);
    }
    // Set last, so that after a failed build the next call drops the half-made database and starts
    // again.
    pgTemplateName = name;
    qAddPostRoutine(dropPostgresTemplate);
    return name;
}
} // namespace

bool TestAccountSet::onPostgres()
{
    return qEnvironmentVariable("LANCHUAN_TEST_BACKEND") == QLatin1String("pg");
}

bool TestAccountSet::backendAvailable()
{
    return !onPostgres() || !qEnvironmentVariable("LANCHUAN_TEST_PG").isEmpty();
}

QString TestAccountSet::postgresPrefix()
{
    // LANCHUAN_TEST_PG holds libpq-style settings: "host=127.0.0.1 port=55432 user=postgres".
    const QStringList parts = qEnvironmentVariable("LANCHUAN_TEST_PG").split(' ', Qt::SkipEmptyParts);
    return QStringLiteral("pg:") + parts.join(';') + QStringLiteral(";dbname=");
}

TestAccountSet::TestAccountSet()
{
    if (!m_home.isValid())
        qFatal("cannot make a temporary folder");
    qputenv("LANCHUAN_HOME", m_home.path().toLocal8Bit());
    const QString data = m_home.path() + QStringLiteral("/data");
    QDir().mkpath(data);
    for (const char* file : {"first.bak", "quarn_qxqp"})
        QFile::copy(templateDir() + QLatin1Char('/') + QLatin1String(file), data + QLatin1Char('/') + QLatin1String(file));

    // Leftovers of the test before go first, windows ahead of the data module they may still use.
    resetGlobalState();
    WindowRegistry::destroyAll();
    delete dm;
    dm = new Tdm;
    Database& conn = *dm->ADOConnection1;

    if (onPostgres()) {
        // Leaves the connection unopened and G unfilled, so a test must skip through
        // LC_REQUIRE_BACKEND before using the set. m_pgDatabase stays empty and the destructor
        // drops nothing.
        if (!backendAvailable())
            return;
        // The process id keeps parallel test programs apart, the counter the sets within one:
        // process 4711 makes lc_test_4711_0, then lc_test_4711_1.
        m_pgDatabase = QStringLiteral("lc_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(databaseCounter.fetchAndAddRelaxed(1));
        const QString templ = postgresTemplate(data + QStringLiteral("/first.bak"));
        postgresMaintenance()->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_pgDatabase, templ));
        conn.open(postgresPrefix() + m_pgDatabase);
        G.ConnectionPrefix = postgresPrefix();
        G.AccountSetCode = m_pgDatabase;
    } else {
        QFile::copy(data + QStringLiteral("/first.bak"), data + QStringLiteral("/lc_test.db"));
        G.ConnectionPrefix = QStringLiteral("sqlite:") + data + QLatin1Char('/');
        G.AccountSetCode = QStringLiteral("lc_test");
        conn.open(G.ConnectionPrefix + G.AccountSetCode);
    }
    // G.OpeningDate and G.CompanyName below repeat these two values; change them together.
    conn.exec(QStringLiteral("update xtpz set kzrq = '2026-01-01', dwmc = '测试汽修厂'"));

    G.LoginResult = QStringLiteral("1");
    G.AccountSetName = QStringLiteral("测试帐套");
    G.LoginUserId = QStringLiteral("001");
    G.LoginUserName = QStringLiteral("系统管理员");
    G.WorkDate = QStringLiteral("2026-12-15");
    G.PeriodStart = QDate(2026, 12, 1);
    G.PeriodEnd = QDate(2026, 12, 31);
    G.OpeningDate = QStringLiteral("2026-01-01");
    G.CompanyName = QStringLiteral("测试汽修厂");
    G.CostMethod = conn.scalar(QStringLiteral("select cbhs from xtpz")).toString();
    G.PriceDecimals = qint16(conn.scalar(QStringLiteral("select djxs from xtpz")).toInt());
    G.DefaultTaxRate = qint16(conn.scalar(QStringLiteral("select slxs from xtpz")).toInt());
    // Two decimals give "0.00", none gives "0" without a point.
    G.PriceFormat = G.PriceDecimals > 0 ? QStringLiteral("0.") + QString(G.PriceDecimals, QLatin1Char('0')) : QStringLiteral("0");
}

TestAccountSet::~TestAccountSet()
{
    // The windows and the main connection go before the database is dropped; FORCE ends sessions
    // still open on it, such as a second connection.
    WindowRegistry::destroyAll();
    delete dm;
    dm = nullptr;
    resetGlobalState();
    if (!m_pgDatabase.isEmpty()) {
        try {
            postgresMaintenance()->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
        } catch (const DbError& e) {
            qWarning("could not drop %s: %s", qPrintable(m_pgDatabase), qPrintable(e.message()));
        }
    }
    qunsetenv("LANCHUAN_HOME");
}

Database& TestAccountSet::db()
{
    return *dm->ADOConnection1;
}

QString TestAccountSet::connectionText() const
{
    return G.ConnectionPrefix + G.AccountSetCode;
}

std::unique_ptr<Database> TestAccountSet::openSecondConnection() const
{
    auto db = std::make_unique<Database>();
    db->open(connectionText());
    return db;
}

// ---- MessageRecorder ----

MessageRecorder::MessageRecorder()
{
    // The responder holds this object's address, so the recorder must stay where it is until its
    // destructor puts the previous responder back. Nested recorders have to end in reverse order.
    m_previous = Messages::setResponder([this](const Messages::Box& box) {
        m_boxes << box;
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return box.defaultAnswer;
    });
}

MessageRecorder::~MessageRecorder()
{
    Messages::setResponder(std::move(m_previous));
}

QStringList MessageRecorder::texts() const
{
    QStringList list;
    for (const Messages::Box& box : m_boxes)
        list << box.text;
    return list;
}

// ---- ModalDriver ----

ModalDriver::ModalDriver(std::function<int(QDialog*)> onShow)
{
    m_previous = Modal::setHook([this, onShow](QDialog* dialog) {
        m_shown << QString::fromLatin1(dialog->metaObject()->className());
        // Clears the result of an earlier showing. If the dialog's own show handler finishes it,
        // that result is set after this and is returned when there is no callback.
        dialog->setResult(0);
        dialog->show();
        const int result = onShow ? onShow(dialog) : dialog->result();
        dialog->hide();
        return result;
    });
}

ModalDriver::~ModalDriver()
{
    Modal::setHook(std::move(m_previous));
}

void StoreRecord(Database& db, const QString& table, const QString& key, const QVariantMap& values)
{
    // Table and column names are put into the SQL as text because placeholders can only stand for
    // values; the key's value is bound.
    if (db.scalar(QStringLiteral("select count(*) from %1 where %2 = :key").arg(table, key), {{"key", values.value(key)}})
            .toInt()
        > 0)
        return;
    // One pass over the map fills both lists, so columns and placeholders match: code and name
    // give "(code, name) values (:code, :name)".
    QStringList columns, names;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        names << QLatin1Char(':') + it.key();
    }
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(", "), names.join(", ")), values);
}

void DropConnection(Database& victim)
{
    // Must be asked on the victim itself, as the answer is the process serving the asking
    // connection.
    const QVariant pid = victim.scalar("select pg_backend_pid()");
    Database maintenance;
    maintenance.open(TestAccountSet::postgresPrefix() + "postgres");
    // The server waits up to 5000 ms for the process to end. A failed QVERIFY leaves only this
    // function; the caller runs on.
    QVERIFY(maintenance.scalar("select pg_terminate_backend(:pid, 5000)", {{"pid", pid}}).toBool());
}

void AcceptConnections(Database& db, bool accept)
{
    Database maintenance;
    maintenance.open(TestAccountSet::postgresPrefix() + "postgres");
    // Sessions already open are not ended by this setting; DropConnection does that.
    maintenance.exec(QString("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS %2").arg(db.databaseName(), accept ? "true" : "false"));
}

void SaveRecordChange(Database& db, const QString& table, const QString& key, const QString& code,
                      const QVariantMap& values)
{
    Query record(&db);
    record.open(QStringLiteral("select * from %1 where %2 = :code").arg(table, key), {{"code", code}});
    // Stops a fixture that names a wrong code here, instead of letting it save nothing.
    if (record.isEmpty())
        throw DbError(QStringLiteral("%1 %2 is not stored").arg(table, code));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        record.setValue(it.key(), it.value());
    Transaction transaction(db);
    record.updateBatch();
    transaction.commit();
}
