#include "Database.h"
#include "SchemaReferences.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QSqlQuery>
#include <QTest>

// The declaration of what the rows of an account set name, held against the account sets the
// program ships: the template every new set is made from and the demo set. Every non-empty code
// that a declared column stores, on the rows the declaration says name the record, names a stored
// row of the declared record. A declaration that has a table the wrong way round, or names the
// wrong record, fails here, and so does a demo row that names a record the demo set lacks.
namespace {

QString rowsCondition(schema::ReferenceRows rows)
{
    switch (rows) {
    case schema::ReferenceRows::All:
        return {};
    case schema::ReferenceRows::GoodsLines:
        return QStringLiteral(" and coalesce(r.djlx, '') not in ('20', '21')");
    case schema::ReferenceRows::ItemLines:
        return QStringLiteral(" and r.djlx in ('20', '21')");
    case schema::ReferenceRows::OpenOrders:
        return QStringLiteral(" and coalesce(r.zt, '') not in ('已结算', '已出厂')");
    }
    return {};
}

// "table.column -> master.key: code, code, …" for each reference whose rows name a record that is
// not stored; the rows the reference counts, summed over all references, in `rows`.
QStringList brokenReferences(Database& db, int& rows)
{
    QStringList broken;
    for (const schema::Reference& ref : schema::references()) {
        // Table and column names come from the declaration.
        const QString named = QStringLiteral("from %1 r where coalesce(r.%2, '') <> ''%3")
                                  .arg(ref.table, ref.column, rowsCondition(ref.rows));
        rows += db.scalar(QStringLiteral("select count(*) ") + named).toInt();
        QSqlQuery q = db.run(QStringLiteral("select distinct r.%1 %2 and not exists (select 1 from %3 m where m.%4 = r.%1) "
                                            "order by r.%1")
                                 .arg(ref.column, named, ref.master, ref.key));
        QStringList codes;
        while (q.next())
            codes << q.value(0).toString();
        q.finish();
        if (!codes.isEmpty())
            broken << QStringLiteral("%1.%2 -> %3.%4: %5")
                          .arg(ref.table, ref.column, ref.master, ref.key, codes.mid(0, 10).join(QStringLiteral(", ")));
    }
    return broken;
}

} // namespace

class ReferencesHoldTest : public QObject {
    Q_OBJECT
private slots:
    void shippedSets_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("template") << "first.bak";
        QTest::newRow("demo") << "quarn_qxqp";
    }
    void shippedSets()
    {
        QFETCH(QString, file);
        TestAccountSet set;
        Database db;
        db.openSqliteFile(set.home() + QStringLiteral("/data/") + file, Database::OpenMode::ReadOnly);
        int rows = 0;
        const QStringList broken = brokenReferences(db, rows);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
        // The sets have rows to hold the declaration against: the template its rights, the demo
        // set documents, work orders and master records of every kind.
        QVERIFY(rows > 0);
    }
};

LC_TEST(ReferencesHoldTest)
#include "ReferencesHoldTest.moc"
