/*
 * Builds an account set and a register in an empty database, on SQLite or PostgreSQL, and compares
 * the result with expectations written out by hand in this test. initTestCase runs the create
 * statements once, and the test methods then share that database through a connection they look up
 * by name. Some methods inspect the catalogue: tables, views, indexes and column names. Others
 * insert rows and read them back, to test views, defaults, unique numbers and the template rows.
 * Each method that writes does so in a transaction that a scope guard rolls back, so it leaves no
 * rows behind for the next.
 */
#include "Schema.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

LC_BOTH_BACKENDS

namespace {

// Every table of an account set and every column it must have, as the documents, settings,
// rights, masters and repair windows use them.
const char* const kTableColumns[] = {
    "ywhz: id dh djlx rq wlid wldw ckid ck bmid bm jbrid jbr zdrid zdr sh shrid shr xz je yhzhid yhzh pjh bz ckid1 ck1 "
    "yhzhid1 yhzh1 fkje fkje1 fkje2 fkje3 skje skje1 skje2 skje3 cgzr xszr yfcd yscd yfkye yfkye1 yskye yskye1 wfkje "
    "wskje sppddh gb",
    "ywmx: id dh djlx djlxmc bh mc txm gg dw lxbm lxmc sl dj hsdj zk spsl je hsje se bdw bbz1 bbz sdw sbz1 sbz sjs js bz "
    "xz sl1 sl2 dhsl gb cgddh xsddh cgdh cgrq xsdh xsrq djlx1 jsje wfkje wskje fkje skje wxdjlx wxdh xz1 ckid ck spse",
    "xtpz: dwmc dwjc cz cbhs dz dh yb swdjh khyh khyhzh fzr djxs slxs jbr bm fkc ackc kzrq",
    "pospz: wlid wldw ckid ck yhzhid yhzh dwxg ckxg yhxg slxg zkxg djxg thxg",
    "users: bm name password",
    "qxmx: bm qxmc sjbm",
    "qxfp: id xmid qxmx xz",
    "sjlog: id czy title rq",
    "xsgs: tbname id bh name caption check",
    "report: id form reportname report",
    "spda: bh spmc gg dw sdw sbz bdw bbz cbdj xsdj lxbm lxmc txm maxkc minkc bz",
    "spfl: bm bjbm sjbm flmc",
    "wlfl: bm bjbm sjbm flmc",
    "dxfl: bm bjbm sjbm flmc",
    "szfl: bm bjbm sjbm flmc",
    "wldw: bh mc jc lxbm lxmc sx jbrbh jbr lxr fax tel email xyed dxbm dxfl dz bz",
    "ckda: bh mc bz",
    "bmda: bh mc bz",
    "zyda: bh xm xb bmbh bmmc bz",
    "yhzh: bh mc bz",
    "dw: mc",
    "wxhz: id dh djlx rq zt fx jsrq wgrq je bh cph wlid wldw lxrid lxr tel dz qcmc qclxid qclx fdjh cjh dph vin ys lc "
    "ybyl sxr jbrid jbr bmid bm gcsid gcs wxlxid wxlx bz zdrid zdr",
    "wxgzmx: dh bh mc",
    "wxxmmx: dh bh mc wxgyid wxgymc xz gs dj je wxrid wxr bmid bm jyyid jyy pgrq yjwgrq wgrq",
    "wxfymx: dh bh mc je",
    "qczk: dh 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", // plus the tick columns, added below
    "clda: bh cph lc qcmc qclxid qclx ys fdjh cjh dph wlid wldw lxrid lxr dh dz ccbh ccrq gmrq zyid zy gmje sbdwid "
    "sbdw vin sr nsrq jsrq bxksrq bxjsrq djrq bz",
    "qclx: bh mc cj",
    "wxgy: bh mc",
    "wxlx: bh mc bz",
    "wxxm: bh mc gs gsdj wxgyid wxgymc bz",
    "wxgz: bh mc bz",
    "qtfy: bh mc je bz",
};

// Turns each line of kTableColumns into a table name and its column list. "ckda: bh mc bz" becomes
// ckda with bh, mc and bz; skipping empty parts drops the piece that the space after the colon
// would leave. A line continued in a second literal must end its first part with a space, or two
// column names fuse into one.
QList<std::pair<QString, QStringList>> mappedTables()
{
    QList<std::pair<QString, QStringList>> tables;
    for (const char* line : kTableColumns) {
        const QStringList parts = QString::fromLatin1(line).split(QLatin1Char(':'));
        QStringList columns = parts.at(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.at(0) == QLatin1String("qczk")) {
            // Handover ticks "siit": section s, item ii, state t; the sections have 11, 12, 11, 12, 11 items.
            const int items[] = {11, 12, 11, 12, 11};
            // Section 2, item 7, state 3 gives "2073": the item is padded to two digits, so every
            // name has four. The 57 items with four states each add 228 columns to the 16 listed
            // in the table line. Sections count from 1, hence the s - 1 into the array.
            for (int s = 1; s <= 5; ++s)
                for (int i = 1; i <= items[s - 1]; ++i)
                    for (int t = 1; t <= 4; ++t)
                        columns << QStringLiteral("%1%2%3").arg(s).arg(i, 2, 10, QLatin1Char('0')).arg(t);
        }
        tables.append({parts.at(0), columns});
    }
    return tables;
}

// Splits settings such as "host=localhost port=5433 sslmode=disable" at the spaces, so no value
// may contain a space. The four known keys go to their setters and other pairs become connect
// options. A dbname is dropped, because both callers choose the database themselves right after
// this call. Call it before open(): the settings take effect only when a connection is opened.
void applyPgSettings(QSqlDatabase& db, const QString& settings)
{
    QStringList options;
    for (const QString& pair : settings.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first equals sign, so "password=a=b" yields "a=b".
        const QString value = pair.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host"))
            db.setHostName(value);
        else if (key == QLatin1String("port"))
            db.setPort(value.toInt());
        else if (key == QLatin1String("user"))
            db.setUserName(value);
        else if (key == QLatin1String("password"))
            db.setPassword(value);
        else if (key != QLatin1String("dbname"))
            options << pair;
    }
    // Qt expects connect options separated by semicolons, not by the spaces of the incoming text.
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

} // namespace

// Qt Test runs initTestCase first and cleanupTestCase last, and runs a method once for each row
// that its _data partner adds. A failed or skipped initTestCase keeps the tests from running but
// not the cleanup, so the cleanup must cope with a connection that was never made.
class SchemaTest : public QObject {
    Q_OBJECT

    Dialect dialect_ = Dialect::SQLite;
    // Holds the SQLite file and stays null on PostgreSQL. The directory is deleted with this
    // object, after cleanupTestCase has closed the connection to the file.
    std::unique_ptr<QTemporaryDir> dir_;
    QString pgSettings_;
    QString pgDatabase_; // made for this run, dropped at the end

    // Connections are kept by name and fetched when needed, not stored as members:
    // QSqlDatabase::removeDatabase expects that no handle or query on the connection is still
    // alive.
    static QString connection() { return QStringLiteral("schema_test"); }
    static QString adminConnection() { return QStringLiteral("schema_test_admin"); }
    static QSqlDatabase db() { return QSqlDatabase::database(connection()); }

    // Runs one statement with named values bound; returns the error text, empty on success.
    // Statements without values run unprepared: PostgreSQL prepares no DDL.
    static QString run(const QString& sql, const QVariantMap& values = {})
    {
        QSqlQuery q(db());
        if (values.isEmpty())
            return q.exec(sql) ? QString() : q.lastError().text();
        if (!q.prepare(sql))
            return q.lastError().text();
        // The keys of the map carry no colon, as in {"dh", number}; it is added here to match the
        // placeholder in the statement.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
        return q.exec() ? QString() : q.lastError().text();
    }

    // Gives the first column of the first row. If the statement fails or finds no row, the result
    // is a text that starts with "<error:", so a failed text comparison prints what the database
    // said.
    static QVariant value(const QString& sql)
    {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<error: %1>").arg(q.lastError().text());
        return q.value(0);
    }

    // Lists every index the database knows, which can include those it made itself for keys. The
    // caller must therefore look for the names it wants and not compare the whole list.
    static QStringList indexNamesInDatabase()
    {
        // A static method cannot read dialect_, so the backend is told from the driver of the open
        // connection.
        const bool pg = db().driverName() == QLatin1String("QPSQL");
        QSqlQuery q(db());
        q.exec(pg ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()")
                  : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

private slots:
    // Any value of LANCHUAN_TEST_BACKEND other than "pg", or none, selects SQLite in a temporary
    // directory. For PostgreSQL a database is created for this run alone, so the tests start from
    // empty tables and touch no existing data.
    void initTestCase()
    {
        if (qgetenv("LANCHUAN_TEST_BACKEND") == "pg") {
            dialect_ = Dialect::PostgreSQL;
            pgSettings_ = qEnvironmentVariable("LANCHUAN_TEST_PG");
            if (pgSettings_.isEmpty())
                QSKIP("LANCHUAN_TEST_PG is not set: no PostgreSQL server to test on");
            {
                // CREATE DATABASE has to be sent from a session on a database that already exists,
                // here "postgres". The block ends the local handle and query, but the connection
                // stays registered and open, because cleanupTestCase needs it for the drop.
                QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), adminConnection());
                applyPgSettings(admin, pgSettings_);
                admin.setDatabaseName(QStringLiteral("postgres"));
                QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
                // The process id and a random number in eight hex digits, as in
                // lc_schema_4711_00c0ffee, keep parallel runs apart. The name must stay in lower
                // case: PostgreSQL folds the unquoted name in CREATE and DROP to lower case, but
                // takes the name given when connecting as it is.
                pgDatabase_ = QStringLiteral("lc_schema_%1_%2")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
                QSqlQuery q(admin);
                // template0 accepts an encoding that differs from the server's default, which
                // template1 may refuse.
                QVERIFY2(q.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(pgDatabase_)),
                         qPrintable(q.lastError().text()));
            }
            QSqlDatabase work = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection());
            applyPgSettings(work, pgSettings_);
            work.setDatabaseName(pgDatabase_);
            QVERIFY2(work.open(), qPrintable(work.lastError().text()));
        } else {
            dir_ = std::make_unique<QTemporaryDir>();
            QVERIFY(dir_->isValid());
            QSqlDatabase work = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection());
            work.setDatabaseName(dir_->filePath(QStringLiteral("schema.db")));
            QVERIFY2(work.open(), qPrintable(work.lastError().text()));
        }

        // The register lives in its own database in the program; here it shares the test database.
        for (const QString& statement : schema::createAccountSet(dialect_) + schema::createRegister(dialect_)) {
            // The order of the list counts, since a view or an index can be made only once its
            // tables exist. The first refused statement ends the set-up, with its text in the
            // message.
            const QString error = run(statement);
            QVERIFY2(error.isEmpty(), qPrintable(error + QLatin1String("\n<- ") + statement));
        }
    }

    void cleanupTestCase()
    {
        if (QSqlDatabase::contains(connection())) {
            // The false keeps database() from opening the connection again. The handle is a
            // temporary that is gone at the end of the statement, so removeDatabase finds none in
            // use.
            QSqlDatabase::database(connection(), false).close();
            QSqlDatabase::removeDatabase(connection());
        }
        if (QSqlDatabase::contains(adminConnection())) {
            {
                // The working connection has to be closed by now, because PostgreSQL does not drop
                // a database that still has sessions. The inner block ends the handle before
                // removeDatabase.
                QSqlDatabase admin = QSqlDatabase::database(adminConnection(), false);
                // The name is set before the database is created, so it may be filled although the
                // creation failed; IF EXISTS covers that case.
                if (admin.isOpen() && !pgDatabase_.isEmpty())
                    QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pgDatabase_));
                admin.close();
            }
            QSqlDatabase::removeDatabase(adminConnection());
        }
    }

    void createsEveryTableViewAndIndex()
    {
        const QStringList tables = db().tables(QSql::Tables);
        const auto mapped = mappedTables();
        // Equal counts catch a table added to the schema but not to kTableColumns; the loop below
        // catches one that is listed here but was not created.
        QCOMPARE(schema::accountSetTables().size(), mapped.size());
        for (const auto& [table, columns] : mapped)
            QVERIFY2(tables.contains(table), qPrintable(table));
        // Checked by itself, because kTableColumns holds only the tables of an account set.
        QVERIFY(tables.contains(QStringLiteral("qxqp_ztmc")));

        const QStringList views = db().tables(QSql::Views);
        for (const char* view : {"cgmxb", "cgddmxb", "xsmxb", "xsddmxb"})
            QVERIFY2(views.contains(QLatin1String(view)), view);

        const QStringList inDatabase = indexNamesInDatabase();
        QSet<QString> names;
        for (const schema::Index& ix : schema::accountSetIndexes()) {
            // Both backends keep index names in one namespace for all tables of a schema, so two
            // declarations with the same name cannot give two indexes. The look-up in the database
            // would find that name both times, hence the separate check for repeats.
            QVERIFY2(!names.contains(ix.name), qPrintable(ix.name));
            names.insert(ix.name);
            QVERIFY2(inDatabase.contains(ix.name), qPrintable(ix.name));
        }

        // The program creates the register on first use; a second run leaves it as it is.
        for (const QString& statement : schema::createRegister(dialect_))
            QVERIFY2(run(statement).isEmpty(), qPrintable(statement));
    }

    void everyColumnExists_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        for (const auto& [table, columns] : mappedTables())
            QTest::newRow(qPrintable(table)) << table << columns;
        QTest::newRow("qxqp_ztmc") << QStringLiteral("qxqp_ztmc")
                                   << QStringList{QStringLiteral("id"), QStringLiteral("code"), QStringLiteral("ztmc")};
    }

    // Reads the columns from the catalogue, so names such as 1 or check need no quoting. The list
    // is a minimum: a column the table has beyond it is not reported.
    void everyColumnExists()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        const QSqlRecord record = db().record(table);
        QVERIFY2(!record.isEmpty(), qPrintable(table));
        for (const QString& column : columns)
            QVERIFY2(record.indexOf(column) >= 0, qPrintable(table + QLatin1Char('.') + column));
    }

    // Statements join two of these tables and name columns without an alias: the names must stay
    // unambiguous.
    void joinedTablesLeaveNamesUnambiguous_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("absent");
        // In a join of ywhz and ywmx, for example, a bare sl can only mean the line and a bare rq
        // only the header, because ywhz has no sl and ywmx no rq.
        QTest::newRow("ywhz") << QStringLiteral("ywhz")
                              << QStringList{"bh", "txm", "dw", "bdw", "sdw", "bbz", "sbz", "sjs", "sl"};
        QTest::newRow("ywmx") << QStringLiteral("ywmx") << QStringList{"rq"};
        QTest::newRow("wxhz") << QStringLiteral("wxhz") << QStringList{"mc", "xz", "wxr", "wxgymc"};
        QTest::newRow("wxxmmx") << QStringLiteral("wxxmmx") << QStringList{"rq", "wldw", "cph", "zt", "djlx"};
        QTest::newRow("wxfymx") << QStringLiteral("wxfymx") << QStringList{"rq", "wldw", "cph", "zt", "djlx"};
        QTest::newRow("spda") << QStringLiteral("spda") << QStringList{"mc"};
    }

    void joinedTablesLeaveNamesUnambiguous()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, absent);
        const QSqlRecord record = db().record(table);
        for (const QString& column : absent)
            QVERIFY2(record.indexOf(column) < 0, qPrintable(table + QLatin1Char('.') + column));
    }

    void viewsServeTheColumnsRead_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("columns"); // every column the reports and picks read
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("goods"); // one goods per kind: the lines the view must list

        const QStringList lines{"djlx", "rq",  "dh",  "wlid", "wldw", "bmid", "bm", "jbrid", "jbr", "ckid", "ck",
                                "zdrid", "zdr", "bh", "mc",   "gg",   "lxbm", "lxmc", "dw",  "sl",  "dj",  "hsdj",
                                "spsl", "zk",  "je",  "hsje", "se",   "bbz",  "bdw", "sbz", "sdw", "sjs"};
        const QStringList orders{"rq",  "wlid", "wldw", "bmid", "bm",  "jbrid", "jbr", "ckid", "ck",  "zdrid",
                                 "zdr", "dh",   "id",   "bh",   "mc",  "txm",   "gg",  "lxbm", "lxmc", "dw",
                                 "sl",  "dhsl", "gb",   "bbz",  "sbz", "sjs",   "bbz1", "sbz1", "bdw", "sdw",
                                 "dj",  "hsdj", "spsl", "zk",   "je",  "hsje",  "se",  "bz",   "xz"};
        // The reports filter on the period and the partner; the order picks also on open lines.
        const QString report = QStringLiteral("rq >= :from AND rq <= :to AND wldw LIKE :partner");
        // The inserted lines do not name gb, so they pass gb = 0 only through the column's default
        // of 0.
        const QString pick = QStringLiteral("wldw = :partner AND gb = 0 AND rq >= :from AND rq <= :to");
        // The test names each goods "SP" plus the kind of its document, so SP06 and SP07 say that
        // cgmxb lists the lines of kinds 06 and 07 and none of the other four.
        QTest::newRow("cgmxb") << QStringLiteral("cgmxb") << lines << report << QStringList{"SP06", "SP07"};
        QTest::newRow("cgddmxb") << QStringLiteral("cgddmxb") << orders << pick << QStringList{"SP05"};
        QTest::newRow("xsmxb") << QStringLiteral("xsmxb") << lines << report << QStringList{"SP10", "SP11"};
        QTest::newRow("xsddmxb") << QStringLiteral("xsddmxb") << orders << pick << QStringList{"SP09"};
    }

    void viewsServeTheColumnsRead()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, columns);
        QFETCH(QString, filter);
        QFETCH(QStringList, goods);

        QVERIFY(db().transaction());
        // A failed QVERIFY or QCOMPARE returns from the method at once; the guard rolls back on
        // that path too.
        auto rollback = qScopeGuard([] { db().rollback(); });
        // One document of every kind the views draw on, each with one line; all share one number,
        // so only the kind tells a line's header apart.
        for (const char* kind : {"05", "06", "07", "09", "10", "11"}) {
            const QString k = QString::fromLatin1(kind);
            // Header and line agree in both dh and djlx. A view that joined on dh alone would
            // match a line with all six headers, and the list compared at the end would no longer
            // fit.
            QString error = run(QStringLiteral("INSERT INTO ywhz (djlx, dh, rq, wlid, wldw, ckid, ck, zdr) "
                                               "VALUES (:djlx, 'VW2026120001', '2026-12-05', 'W1', :wldw, 'C1', "
                                               "'总仓', '管理员')"),
                                {{"djlx", k}, {"wldw", QStringLiteral("澜川配件")}});
            QVERIFY2(error.isEmpty(), qPrintable(error));
            error = run(QStringLiteral("INSERT INTO ywmx (dh, djlx, bh, mc, sl, dj, je) "
                                       "VALUES ('VW2026120001', :djlx, :bh, '机油', 4, 2.5, 10)"),
                        {{"djlx", k}, {"bh", QStringLiteral("SP") + k}});
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }

        QSqlQuery q(db());
        // Identifiers cannot be bound, so the columns and the view go into the text and only the
        // filter values are bound. Both filters use the same three placeholders, which lets one
        // set of bindings serve every row. Preparing also fails if the view lacks one of the
        // columns.
        QVERIFY(q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rq, dh, bh")
                              .arg(columns.join(QStringLiteral(", ")), view, filter)));
        q.bindValue(QStringLiteral(":from"), QStringLiteral("2026-12-01"));
        q.bindValue(QStringLiteral(":to"), QStringLiteral("2026-12-31"));
        q.bindValue(QStringLiteral(":partner"), QStringLiteral("澜川配件"));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QStringList listed;
        while (q.next()) {
            listed << q.value(QStringLiteral("bh")).toString();
            QCOMPARE(q.value(QStringLiteral("ck")).toString(), QStringLiteral("总仓")); // from the header
            QCOMPARE(q.value(QStringLiteral("sl")).toInt(), 4);                         // from the line
        }
        // Date and number are the same throughout, so the goods code decides the order and SP06
        // comes before SP07. Comparing the whole list catches a line that is missing, foreign or
        // doubled.
        QCOMPARE(listed, goods);
    }

    // Inserts the template rows the way a new set would receive them, building one statement for
    // each row from its map of columns and values. It then checks the stored result with a few
    // counts and one known name.
    void templateRowsInsertWithBoundValues()
    {
        QVERIFY(db().transaction());
        auto rollback = qScopeGuard([] { db().rollback(); });
        for (const schema::SeedRow& row : schema::templateRows()) {
            QStringList columns, placeholders;
            QVariantMap values;
            for (auto it = row.values.cbegin(); it != row.values.cend(); ++it) {
                columns << schema::quoteIdentifier(it.key());
                // values grows by one on each pass, so its size numbers the placeholders :v0, :v1
                // and so on. They thus do not depend on column names, some of which are bare
                // digits or SQL words.
                placeholders << QStringLiteral(":v%1").arg(values.size());
                // The colon is cut off because run() puts it back when it binds.
                values.insert(placeholders.last().mid(1), it.value());
            }
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(row.table, columns.join(QStringLiteral(", ")),
                                         placeholders.join(QStringLiteral(", ")));
            const QString error = run(sql, values);
            QVERIFY2(error.isEmpty(), qPrintable(row.table + QLatin1String(": ") + error));
        }
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM xtpz")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM pospz WHERE wldw = '' AND dwxg = 1")).toInt(), 1);
        // 342 codes govern menus and buttons, 54 more are checked inside windows.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM qxmx")).toInt(), 396);
        QCOMPARE(value(QStringLiteral("SELECT qxmc FROM qxmx WHERE bm = '040405'")).toString(), QStringLiteral("车况登记"));
        // Counts stored rights whose parent is neither '0' nor the code of a stored row.
        // catalogueFormsOneTree looks at the same rows before they are stored.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM qxmx c WHERE c.sjbm <> '0' AND NOT EXISTS "
                                      "(SELECT 1 FROM qxmx p WHERE p.bm = c.sjbm)"))
                     .toInt(),
                 0);
    }

    // Each code must be its parent's code plus two digits or characters, and a code of two has the
    // parent "0". So 040405 hangs under 0404, that under 04, and 04 under "0". As every step up is
    // two shorter, the chain always ends and no cycle can arise.
    void catalogueFormsOneTree()
    {
        QSet<QString> codes;
        QList<std::pair<QString, QString>> parents;
        for (const schema::SeedRow& row : schema::templateRows()) {
            if (row.table != QLatin1String("qxmx"))
                continue;
            const QString code = row.values.value(QStringLiteral("bm")).toString();
            QVERIFY2(!codes.contains(code), qPrintable(code));
            QVERIFY2(QList<int>({2, 4, 6, 8}).contains(code.size()), qPrintable(code));
            QVERIFY2(!row.values.value(QStringLiteral("qxmc")).toString().isEmpty(), qPrintable(code));
            codes.insert(code);
            parents.append({code, row.values.value(QStringLiteral("sjbm")).toString()});
        }
        // A second loop, because a child may stand before its parent in the list; codes must be
        // complete before parents are looked up.
        for (const auto& [code, parent] : parents) {
            QVERIFY2(parent == QLatin1String("0") || codes.contains(parent), qPrintable(code));
            QCOMPARE(parent, code.size() == 2 ? QStringLiteral("0") : code.left(code.size() - 2));
        }
    }

    void numbersAreUniquePerKind_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("firstKind");
        QTest::addColumn<QString>("secondKind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("receipt twice") << "ywhz" << "06" << "06" << "CG2026120001" << false;
        QTest::newRow("receipt and return") << "ywhz" << "06" << "07" << "CG2026120001" << true;
        // The same number under two kinds is accepted, so a unique rule must cover kind and number
        // together, not the number alone.
        QTest::newRow("income and receipt of money share QS") << "ywhz" << "20" << "26" << "QS2026120001" << true;
        // An empty number may repeat even within one kind, so the unique rule has to leave empty
        // numbers out.
        QTest::newRow("opening balances carry no number") << "ywhz" << "04" << "04" << "" << true;
        QTest::newRow("repair order twice") << "wxhz" << "99" << "99" << "QX2026120001" << false;
    }

    void numbersAreUniquePerKind()
    {
        QFETCH(QString, table);
        QFETCH(QString, firstKind);
        QFETCH(QString, secondKind);
        QFETCH(QString, number);
        QFETCH(bool, accepted);

        const QString insert = QStringLiteral("INSERT INTO %1 (djlx, dh, rq) VALUES (:djlx, :dh, '2026-12-01')").arg(table);
        QSqlQuery second(db()); // outlives the rollback: PostgreSQL frees a failed statement only after it
        QVERIFY(second.prepare(insert));
        QVERIFY(db().transaction());
        auto rollback = qScopeGuard([] { db().rollback(); });
        const QString first = run(insert, {{"djlx", firstKind}, {"dh", number}});
        QVERIFY2(first.isEmpty(), qPrintable(first));
        second.bindValue(QStringLiteral(":djlx"), secondKind);
        second.bindValue(QStringLiteral(":dh"), number);
        // On PostgreSQL a refused insert aborts the whole transaction, and nothing but a rollback
        // works after it. This must therefore stay the last statement of the test.
        QCOMPARE(second.exec(), accepted);
    }

    // Statements add to stored amounts and inserts name only some columns; the rest must read as
    // the program's defaults.
    void defaultsServeStatementsThatNameFewColumns_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        const QString receipt = QStringLiteral(
            "INSERT INTO ywhz (djlx, dh, pjh, rq, wlid, wldw, jbrid, jbr, zdrid, zdr, yhzhid, yhzh, je, xz, sh, bz) "
            "VALUES ('26', 'QS2026120001', 'QX2026120001', '2026-12-01', 'K1', '客户', '', '', '001', '管理员', "
            "'Y1', '现金', 50, 0, 0, '维修结算单(QX2026120001)')");
        // The receipt names neither skje2, fkje2 nor gb, so the sum is (0 + 5) + (0 + 2) + 0 = 7.
        // Were one of them NULL by default, the sum would be NULL, as NULL plus a number stays
        // NULL.
        QTest::newRow("amounts add up from 0")
            << QStringList{receipt, "UPDATE ywhz SET skje2 = skje2 + 5, fkje2 = fkje2 + 2 WHERE dh = 'QS2026120001'"}
            << "SELECT skje2 + fkje2 + gb FROM ywhz WHERE dh = 'QS2026120001'" << "7";
        QTest::newRow("new line has no discount")
            << QStringList{"INSERT INTO ywmx (dh, djlx, bh) VALUES ('CG2026120001', '06', 'SP1')"}
            << "SELECT zk FROM ywmx WHERE bh = 'SP1'" << "100";
        QTest::newRow("new line has an empty pack text")
            << QStringList{"INSERT INTO ywmx (dh, djlx, bh) VALUES ('CG2026120001', '06', 'SP1')"}
            << "SELECT count(*) FROM ywmx WHERE bh = 'SP1' AND js = '' AND sl = 0 AND gb = 0" << "1";
        // A default of 0 for xz would make this count 0, so the row tells a right never granted
        // from one stored as 0.
        QTest::newRow("a right without a grant stays NULL")
            << QStringList{"INSERT INTO qxfp (id, xmid) VALUES ('0101', '001')"}
            << "SELECT count(*) FROM qxfp WHERE xmid = '001' AND xz IS NULL" << "1";
        // Joins two defaults into one text, zt with 待修 and djlx with 99. If either were NULL, the
        // whole text would be NULL.
        QTest::newRow("a new repair order waits")
            << QStringList{"INSERT INTO wxhz (dh, rq) VALUES ('QX2026120001', '2026-12-01')"}
            << "SELECT zt || djlx FROM wxhz WHERE dh = 'QX2026120001'" << "待修99";
    }

    void defaultsServeStatementsThatNameFewColumns()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QVERIFY(db().transaction());
        auto rollback = qScopeGuard([] { db().rollback(); });
        for (const QString& statement : statements) {
            const QString error = run(statement);
            QVERIFY2(error.isEmpty(), qPrintable(error + QLatin1String("\n<- ") + statement));
        }
        // The comparison is made on text, so one column of expected values can hold both sums and
        // words.
        QCOMPARE(value(query).toString(), expected);
    }
};

// The moc file has to be included after the class, because Q_OBJECT stands in a source file and
// the generated code needs the full class definition.
LC_TEST(SchemaTest)
#include "SchemaTest.moc"
