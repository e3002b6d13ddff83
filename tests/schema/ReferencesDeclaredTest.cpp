#include "Schema.h"
#include "SchemaReferences.h"
#include "TestRegistry.h"

#include <QSet>
#include <QTest>

// The declaration of what the rows of an account set name against the schema itself: every text
// column whose name reads like a code (but a table's own key) is declared, as a reference to
// another record, as a copy beside one, or as a code of no other record; and everything declared
// is in the schema.
// A column added to the schema that stores a code, and is left out of the declaration, fails here.
namespace {

const schema::Column* columnOf(const QString& table, const QString& column)
{
    const schema::Table* t = schema::findTable(table);
    if (!t)
        return nullptr;
    for (const schema::Column& c : t->columns)
        if (c.name == column)
            return &c;
    return nullptr;
}

} // namespace

class ReferencesDeclaredTest : public QObject {
    Q_OBJECT
private slots:
    void everyCodeColumnIsDeclared()
    {
        // A copy of a name beside a code may be called like a code (a department's name in "bm");
        // a copy of a code (an order's owner, from its vehicle) stores that code, and is a
        // reference of its own.
        QSet<QString> references, plain, copies;
        for (const schema::Reference& r : schema::references()) {
            references.insert(r.table + QLatin1Char('.') + r.column);
            for (const schema::CopyColumn& c : r.copies)
                if (!schema::readsLikeCode(c.source))
                    copies.insert(r.table + QLatin1Char('.') + c.column);
        }
        for (const schema::PlainCodeColumn& p : schema::plainCodeColumns())
            plain.insert(p.table + QLatin1Char('.') + p.column);
        QStringList missing, both;
        for (const schema::Table& t : schema::accountSetTables()) {
            for (const schema::Column& c : t.columns) {
                if (c.type != schema::ColType::Text || c.name == t.key || !schema::readsLikeCode(c.name))
                    continue;
                const QString name = t.name + QLatin1Char('.') + c.name;
                if (!references.contains(name) && !plain.contains(name) && !copies.contains(name))
                    missing << name;
                if (references.contains(name) && plain.contains(name))
                    both << name;
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not declared: ") + missing.join(QStringLiteral(", "))));
        QVERIFY2(both.isEmpty(), qPrintable(QStringLiteral("declared twice: ") + both.join(QStringLiteral(", "))));
    }

    void everythingDeclaredIsInTheSchema()
    {
        for (const schema::Reference& r : schema::references()) {
            const QString where = r.table + QLatin1Char('.') + r.column;
            QVERIFY2(columnOf(r.table, r.column), qPrintable(where));
            QVERIFY2(columnOf(r.master, r.key), qPrintable(where + QStringLiteral(" -> ") + r.master + '.' + r.key));
            QVERIFY2(!r.caption.isEmpty(), qPrintable(where));
            for (const schema::CopyColumn& c : r.copies) {
                QVERIFY2(columnOf(r.table, c.column), qPrintable(where + QStringLiteral(" copy ") + c.column));
                QVERIFY2(columnOf(r.master, c.source), qPrintable(where + QStringLiteral(" source ") + c.source));
            }
            if (r.rows == schema::ReferenceRows::GoodsLines || r.rows == schema::ReferenceRows::ItemLines)
                QVERIFY2(columnOf(r.table, QStringLiteral("djlx")), qPrintable(where));
            if (r.rows == schema::ReferenceRows::OpenOrders)
                QVERIFY2(columnOf(r.table, QStringLiteral("zt")), qPrintable(where));
        }
        for (const schema::PlainCodeColumn& p : schema::plainCodeColumns()) {
            QVERIFY2(columnOf(p.table, p.column), qPrintable(p.table + '.' + p.column));
            QVERIFY2(!p.reason.isEmpty(), qPrintable(p.table + '.' + p.column));
        }
    }
};

LC_TEST(ReferencesDeclaredTest)
#include "ReferencesDeclaredTest.moc"
