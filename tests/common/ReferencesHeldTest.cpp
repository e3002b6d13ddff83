#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "Schema.h"
#include "SchemaReferences.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <algorithm>

LC_BOTH_BACKENDS

// Every reference that the schema's declaration names, as any save writes it: a row of the
// referring table put into a dataset naming a record (the pick), the record deleted by the other
// workstation on its own connection, then the batch written. Refused naming the record, nothing
// written; with the record still stored, the row is written and takes every copy beside the code
// as the record holds it. Derived from the declaration, so a reference declared later is tried too.
namespace {

const QString kCode = QStringLiteral("Z9");

// A value for a column that the schema requires and gives no default.
QVariant requiredValue(const schema::Column& c, int n)
{
    switch (c.type) {
    case schema::ColType::Date:
        return QStringLiteral("2026-12-01");
    case schema::ColType::DateTime:
        return QStringLiteral("2026-12-01 10:00");
    case schema::ColType::Int:
    case schema::ColType::SmallInt:
    case schema::ColType::Float:
    case schema::ColType::Flag:
        return n;
    default:
        return QStringLiteral("R%1").arg(n);
    }
}

bool numeric(const schema::Column& c)
{
    return c.type == schema::ColType::Int || c.type == schema::ColType::SmallInt || c.type == schema::ColType::Float;
}

const schema::Column& columnOf(const QString& table, const QString& name)
{
    const schema::Table* t = schema::findTable(table);
    for (const schema::Column& c : t->columns)
        if (c.name == name)
            return c;
    qFatal("no column %s.%s", qPrintable(table), qPrintable(name));
}

// What the record holds in a column its rows copy: blank where the copy is itself the code of
// another record (a vehicle's owner, which the order's own reference to its partner checks).
QVariant sourceValue(const schema::Reference& ref, const schema::CopyColumn& copy)
{
    for (const schema::Reference& other : schema::references())
        if (other.table == ref.table && other.column == copy.column && other.held)
            return QString();
    return numeric(columnOf(ref.master, copy.source)) ? QVariant(7) : QVariant(QStringLiteral("源") + copy.source);
}

// Stores the record of `ref` under `code`, every column its rows copy holding sourceValue.
void storeRecord(Database& db, const schema::Reference& ref, const QString& code)
{
    const schema::Table* master = schema::findTable(ref.master);
    QVariantMap values{{ref.key, code}};
    int n = 0;
    for (const schema::Column& c : master->columns)
        if (c.notNull && c.defaultValue.isEmpty() && c.type != schema::ColType::Id && !values.contains(c.name))
            values.insert(c.name, requiredValue(c, ++n));
    for (const schema::CopyColumn& copy : ref.copies)
        if (copy.source != ref.key)
            values.insert(copy.source, sourceValue(ref, copy));
    QStringList columns, names;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << schema::quoteIdentifier(it.key());
        names << QLatin1Char(':') + it.key();
    }
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(ref.master, columns.join(", "), names.join(", ")),
            values);
}

// The row as a window holds it once the record of `code` was picked, appended to `rows`: its code,
// a copy that says what a figure means as the record holds it, any other copy as it stood before
// the pick.
void appendPicked(Database& db, Query& rows, const schema::Reference& ref, const QString& code)
{
    rows.open(QStringLiteral("select * from %1 where 1 = 0").arg(ref.table));
    rows.append();
    int n = 0;
    for (const schema::Column& c : schema::findTable(ref.table)->columns)
        if (c.notNull && c.defaultValue.isEmpty() && c.type != schema::ColType::Id)
            rows.setValue(c.name, requiredValue(c, ++n));
    // A required column that names another record names one that is stored.
    for (const schema::Reference& other : schema::references()) {
        if (other.table != ref.table || other.column == ref.column || !other.held
            || !columnOf(other.table, other.column).notNull)
            continue;
        storeRecord(db, other, QStringLiteral("Y1"));
        rows.setValue(other.column, QStringLiteral("Y1"));
    }
    if (ref.rows == schema::ReferenceRows::GoodsLines)
        rows.setValue("djlx", "01");
    else if (ref.rows == schema::ReferenceRows::ItemLines)
        rows.setValue("djlx", "20");
    else if (ref.rows == schema::ReferenceRows::OpenOrders)
        rows.setValue("zt", "待修");
    rows.setValue(ref.column, code);
    for (const schema::CopyColumn& copy : ref.copies) {
        if (copy.compared)
            rows.setValue(copy.column, sourceValue(ref, copy));
        else if (copy.taken)
            rows.setValue(copy.column, numeric(columnOf(ref.table, copy.column)) ? QVariant(1) : QVariant("旧"));
    }
}

// The copies among `copies` that the row of `ref` stored under kCode does not hold as its record
// has them (sourceValue): "column: stored, expected" each.
QStringList copiesNotAsRecord(Database& db, const schema::Reference& ref, const QList<schema::CopyColumn>& copies)
{
    QStringList wrong;
    for (const schema::CopyColumn& copy : copies) {
        const QVariant stored = db.scalar(QStringLiteral("select %1 from %2 where %3 = :code")
                                              .arg(schema::quoteIdentifier(copy.column), ref.table, ref.column),
                                          {{"code", kCode}});
        const QVariant expected = sourceValue(ref, copy);
        const bool same = expected.typeId() == QMetaType::Int ? stored.toDouble() == expected.toDouble()
                                                               : stored.toString() == expected.toString();
        if (!same)
            wrong << QStringLiteral("%1: %2, %3").arg(copy.column, stored.toString(), expected.toString());
    }
    return wrong;
}

// The copies of `ref` that a rename of its record carries onto the rows: those the record's own
// save may change alone (not a code of another record, on the row or on the record).
QList<schema::CopyColumn> renamedCopies(const schema::Reference& ref)
{
    QList<schema::CopyColumn> copies;
    for (const schema::CopyColumn& copy : ref.copies) {
        if (!copy.carried || copy.source == ref.key || sourceValue(ref, copy).toString().isEmpty())
            continue;
        const bool code = std::any_of(schema::references().cbegin(), schema::references().cend(),
                                      [&](const schema::Reference& r) {
                                          return r.table == ref.master && r.column == copy.source && r.held;
                                      });
        if (!code)
            copies << copy;
    }
    return copies;
}

} // namespace

class ReferencesHeldTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void everyReference_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("deleted");
        const QList<schema::Reference>& all = schema::references();
        for (int i = 0; i < all.size(); ++i) {
            if (!all.at(i).held)
                continue;
            const QString name = QStringLiteral("%1.%2 -> %3").arg(all.at(i).table, all.at(i).column, all.at(i).master);
            QTest::newRow(qPrintable(name + QStringLiteral(", deleted"))) << i << true;
            QTest::newRow(qPrintable(name + QStringLiteral(", stored"))) << i << false;
        }
    }
    void everyReference()
    {
        QFETCH(int, index);
        QFETCH(bool, deleted);
        const schema::Reference& ref = schema::references().at(index);
        TestAccountSet set;
        Database& db = set.db();
        storeRecord(db, ref, kCode);

        Query rows(&db);
        appendPicked(db, rows, ref, kCode);

        const auto other = set.openSecondConnection();
        if (deleted)
            other->exec(QStringLiteral("delete from %1 where %2 = :code").arg(ref.master, ref.key), {{"code", kCode}});

        const QString count = QStringLiteral("select count(*) from %1").arg(ref.table);
        const int before = db.scalar(count).toInt();
        QString refusal;
        try {
            Transaction transaction(db);
            rows.updateBatch();
            transaction.commit();
        } catch (const DbError& e) {
            QVERIFY2(e.isRelatedChange(), qPrintable(e.message()));
            refusal = e.message();
        }
        if (deleted) {
            QVERIFY2(refusal.startsWith(QStringLiteral("%1 %2 已被其他工作站删除，").arg(ref.caption, kCode)),
                     qPrintable(refusal));
            QVERIFY2(refusal.contains(QStringLiteral("没有保存")), qPrintable(refusal));
            QCOMPARE(db.scalar(count).toInt(), before);
            return;
        }
        QCOMPARE(refusal, QString());
        QCOMPARE(db.scalar(count).toInt(), before + 1);
        QList<schema::CopyColumn> held;
        for (const schema::CopyColumn& copy : ref.copies)
            if (copy.compared || copy.taken)
                held << copy;
        QCOMPARE(copiesNotAsRecord(db, ref, held), QStringList());
    }
    // A stored row of the record of Z8 is given Z9, a record whose copies read the same, while the
    // other workstation renames Z8 and its save carries the new values onto the row: the row is
    // written with Z9's copies beside Z9, never Z8's new ones.
    void codeChangedWhileItsRecordRenamed_data()
    {
        QTest::addColumn<int>("index");
        const QList<schema::Reference>& all = schema::references();
        for (int i = 0; i < all.size(); ++i)
            if (all.at(i).held && !renamedCopies(all.at(i)).isEmpty())
                QTest::newRow(qPrintable(QStringLiteral("%1.%2 -> %3").arg(all.at(i).table, all.at(i).column, all.at(i).master)))
                    << i;
    }
    void codeChangedWhileItsRecordRenamed()
    {
        QFETCH(int, index);
        const schema::Reference& ref = schema::references().at(index);
        TestAccountSet set;
        Database& db = set.db();
        storeRecord(db, ref, QStringLiteral("Z8"));
        storeRecord(db, ref, kCode);
        Query rows(&db);
        appendPicked(db, rows, ref, QStringLiteral("Z8"));
        // A copy that the save does not take stands as the window put it: the record's.
        for (const schema::CopyColumn& copy : renamedCopies(ref))
            if (!copy.taken)
                rows.setValue(copy.column, sourceValue(ref, copy));
        rows.updateBatch();
        rows.open(QStringLiteral("select * from %1 where %2 = :code").arg(ref.table, ref.column), {{"code", "Z8"}});
        QCOMPARE(rows.recordCount(), 1);
        rows.setValue(ref.column, kCode);

        const auto other = set.openSecondConnection();
        Query record(other.get());
        record.open(QStringLiteral("select * from %1 where %2 = :code").arg(ref.master, ref.key), {{"code", "Z8"}});
        for (const schema::CopyColumn& copy : renamedCopies(ref))
            record.setValue(copy.source, numeric(columnOf(ref.master, copy.source)) ? QVariant(8)
                                                                                    : QVariant("新" + copy.source));
        record.updateBatch();

        try {
            Transaction transaction(db);
            rows.updateBatch();
            transaction.commit();
        } catch (const DbError& e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(copiesNotAsRecord(db, ref, renamedCopies(ref)), QStringList());
    }
};

LC_TEST(ReferencesHeldTest)
#include "ReferencesHeldTest.moc"
