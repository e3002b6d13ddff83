/*
 * Checks text search over master records in two ways: QuickLookup by kind, and a filter built with
 * FilterSql. Each test opens its own TestAccountSet, stores a few records there and runs a search.
 * QuickLookup leaves its rows in dm->ado_xmcx and its summary in the global G, so both are read
 * straight after the call, before another lookup can replace them. Code lists are sorted before
 * comparing, so row order is not part of what is tested.
 */
#include "FilterSql.h"
#include "GlobalState.h"
#include "Lookup.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

class LookupTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void lookups_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");  // codes found, in any order
        QTest::newRow("goods code inside others") << "spda" << "10" << QStringList{"A10", "1003"};
        QTest::newRow("goods exact") << "spda" << "A10" << QStringList{"A10"};
        // The typed text is only the start of the stored barcode 6901234, and neither the code nor
        // the name of B7 contains it.
        QTest::newRow("goods by barcode") << "spda" << "6901" << QStringList{"B7"};
        QTest::newRow("letters in either case") << "spda" << "brake" << QStringList{"B7"};
        QTest::newRow("a quote in the text") << "wldw" << "O'Brien" << QStringList{"K2"};
        // W1, whose sx is 往来单位, is expected from both the gys and the kh lookup; only the opposite
        // kind is dropped, here K1.
        QTest::newRow("supplier lookup drops customers") << "gys" << "公司" << QStringList{"G1", "W1"};
        QTest::newRow("customer lookup drops suppliers") << "kh" << "公司" << QStringList{"K1", "W1"};
        QTest::newRow("all partners") << "wldw" << "公司" << QStringList{"G1", "K1", "W1"};
        QTest::newRow("employee by xb") << "zyda" << "男" << QStringList{"Z1"};
        QTest::newRow("nothing") << "ckda" << "没有" << QStringList{};
        QTest::newRow("empty text matches all") << "ckda" << "" << QStringList{"C1", "C2"};
    }
    // Stores the same records for every data row, so a lookup that reads the wrong table or
    // ignores sx shows up as extra or missing codes.
    void lookups()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into spda (bh, spmc, gg, txm) values ('A10', '机油', '', ''), ('1003', '滤芯', '', ''),"
                " ('B7', 'Brake Pad', '', '6901234')");
        db.exec("insert into wldw (bh, mc, sx) values ('G1', '供货公司', '供应商'), ('K1', '客户公司', '客户'),"
                " ('W1', '往来公司', '往来单位'), ('K2', 'O''Brien', '客户')");
        db.exec("insert into zyda (bh, xm, xb) values ('Z1', '张三', '男'), ('Z2', '李四', '女')");
        db.exec("insert into ckda (bh, mc) values ('C1', '一号库'), ('C2', '二号库')");

        // True is expected even when no record matches, as in the row "nothing"; the number of
        // hits is told by G.LookupCount.
        QVERIFY(QuickLookup(kind, typed, typed));
        QStringList found;
        Query* q = dm->ado_xmcx;
        for (q->first(); !q->eof(); q->next())
            found << q->str("bh");
        found.sort();
        // The expected codes need sorting too: they are listed as A10, 1003, while the sorted
        // result is 1003, A10.
        codes.sort();
        QCOMPARE(found, codes);
        QCOMPARE(G.LookupCount, codes.size());
        if (codes.size() == 1) {
            QCOMPARE(G.LookupCode, codes.first());
            QVERIFY(!G.LookupName.isEmpty());
            // The loop above left the query past its last row, so it must go back before bh can be
            // read.
            q->first();
            QCOMPARE(q->str("bh"), G.LookupCode);  // callers read further columns from here
        }
        if (codes.isEmpty())
            QVERIFY(G.LookupCode.isEmpty() && G.LookupName.isEmpty());
    }

    // A search finds the same rows on either back end: a backslash is a character like any other,
    // "%" and "_" typed by the user stay wildcards, letters match in either case, a quote is text,
    // and a NUL character (which no stored text holds) is dropped.
    void sameRowsOnEitherBackEnd_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");  // in code order
        const QStringList all{"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"};
        QTest::newRow("backslash inside a name") << "back\\slash" << QStringList{"P1", "P9"};
        QTest::newRow("a backslash") << "\\" << QStringList{"P1", "P8", "P9"};
        QTest::newRow("backslash before a letter") << "k\\s" << QStringList{"P1", "P9"};
        QTest::newRow("backslash at the end") << "dir\\" << QStringList{"P8"};
        QTest::newRow("two backslashes") << "\\\\" << QStringList{};
        // The typed % stands for any run of characters, so 1000 机油 is found along with 100% 机油.
        QTest::newRow("percent is a wildcard") << "100%" << QStringList{"P3", "P4"};
        QTest::newRow("percent alone") << "%" << all;
        QTest::newRow("underscore is a wildcard") << "a_b" << QStringList{"P5", "P6"};
        // The backslash is literal and the underscore takes any one character: \s in P1, \S in P9
        // and \d in P8. The final backslash of P8 alone would not match, having nothing after it.
        QTest::newRow("backslash before an underscore") << "\\_" << QStringList{"P1", "P8", "P9"};
        QTest::newRow("a quote") << "O'Brien" << QStringList{"P7"};
        QTest::newRow("a quote, other case") << "o'b" << QStringList{"P7"};
        // The NUL is joined on as a QChar because a plain C string would end there. Without it the
        // text is "back", which also finds P2.
        QTest::newRow("NUL dropped") << QStringLiteral("ba") + QChar(0) + QStringLiteral("ck") << QStringList{"P1", "P2", "P9"};
    }
    void sameRowsOnEitherBackEnd()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        TestAccountSet set;
        set.db().exec("insert into spda (bh, spmc, gg, txm) values ('P1', 'back\\slash', '', ''), ('P2', 'backslash', '', ''),"
                      " ('P3', '100% 机油', '', ''), ('P4', '1000 机油', '', ''), ('P5', 'a_b', '', ''), ('P6', 'axb', '', ''),"
                      " ('P7', 'O''Brien', '', ''), ('P8', 'C:\\dir\\', '', ''), ('P9', 'BACK\\SLASH', '', '')");
        const auto codesOf = [](Query* q) {
            QStringList found;
            for (q->first(); !q->eof(); q->next())
                found << q->str("bh");
            found.sort();
            return found;
        };
        QVERIFY(QuickLookup("spda", typed, typed));
        QCOMPARE(codesOf(dm->ado_xmcx), codes);
        // The same text goes through FilterSql on the name column alone and must give the same
        // codes as QuickLookup, so a change to the matching rules of one has to be made in the
        // other.
        const FilterSql filter = FilterSql("select bh from spda where 1 = 1").contains("spmc", typed);
        Query q(&set.db());
        q.open(filter.sql(), filter.params());
        QCOMPARE(codesOf(&q), codes);
    }

    void unknownKindFails()
    {
        TestAccountSet set;
        // An unknown kind must raise DbError, not return false or an empty result.
        QVERIFY_THROWS_EXCEPTION(DbError, QuickLookup("nosuch", "a", "a"));
    }
};

LC_TEST(LookupTest)
#include "LookupTest.moc"
