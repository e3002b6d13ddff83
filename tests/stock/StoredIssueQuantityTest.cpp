#include "GlobalState.h"
#include "StockFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_spslfzll.h"

#include <QLineEdit>

LC_BOTH_BACKENDS

using namespace StockFixture;

// A stored other issue being changed may take on a line what the warehouse holds, with what the
// issue itself took as stored given back and less what its other lines take: the quantity typed
// into the cell, or through the pack dialog, is let through and saved within that figure, and
// refused by both above it.
class StoredIssueQuantityTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void changedQuantity_data()
    {
        QTest::addColumn<bool>("dialog");  // typed through the pack dialog, not into the cell
        QTest::addColumn<int>("typed");
        QTest::addColumn<bool>("accepted");
        // 10 in stock, the issue takes 4 and 4: 2 left, and the first line may take 2 + 8 - 4 = 6.
        for (const bool dialog : {false, true}) {
            const char* via = dialog ? "pack dialog" : "cell";
            QTest::addRow("%s: lowered", via) << dialog << 3 << true;
            QTest::addRow("%s: all there is", via) << dialog << 6 << true;
            QTest::addRow("%s: one above", via) << dialog << 7 << false;
        }
    }
    void changedQuantity()
    {
        QFETCH(bool, dialog);
        QFETCH(int, typed);
        QFETCH(bool, accepted);
        const QString short_ = QStringLiteral("库存不足，不能出库 ！");
        TestAccountSet set;
        addMasters(set.db());
        addStock(set.db(), "C1", "A2", 10);
        G.AllowNegativeStock = false;
        G.WarnSafeStock = false;
        auto* w = StockFixture::window("Tfrm_qtckd");
        MessageRecorder messages;
        begin(*w);
        typeLine(*w, "A2", 4);
        typeLine(*w, "A2", 4);
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(stock("A2", "C1"), 2);

        messages.clear();
        w->ToolButton3Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        Query* lines = w->config().lines;
        QCOMPARE(lines->recordCount(), 2);
        lines->setRow(0);
        if (dialog) {
            ModalDriver driver([typed](QDialog* d) {
                auto* entry = qobject_cast<Tfrm_spslfzll*>(d);
                entry->Edit4->setText(QString::number(typed));
                entry->BitBtn1Click();
                return 0;
            });
            w->lineEllipsis("sl");
        } else {
            w->lineCellEdited("sl", QString::number(typed));
        }
        QCOMPARE(messages.texts(), accepted ? QStringList() : QStringList{short_});
        QCOMPARE(lines->field("sl").asInteger(), accepted ? typed : 0);

        // The save counts the same figure: the quantity the line took is stored; one above it,
        // put on the line past its check, is refused with nothing written.
        lines->setRow(0);
        lines->setValue("sl", typed);
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{accepted ? QStringLiteral("存盘完成！") : short_});
        QCOMPARE(stock("A2", "C1"), accepted ? 10 - typed - 4 : 2);
    }
};

LC_TEST(StoredIssueQuantityTest)
#include "StoredIssueQuantityTest.moc"
