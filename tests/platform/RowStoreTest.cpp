#include "RowStore.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QTest>

#include <limits>

#include <cstring>

namespace {
// The values a driver or a window puts into a dataset, nulls with and without a type among them.
QVector<QVariant> samples()
{
    return {QVariant(),
            QVariant(QMetaType::fromType<QString>()),
            QVariant(QMetaType::fromType<double>()),
            QVariant(QMetaType::fromType<qlonglong>()),
            QVariant(QString()),
            QVariant(QStringLiteral("")),
            QVariant(QStringLiteral("机油滤清器")),
            QVariant(QStringLiteral("机油滤清器")),
            QVariant(int(-7)),
            QVariant(qlonglong(std::numeric_limits<qlonglong>::min())),
            QVariant(uint(4000000000u)),
            QVariant(qulonglong(std::numeric_limits<qulonglong>::max())),
            QVariant(true),
            QVariant(false),
            QVariant(0.0),
            QVariant(100.0),
            QVariant(-3.0),
            QVariant(0.1),
            QVariant(-0.0),
            QVariant(1e17),
            QVariant(1e300),
            QVariant(2.5f),
            QVariant(7.0f),
            QVariant(int(300)),
            QVariant(qlonglong(1) << 40),
            QVariant(QDate(2026, 12, 15)),
            QVariant(QDate()),
            QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
            QVariant(QByteArray("\x00\x01", 2))};
}

// The same type, the same null, the same value (a real number to the bit).
void compareExactly(const QVariant& got, const QVariant& given)
{
    QCOMPARE(got.typeId(), given.typeId());
    QCOMPARE(got.isNull(), given.isNull());
    if (given.typeId() == QMetaType::QString)
        QCOMPARE(got.toString().isNull(), given.toString().isNull());
    if (given.typeId() == QMetaType::Double) {
        const double a = got.toDouble(), b = given.toDouble();
        QVERIFY(std::memcmp(&a, &b, sizeof a) == 0);
    }
    QCOMPARE(got, given);
}
} // namespace

class RowStoreTest : public QObject {
    Q_OBJECT
private slots:
    // Every sample read back exactly: each alone in a column, all of them down one column, and
    // one column turned into another type row by row.
    void valuesReadBackAsGiven()
    {
        const QVector<QVariant> values = samples();
        RowStore across(int(values.size()));
        across.appendRow(values);
        RowStore down(1);
        for (const QVariant& v : values)
            down.appendRow(&v, 1);
        QCOMPARE(down.rowCount(), int(values.size()));
        RowStore rewritten(1);
        for (int i = 0; i < int(values.size()); ++i)
            rewritten.appendRow(&values.at(0), 1);
        for (int i = int(values.size()) - 1; i >= 0; --i)
            rewritten.setValue(i, 0, values.at(i));
        for (int i = 0; i < int(values.size()); ++i) {
            compareExactly(across.value(0, i), values.at(i));
            compareExactly(down.value(i, 0), values.at(i));
            compareExactly(rewritten.value(i, 0), values.at(i));
            // What a pass reads without making the value agrees with it.
            const RowStore::CellView view = down.view(i, 0);
            QCOMPARE(view.type, values.at(i).typeId());
            QCOMPARE(view.null, values.at(i).isNull());
            if (values.at(i).typeId() == QMetaType::QString)
                QCOMPARE(view.text.toString(), values.at(i).toString());
            if (values.at(i).typeId() == QMetaType::Double && !values.at(i).isNull())
                QCOMPARE(view.number, values.at(i).toDouble());
        }
        // A row short of values is null past them.
        RowStore shortRow(3);
        const QVariant one(1);
        shortRow.appendRow(&one, 1);
        QCOMPARE(shortRow.row(0), (QVector<QVariant>{1, QVariant(), QVariant()}));
    }

    // Rows taken out, put in and kept keep each row's own values and types; a copy is apart from
    // the store it was taken from.
    void rowsMovedAndCopied()
    {
        const QVector<QVariant> values = samples();
        RowStore store(2);
        for (int i = 0; i < int(values.size()); ++i)
            store.appendRow({values.at(i), QVariant(i)});
        const RowStore before = store;
        store.removeRow(3);
        store.insertRow(0, {values.at(3), QVariant(3)});
        std::vector<bool> keep(size_t(store.rowCount()));
        for (size_t r = 0; r < keep.size(); ++r)
            keep[r] = r % 3 != 1;
        store.keepRows(keep);
        for (int r = 0; r < store.rowCount(); ++r) {
            const int i = store.value(r, 1).toInt();
            compareExactly(store.value(r, 0), values.at(i));
        }
        store.setValue(0, 0, QStringLiteral("改过"));
        QCOMPARE(before.rowCount(), int(values.size()));
        for (int i = 0; i < int(values.size()); ++i)
            compareExactly(before.value(i, 0), values.at(i));
    }

    // A text kept for a column reads back as that text wherever it is given: in its column, in
    // another, in a copy of the store changed since, and as a value set over another.
    void keptTexts()
    {
        RowStore store(2);
        const QVariant oil = store.keptText(0, QStringLiteral("机油"));
        const QVariant filter = store.keptText(1, QStringLiteral("滤芯"));
        store.appendRow({oil, oil});
        RowStore copy = store;
        copy.appendRow({QStringLiteral("刹车片"), filter});
        copy.appendRow({oil, filter});
        store.appendRow({filter, filter});
        store.setValue(0, 1, oil);
        for (const RowStore* s : {&store, &copy})
            for (int r = 0; r < s->rowCount(); ++r)
                for (int c = 0; c < 2; ++c)
                    QCOMPARE(s->value(r, c).typeId(), int(QMetaType::QString));
        QCOMPARE(store.row(0), (QVector<QVariant>{"机油", "机油"}));
        QCOMPARE(store.row(1), (QVector<QVariant>{"滤芯", "滤芯"}));
        QCOMPARE(copy.row(1), (QVector<QVariant>{"刹车片", "滤芯"}));
        QCOMPARE(copy.row(2), (QVector<QVariant>{"机油", "滤芯"}));
        QVERIFY(store.keptText(0, QString()).toString().isNull());
    }

    // Many rows over a few texts, and texts each shown once: every row reads its own text.
    void manyTexts()
    {
        RowStore store(2);
        const QStringList units{"个", "箱", "桶"};
        for (int i = 0; i < 200000; ++i)
            store.appendRow({units.at(i % 3), QStringLiteral("QO2026%1").arg(i, 6, 10, QChar('0'))});
        for (int i : {0, 1, 2, 4711, 199999}) {
            QCOMPARE(store.value(i, 0).toString(), units.at(i % 3));
            QCOMPARE(store.view(i, 1).text, QStringLiteral("QO2026%1").arg(i, 6, 10, QChar('0')));
        }
    }
};

LC_TEST(RowStoreTest)
#include "RowStoreTest.moc"
