#include "BoxKeys.h"
#include "Database.h"
#include "Desktop.h"
#include "DesktopDocuments.h"
#include "DocumentWindow.h"
#include "Grid.h"
#include "GridCells.h"
#include "Query.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// Keys typed at once behind the Enter that writes a line's cell and moves the cursor on: each goes
// into the cell it was typed for. "2⏎7⏎" typed by the keyboard at 0-15 ms a key into a line's
// 数量 leaves 2 in 数量 and 7 in 单价, whether writing 数量 reads the database (the stock an other
// issue may take) or not (a receipt), on a new document and on a stored one in 修改.
class CellEnterOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void figureBehindEnterLandsInTheNextCell_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<bool>("stored");  // a stored document in 修改, else a new one
        QTest::newRow("其他出库单 (stock read)") << "Tfrm_qtckd" << "客户甲" << false;
        QTest::newRow("其他出库单 修改 (stock read)") << "Tfrm_qtckd" << "客户甲" << true;
        QTest::newRow("采购入库单 (no read)") << "Tfrm_cgd" << "供应商乙" << false;
    }
    void figureBehindEnterLandsInTheNextCell()
    {
        QFETCH(QString, window);
        QFETCH(QString, partner);
        QFETCH(bool, stored);
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        db.exec("insert into wldw (bh, mc, sx) values ('G1', '供应商乙', '供应商')");
        LoadSystemSettings();
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        QVERIFY(w);
        QVERIFY(enterGoodsLine(w, stored, partner));
        // Round after round a quantity and a price of their own; a quantity of 17 in stock takes
        // every one of them, so that a price typed into 数量 shows as a figure of two digits there.
        BoxKeys boxes;
        QStringList wrong;
        const int rounds = Desktop::bursts(5);
        Desktop::inWindow(w, [&] {
            for (int i = 0; i < rounds && wrong.size() < 5; ++i) {
                const int quantity = 1 + i % 6;
                const int price = 7 + i % 3;
                const auto landed = [&] {
                    return lineValue(w, 0, "sl").toInt() == quantity && lineValue(w, 0, "dj").toDouble() == price;
                };
                GridCells::click(w->DBGridEh1, 0, "sl");
                Desktop::typeFromKeyboard(QStringLiteral("%1⏎%2⏎").arg(quantity).arg(price), 0, 15);
                QTest::qWaitFor(landed, 5000);
                Desktop::keyboardDone();
                QTest::qWait(100);
                if (!landed() || !boxes.texts().isEmpty())
                    wrong << QStringLiteral("round %1: %2⏎%3⏎ typed, 数量 %4 单价 %5, boxes %6")
                                 .arg(i)
                                 .arg(quantity)
                                 .arg(price)
                                 .arg(lineValue(w, 0, "sl").toString(), lineValue(w, 0, "dj").toString(),
                                      boxes.texts().join("|"));
            }
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        QCOMPARE(w->config().lines->recordCount(), 1);
    }
};

LC_TEST(CellEnterOnDesktopTest)
#include "CellEnterOnDesktopTest.moc"
