#include "../stock/StockFixture.h"
#include "RepairFixture.h"
#include "DocumentListWindow.h"
#include "GlobalState.h"
#include "RepairOrders.h"
#include "RepairRequisitions.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QSqlQuery>
#include <functional>

LC_BOTH_BACKENDS

using namespace StockFixture;

using RepairFixture::rows;
using RepairFixture::state;

namespace {

const QString kOrder = QStringLiteral("QX2026120001");

// A repair order in the workshop with a labour line of 100 and a fee of 20, its amount as stored.
void addOrder(Database& db, const QString& number = kOrder)
{
    db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je) values (:dh, '99', '2026-12-10', '在修', 0, '2026-12-12', 120)",
            {{"dh", number}});
    db.exec("insert into wxxmmx (dh, bh, mc, je) values (:dh, 'XM01', '保养', 100)", {{"dh", number}});
    db.exec("insert into wxfymx (dh, bh, mc, je) values (:dh, 'FY01', '洗车', 20)", {{"dh", number}});
}

// A material line of the order, not yet issued; the order's amount follows it.
void addMaterial(Database& db, const QString& code, int quantity, double price, const QString& order = kOrder)
{
    db.exec("insert into ywmx (dh, djlx, wxdjlx, wxdh, bh, mc, sl, dj, zk, spsl, je) "
            "values ('', '', '99', :order, :bh, :bh, :sl, :dj, 100, 0, :je)",
            {{"order", order}, {"bh", code}, {"sl", quantity}, {"dj", price}, {"je", quantity * price}});
    RepairFixture::copyGoodsUnitsOntoLines(db);
    db.exec("update wxhz set je = je + :je where dh = :order", {{"je", quantity * price}, {"order", order}});
}

// A requisition stored directly over the order's unissued material lines.
void addIssued(Database& db, const QString& number, bool audited, const QString& order = kOrder)
{
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck, zdrid, zdr, sh, xz, je) values (:dh, '24', '2026-12-11', 'C1', "
            "'一号库', '001', '系统管理员', :sh, 0, 0)",
            {{"dh", number}, {"sh", audited ? 1 : 0}});
    db.exec("update ywmx set dh = :dh, djlx = '24', djlxmc = '领料单' where wxdjlx = '99' and wxdh = :order and dh = ''",
            {{"dh", number}, {"order", order}});
}

DocumentWindow* requisitionWindow()
{
    return window("Tfrm_lld");
}

bool openForOrder(const QString& order)
{
    bool ok = false;
    QMetaObject::invokeMethod(requisitionWindow(), "openForOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, ok),
                              Q_ARG(QString, order));
    return ok;
}

QString orderOf(DocumentWindow* w)
{
    QString order;
    QMetaObject::invokeMethod(w, "currentOrder", Qt::DirectConnection, Q_RETURN_ARG(QString, order));
    return order;
}

QString lineCodes(Query* lines)
{
    QStringList codes;
    for (int r = 0; r < lines->recordCount(); ++r)
        codes << Query::valueToString(lines->valueAt(r, lines->fieldIndex("bh")));
    return codes.join('|');
}

// The order's material lines (code:quantity:requisition), its amount, and the stock of A1 and A3.
QString orderInStep(Database& db, const QString& order = kOrder)
{
    return rows(db, "select bh || ':' || sl || ':' || coalesce(dh, '') from ywmx where wxdjlx = '99' and wxdh = :o order by id",
                {{"o", order}})
               .join(',')
        + " je=" + QString::number(db.scalar("select je from wxhz where dh = :o", {{"o", order}}).toDouble())
        + " A1=" + QString::number(stock("A1", "C1")) + " A3=" + QString::number(stock("A3", "C1"));
}

// The workshop's 领料 for the order, the warehouse typed, 保存.
QString requisitionFor(const QString& order = kOrder)
{
    DocumentWindow* w = requisitionWindow();
    if (!openForOrder(order))
        return {};
    w->commitField("ck", "一号库");
    w->ToolButton4Click();
    return w->config().header->str("dh");
}

void refuseOrderWrites(Database& db)
{
    if (db.dialect() == Dialect::SQLite) {
        db.exec("create trigger refuse_order before update on wxhz begin select raise(abort, 'refused'); end");
    } else {
        db.exec("create or replace function refuse_order() returns trigger as $$ begin raise exception 'refused'; end $$ language plpgsql");
        db.exec("create trigger refuse_order before update on wxhz for each row execute function refuse_order()");
    }
}

// Every update of a goods line (ywmx) fails.
void refuseLineWrites(Database& db)
{
    if (db.dialect() == Dialect::SQLite) {
        db.exec("create trigger refuse_lines before update on ywmx begin select raise(abort, 'refused'); end");
    } else {
        db.exec("create or replace function refuse_lines() returns trigger as $$ begin raise exception 'refused'; end $$ language plpgsql");
        db.exec("create trigger refuse_lines before update on ywmx for each row execute function refuse_lines()");
    }
}

} // namespace

class RequisitionTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // 领料 for an order opens a new requisition of what the order has not drawn, the open
    // requisition with the lines added since joining it, or the audited one for browsing.
    void openingForAnOrder_data()
    {
        QTest::addColumn<std::function<void(Database&)>>("given");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("message");
        const auto row = [](const char* name, std::function<void(Database&)> given, bool opened, const char* state,
                            const char* lines, const char* message = "") {
            QTest::newRow(name) << given << opened << QString(state) << QString(lines) << QString(message);
        };
        row("no requisition yet", [](Database& db) { addMaterial(db, "A1", 2, 30); addMaterial(db, "A2", 1, 15); }, true,
            "new", "A1|A2");
        row("no material lines", [](Database&) {}, true, "new", "");
        row("open requisition, a line added since", [](Database& db) {
            addMaterial(db, "A1", 2, 30);
            addIssued(db, "LL2026120001", false);
            addMaterial(db, "A2", 1, 15);
        }, true, "change", "A1|A2");
        row("audited requisition, nothing left", [](Database& db) {
            addMaterial(db, "A1", 2, 30);
            addIssued(db, "LL2026120001", true);
        }, true, "browse", "A1", "单据已审核不能修改，请先取消审核！");
        row("audited requisition, a line added since", [](Database& db) {
            addMaterial(db, "A1", 2, 30);
            addIssued(db, "LL2026120001", true);
            addMaterial(db, "A2", 1, 15);
        }, true, "new", "A2");
        row("no such order", [](Database& db) { db.exec("delete from wxhz"); }, false, "browse", "");
    }
    void openingForAnOrder()
    {
        QFETCH(std::function<void(Database&)>, given);
        QFETCH(bool, opened);
        TestAccountSet set;
        addMasters(set.db());
        addOrder(set.db());
        given(set.db());
        MessageRecorder messages;
        DocumentWindow* w = requisitionWindow();
        QCOMPARE(openForOrder(kOrder), opened);
        if (!opened)
            return;
        QTEST(state(w), "state");
        QTEST(lineCodes(w->config().lines), "lines");
        QTEST(messages.texts().join('/'), "message");
        QCOMPARE(orderOf(w), kOrder);
        if (state(w) == "new")
            QVERIFY(w->config().header->str("dh").startsWith("LL202612"));
    }

    // Saved for an order: every line, taken over or typed, carries the requisition and the order,
    // the order is re-totalled and the goods leave the warehouse.
    void savedForAnOrder()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        addStock(db, "C1", "A2", 10);
        addStock(db, "C1", "A3", 10);
        addOrder(db);
        addMaterial(db, "A1", 2, 30);
        addMaterial(db, "A2", 1, 15);
        MessageRecorder messages;
        DocumentWindow* w = requisitionWindow();
        QVERIFY(openForOrder(kOrder));
        const QString number = w->config().header->str("dh");
        w->commitField("ck", "一号库");
        typeLine(*w, "A3", 1, 10);
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        const QString stamp = "|" + number + "|24|领料单|99|" + kOrder + "|";
        QCOMPARE(rows(db, "select bh, dh, djlx, djlxmc, wxdjlx, wxdh, sl from ywmx where djlx = '24' order by id"),
                 QStringList({"A1" + stamp + "2", "A2" + stamp + "1", "A3" + stamp + "1"}));
        QCOMPARE(db.scalar("select je from ywhz where dh = :dh and djlx = '24'", {{"dh", number}}).toDouble(), 85.0);
        QCOMPARE(db.scalar("select je from wxhz where dh = :dh", {{"dh", kOrder}}).toDouble(), 205.0);
        QCOMPARE(stock("A1", "C1"), 8);
        QCOMPARE(stock("A3", "C1"), 9);
        QCOMPARE(UnissuedRepairMaterials(db, kOrder), 0);
        addMaterial(db, "A2", 3, 15);
        QCOMPARE(UnissuedRepairMaterials(db, kOrder), 1);
    }

    // The stock of every line is checked at 保存, the lines taken over from the order included.
    void stockCheckedAtSave_data()
    {
        QTest::addColumn<bool>("negativeAllowed");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<int>("stock");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("messages");
        QTest::addColumn<bool>("saved");
        const int yes = int(Messages::Answer::Yes), no = int(Messages::Answer::No);
        QTest::newRow("short, negative stock forbidden") << false << false << 1 << yes << "库存不足，不能出库 ！" << false;
        QTest::newRow("short, negative stock allowed") << true << false << 1 << yes << "存盘完成！" << true;
        QTest::newRow("covered") << false << true << 10 << yes << "存盘完成！" << true;
        QTest::newRow("below the minimum, go on") << false << true << 3 << yes << "1小于最小库存：2是否继续？/存盘完成！" << true;
        QTest::newRow("below the minimum, stop") << false << true << 3 << no << "1小于最小库存：2是否继续？" << false;
        QTest::newRow("below the minimum and short") << false << true << 1 << yes
                                                     << "-1小于最小库存：2是否继续？/库存不足，不能出库 ！" << false;
    }
    void stockCheckedAtSave()
    {
        QFETCH(bool, negativeAllowed);
        QFETCH(bool, warn);
        QFETCH(int, stock);
        QFETCH(int, answer);
        QFETCH(bool, saved);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);  // A3: minimum stock 2
        addStock(db, "C1", "A3", stock);
        addOrder(db);
        addMaterial(db, "A3", 2, 40);
        G.AllowNegativeStock = negativeAllowed;
        G.WarnSafeStock = warn;
        MessageRecorder messages;
        messages.queue(Messages::Answer(answer));
        DocumentWindow* w = requisitionWindow();
        QVERIFY(openForOrder(kOrder));
        w->commitField("ck", "一号库");
        w->ToolButton4Click();
        QTEST(messages.texts().join('/'), "messages");
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '24'").toInt(), saved ? 1 : 0);
        QCOMPARE(orderInStep(db).section(' ', 0, 0), saved ? "A3:2:" + w->config().header->str("dh") : QString("A3:2:"));
        QCOMPARE(state(w), saved ? QString("browse") : QString("new"));
    }

    // A changed requisition takes what its stored lines took as its own: changing it with the
    // warehouse emptied by it is no shortage.
    void changeCountsItsOwnLines()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 2);
        addOrder(db);
        addMaterial(db, "A1", 2, 30);
        MessageRecorder messages;
        const QString number = requisitionFor();
        QCOMPARE(stock("A1", "C1"), 0);
        DocumentWindow* w = requisitionWindow();
        QVERIFY(openForOrder(kOrder));
        QCOMPARE(state(w), QString("change"));
        w->config().lines->setValue("bz", "换新");
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList({"存盘完成！", "存盘完成！"}));
        QCOMPARE(rows(db, "select bz from ywmx where dh = :dh", {{"dh", number}}), QStringList{"换新"});
    }

    // Changed and then deleted, from the window or from the list: the order's material lines, its
    // amount and the stock stay in step at every step.
    void changedAndDeletedInStep_data()
    {
        QTest::addColumn<bool>("fromList");
        QTest::newRow("window") << false;
        QTest::newRow("list") << true;
    }
    void changedAndDeletedInStep()
    {
        QFETCH(bool, fromList);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        addStock(db, "C1", "A3", 10);
        addOrder(db);
        addMaterial(db, "A1", 2, 30);
        MessageRecorder messages;
        const QString number = requisitionFor();
        QCOMPARE(orderInStep(db), "A1:2:" + number + " je=180 A1=8 A3=10");

        DocumentWindow* w = requisitionWindow();
        QVERIFY(openForOrder(kOrder));
        w->config().lines->first();
        w->lineCellEdited("sl", "4");
        typeLine(*w, "A3", 1, 10);
        w->ToolButton4Click();
        QCOMPARE(orderInStep(db), "A1:4:" + number + ",A3:1:" + number + " je=250 A1=6 A3=9");

        messages.queue(Messages::Answer::Yes);
        if (fromList) {
            w->close();
            auto* list = qobject_cast<DocumentListWindow*>(WindowRegistry::window("Tfrm_lldlb"));
            list->reload();
            QVERIFY(list->config().header->locate("dh", number));
            list->ToolButton2Click();
        } else {
            w->ToolButton2Click();
        }
        QCOMPARE(orderInStep(db), QString(" je=120 A1=10 A3=10"));
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '24'").toInt(), 0);
    }

    // A failure in the middle of a save (at the order's material lines, which the save issues) or
    // of a delete (at the order, whose amount the delete lowers) leaves the order's lines, its
    // amount and the stock as they were.
    void failureLeavesTheOrderAsItWas()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        addOrder(db);
        addMaterial(db, "A1", 2, 30);
        MessageRecorder messages;
        const QString before = orderInStep(db);
        refuseLineWrites(db);
        DocumentWindow* w = requisitionWindow();
        QVERIFY(openForOrder(kOrder));
        w->commitField("ck", "一号库");
        w->ToolButton4Click();
        QVERIFY(messages.last().startsWith("保存失败："));
        QCOMPARE(orderInStep(db), before);
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '24'").toInt(), 0);
        QCOMPARE(state(w), QString("new"));
        QCOMPARE(lineCodes(w->config().lines), QString("A1"));

        // Stored while the lines could be written; the delete then fails at the order.
        db.exec(db.dialect() == Dialect::SQLite ? "drop trigger refuse_lines" : "drop trigger refuse_lines on ywmx");
        w->ToolButton4Click();
        const QString issued = orderInStep(db);
        QVERIFY(issued.startsWith("A1:2:LL"));
        refuseOrderWrites(db);
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QVERIFY(messages.last().startsWith("删除失败："));
        QCOMPARE(orderInStep(db), issued);
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '24'").toInt(), 1);
    }

    // Once its order is settled, a requisition can be neither changed nor deleted: the order keeps
    // the amount it was settled for.
    void settledOrderKeepsItsAmount()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        addOrder(db);
        addMaterial(db, "A1", 2, 30);
        MessageRecorder messages;
        const QString number = requisitionFor();
        db.exec("update wxhz set zt = '已结算' where dh = :dh", {{"dh", kOrder}});
        const QString settled = orderInStep(db);
        DocumentWindow* w = requisitionWindow();
        QVERIFY(openForOrder(kOrder));
        w->config().lines->first();
        w->lineCellEdited("sl", "5");
        w->ToolButton4Click();
        QCOMPARE(messages.last(), QString("单据已被结算，不能修改！"));
        messages.queue(Messages::Answer::Yes);
        w->close();  // 是否中止修改并退出！
        w->ReloadDocument();
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(messages.last(), QString("单据已被结算，不能删除！"));
        QCOMPARE(orderInStep(db), settled);
        QCOMPARE(db.scalar("select count(*) from ywhz where dh = :dh", {{"dh", number}}).toInt(), 1);
    }

    // A requisition begun from the list after the workshop's 领料 serves no order: its lines name
    // none and no order amount moves.
    void listRequisitionServesNoOrder()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        addOrder(db);
        addMaterial(db, "A2", 1, 15);
        MessageRecorder messages;
        DocumentWindow* w = requisitionWindow();
        QVERIFY(openForOrder(kOrder));
        messages.queue(Messages::Answer::Yes);
        w->close();  // 是否中止新增并退出！
        messages.clear();
        auto* list = qobject_cast<DocumentListWindow*>(WindowRegistry::window("Tfrm_lldlb"));
        QString servedOrder = "?";
        ModalDriver driver([&](QDialog*) {
            servedOrder = orderOf(w);
            w->commitField("ck", "一号库");
            typeLine(*w, "A1", 3, 10);
            w->ToolButton4Click();
            return 0;
        });
        list->ToolButton1Click();
        QCOMPARE(servedOrder, QString());
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(rows(db, "select bh, coalesce(wxdjlx, ''), coalesce(wxdh, '') from ywmx where djlx = '24'"), QStringList{"A1||"});
        QCOMPARE(db.scalar("select je from wxhz where dh = :dh", {{"dh", kOrder}}).toDouble(), 135.0);
        QCOMPARE(stock("A1", "C1"), 7);
    }

    // Two seats draw the same order's line under the same number. The other seat saves first; this
    // seat is refused and the line leaves its grid, so that once renumbered nothing is left to
    // save: the line stays with the requisition that issued it, which holds it and its amount, and
    // the stock leaves once.
    void twoSeatsDrawOneLine()
    {
        TestAccountSet set;
        Database& db = set.db();
        auto other = set.openSecondConnection();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        addOrder(db);
        addMaterial(db, "A1", 2, 30);
        MessageRecorder messages;
        DocumentWindow* w = requisitionWindow();
        QVERIFY(openForOrder(kOrder));
        w->commitField("ck", "一号库");
        const QString number = w->config().header->str("dh");

        Query header(other.get()), lines(other.get());
        header.open("select * from ywhz where 1 = 0");
        header.append();
        for (const auto& [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"dh", number}, {"djlx", "24"}, {"rq", "2026-12-15"}, {"ckid", "C1"}, {"ck", "一号库"}, {"je", 60}})
            header.setValue(f, v);
        lines.open("select * from ywmx where wxdjlx = '99' and wxdh = :o", {{"o", kOrder}});
        lines.setValue("dh", number);
        lines.setValue("djlx", "24");
        QVERIFY(SaveRequisition(header, lines, {}, kOrder));

        w->ToolButton4Click();
        w->commitField("dh", "LL2026120002");
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList({RepairStateChangedMessage(), "单据体不能为空，请输入！"}));
        QCOMPARE(lineCodes(w->config().lines), QString());
        QCOMPARE(state(w), QString("new"));
        QCOMPARE(rows(db, "select dh from ywhz where djlx = '24'"), QStringList{number});
        QCOMPARE(db.scalar("select je from ywhz where djlx = '24'").toDouble(), 60.0);
        QCOMPARE(db.scalar("select sum(je) from ywmx where djlx = '24' and dh = :dh", {{"dh", number}}).toDouble(), 60.0);
        QCOMPARE(orderInStep(db), "A1:2:" + number + " je=180 A1=8 A3=0");
    }

    // The open requisition of an order, changed here (a line typed) or saved as it was read, while
    // the other seat changes the order: a customer or a vehicle given to the order (an owner changed
    // in the vehicle file, copied onto the unsettled orders) leaves the requisition's save as it
    // was; the order moved out of the workshop refuses it, naming the order. A save that changes
    // nothing writes nothing: the requisition's version stays.
    void savedWhileTheOrderChanges_data()
    {
        QTest::addColumn<QString>("meanwhile");  // what the other seat sets on the order
        QTest::addColumn<bool>("typed");          // a line typed here before 保存
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("lines");       // the requisition's stored lines afterwards
        QTest::addColumn<bool>("versionMoved");
        const QString saved = QStringLiteral("存盘完成！");
        QTest::newRow("customer, a line typed") << "wlid = 'K02', wldw = '客户乙'" << true << saved << "A1:2|A3:1" << true;
        QTest::newRow("vehicle, a line typed") << "bh = 'C9002', cph = '沪B99999'" << true << saved << "A1:2|A3:1" << true;
        QTest::newRow("customer, nothing typed") << "wlid = 'K02', wldw = '客户乙'" << false << saved << "A1:2" << false;
        QTest::newRow("nothing, nothing typed") << "" << false << saved << "A1:2" << false;
        QTest::newRow("state, a line typed") << "zt = '已完工'" << true << RepairOrderChangedMessage(kOrder) << "A1:2"
                                             << false;
    }
    void savedWhileTheOrderChanges()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, typed);
        TestAccountSet set;
        Database& db = set.db();
        auto other = set.openSecondConnection();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        addStock(db, "C1", "A3", 10);
        addOrder(db);
        db.exec("update wxhz set wlid = 'K01', wldw = '客户甲', bh = 'C9001', cph = '沪A12345' where dh = :dh", {{"dh", kOrder}});
        addMaterial(db, "A1", 2, 30);
        const QString number = requisitionFor();
        QVERIFY(!number.isEmpty());
        const auto version = [&] {
            return db.scalar("select rowver from ywhz where djlx = '24' and dh = :dh", {{"dh", number}}).toLongLong();
        };
        const qint64 before = version();
        MessageRecorder messages;
        DocumentWindow* w = requisitionWindow();
        QVERIFY(openForOrder(kOrder));
        QCOMPARE(state(w), QString("change"));
        if (typed)
            typeLine(*w, "A3", 1, 10);
        if (!meanwhile.isEmpty())
            other->exec("update wxhz set " + meanwhile + " where dh = :dh", {{"dh", kOrder}});
        w->ToolButton4Click();
        QTEST(messages.texts().join('/'), "message");
        QTEST(rows(db, "select bh || ':' || sl from ywmx where djlx = '24' and dh = :dh order by id", {{"dh", number}})
                  .join('|'),
              "lines");
        QTEST(version() != before, "versionMoved");
    }

    // The window's own 新增 for the order it was opened for is refused once the order has
    // material lines.
    void newRefusedForAnOrderWithMaterials()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        addOrder(db);
        addMaterial(db, "A1", 2, 30);
        MessageRecorder messages;
        requisitionFor();
        DocumentWindow* w = requisitionWindow();
        w->ToolButton1->click();
        QCOMPARE(messages.texts(), QStringList({"存盘完成！", "该维修单已存在领料单，不能再次新增！"}));
        QCOMPARE(state(w), QString("browse"));
    }
};

LC_TEST(RequisitionTest)
#include "RequisitionTest.moc"
