#include "../stock/StockFixture.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Grid.h"
#include "GridCells.h"
#include "KeyScript.h"
#include "Query.h"
#include "RepairFixture.h"
#include "RepairOrders.h"
#include "RepairRequisitions.h"
#include "RepairSettlement.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cjwx.h"
#include "Tfrm_jcd.h"
#include "Tfrm_jcdlb.h"
#include "Tfrm_pgd.h"
#include "Tfrm_wgjsd.h"
#include "Tfrm_wgjsdlb.h"
#include "Tfrm_wxjs.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

LC_BOTH_BACKENDS

using namespace KeyScript;
using namespace StockFixture;

// Windows that read a work order or a requisition, while another workstation writes it: what they
// then write is refused, nothing of it is stored, and they show what is stored. Driven by keys and
// clicks as a clerk drives them.
using RepairFixture::rows;
using RepairFixture::state;

namespace {

const QString kOrder = QStringLiteral("QX2026120001");

void addOrder(Database& db, const QString& state = QStringLiteral("在修"))
{
    db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je, sxr, cph) values (:dh, '99', '2026-12-10', :zt, 0, "
            "'2026-12-12', 100, '张三', '沪A12345')",
            {{"dh", kOrder}, {"zt", state}});
    db.exec("insert into wxgzmx (dh, bh, mc) values (:dh, 'GZ01', '发动机异响')", {{"dh", kOrder}});
    db.exec("insert into wxxmmx (dh, bh, mc, je) values (:dh, 'XM01', '保养', 100)", {{"dh", kOrder}});
}

// A material line of the order, not issued; the order's amount follows it.
void addMaterial(Database& db, const QString& code, int quantity, double price)
{
    db.exec("insert into ywmx (dh, djlx, wxdjlx, wxdh, bh, mc, sl, dj, zk, spsl, je) "
            "values ('', '', '99', :order, :bh, :bh, :sl, :dj, 100, 0, :je)",
            {{"order", kOrder}, {"bh", code}, {"sl", quantity}, {"dj", price}, {"je", quantity * price}});
    RepairFixture::copyGoodsUnitsOntoLines(db);
    RecomputeRepairOrderAmount(db, kOrder);
}

// Another workstation's requisition `number` of the order's material lines not issued yet, saved
// as its window saves it.
bool issueOnOtherSeat(Database& other, const QString& number)
{
    // The other seat's operator.
    StoreRecord(other, "users", "bm", {{"bm", "002"}, {"name", "李四"}});
    Query header(&other), lines(&other);
    header.open("select * from ywhz where 1 = 0");
    header.append();
    for (const auto& [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"dh", number}, {"djlx", "24"}, {"rq", "2026-12-15"}, {"ckid", "C1"}, {"ck", "一号库"}, {"sh", 0}, {"xz", 0},
             {"zdrid", "002"}, {"zdr", "李四"}})
        header.setValue(f, v);
    lines.open("select * from ywmx where wxdjlx = '99' and wxdh = :o and trim(coalesce(dh, '')) = '' order by id",
               {{"o", kOrder}});
    double amount = 0;
    for (int r = 0; r < lines.recordCount(); ++r) {
        lines.setRow(r);
        lines.setValue("dh", number);
        lines.setValue("djlx", "24");
        lines.setValue("djlxmc", "领料单");
        amount += lines.field("je").asFloat();
    }
    lines.post();
    header.setValue("je", amount);
    return SaveRequisition(header, lines, {}, kOrder);
}

// Each requisition (number, header amount, sum of its lines), the order's material lines
// (code:quantity:requisition), the order's amount and the stock of A1 and A2.
QString issuedState(Database& db)
{
    QStringList requisitions;
    QSqlQuery q = db.run("select h.dh, h.je, (select coalesce(sum(l.je), 0) from ywmx l where l.dh = h.dh and "
                         "l.djlx = '24') from ywhz h where h.djlx = '24' order by h.dh");
    while (q.next())
        requisitions << q.value(0).toString().trimmed() + " " + QString::number(q.value(1).toDouble()) + "="
                + QString::number(q.value(2).toDouble());
    return requisitions.join(',') + " | "
        + rows(db, "select bh || ':' || sl || ':' || coalesce(dh, '') from ywmx where wxdjlx = '99' order by id").join(',')
        + " | je=" + QString::number(db.scalar("select je from wxhz where dh = 'QX2026120001'").toDouble())
        + " A1=" + QString::number(stock("A1", "C1")) + " A2=" + QString::number(stock("A2", "C1"));
}

QString column(Query& lines, const char* field)
{
    QStringList values;
    for (int r = 0; r < lines.recordCount(); ++r)
        values << Query::valueToString(lines.valueAt(r, lines.fieldIndex(field))).trimmed();
    return values.join(',');
}

void enterOn(QWidget* button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The tab of the page that holds `page`, clicked.
void clickPage(QTabWidget* pages, QWidget* page)
{
    QTabBar* bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->indexOf(page)).center());
    QCoreApplication::processEvents();
}

// The line `row` of the grid removed through its popup (the menu key on the line, 删除).
void removeByPopup(Grid* g, int row)
{
    GridCells::click(g, row, QStringLiteral("bh"));
    const QPoint cell = GridCells::centre(g, row, QStringLiteral("bh"));
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, cell, g->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(g->viewport(), &menuKey);
    QCoreApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY2(menu, "no popup menu on the line");
    for (int i = 0; i < 4 && !(menu->activeAction() && menu->activeAction()->text() == QStringLiteral("删除")); ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("删除"));
    QTest::keyClick(menu, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QString requisitionOrder(DocumentWindow* w, const QString& dh)
{
    bool ok = false;
    QMetaObject::invokeMethod(w, "openForOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, ok), Q_ARG(QString, dh));
    return ok ? state(w) : QString();
}

} // namespace

class StaleWindowsOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // The workshop window holds a material line not yet issued; another seat's requisition issues
    // it. The quantity typed over in the window is not written: the goods leave the stock once,
    // the requisition's header and lines agree, and the window shows the line as issued.
    void workshopRefusedOverAnIssuedLine()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        addOrder(db);
        addMaterial(db, "A1", 2, 30);
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_cjwx>();
        QVERIFY(w->editOrder(kOrder));
        w->show();
        QVERIFY(activate(w));

        auto other = set.openSecondConnection();
        QVERIFY(issueOnOtherSeat(*other, "LL2026120009"));
        const QString issued = issuedState(db);
        QCOMPARE(issued, QString("LL2026120009 60=60 | A1:2:LL2026120009 | je=160 A1=8 A2=0"));

        Grid* g = w->lineSetGrid(int(RepairLineList::Materials));
        clickPage(w->lineSetPages(), g);
        GridCells::click(g, 0, "sl");
        type("6");
        press(Qt::Key_Return);
        QCOMPARE(w->sets().materials.field("sl").asInteger(), 6);
        enterOn(w->ToolButton4);  // 保存
        w->hide();

        QCOMPARE(messages.texts(), QStringList{DocumentStateChangedMessage()});
        QCOMPARE(issuedState(db), issued);
        QCOMPARE(state(w), QString("browse"));
        QCOMPARE(column(w->sets().materials, "sl") + "/" + column(w->sets().materials, "dh"), QString("2/LL2026120009"));
        QCOMPARE(w->sets().header.field("je").asFloat(), 160.0);
    }

    // A requisition holds the order's lines; another seat's requisition issues one of them (or
    // all: 95.00). The clerk removes that line from the grid and saves: refused, the other
    // requisition keeps its lines, the stock leaves once, and the window shows what is stored.
    void requisitionKeepsAnotherSeatsLine_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("shown");  // the window's state and the requisitions of its lines
        QTest::newRow("new requisition")
            << "new" << " | A1:2:,A2:1: | je=195 A1=10 A2=10"
            << "LL2026120009 95=95 | A1:2:LL2026120009,A2:1:LL2026120009 | je=195 A1=8 A2=9"
            << "new ";
        QTest::newRow("open requisition, a line added since")
            << "change" << "LL2026120001 60=60 | A1:2:LL2026120001,A2:1: | je=195 A1=8 A2=10"
            << "LL2026120001 60=60,LL2026120009 35=35 | A1:2:LL2026120001,A2:1:LL2026120009 | je=195 A1=8 A2=9"
            << "browse LL2026120001";
    }
    void requisitionKeepsAnotherSeatsLine()
    {
        QFETCH(QString, opened);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        addStock(db, "C1", "A2", 10);
        addOrder(db);
        addMaterial(db, "A1", 2, 30);
        if (opened == "change") {
            // The order's requisition, saved before the second material line came.
            DocumentWindow* first = window("Tfrm_lld");
            MessageRecorder saved;
            QCOMPARE(requisitionOrder(first, kOrder), QString("new"));
            first->commitField("ck", "一号库");
            first->commitField("dh", "LL2026120001");
            first->ToolButton4Click();
            QCOMPARE(saved.texts(), QStringList{"存盘完成！"});
            first->close();
        }
        addMaterial(db, "A2", 1, 35);
        QTEST(issuedState(db), "before");

        MessageRecorder messages;
        DocumentWindow* w = window("Tfrm_lld");
        QCOMPARE(requisitionOrder(w, kOrder), opened);
        w->show();
        QVERIFY(activate(w));
        if (opened == "new")
            run({"@DBEditEh2", "一号", "⏎"});
        QCOMPARE(column(*w->config().lines, "bh"), QString("A1,A2"));

        auto other = set.openSecondConnection();
        QVERIFY(issueOnOtherSeat(*other, "LL2026120009"));
        QTEST(issuedState(db), "after");

        removeByPopup(w->DBGridEh1, 1);
        QCOMPARE(column(*w->config().lines, "bh"), QString("A1"));
        enterOn(w->ToolButton4);  // 保存
        QCOMPARE(messages.texts(), QStringList{DocumentStateChangedMessage()});
        QTEST(issuedState(db), "after");
        QTEST(state(w) + " " + column(*w->config().lines, "dh"), "shown");

        // A new requisition leaves the lines another seat issued to that seat: they are gone from
        // its grid, and a line typed instead is saved, the other requisition keeping its own.
        if (w->editState() == DocumentWindow::EditState::New) {
            typeLine(*w, "A1", 1, 30);
            enterOn(w->ToolButton4);
            QCOMPARE(messages.texts(), QStringList({DocumentStateChangedMessage(), "存盘完成！"}));
            const QString own = w->config().header->str("dh").trimmed();
            QCOMPARE(issuedState(db),
                     QString("%1 30=30,LL2026120009 95=95 | A1:2:LL2026120009,A2:1:LL2026120009,A1:1:%1 | je=225 A1=7 A2=9")
                         .arg(own));
        }
        w->hide();
    }

    // The reception list read an order; another seat then saves or moves it. 修改 from the list
    // starts from the order as stored: a saved order is changed and saved over what the other seat
    // stored; a moved one is refused and shown in its state, the list row with it.
    void receptionGoesOnAfterARefusal_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("shown");  // the list row after the refusal: state and amount
        QTest::newRow("saved with a fee") << "saved" << "待修|150";
        QTest::newRow("moved to the workshop") << "moved" << "在修|100";
    }
    void receptionGoesOnAfterARefusal()
    {
        QFETCH(QString, meanwhile);
        TestAccountSet set;
        Database& db = set.db();
        RepairFixture::addDemoMasters(db, RepairFixture::WithSettings);
        addOrder(db, "待修");
        auto* list = WindowRegistry::instance<Tfrm_jcdlb>();
        Query* h = list->config().header;
        list->reload();
        QVERIFY(h->locate("dh", kOrder));

        auto other = set.openSecondConnection();
        if (meanwhile == "saved") {
            StoreRecord(*other, "qtfy", "bh", {{"bh", "FY01"}, {"mc", "洗车"}});
            RepairOrderSets sets(other.get());
            sets.header.open("select * from wxhz where dh = :dh", {{"dh", kOrder}});
            LoadRepairOrderLines(sets, kOrder);
            sets.fees.append();
            sets.fees.setValue("bh", "FY01");
            sets.fees.setValue("mc", "洗车");
            sets.fees.setValue("je", 50);
            QVERIFY(SaveRepairOrder(sets, kOrder, "待修"));
        } else {
            QVERIFY(MoveRepairOrder(*other, kOrder, RepairMove::ToWorkshop));
        }

        MessageRecorder messages;
        QStringList seen;
        const auto change = [&](const QString& remark) {
            ModalDriver driver([&](QDialog* d) {
                auto* w = qobject_cast<Tfrm_jcd*>(d);
                if (!w)
                    return 0;
                if (!activate(w)) {
                    seen << "not active";
                    return 0;
                }
                auto* remarkEdit = w->findChild<QLineEdit*>("DBEditEh21");
                remarkEdit->setFocus();
                remarkEdit->selectAll();  // typed over what the order holds
                type(remark);
                enterOn(w->ToolButton4);  // 保存
                seen << state(w) + " " + w->sets().header.str("zt") + " " + column(w->sets().fees, "bh");
                enterOn(w->ToolButton13);  // 退出
                return 0;
            });
            list->ToolButton3Click();  // 修改
        };
        change("换机油");
        QCOMPARE(messages.texts(), QStringList{meanwhile == "saved" ? "存盘完成！" : DocumentStateChangedMessage()});
        QCOMPARE(seen, QStringList{meanwhile == "saved" ? "browse 待修 FY01" : "browse 在修 "});
        QCOMPARE(h->str("dh"), kOrder);
        QTEST(h->str("zt") + "|" + QString::number(h->field("je").asFloat()), "shown");
        QCOMPARE(db.scalar("select coalesce(bz, '') from wxhz").toString(),
                 meanwhile == "saved" ? QString("换机油") : QString());
        if (meanwhile != "saved")
            return;

        messages.clear();
        seen.clear();
        change("换机油");
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(seen, QStringList{"browse 待修 FY01"});
        QCOMPARE(rows(db, "select bz, je from wxhz"), QStringList{"换机油|150"});
        QCOMPARE(rows(db, "select bh, je from wxfymx"), QStringList{"FY01|50"});
    }

    // Another seat lets the settled order out meanwhile: the settlement list's 出厂 on the row as
    // it was read is refused as an order that changed, and the row then shows it as stored.
    void settlementListShowsTheStoredOrder()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, RepairState::settled());
        auto* list = WindowRegistry::instance<Tfrm_wgjsdlb>();
        Query* h = list->config().header;
        list->reload();
        QVERIFY(h->locate("dh", kOrder));
        QCOMPARE(h->str("zt"), RepairState::settled());
        QVERIFY(MoveRepairOrder(*set.openSecondConnection(), kOrder, RepairMove::Exit));
        MessageRecorder messages;
        list->exitClick();  // 出厂, Yes
        QCOMPARE(messages.texts(), QStringList({"是否确认出厂！", DocumentStateChangedMessage()}));
        QCOMPARE(h->str("dh") + " " + h->str("zt"), kOrder + " " + RepairState::gone());
    }

    // Another seat settles the order while the settlement window shows it finished: 确定 is told
    // "已结算！", the dialog then shows the order settled (nothing to choose, nothing booked twice)
    // and the window shows it settled.
    void settlementDialogShowsTheSettledOrder()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
        addOrder(db, RepairState::finished());
        auto* w = WindowRegistry::instance<Tfrm_wgjsd>();
        QVERIFY(w->openOrder(kOrder));
        QVERIFY(SettleRepairOrder(*set.openSecondConnection(), kOrder, "现金", "0"));
        MessageRecorder messages;
        QStringList seen;
        ModalDriver driver([&](QDialog* d) {
            auto* dialog = qobject_cast<Tfrm_wxjs*>(d);
            if (!dialog || !activate(dialog))
                return 0;
            enterOn(dialog->BitBtn1);  // 确定
            seen << QString("account %1, discount %2").arg(dialog->ComboBox1->isEnabled()).arg(dialog->Edit4->isEnabled());
            enterOn(dialog->BitBtn1);
            return dialog->result();
        });
        w->ToolButton7Click();  // 结算
        QCOMPARE(messages.texts(), QStringList({"已结算！", "已结算！"}));
        QCOMPARE(seen, QStringList{"account 0, discount 0"});
        QCOMPARE(w->sets().header.str("zt"), RepairState::settled());
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '26'").toInt(), 1);
    }

    // The window's own writes are no other workstation's: the workshop window saves, its dispatch
    // sheet and its requisition save, and the window changes and saves the order after each.
    void ownWritesAreNotRefused()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        addOrder(db);
        addMaterial(db, "A1", 2, 30);
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_cjwx>();
        QVERIFY(w->editOrder(kOrder));
        const auto changeAndSave = [&](const QString& remark) {
            if (w->editState() == DocumentWindow::EditState::Browse)
                w->ToolButton3Click();  // 修改
            QVERIFY(w->commitField("bz", remark));
            w->ToolButton4Click();
        };
        changeAndSave("一");
        ModalDriver driver([&](QDialog* d) {
            if (auto* sheet = qobject_cast<Tfrm_pgd*>(d)) {
                Query* lines = sheet->lines();
                lines->edit();
                lines->setValue("wxr", "刘强");
                lines->setValue("pgrq", "2026-12-11");
                lines->post();
                sheet->ToolButton2Click();  // 保存
            } else if (auto* requisition = qobject_cast<DocumentWindow*>(d)) {
                requisition->commitField("ck", "一号库");
                requisition->ToolButton4Click();
            }
            return 0;
        });
        w->ToolButton8Click();  // 派工
        changeAndSave("二");
        w->ToolButton9Click();  // 领料
        changeAndSave("三");
        QCOMPARE(messages.texts(), QStringList({"存盘完成！", "保存成功！", "存盘完成！", "存盘完成！", "存盘完成！"}));
        QCOMPARE(rows(db, "select bz, je from wxhz"), QStringList{"三|160"});
        QCOMPARE(rows(db, "select wxr from wxxmmx"), QStringList{"刘强"});
        QCOMPARE(rows(db, "select count(*) from ywmx where djlx = '24' and wxdh = 'QX2026120001'"), QStringList{"1"});
    }
};

LC_TEST(StaleWindowsOnScreenTest)
#include "StaleWindowsOnScreenTest.moc"
