#include "GlobalState.h"
#include "Grid.h"
#include "GridCells.h"
#include "GrossMargin.h"
#include "KeyScript.h"
#include "PosFixture.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_lsd.h"
#include "Tfrm_lsdjylb.h"
#include "Tfrm_lsdjylbcx.h"
#include "Tfrm_lsmlb.h"
#include "Tfrm_spdagycx.h"
#include "WindowRegistry.h"

#include <QLineEdit>

LC_BOTH_BACKENDS

using namespace KeyScript;

// What the retail windows show: the list follows the goods its query dialog shows, the margin
// rate keeps two decimals, and the counter's code box keeps no "*" of its own.
namespace {
// The goods of the listed lines.
QStringList listedGoods()
{
    QStringList goods;
    Query* result = WindowRegistry::instance<Tfrm_lsdjylb>()->result();
    for (bool more = result->first(); more; more = result->next())
        goods << result->str("bh");
    return goods;
}
} // namespace

class RetailLooksTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // The goods name row of the list's query: a pick filters by its code until a name is typed
    // over it; then, as without a pick, the typed name is what the lines are matched by. A1 and A5
    // are both 机油, A2 is 滤芯.
    void goodsFilterFollowsTheName_data()
    {
        QTest::addColumn<QString>("picked");  // the goods picked first ("" none)
        QTest::addColumn<QString>("typed");   // then typed over the name by keys ("" nothing, "⌫" emptied)
        QTest::addColumn<QString>("code");    // the code the dialog holds when 确定 is pressed
        QTest::addColumn<QStringList>("goods");
        QTest::newRow("picked") << "A2" << "" << "A2" << QStringList{"A2"};
        QTest::newRow("picked, another name typed over it") << "A2" << "机油" << "" << QStringList{"A1", "A5"};
        QTest::newRow("picked, its own name typed again") << "A1" << "机油" << "" << QStringList{"A1", "A5"};
        QTest::newRow("typed without a pick") << "" << "滤芯" << "" << QStringList{"A2"};
        QTest::newRow("a name no line has") << "A2" << "机" << "" << QStringList{};
        QTest::newRow("picked, then emptied") << "A2" << "⌫" << "" << QStringList{"A1", "A2", "A5"};
    }
    void goodsFilterFollowsTheName()
    {
        QFETCH(QString, picked);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QStringList, goods);
        TestAccountSet set;
        PosFixture::addMasters(set.db());
        set.db().exec("insert into spda (bh, spmc, gg, dw, txm, xsdj, lxbm, lxmc)"
                      " values ('A5', '机油', '4L', '桶', '6905', 40, '02', '配件')");
        set.db().exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI202611010005', '14', '2026-11-01', 'C1', '门市库')");
        set.db().exec("insert into ywmx (dh, djlx, bh, mc, txm, sl, dj, je)"
                      " values ('QI202611010005', '14', 'A5', '机油', '6905', 5, 10, 50)");
        Query header(dm->ADOConnection1);
        Query lines(dm->ADOConnection1);
        PosSession s(&header, &lines);
        QVERIFY(s.startSale());
        QVERIFY(s.addGoods("A1").ok && s.addGoods("A2").ok && s.addGoods("A5").ok);
        QVERIFY(s.pay("200"));

        auto* dialog = WindowRegistry::instance<Tfrm_lsdjylbcx>();
        dialog->show();
        QVERIFY(activate(dialog));
        auto* name = dialog->findChild<QLineEdit*>("edit2");
        auto* nameCode = dialog->findChild<QLineEdit*>("Edit4");
        if (!picked.isEmpty()) {
            ModalDriver driver([&](QDialog* d) {
                if (auto* p = qobject_cast<Tfrm_spdagycx*>(d))
                    if (p->ado_spdagycx->locate("bh", picked))
                        p->BitBtn1Click();
                return 1;
            });
            dialog->BitBtn4Click();
            QCOMPARE(nameCode->text(), picked);
        }
        // Back in the dialog (once the picker has gone), on the name.
        QVERIFY(activate(dialog));
        QCoreApplication::processEvents();
        name->setFocus();
        QCOMPARE(focusName(), QString("edit2"));
        if (!typed.isEmpty()) {
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(name, Qt::Key_Delete);
            if (typed != "⌫")
                type(typed);
        }
        QCOMPARE(nameCode->text(), code);
        // Enter in the name presses 确定.
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(listedGoods(), goods);
    }

    // 毛利率% with two decimals, in the rows and the total row alike.
    void marginRateHasTwoDecimals()
    {
        TestAccountSet set;
        auto* report = WindowRegistry::instance<Tfrm_lsmlb>();
        report->show();
        const QList<QPair<double, QString>> rates{{-350, "-350.00"}, {39.1, "39.10"}, {0, "0.00"}, {12.35, "12.35"}};
        report->runBuilder(RetailMarginColumns(), [&](Query* r) {
            for (const auto& rate : rates) {
                QVector<QVariant> row(r->fieldCount());
                row[r->fieldIndex("xsmll")] = rate.first;
                r->appendRow(row);
            }
        });
        for (int i = 0; i < rates.size(); ++i)
            QCOMPARE(GridCells::shown(report->DBGridEh1, i, "xsmll"), rates.at(i).second);
    }

    // A "*" of the main keyboard standing alone in the code box is taken away, typed on an empty
    // box or left when the quantity typed before it is taken back.
    void loneStarLeavesTheCodeBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("backspaces");  // after moving left of the last character
        QTest::addColumn<QString>("shown");
        QTest::newRow("* on an empty box") << "*" << 0 << "";
        QTest::newRow("the quantity before * taken back") << "5*" << 1 << "";
        QTest::newRow("a code is kept") << "A1" << 0 << "A1";
    }
    void loneStarLeavesTheCodeBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, backspaces);
        QFETCH(QString, shown);
        TestAccountSet set;
        PosFixture::addMasters(set.db());
        dm->query("ado_yhzh2")->open("select * from yhzh");
        auto* w = WindowRegistry::instance<Tfrm_lsd>();
        QVERIFY(w->session().startSale());
        w->show();
        QVERIFY(activate(w));
        QCOMPARE(focusName(), QString("DBEditEh5"));
        type(typed);
        if (backspaces > 0) {
            QTest::keyClick(w->DBEditEh5, Qt::Key_Left);
            for (int i = 0; i < backspaces; ++i)
                QTest::keyClick(w->DBEditEh5, Qt::Key_Backspace);
        }
        QCoreApplication::processEvents();
        QCOMPARE(w->DBEditEh5->text(), shown);
        QCOMPARE(w->session().lineCount(), 0);
        QCOMPARE(w->DBEditEh6->text(), QString("1"));
    }
};

LC_TEST(RetailLooksTest)
#include "RetailLooksTest.moc"
