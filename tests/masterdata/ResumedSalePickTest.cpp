#include "GlobalState.h"
#include "PickerFixture.h"
#include "Query.h"
#include "QuickSearchDialog.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QLabel>
#include <QLineEdit>

LC_BOTH_BACKENDS

// Goods picked onto a resumed suspended sale through the goods quick search: what the sale took
// as stored is there to take again, as far as the sale's lines do not take it still.

namespace {

// The retail window as the goods quick search sees it: the boxes it reads and resets and the title.
QWidget* retailWindow()
{
    if (!WindowRegistry::isRegistered("Tfrm_lsd"))
        WindowRegistry::registerWindow("Tfrm_lsd", [] {
            auto* d = new QDialog;
            for (const char* name : {"DBEditEh5", "DBEditEh6", "DBEditEh7", "DBEditEh8"})
                (new QLineEdit(d))->setObjectName(name);
            (new QLabel(d))->setObjectName("Label1");
            return d;
        });
    return WindowRegistry::window("Tfrm_lsd");
}

} // namespace

class ResumedSalePickTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void pickOntoResumedSale_data()
    {
        QTest::addColumn<bool>("lineRemoved");  // the sale's stored line of the goods taken off
        QTest::addColumn<int>("quantity");
        QTest::addColumn<bool>("added");
        // 4 came in and the suspended sale took all 4.
        QTest::newRow("line removed, all it took") << true << 4 << true;
        QTest::newRow("line removed, one more") << true << 5 << false;
        QTest::newRow("line kept, one more") << false << 1 << false;
    }
    void pickOntoResumedSale()
    {
        QFETCH(bool, lineRemoved);
        QFETCH(int, quantity);
        QFETCH(bool, added);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into spda (bh, spmc, dw, xsdj) values ('A1', '机油', '桶', 30)");
        db.exec("insert into ywhz (dh, djlx, rq, ckid) values ('CG1', '06', '2026-12-01', 'C1')");
        db.exec("insert into ywmx (dh, djlx, bh, sl) values ('CG1', '06', 'A1', 4)");
        db.exec("insert into ywhz (dh, djlx, rq, ckid, gb) values ('LS2026120001', '13', '2026-12-01', 'C1', 1)");
        db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, zk, je) values "
                "('LS2026120001', '13', 'A1', '机油', 4, 30, 100, 120)");
        G.AllowNegativeStock = false;
        // The sale as the counter resumed it.
        Query* sale = dm->query("ado_lsd");
        sale->open("select * from ywhz where djlx = '13' and dh = 'LS2026120001'");
        Query* lines = dm->query("ado_lsdmx");
        lines->open("select * from ywmx where djlx = '13' and dh = 'LS2026120001' order by id");
        if (lineRemoved)
            lines->remove();
        QWidget* pos = retailWindow();
        pos->findChild<QLabel*>("Label1")->setText("零售单");
        pos->findChild<QLineEdit*>("DBEditEh5")->setText("A1");
        pos->findChild<QLineEdit*>("DBEditEh6")->setText(QString::number(quantity));
        pos->findChild<QLineEdit*>("DBEditEh7")->setText("100");
        pos->findChild<QLineEdit*>("DBEditEh8")->setText("0");
        G.PickTarget = "lsd";
        MessageRecorder messages;
        ModalDriver driver([](QDialog* d) {
            if (auto* picker = qobject_cast<QuickSearchDialog*>(d)) {
                picker->dataSet->locate("bh", "A1");
                picker->BitBtn1Click();
                if (picker->isVisible())
                    picker->BitBtn2Click();
            }
            return 0;
        });
        const int before = lines->recordCount();
        WindowRegistry::open("Tfrm_spcx");
        QCOMPARE(messages.texts(), added ? QStringList() : QStringList{"库存不足，不能出库 ！"});
        QCOMPARE(lines->recordCount(), before + (added ? 1 : 0));
        if (added)
            QCOMPARE(lines->field("sl").asInteger(), quantity);
    }
};

LC_TEST(ResumedSalePickTest)
#include "ResumedSalePickTest.moc"
