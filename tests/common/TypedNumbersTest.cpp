#include "../cashretail/CashFixture.h"
#include "../cashretail/PosFixture.h"
#include "../purchasing/PurchaseFixture.h"
#include "DBControls.h"
#include "DataSource.h"
#include "DocumentWindow.h"
#include "ForeignText.h"
#include "GlobalState.h"
#include "Grid.h"
#include "GridCells.h"
#include "KeyScript.h"
#include "Query.h"
#include "RepairOrders.h"
#include "Settings.h"
#include "SimpleMasterList.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_jcd.h"
#include "Tfrm_lsd.h"
#include "Tfrm_qtfyzl.h"
#include "WindowRegistry.h"

#include <QLineEdit>
#include <QTabWidget>

#include <cmath>

LC_BOTH_BACKENDS

// What a clerk types or pastes into a number cell or field is stored as typed, or refused with a
// message while the value that stood is kept: never stored as another number. Every cell and
// field takes the same texts: digits, one decimal point where the number has fractions, a minus
// in front where the value may be negative. The table runs over the windows of every subsystem
// and reads what 保存 (or the counter's payment) stored.
namespace {

const QString noNumber = QStringLiteral("请输入数字！");

QString noInteger(const QString& text)
{
    return QStringLiteral("'%1'不是有效的整数！").arg(text.trimmed());
}

// A number cell of a line grid: the window, its grid and row, the SQL of what is stored there.
struct Cell {
    DocumentWindow* window = nullptr;
    Grid* grid = nullptr;
    int row = 0;
    QString field;
    QString sql;
};

// The cells of the table, each on a document as its window holds it for editing.
//  采购入库单 数量/单价: a new receipt of 2 × A1 at 10, a header amount as typed into 付款金额;
//  销售出库单 税率/扣率: a new delivery of 2 × A1 at 10 (the default 13%, 100);
//  其他入库单 数量: a new other receipt of 2 × A1 at 10;
//  盘点单 实盘数量: a new stock-taking sheet counting A1 as 12;
//  领料单 数量: a new requisition of the work order's material, 2 × SP01;
//  其他收入单 金额: a new other income of 50 on 租金收入;
//  接车单 材料数量/工时: the work order QX2026120001, 2 × SP01 and 1.5 h of labour.
Cell openCell(Database& db, const QString& which)
{
    using namespace PurchaseFixture;
    addMasters(db);
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI2026110001', '14', '2026-11-01', 'C1', '一号库')");
    db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values ('QI2026110001', '14', 'A1', '机油', 100, 5, 500)");
    G.AllowNegativeStock = true;
    G.WarnSafeStock = false;
    Cell c;
    const auto goodsDocument = [&](const QString& window, const QString& partner, const QString& field,
                                   const QString& kind) {
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        w->ToolButton1Click();
        if (!partner.isEmpty())
            typeHeader(*w, partner);
        else
            w->commitField("ck", "一号库");
        typeLine(*w, "A1", 2, 10);
        c = {w, w->DBGridEh1, 0, field,
             QStringLiteral("select %1 from ywmx where djlx = '%2' and dh <> 'QI2026110001'").arg(field, kind)};
    };
    if (which == "采购入库单 数量")
        goodsDocument("Tfrm_cgd", "供货公司", "sl", "06");
    else if (which == "采购入库单 单价")
        goodsDocument("Tfrm_cgd", "供货公司", "dj", "06");
    else if (which == "销售出库单 税率")
        goodsDocument("Tfrm_xsd", "客户甲", "spsl", "10");
    else if (which == "销售出库单 扣率")
        goodsDocument("Tfrm_xsd", "客户甲", "zk", "10");
    else if (which == "其他入库单 数量")
        goodsDocument("Tfrm_qtrkd", QString(), "sl", "14");
    else if (which == "盘点单 实盘数量") {
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_sppdd"));
        w->ToolButton1Click();
        w->commitField("ck", "一号库");
        w->N1Click();
        w->config().lines->setValue("bh", "A1");
        w->lineCodeTyped(QString());
        w->lineEnterPressed();
        w->lineCellEdited("sl2", "12");
        c = {w, w->DBGridEh1, 0, "sl2", "select sl2 from ywmx where djlx = '17'"};
    } else if (which == "领料单 数量") {
        db.exec("insert into spda (bh, spmc, dw) values ('SP01', '机油', '桶')");
        db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je) values "
                "('QX2026120001', '99', '2026-12-10', '在修', 0, '2026-12-12', 300)");
        db.exec("insert into ywmx (dh, djlx, wxdjlx, wxdh, bh, mc, sl, dj, zk, spsl, je) "
                "values ('', '', '99', 'QX2026120001', 'SP01', '机油', 2, 150, 100, 0, 300)");
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_lld"));
        bool opened = false;
        QMetaObject::invokeMethod(w, "openForOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, opened),
                                  Q_ARG(QString, QStringLiteral("QX2026120001")));
        if (!opened)
            return {};
        w->commitField("ck", "一号库");
        c = {w, w->DBGridEh1, 0, "sl", "select sl from ywmx where djlx = '24' and bh = 'SP01'"};
    } else if (which == "其他收入单 金额") {
        // The items of CashFixture; the accounts are the purchasing masters'.
        db.exec("insert into szfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '营业外收入'), ('0101', '01', '01', '租金收入')");
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_qtsrd"));
        w->ToolButton1Click();
        CashFixture::chooseAccount(*w, "01", "现金");
        CashFixture::typeItem(*w, "租金收入", "50");
        c = {w, w->DBGridEh1, 0, "je", "select je from ywmx where djlx = '20'"};
    } else {
        db.exec("insert into wxhz (dh, djlx, rq, zt, wgrq, je, wlid, wldw, cph, sxr) values "
                "('QX2026120001', '99', '2026-12-01', '待修', '2026-12-05', 0, 'K01', '顺达物流', '沪A12345', '王师傅')");
        db.exec("insert into wxgzmx (dh, bh, mc) values ('QX2026120001', 'GZ01', '发动机异响')");
        db.exec("insert into wxxmmx (dh, bh, mc, xz, gs, dj, je) values ('QX2026120001', 'XM01', '更换机油', '维修', 1.5, 45, 67.5)");
        StoreRecord(db, "spda", "bh", {{"bh", "SP01"}, {"spmc", "机油"}, {"dw", "桶"}});
        db.exec("insert into ywmx (wxdjlx, wxdh, bh, mc, dw, xz1, sl, dj, je, zk) values "
                "('99', 'QX2026120001', 'SP01', '机油', '桶', '维修', 2, 150, 300, 100)");
        RecomputeRepairOrderAmount(db, "QX2026120001");
        auto* w = WindowRegistry::instance<Tfrm_jcd>();
        w->openOrder("QX2026120001");
        w->ToolButton3Click();
        if (which == "接车单 材料数量")
            c = {w, w->lineSetGrid(2), 0, "sl", "select sl from ywmx where wxdh = 'QX2026120001' and bh = 'SP01'"};
        else
            c = {w, w->lineSetGrid(1), 0, "gs", "select gs from wxxmmx where dh = 'QX2026120001'"};
    }
    c.window->show();
    KeyScript::activate(c.window);
    if (c.window->lineSetPages() && c.window->lineSetPages()->indexOf(c.grid) >= 0)
        c.window->lineSetPages()->setCurrentWidget(c.grid);
    QCoreApplication::processEvents();
    return c;
}

QString figure(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("null") : QString::number(value.toDouble(), 'g', 15);
}

// The texts every cell is tried with, and what a cell of each kind makes of them. `stood` is the
// value the cell holds before; a refused text leaves it.
struct Case {
    const char* name;
    QString text;
    QString message;  // empty: taken
    QString value;    // what the cell then holds and 保存 stores
};

// A whole number: the quantities of a goods line and the counts of the work order (which may be
// below zero), the tax and discount rates of a goods line (which may not). `noNumberSaid` is how
// the cell says a text that is no number at all.
QList<Case> wholeCases(const QString& stood, const std::function<QString(const QString&)>& noNumberSaid,
                       bool negative = true)
{
    const auto minus = [&](const QString& text, const QString& said, const QString& value) {
        return negative ? std::pair{said, value} : std::pair{noNumberSaid(text), stood};
    };
    const auto [minusSaid, minusValue] = minus("-3", "", "-3");
    const auto [minusZeroSaid, minusZeroValue] = minus("-0", "", "0");
    const auto [fractionSaid, fractionValue] = minus("-0.6", noInteger("-0.6"), stood);
    return {
        {"digits", "5", "", "5"},
        {"blanks around", " 7 ", "", "7"},
        {"negative", "-3", minusSaid, minusValue},
        {"minus zero", "-0", minusZeroSaid, minusZeroValue},
        {"a fraction", "2.5", noInteger("2.5"), stood},
        {"a fraction without a digit before", ".5", noInteger(".5"), stood},
        {"a point and zeros", "3.0", noInteger("3.0"), stood},
        {"a negative fraction", "-0.6", fractionSaid, fractionValue},
        {"an exponent", "1e3", noNumberSaid("1e3"), stood},
        {"a plus sign", "+5", noNumberSaid("+5"), stood},
        {"a thousands separator", "1,000", noNumberSaid("1,000"), stood},
        {"a minus behind", "5-", noNumberSaid("5-"), stood},
        {"two minus signs", "--5", noNumberSaid("--5"), stood},
        {"hexadecimal", "0x10", noNumberSaid("0x10"), stood},
        {"a blank inside", "1 2", noNumberSaid("1 2"), stood},
    };
}

// A price or an amount that may be below zero.
QList<Case> moneyCases(const QString& stood)
{
    return {
        {"digits", "12", "", "12"},
        {"decimals", "12.5", "", "12.5"},
        {"no digit before the point", ".5", "", "0.5"},
        {"no digit after the point", "5.", "", "5"},
        {"negative", "-2.5", "", "-2.5"},
        {"minus zero", "-0", "", "0"},
        {"an exponent", "1e3", noNumber, stood},
        {"a plus sign", "+5", noNumber, stood},
        {"two points", "1.2.3", noNumber, stood},
        {"a thousands separator", "1,000.5", noNumber, stood},
        {"a point alone", ".", noNumber, stood},
        {"inf", "inf", noNumber, stood},
    };
}

// An amount that is never below zero: a minus is refused as any other sign is.
QList<Case> positiveMoneyCases(const QString& stood)
{
    return {
        {"digits", "12", "", "12"},
        {"decimals", "12.5", "", "12.5"},
        {"no digit before the point", ".5", "", "0.5"},
        {"negative", "-5", noNumber, stood},
        {"minus zero", "-0", noNumber, stood},
        {"an exponent", "1e3", noNumber, stood},
        {"a plus sign", "+5", noNumber, stood},
        {"two points", "1.2.3", noNumber, stood},
    };
}

void addRows(const QString& place, const QList<Case>& cases, const QStringList& ways = {"typed", "pasted"})
{
    for (const Case& c : cases)
        for (const QString& how : ways)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(place, QLatin1String(c.name), how)))
                << place << how << c.text << c.message << c.value;
}

const auto sayNumber = [](const QString&) { return noNumber; };
const auto sayInteger = [](const QString& text) { return noInteger(text); };
} // namespace

class TypedNumbersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // The number cells of the line grids: the text typed into the cell and Enter, or pasted with
    // Ctrl+V; what is said, what the cell then shows, what 保存 stores.
    void lineCells_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("value");
        // The goods documents save no quantity below one: a quantity cell takes a minus, the save
        // refuses it; quantitiesBelowOne tries those texts on the line.
        const auto positive = [](QList<Case> cases) {
            cases.removeIf([](const Case& c) { return c.message.isEmpty() && c.value.toDouble() < 1; });
            return cases;
        };
        addRows("采购入库单 数量", positive(wholeCases("2", sayNumber)));
        addRows("采购入库单 单价", moneyCases("10"));
        addRows("销售出库单 税率", wholeCases("13", sayNumber, false));
        addRows("销售出库单 扣率", wholeCases("100", sayNumber, false));
        addRows("其他入库单 数量", positive(wholeCases("2", sayNumber)));
        addRows("盘点单 实盘数量", positive(wholeCases("12", sayNumber)));
        addRows("领料单 数量", positive(wholeCases("2", sayNumber)));
        addRows("其他收入单 金额", positiveMoneyCases("50"));
        addRows("接车单 材料数量", positive(wholeCases("2", sayInteger)));
        addRows("接车单 工时", moneyCases("1.5"));
    }
    void lineCells()
    {
        QFETCH(QString, cell);
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, value);
        TestAccountSet set;
        Database& db = set.db();
        LoadSystemSettings();
        MessageRecorder messages;
        ModalDriver pickers([](QDialog*) { return 0; });
        const Cell c = openCell(db, cell);
        QVERIFY(c.window && c.grid);
        QVERIFY(c.window->editState() != DocumentWindow::EditState::Browse);
        const QString before = GridCells::shown(c.grid, c.row, c.field);
        messages.clear();
        GridCells::click(c.grid, c.row, c.field);
        if (how == "pasted") {
            GridCells::paste(c.grid, text);
        } else {
            const int lines = c.grid->model()->rowCount();
            KeyScript::type(text);
            KeyScript::press(Qt::Key_Return);
            // Enter in the last cell of the last line starts a new line; it stays empty.
            if (c.grid->model()->rowCount() > lines && c.window->config().lines->recordCount() > lines) {
                c.window->config().lines->last();
                c.window->config().lines->remove();
            }
        }
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(GridCells::shown(c.grid, c.row, c.field), before);
        messages.clear();
        c.window->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(figure(db.scalar(c.sql)), value);
    }

    // Texts that a cell takes below one, held by the line as typed (the stock documents' save
    // then refuses a quantity below one, as it always did).
    void quantitiesBelowOne_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        for (const char* place : {"采购入库单 数量", "领料单 数量", "接车单 材料数量"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 -0").arg(QString::fromUtf8(place)))) << QString::fromUtf8(place) << "-0" << 0.0;
            QTest::newRow(qPrintable(QStringLiteral("%1 -3").arg(QString::fromUtf8(place)))) << QString::fromUtf8(place) << "-3" << -3.0;
        }
    }
    void quantitiesBelowOne()
    {
        QFETCH(QString, cell);
        QFETCH(QString, text);
        QFETCH(double, value);
        TestAccountSet set;
        LoadSystemSettings();
        MessageRecorder messages;
        ModalDriver pickers([](QDialog*) { return 0; });
        const Cell c = openCell(set.db(), cell);
        QVERIFY(c.window && c.grid);
        messages.clear();
        GridCells::click(c.grid, c.row, c.field);
        KeyScript::type(text);
        KeyScript::press(Qt::Key_Return);
        QCOMPARE(messages.texts(), QStringList{});
        const QModelIndex index = c.grid->model()->index(c.row, c.grid->columnIndex(c.field));
        QCOMPARE(index.data(Qt::EditRole).toDouble(), value);
        QVERIFY(!std::signbit(index.data(Qt::EditRole).toDouble()) || value < 0);
    }

    // The number fields: a header amount of a document, a master file's amount, both typed and
    // pasted. Typing is checked key by key (a key that is no part of the number is said and
    // dropped), so the typed texts are those of the field's own keys; a paste is taken or
    // refused whole.
    void fields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("value");
        // 付款金额 is never below zero; a fee of the catalogue may be.
        const QList<std::pair<QString, QList<Case>>> fields{{"采购入库单 付款金额", positiveMoneyCases("0")},
                                                            {"其他费用资料 金额", moneyCases("50")}};
        for (const auto& [place, cases] : fields) {
            addRows(place, cases, {"Ctrl+V"});
            QList<Case> typed = cases;
            typed.removeIf([](const Case& c) { return !c.message.isEmpty(); });
            addRows(place, typed, {"typed"});
        }
    }
    void fields()
    {
        QFETCH(QString, field);
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, value);
        TestAccountSet set;
        Database& db = set.db();
        MessageRecorder messages;
        QStringList said;
        if (field == "采购入库单 付款金额") {
            PurchaseFixture::addMasters(db);
            ModalDriver pickers([](QDialog*) { return 0; });
            auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_cgd"));
            w->show();
            QVERIFY(KeyScript::activate(w));
            w->ToolButton1Click();
            PurchaseFixture::typeHeader(*w, "供货公司");
            PurchaseFixture::typeLine(*w, "A1", 2, 10);
            w->config().header->setValue("fkje", 0);
            messages.clear();
            DBEdit* edit = w->editorOf("fkje");
            ForeignText::putOver(edit, ForeignText::wayNamed(how), text);
            emit edit->editingFinished();
            said = messages.texts();
            // An amount paid names its account (and no account is named without one).
            if (w->config().header->value("fkje").toDouble() != 0) {
                w->config().header->setValue("yhzhid", "01");
                w->config().header->setValue("yhzh", "现金");
            }
            messages.clear();
            w->ToolButton4Click();
            QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
            QCOMPARE(said, message.isEmpty() ? QStringList{} : QStringList{message});
            QCOMPARE(figure(db.scalar("select fkje from ywhz where djlx = '06'")), value);
        } else {
            db.exec("insert into qtfy (bh, mc, je) values ('x1', '拖车费', 50)");
            auto* l = qobject_cast<SimpleMasterList*>(WindowRegistry::window("Tfrm_qtfy"));
            l->show();
            l->dataSet->open("select * from qtfy order by bh");
            ModalDriver editor([&](QDialog* d) {
                auto* e = qobject_cast<Tfrm_qtfyzl*>(d);
                if (!e || !KeyScript::activate(e))
                    return 0;
                // What the edit takes is read again by 保存, which says what it refuses.
                messages.clear();
                ForeignText::putOver(e->jeEdit, ForeignText::wayNamed(how), text);
                e->BitBtn1Click();
                said = messages.texts();
                said.removeAll(QStringLiteral("保存成功！"));
                return 0;
            });
            l->ToolButton3Click();
            QCOMPARE(said, message.isEmpty() ? QStringList{} : QStringList{message});
            QCOMPARE(figure(db.scalar("select je from qtfy where bh = 'x1'")), value);
        }
    }

    // A number cell of a grid whose window checks nothing of it (a list kept as rows of a table)
    // takes the same texts, and the table stores what it took.
    void plainGridCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("value");
        for (const Case& c : moneyCases("50"))
            QTest::newRow(c.name) << c.text << c.message << c.value;
        QTest::newRow("blanks around") << " 7 " << "" << "7";
        QTest::newRow("a minus behind") << "5-" << noNumber << "50";
    }
    void plainGridCell()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, value);
        TestAccountSet set;
        set.db().exec("insert into qtfy (bh, mc, je) values ('x1', '拖车费', 50)");
        Query fees(&set.db());
        fees.open("select * from qtfy");
        DataSource source(&fees);
        Grid grid;
        grid.addColumn("je", "金额");
        grid.setDataSource(&source);
        grid.applyColumns();
        MessageRecorder messages;
        QueryModel* model = grid.queryModel();
        QCOMPARE(model->setData(model->index(0, grid.columnIndex("je")), text, Qt::EditRole), message.isEmpty());
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QVERIFY(!std::signbit(fees.field("je").asFloat()) || value.startsWith('-'));  // "-0" is 0
        fees.updateBatch();
        QCOMPARE(figure(set.db().scalar("select je from qtfy where bh = 'x1'")), value);
    }

    // The retail counter: the text before F2 (quantity), End (price) or / (discount), typed or
    // pasted into the code box; the sale of A1 then paid shows what the line stored.
    void counter_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");  // "sl dj zk" stored
        const QString quantity = QStringLiteral("请输入正确的数量！");
        const QString price = QStringLiteral("请输入正确的单价！");
        const QString discount = QStringLiteral("请输入正确的折扣！");
        const struct {
            const char* key;
            const char* text;
            QString message;
            const char* line;
        } cases[] = {
            {"F2", "3", "", "3 50 100"},
            {"F2", "2.5", quantity, "1 50 100"},
            {"F2", ".5", quantity, "1 50 100"},
            {"F2", "1e1", quantity, "1 50 100"},
            {"F2", "+3", quantity, "1 50 100"},
            {"End", "9.5", "", "1 9.5 100"},
            {"End", ".5", "", "1 0.5 100"},
            {"End", "1e1", price, "1 50 100"},
            {"End", "+9", price, "1 50 100"},
            {"/", "85", "", "1 50 85"},
            {"/", "85.5", discount, "1 50 100"},
            {"/", "+85", discount, "1 50 100"},
            {"/", "8e1", discount, "1 50 100"},
        };
        for (const auto& c : cases)
            for (const char* how : {"typed", "Ctrl+V"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(c.key, c.text, how)))
                    << c.key << how << c.text << c.message << c.line;
    }
    void counter()
    {
        QFETCH(QString, key);
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, line);
        TestAccountSet set;
        PosFixture::addMasters(set.db());
        dm->query("ado_yhzh2")->open("select * from yhzh");
        auto* w = WindowRegistry::instance<Tfrm_lsd>();
        QVERIFY(w->session().startSale());
        w->show();
        QVERIFY(KeyScript::activate(w));
        MessageRecorder messages;
        ForeignText::putOver(w->DBEditEh5, ForeignText::wayNamed(how), text);
        const int k = key == "F2" ? Qt::Key_F2 : key == "End" ? Qt::Key_End : Qt::Key_Slash;
        w->DBEditEh5KeyDown(k, {});
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QVERIFY(w->session().addGoods("A1").ok);
        QVERIFY(w->session().pay("1000"));
        const QStringList stored = PosFixture::storedLines(set.db());
        QCOMPARE(stored.size(), 1);
        const QStringList cells = stored.first().split(' ');
        QCOMPARE(QStringList(cells.mid(2, 3)).join(' '), line);
        w->hide();
    }
};

LC_TEST(TypedNumbersTest)
#include "TypedNumbersTest.moc"
