#include "BoxKeys.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Grid.h"
#include "GridCells.h"
#include "KeyScript.h"
#include "Query.h"
#include "RepairOrders.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_jcd.h"
#include "Tfrm_qtrkd.h"
#include "Tfrm_sppdd.h"
#include "Tfrm_wgjsd.h"
#include "WindowRegistry.h"
#include "WindowSystemInput.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

LC_BOTH_BACKENDS

// The line grids of document windows driven as a clerk drives them, with the mouse on the cells,
// keys, Enter and Ctrl+V: a refused value leaves the one that stood, in the cell and in the
// database; a document that its state locks takes nothing through any way into a cell.
namespace {

// One stored work order of each state the tests need: QX2026120001 waiting (labour XM01 1.5 h at
// 45, material SP01 ×2 at 150 and SP02 ×1 issued by a requisition, fee FY01 50) and QX2026120002
// settled (labour XM01 1 h at 100).
void addOrders(Database& db)
{
    const auto order = [&](const char* dh, const char* zt) {
        db.exec("insert into wxhz (dh, djlx, rq, zt, wgrq, je, wlid, wldw, cph, sxr) values "
                "(:dh, '99', '2026-12-01', :zt, '2026-12-05', 0, 'K01', '顺达物流', '沪A12345', '王师傅')",
                {{"dh", dh}, {"zt", zt}});
        db.exec("insert into wxgzmx (dh, bh, mc) values (:dh, 'GZ01', '发动机异响')", {{"dh", dh}});
    };
    order("QX2026120001", "待修");
    order("QX2026120002", "已结算");
    db.exec("insert into wxxmmx (dh, bh, mc, xz, gs, dj, je) values ('QX2026120001', 'XM01', '更换机油', '维修', 1.5, 45, 67.5),"
            " ('QX2026120002', 'XM01', '更换机油', '维修', 1, 100, 100)");
    db.exec("insert into ywmx (wxdjlx, wxdh, bh, mc, xz1, sl, dj, je, zk) values "
            "('99', 'QX2026120001', 'SP01', '机油', '维修', 2, 150, 300, 100)");
    db.exec("insert into ywmx (wxdjlx, wxdh, dh, djlx, bh, mc, xz1, sl, dj, je, zk) values "
            "('99', 'QX2026120001', 'LL2026120001', '24', 'SP02', '滤芯', '维修', 1, 30, 30, 100)");
    db.exec("insert into wxfymx (dh, bh, mc, je) values ('QX2026120001', 'FY01', '拖车费', 50)");
    for (const char* dh : {"QX2026120001", "QX2026120002"})
        RecomputeRepairOrderAmount(db, QString::fromLatin1(dh));
}

void addGoods(Database& db)
{
    db.exec("insert into ckda (bh, mc) values ('C1', '一号库')");
    db.exec("insert into spda (bh, spmc, dw) values ('A1', '机油', '桶')");
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI2026110001', '14', '2026-11-01', 'C1', '一号库')");
    db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values ('QI2026110001', '14', 'A1', '机油', 10, 5, 50)");
}

// A goods document typed into the window: A1 with its quantity (into `quantityField`) and price 5
// in 一号库; saved when `save`.
void typeGoodsDocument(DocumentWindow* w, int quantity, const QString& quantityField, bool save = true)
{
    w->ToolButton1Click();
    w->commitField("ck", "一号库");
    Query* l = w->config().lines;
    w->N1Click();
    l->setValue("bh", "A1");
    w->lineCodeTyped(QString());
    w->lineEnterPressed();
    l->first();
    w->lineCellEdited("dj", "5");
    w->lineCellEdited(quantityField, QString::number(quantity));
    if (save)
        w->ToolButton4Click();
}

// A window and the grid and line to drive, with what the database holds of the cell.
struct Target {
    DocumentWindow* window = nullptr;
    Grid* grid = nullptr;
    int row = 0;
    QString sql;  // the stored value of the cell driven
};

Grid* lineSet(DocumentWindow* w, int set)
{
    return w->lineSetGrid(set);
}

// The windows of the tests, each with its document in the state named.
Target open(Database& db, const QString& which, const QString& field)
{
    Target t;
    if (which.startsWith("接车单") || which == "issued material") {
        auto* w = WindowRegistry::instance<Tfrm_jcd>();
        w->openOrder("QX2026120001");
        w->ToolButton3Click();
        const QHash<QString, QPair<int, QString>> sets{
            {"接车单 labour", {1, "select %1 from wxxmmx where dh = 'QX2026120001'"}},
            {"接车单 materials", {2, "select %1 from ywmx where wxdh = 'QX2026120001' and bh = 'SP01'"}},
            {"接车单 fees", {3, "select %1 from wxfymx where dh = 'QX2026120001'"}},
            {"issued material", {2, "select %1 from ywmx where wxdh = 'QX2026120001' and bh = 'SP02'"}},
        };
        const auto s = sets.value(which);
        t = {w, lineSet(w, s.first), which == "issued material" ? 1 : 0, s.second.arg(field)};
    } else if (which == "settled order") {
        auto* w = WindowRegistry::instance<Tfrm_wgjsd>();
        w->openOrder("QX2026120002");
        t = {w, lineSet(w, 1), 0, QString("select %1 from wxxmmx where dh = 'QX2026120002'").arg(field)};
    } else if (which.startsWith("盘点单") || which == "processed sheet") {
        addGoods(db);
        auto* w = WindowRegistry::instance<Tfrm_sppdd>();
        // 盈亏 saves the sheet processed, with its gain document.
        typeGoodsDocument(w, 12, "sl2", which != "processed sheet");
        if (which == "processed sheet")
            w->ToolButton11Click();
        w->ToolButton3Click();
        t = {w, w->DBGridEh1, 0, QString("select %1 from ywmx where djlx = '17'").arg(field)};
    } else {
        addGoods(db);
        auto* w = WindowRegistry::instance<Tfrm_qtrkd>();
        typeGoodsDocument(w, 3, "sl");
        if (which == "audited document") {
            w->ToolButton9Click();  // 审核
            w->ToolButton3Click();  // 修改: refused
        } else
            w->ToolButton3Click();
        t = {w, w->DBGridEh1, 0, QString("select %1 from ywmx where djlx = '14' and dh <> 'QI2026110001'").arg(field)};
    }
    t.window->show();
    KeyScript::activate(t.window);
    if (t.window->lineSetPages() && t.window->lineSetPages()->indexOf(t.grid) >= 0)
        t.window->lineSetPages()->setCurrentWidget(t.grid);
    QCoreApplication::processEvents();
    return t;
}

// Clicked, typed over and Enter, as a clerk enters a cell.
void typeIntoCell(Grid* g, int row, const QString& field, const QString& text)
{
    GridCells::click(g, row, field);
    KeyScript::type(text);
    KeyScript::press(Qt::Key_Return);
}

// Every way a clerk has into a cell: a click, a double click and typing, typing on the chosen
// cell, Enter, and Ctrl+V with the text on the clipboard.
void everyWayInto(Grid* g, int row, const QString& field, const QString& text)
{
    GridCells::click(g, row, field);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, GridCells::centre(g, row, field));
    QCoreApplication::processEvents();
    KeyScript::type(text);
    KeyScript::press(Qt::Key_Return);
    typeIntoCell(g, row, field, text);
    GridCells::click(g, row, field);
    KeyScript::press(Qt::Key_Return);
    GridCells::click(g, row, field);
    GridCells::paste(g, text);
}

double stored(Database& db, const QString& sql)
{
    return db.scalar(sql).toDouble();
}
} // namespace

class LineGridOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // A value that a cell refuses is said, the cell shows the value that stood, and 保存 stores
    // that one, typed or pasted.
    void refusedValueKeepsWhatStood_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("kept");
        QTest::newRow("order materials 数量 fraction") << "接车单 materials" << "sl" << "2.5" << "'2.5'不是有效的整数！" << 2.0;
        QTest::newRow("order labour 工时 out of range") << "接车单 labour" << "gs" << "1e20" << "工时超出范围！" << 1.5;
        QTest::newRow("order labour 单价 no number") << "接车单 labour" << "dj" << "abc" << "请输入数字！" << 45.0;
        QTest::newRow("order materials 单价 amount too large") << "接车单 materials" << "dj" << "1e12" << "金额超出范围！" << 150.0;
        QTest::newRow("order fees 金额 out of range") << "接车单 fees" << "je" << "1e300" << "金额超出范围！" << 50.0;
        QTest::newRow("stock-taking 实盘数量 out of range") << "盘点单" << "sl2" << "1e10" << "实盘数量超出范围！" << 12.0;
        QTest::newRow("other receipt 数量 no number") << "其他入库单" << "sl" << "x" << "请输入数字！" << 3.0;
        QTest::newRow("other receipt 单价 out of range") << "其他入库单" << "dj" << "-1e13" << "单价超出范围！" << 5.0;
    }
    void refusedValueKeepsWhatStood()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(double, kept);
        for (const bool paste : {false, true}) {
            TestAccountSet set;
            Database& db = set.db();
            LoadSystemSettings();
            addOrders(db);
            MessageRecorder messages;
            const Target t = open(db, window, field);
            QCOMPARE(t.window->editState(), DocumentWindow::EditState::Edit);
            const QString before = GridCells::shown(t.grid, t.row, field);
            messages.clear();
            if (paste) {
                GridCells::click(t.grid, t.row, field);
                GridCells::paste(t.grid, text);
            } else {
                typeIntoCell(t.grid, t.row, field, text);
            }
            QCOMPARE(messages.texts(), QStringList{message});
            QCOMPARE(GridCells::shown(t.grid, t.row, field), before);
            messages.clear();
            t.window->ToolButton4Click();
            QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
            QCOMPARE(stored(db, t.sql), kept);
            WindowRegistry::destroyAll();
        }
    }

    // The box that refuses a figure typed into a cell gives the keyboard back to the cell: the next
    // figure typed lands there and Enter takes it; nothing of the window (no toolbar button) gets
    // the keys meanwhile.
    void nextKeysAfterRefusalLandInTheCell_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("order materials 数量 fraction") << "接车单 materials" << "sl" << "2.5" << "'2.5'不是有效的整数！";
        QTest::newRow("other receipt 单价 seventh decimal")
            << "其他入库单" << "dj" << "1.1234567" << "'1.1234567'的小数位数不能超过6位！";
    }
    void nextKeysAfterRefusalLandInTheCell()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        LoadSystemSettings();
        addOrders(db);
        MessageRecorder recorder;
        const Target t = open(db, window, field);
        QCOMPARE(t.window->editState(), DocumentWindow::EditState::Edit);
        const int lines = t.grid->model()->rowCount();
        const QModelIndex cell = t.grid->model()->index(t.row, t.grid->columnIndex(field));
        const double before = cell.data(Qt::EditRole).toDouble();

        // The box comes up as Enter is pressed, and Enter typed into it answers it.
        BoxKeys boxes;
        typeIntoCell(t.grid, t.row, field, text);
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(cell.data(Qt::EditRole).toDouble(), before);

        // Then "3" and Enter, typed into the window as the window system hands them over.
        (void)QTest::qWaitFor([&] { return t.window->isActiveWindow(); }, 1000);
        queueKey(t.window, Qt::Key_3, "3");
        queueKey(t.window, Qt::Key_Return, "\r");
        QTRY_COMPARE_WITH_TIMEOUT(cell.data(Qt::EditRole).toDouble(), 3.0, 2000);
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(t.window->editState(), DocumentWindow::EditState::Edit);
        QCOMPARE(t.grid->model()->rowCount(), lines);
        QCOMPARE(KeyScript::focusedGrid(), t.grid);
    }

    // A document that its state locks takes nothing into its lines, whichever way the clerk
    // tries; what 保存 stores (where the window saves) and what the cell shows stay as they were.
    void lockedLinesTakeNothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("kept");
        QTest::addColumn<QStringList>("said");  // what each try says, if anything
        QTest::newRow("processed stock-taking sheet") << "processed sheet" << "sl2" << 12.0 << QStringList();
        QTest::newRow("audited document") << "audited document" << "sl" << 3.0 << QStringList();
        QTest::newRow("settled work order") << "settled order" << "gs" << 1.0 << QStringList();
        QTest::newRow("issued material line") << "issued material" << "sl" << 1.0
                                              << QStringList{"该材料已领料，不能修改！", "该材料已领料，不能删除！"};
    }
    void lockedLinesTakeNothing()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(double, kept);
        QFETCH(QStringList, said);
        TestAccountSet set;
        Database& db = set.db();
        LoadSystemSettings();
        addOrders(db);
        MessageRecorder messages;
        const Target t = open(db, window, field);
        const bool browsed = window == "audited document" || window == "settled order";
        QCOMPARE(t.window->editState(), browsed ? DocumentWindow::EditState::Browse : DocumentWindow::EditState::Edit);
        const QString before = GridCells::shown(t.grid, t.row, field);
        const int lines = t.grid->model()->rowCount();
        messages.clear();
        everyWayInto(t.grid, t.row, field, "50");
        for (const QString& text : messages.texts())
            QVERIFY2(said.contains(text), qPrintable(text));
        QCOMPARE(GridCells::shown(t.grid, t.row, field), before);

        // The popup's 删除 (and 新增 of a locked document) takes no line away and adds none.
        QMenu* menu = t.grid == t.window->DBGridEh1 ? t.window->PopupMenu1
                                                    : t.window->lineSetMenu(t.window->lineSetPages()->currentIndex() + 1);
        const QList<QAction*> actions = menu->actions();
        actions.at(1)->trigger();
        if (window != "issued material")
            actions.at(0)->trigger();
        for (const QString& text : messages.texts())
            QVERIFY2(said.contains(text), qPrintable(text));
        QCOMPARE(t.grid->model()->rowCount(), lines);
        QCOMPARE(GridCells::shown(t.grid, t.row, field), before);

        if (t.window->ToolButton4 && t.window->ToolButton4->isEnabled()) {
            messages.clear();
            t.window->ToolButton4Click();
            QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        }
        QCOMPARE(stored(db, t.sql), kept);
        if (window == "processed sheet") {
            // The gain document still matches the sheet.
            QCOMPARE(db.scalar("select sl from ywmx where djlx = '18'").toInt(), 2);
        }
    }
};

LC_TEST(LineGridOnScreenTest)
#include "LineGridOnScreenTest.moc"
