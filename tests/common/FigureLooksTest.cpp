#include "DBControls.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Query.h"
#include "Settings.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_ccdjdlb.h"
#include "Tfrm_cgfkd.h"
#include "Tfrm_cgmxb.h"
#include "Tfrm_cjwxlb.h"
#include "Tfrm_gdgl.h"
#include "Tfrm_jcdlb.h"
#include "Tfrm_wgjsdlb.h"
#include "Tfrm_wxcllb.h"
#include "Tfrm_wxyw.h"
#include "Tfrm_xsskd.h"
#include "WindowRegistry.h"
#include "WorkOrderFilter.h"

#include <QTest>

LC_BOTH_BACKENDS

// How the grids and header fields of the window bases show their figures, dates and flags: a
// quantity stands right like an amount, a unit price reads in the price format of the settings, a
// settlement date as yyyy-mm-dd in a column wide enough for it, the rework flag as a tick, and the
// amounts and balances of a payment or collection in the money format.

namespace {

// Two work orders: one settled (its settlement date with a time), one left and reworked.
void addOrders(Database& db)
{
    db.exec("insert into wxhz (dh, rq, zt, djlx, wldw, cph, lc, jsrq, fx, je) values "
            "('QX2026120001', '2026-12-01', '待修', '99', '顺达物流', '沪C30003', 12000, null, 1, 0),"
            "('QX2026120002', '2026-12-02', '在修', '99', '顺达物流', '沪C30004', 8500, null, 0, 0),"
            "('QX2026120003', '2026-12-03', '已结算', '99', '顺达物流', '沪C40004', 9000, '2026-12-06 10:00', 0, 0),"
            "('QX2026120004', '2026-12-04', '已出厂', '99', '东方汽运', '沪D50005', 7000, '2026-12-07 09:30', 1, 0)");
}

// A purchase receipt line: 24 at 28, and a line of 3 at 298.
void addLines(Database& db)
{
    db.exec("insert into ywmx (dh, djlx, bh, mc, dw, sl, dj, hsdj, spsl, zk, je, hsje, se) values "
            "('CG2026120001', '06', 'JY001', '机油', '桶', 24, 28, 28, 0, 100, 672, 672, 0),"
            "('CG2026120001', '06', 'LX001', '滤芯', '个', 3, 298, 298, 0, 100, 894, 894, 0)");
}

Grid* gridOf(QWidget* window)
{
    return window ? window->findChild<Grid*>("DBGridEh1") : nullptr;
}

// The grid of a window, filled as the window fills it (lists and the manager) or with the rows a
// report's builder would leave in its result (the stored lines or orders themselves).
Grid* openWindow(const QString& window)
{
    if (window == "Tfrm_jcdlb") {
        auto* w = WindowRegistry::instance<Tfrm_jcdlb>();
        w->reload();
        return gridOf(w);
    }
    if (window == "Tfrm_cjwxlb") {
        auto* w = WindowRegistry::instance<Tfrm_cjwxlb>();
        w->reload();
        return gridOf(w);
    }
    if (window == "Tfrm_wgjsdlb") {
        auto* w = WindowRegistry::instance<Tfrm_wgjsdlb>();
        w->reload();
        return gridOf(w);
    }
    if (window == "Tfrm_ccdjdlb") {
        auto* w = WindowRegistry::instance<Tfrm_ccdjdlb>();
        w->reload();
        return gridOf(w);
    }
    if (window == "Tfrm_gdgl") {
        auto* w = WindowRegistry::instance<Tfrm_gdgl>();
        w->WorkOrderFilterSql = WorkOrderFilter{QDate(2026, 1, 1), QDate(2026, 12, 31)};
        w->reload();
        return gridOf(w);
    }
    if (window == "Tfrm_wxyw") {
        auto* w = WindowRegistry::instance<Tfrm_wxyw>();
        w->config().result->open("select * from wxhz order by dh");
        return gridOf(w);
    }
    if (window == "Tfrm_wxcllb") {
        auto* w = WindowRegistry::instance<Tfrm_wxcllb>();
        w->config().result->open("select * from ywmx order by id");
        return gridOf(w);
    }
    if (window == "Tfrm_cgmxb") {
        auto* w = WindowRegistry::instance<Tfrm_cgmxb>();
        w->config().result->open("select * from ywmx order by id");
        return gridOf(w);
    }
    return nullptr;
}

int rowOf(Grid* g, const QString& field, const QString& value)
{
    Query* q = g->dataSet();
    for (int r = 0; q && r < q->recordCount(); ++r)
        if (q->valueAt(r, q->fieldIndex(field)).toString().trimmed() == value)
            return r;
    return -1;
}

} // namespace

class FigureLooksTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // One cell of a window's grid: the text it shows ("[x]" and "[ ]" for a tick) and its side.
    void gridCells_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("keyField");  // the row: the one whose key field holds key
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("side");  // "right", "left" or "centre" (a tick)

        QTest::newRow("接车单列表 返修 ticked") << "Tfrm_jcdlb" << "dh" << "QX2026120001" << "fx" << "[x]" << "centre";
        QTest::newRow("接车单列表 里程") << "Tfrm_jcdlb" << "dh" << "QX2026120001" << "lc" << "12000" << "right";
        QTest::newRow("接车单列表 车牌号") << "Tfrm_jcdlb" << "dh" << "QX2026120001" << "cph" << "沪C30003" << "left";
        QTest::newRow("车间维修列表 返修 clear") << "Tfrm_cjwxlb" << "dh" << "QX2026120002" << "fx" << "[ ]" << "centre";
        QTest::newRow("完工结算单列表 结算日期") << "Tfrm_wgjsdlb" << "dh" << "QX2026120003" << "jsrq" << "2026-12-06" << "left";
        QTest::newRow("出厂登记单列表 结算日期") << "Tfrm_ccdjdlb" << "dh" << "QX2026120004" << "jsrq" << "2026-12-07" << "left";
        QTest::newRow("出厂登记单列表 返修") << "Tfrm_ccdjdlb" << "dh" << "QX2026120004" << "fx" << "[x]" << "centre";
        QTest::newRow("汽修工单管理 结算日期") << "Tfrm_gdgl" << "dh" << "QX2026120003" << "jsrq" << "2026-12-06" << "left";
        QTest::newRow("汽修工单管理 no 结算日期") << "Tfrm_gdgl" << "dh" << "QX2026120001" << "jsrq" << "" << "left";
        QTest::newRow("维修业务查询 结算日期") << "Tfrm_wxyw" << "dh" << "QX2026120004" << "jsrq" << "2026-12-07" << "left";
        QTest::newRow("维修材料查询 数量") << "Tfrm_wxcllb" << "bh" << "JY001" << "sl" << "24" << "right";
        QTest::newRow("维修材料查询 单价") << "Tfrm_wxcllb" << "bh" << "LX001" << "dj" << "298.00" << "right";
        QTest::newRow("采购明细表 数量") << "Tfrm_cgmxb" << "bh" << "LX001" << "sl" << "3" << "right";
        QTest::newRow("采购明细表 不含税单价") << "Tfrm_cgmxb" << "bh" << "JY001" << "dj" << "28.00" << "right";
        QTest::newRow("采购明细表 含税单价") << "Tfrm_cgmxb" << "bh" << "LX001" << "hsdj" << "298.00" << "right";
        QTest::newRow("采购明细表 金额") << "Tfrm_cgmxb" << "bh" << "LX001" << "je" << "894.00" << "right";
        QTest::newRow("采购明细表 商品名称") << "Tfrm_cgmxb" << "bh" << "LX001" << "mc" << "滤芯" << "left";
    }

    void gridCells()
    {
        QFETCH(QString, window);
        QFETCH(QString, keyField);
        QFETCH(QString, key);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QFETCH(QString, side);
        TestAccountSet set;
        addOrders(set.db());
        addLines(set.db());
        LoadSystemSettings();
        MessageRecorder messages;

        Grid* g = openWindow(window);
        QVERIFY(g);
        const int row = rowOf(g, keyField, key);
        QVERIFY2(row >= 0, qPrintable(key));
        const int column = g->columnIndex(field);
        QVERIFY2(column >= 0, qPrintable(field));
        const QModelIndex cell = g->model()->index(row, column);
        const GridColumn& c = g->columnAt(column);
        QString text = cell.data(Qt::DisplayRole).toString();
        if (c.kind == GridColumnKind::CheckBox)
            text = cell.data(Qt::CheckStateRole).toInt() == Qt::Checked ? "[x]" : "[ ]";
        QCOMPARE(text, shown);
        if (side == "centre") {
            QCOMPARE(c.kind, GridColumnKind::CheckBox);
        } else {
            const auto horizontal = Qt::Alignment(cell.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
            QCOMPARE(horizontal, side == "right" ? Qt::Alignment(Qt::AlignRight) : Qt::Alignment(Qt::AlignLeft));
        }
        // Nothing is shown cut.
        g->fitColumns();
        QVERIFY(g->columnWidth(column) >= g->figureWidth(text));
        QCOMPARE(g->shownText(row, column), c.kind == GridColumnKind::CheckBox ? QString() : shown);
    }

    // The price format follows the decimals of the settings.
    void pricesTakeTheDecimalsOfTheSettings()
    {
        TestAccountSet set;
        addLines(set.db());
        set.db().exec("update xtpz set djxs = 3");
        LoadSystemSettings();
        Grid* g = openWindow("Tfrm_cgmxb");
        QVERIFY(g);
        const int row = rowOf(g, "bh", "LX001");
        QCOMPARE(g->queryModel()->displayText(row, g->columnIndex("dj")), QString("298.000"));
        QCOMPARE(g->queryModel()->displayText(row, g->columnIndex("sl")), QString("3"));
        set.db().exec("update xtpz set djxs = 2");
        LoadSystemSettings();
    }

    // The header amounts of a payment and of a collection: the money format while shown, the plain
    // number for typing and for the checks.
    void headerAmounts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("field");
        QTest::newRow("采购付款单 付款金额") << "Tfrm_cgfkd" << "08" << "DBEditEh8" << "fkje";
        QTest::newRow("采购付款单 付款合计") << "Tfrm_cgfkd" << "08" << "DBEditEh14" << "je";
        QTest::newRow("采购付款单 应付款余额") << "Tfrm_cgfkd" << "08" << "DBEditEh10" << "yfkye";
        QTest::newRow("采购付款单 预付款余额") << "Tfrm_cgfkd" << "08" << "DBEditEh11" << "yfkye1";
        QTest::newRow("销售收款单 收款金额") << "Tfrm_xsskd" << "12" << "DBEditEh8" << "skje";
        QTest::newRow("销售收款单 应收款余额") << "Tfrm_xsskd" << "12" << "DBEditEh10" << "yskye";
        QTest::newRow("销售收款单 预收款余额") << "Tfrm_xsskd" << "12" << "DBEditEh11" << "yskye1";
    }

    void headerAmounts()
    {
        QFETCH(QString, window);
        QFETCH(QString, kind);
        QFETCH(QString, editor);
        QFETCH(QString, field);
        TestAccountSet set;
        LoadSystemSettings();
        MessageRecorder messages;
        QWidget* w = window == "Tfrm_cgfkd" ? static_cast<QWidget*>(WindowRegistry::instance<Tfrm_cgfkd>())
                                            : static_cast<QWidget*>(WindowRegistry::instance<Tfrm_xsskd>());
        auto* edit = w->findChild<DBEdit*>(editor);
        QVERIFY(edit);
        Query* h = dm->query(window == "Tfrm_cgfkd" ? "ado_cgfkd" : "ado_xsskd");
        set.db().exec(QString("insert into ywhz (dh, djlx, rq, %1) values ('D1', :kind, '2026-12-01', 1234.5)").arg(field),
                      {{"kind", kind}});
        h->open("select * from ywhz where dh = 'D1'");
        QCOMPARE(edit->text(), QString("1,234.50"));
        QCOMPARE(edit->plainText(), QString("1234.5"));
        h->edit();
        h->setValue(field, 28);
        QCOMPARE(edit->text(), QString("28.00"));
        h->setValue(field, -298);
        QCOMPARE(edit->text(), QString("-298.00"));
        h->cancelBatch();
    }
};

LC_TEST(FigureLooksTest)
#include "FigureLooksTest.moc"
