#include "AllocationPickDialog.h"
#include "GlobalState.h"
#include "Grid.h"
#include "GridCells.h"
#include "Query.h"
#include "SettlementWindow.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QTest>

LC_BOTH_BACKENDS

// The pick of the documents a payment or collection settles shows each amount, and the sum under
// it, in the picture of the line it fills: thousands apart, and the decimals the amount holds (a
// delivery paid 33.333 at delivery is 66.667 open, on the pick as on the line).

namespace {

void addMasters(Database& db)
{
    db.exec("insert into wldw (bh, mc, sx) values ('G1', '供货公司', '供应商'), ('K1', '客户甲', '客户')");
    db.exec("insert into bmda (bh, mc) values ('B1', '业务部')");
    db.exec("insert into zyda (bh, xm) values ('E1', '王经办')");
    db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
}

// A stored receipt or delivery of the partner, with what is settled on it (paid with it).
void addDocument(Database& db, const QString& kind, const QString& number, const QString& partner,
                 const QString& name, const QString& settledField, double total, double settled)
{
    db.exec(QStringLiteral("insert into ywhz (dh, djlx, rq, wlid, wldw, bm, jbr, je, %1, zdr, zdrid) values"
                           " (:dh, :kind, '2026-12-02', :wlid, :wldw, '业务部', '王经办', :je, :settled, :zdr, :zdrid)")
                .arg(settledField),
            {{"dh", number}, {"kind", kind}, {"wlid", partner}, {"wldw", name}, {"je", total}, {"settled", settled},
             {"zdr", G.LoginUserName}, {"zdrid", G.LoginUserId}});
}

} // namespace

class PickFiguresTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void pickShowsTheFiguresOfItsLines_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("settledField");  // of the settled document
        QTest::addColumn<QStringList>("lineFields");  // the line's total, settled before, open
        QTest::newRow("purchase payment") << "Tfrm_cgfkd" << "Tfrm_cgdxz" << "06" << "G1" << "供货公司" << "fkje2"
                                          << QStringList{"je", "jsje", "wfkje"};
        QTest::newRow("sales collection") << "Tfrm_xsskd" << "Tfrm_xsdxz" << "10" << "K1" << "客户甲" << "skje2"
                                          << QStringList{"je", "jsje", "wskje"};
    }
    void pickShowsTheFiguresOfItsLines()
    {
        QFETCH(QString, window);
        QFETCH(QString, pick);
        QFETCH(QString, kind);
        QFETCH(QString, partner);
        QFETCH(QString, name);
        QFETCH(QString, settledField);
        QFETCH(QStringList, lineFields);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, kind, "D2026120001", partner, name, settledField, 3367.40, 0);
        addDocument(db, kind, "D2026120002", partner, name, settledField, 100, 33.333);
        MessageRecorder messages;

        auto* w = qobject_cast<SettlementWindow*>(WindowRegistry::window(window));
        QVERIFY(w);
        w->show();
        w->ToolButton1Click();
        QVERIFY(w->commitField("wldw", name));
        auto* dialog = qobject_cast<AllocationPickDialog*>(WindowRegistry::window(pick));
        QVERIFY(dialog);
        dialog->setAllocations(w->allocations());
        dialog->show();
        dialog->BitBtn1Click();
        Grid* picked = dialog->DBGridEh1;
        picked->fitPendingColumns();
        QCOMPARE(dialog->ado_pick->recordCount(), 2);

        // Cells and sums of 总金额, 已结算金额 and 未结算金额, as the pick shows them.
        const QStringList pickFields{"je", "fkje", "wfkje"};
        const auto rowsOf = [](Grid* g, const QStringList& fields) {
            QStringList rows;
            for (int r = 0; r < 2; ++r) {
                QStringList cells;
                for (const QString& f : fields)
                    cells << GridCells::shown(g, r, f);
                rows << cells.join(" | ");
            }
            return rows;
        };
        const auto footersOf = [](Grid* g, const QStringList& fields) {
            QStringList sums;
            for (const QString& f : fields)
                sums << g->shownFooterValue(g->columnIndex(f));
            return sums;
        };
        const QStringList rows{"3,367.40 | 0.00 | 3,367.40", "100.00 | 33.333 | 66.667"};
        const QStringList sums{"3,467.40", "33.333", "3,434.067"};
        QCOMPARE(rowsOf(picked, pickFields), rows);
        QCOMPARE(footersOf(picked, pickFields), sums);

        // Both taken: the lines show what the pick showed, and so do their sums.
        dialog->BitBtn2Click();
        dialog->BitBtn4Click();
        Grid* lines = w->DBGridEh1;
        lines->fitPendingColumns();
        QCOMPARE(w->config().lines->recordCount(), 2);
        QCOMPARE(rowsOf(lines, lineFields), rows);
        QCOMPARE(footersOf(lines, lineFields), sums);
        QVERIFY(messages.texts().isEmpty());
    }
};

LC_TEST(PickFiguresTest)
#include "PickFiguresTest.moc"
