#include "Database.h"
#include "DocumentWindow.h"
#include "OrderFulfilmentWindow.h"
#include "OrderPickDialog.h"
#include "OtherSeat.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QSqlQuery>
#include <functional>
#include <memory>

LC_BOTH_BACKENDS

namespace {

// One flow from orders to the documents drawn from them, as its windows show it.
struct Flow {
    QString document;    // the drawing window ("Tfrm_cgd")
    QString order;       // the order window ("Tfrm_cgdd")
    QString orderKind;   // "05"
    QString kind;        // "06"
    QString orderName;   // "采购订单"
    QString partner;     // the partner's name as typed
    QString otherId;     // another partner of the same side
    QString otherName;
};

const Flow& flowNamed(const QString& name)
{
    static const Flow purchase{"Tfrm_cgd", "Tfrm_cgdd", "05", "06", "采购订单", "供货公司", "G2", "O'Brien 配件行"};
    static const Flow sales{"Tfrm_xsd", "Tfrm_xsdd", "09", "10", "销售订单", "客户甲", "K2", "O'Neil 车行"};
    return name == "sales" ? sales : purchase;
}

// Partners of both sides, one warehouse, two goods with 100 of each in stock.
void addMasters(Database& db)
{
    db.exec("insert into wldw (bh, mc, sx) values ('G1', '供货公司', '供应商'), ('G2', 'O''Brien 配件行', '供应商'),"
            " ('K1', '客户甲', '客户'), ('K2', 'O''Neil 车行', '客户')");
    db.exec("insert into ckda (bh, mc) values ('C1', '一号库')");
    db.exec("insert into spda (bh, spmc, gg, dw) values ('A1', '机油', '5L', '桶'), ('A2', '滤芯', 'W712', '个')");
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI202611010001', '14', '2026-11-01', 'C1', '一号库')");
    db.exec("insert into ywmx (dh, djlx, bh, mc, sl) values ('QI202611010001', '14', 'A1', '机油', 100),"
            " ('QI202611010001', '14', 'A2', '滤芯', 100)");
}

DocumentWindow* documentWindow(const QString& name)
{
    return qobject_cast<DocumentWindow*>(WindowRegistry::window(name));
}

void typeLine(DocumentWindow& w, const QString& code, int quantity, double price)
{
    w.N1Click();
    w.config().lines->setValue("bh", code);
    w.lineCodeTyped(QString());
    w.lineEnterPressed();
    w.lineCellEdited("sl", QString::number(quantity));
    w.lineCellEdited("dj", QString::number(price));
}

// An order of 10 A1 and 5 A2 entered and saved in its window.
QString enterOrder(const Flow& flow)
{
    DocumentWindow* w = documentWindow(flow.order);
    w->ToolButton1Click();
    w->commitField("wldw", flow.partner);
    if (w->editorOf("ck"))
        w->commitField("ck", "一号库");
    typeLine(*w, "A1", 10, 10);
    typeLine(*w, "A2", 5, 20);
    w->ToolButton4Click();
    return w->config().header->str("dh");
}

// A new document of the flow, its partner typed and the order's A1 line drawn with 选单.
OrderFulfilmentWindow* drawOrder(const Flow& flow, const QString& orderNo)
{
    auto* w = qobject_cast<OrderFulfilmentWindow*>(documentWindow(flow.document));
    w->ToolButton1Click();
    w->commitField("wldw", flow.partner);
    auto* pick = qobject_cast<OrderPickDialog*>(WindowRegistry::window(w->orderPickDialog()));
    pick->setDocument(w);
    pick->prepare();
    pick->DBEditEh2->setText(orderNo);
    pick->DBEditEh3->setText("A1");
    pick->BitBtn1Click();
    pick->BitBtn2Click();
    pick->BitBtn4Click();
    return w;
}

// Version of every row of the order, header first: "ywhz 3 v1", "ywmx 7 v2", …
QStringList orderVersions(Database& db, const Flow& flow, const QString& orderNo)
{
    QStringList rows;
    for (const char* table : {"ywhz", "ywmx"}) {
        QSqlQuery q = db.run(QStringLiteral("select id, rowver from %1 where djlx = :k and dh = :dh order by id").arg(table),
                             {{"k", flow.orderKind}, {"dh", orderNo}});
        while (q.next())
            rows << QStringLiteral("%1 %2 v%3").arg(table, q.value(0).toString(), q.value(1).toString());
    }
    return rows;
}

// Fulfilled quantity and closed flag of the order's A1 line, as "dhsl/gb".
QString progress(Database& db, const Flow& flow, const QString& orderNo)
{
    return db.scalar("select dhsl || '/' || gb from ywmx where djlx = :k and dh = :dh and bh = 'A1'",
                     {{"k", flow.orderKind}, {"dh", orderNo}})
        .toString();
}

// What the other workstation does to the order, in one transaction on its own connection, as its
// order window or list would write it.
using OrderAct = std::function<void(Database& other, const Flow& flow, const QString& orderNo)>;

QVariantMap key(const Flow& flow, const QString& orderNo)
{
    return {{"k", flow.orderKind}, {"dh", orderNo}};
}

const QHash<QString, OrderAct>& acts()
{
    static const QHash<QString, OrderAct> all{
        {"opened", [](Database& o, const Flow& f, const QString& n) {
             o.run("select * from ywhz where djlx = :k and dh = :dh", key(f, n)).finish();
             o.run("select * from ywmx where djlx = :k and dh = :dh order by id", key(f, n)).finish();
         }},
        {"remark", [](Database& o, const Flow& f, const QString& n) {
             o.exec("update ywhz set bz = '电话确认' where djlx = :k and dh = :dh", key(f, n));
         }},
        {"other line's remark", [](Database& o, const Flow& f, const QString& n) {
             o.exec("update ywmx set bz = '缺货' where djlx = :k and dh = :dh and bh = 'A2'", key(f, n));
         }},
        {"deleted", [](Database& o, const Flow& f, const QString& n) {
             o.exec("delete from ywmx where djlx = :k and dh = :dh", key(f, n));
             o.exec("delete from ywhz where djlx = :k and dh = :dh", key(f, n));
         }},
        {"moved to another partner", [](Database& o, const Flow& f, const QString& n) {
             QVariantMap p = key(f, n);
             p.insert("wlid", f.otherId);
             p.insert("wldw", f.otherName);
             o.exec("update ywhz set wlid = :wlid, wldw = :wldw where djlx = :k and dh = :dh", p);
         }},
        {"total changed", [](Database& o, const Flow& f, const QString& n) {
             // Another line's quantity, and the total with it.
             o.exec("update ywmx set sl = 6, je = 120, hsje = 135.6 where djlx = :k and dh = :dh and bh = 'A2'", key(f, n));
             o.exec("update ywhz set je = je + 22.6 where djlx = :k and dh = :dh", key(f, n));
         }},
        {"drawn line's quantity changed", [](Database& o, const Flow& f, const QString& n) {
             o.exec("update ywmx set sl = 6, je = 60, hsje = 67.8 where djlx = :k and dh = :dh and bh = 'A1'", key(f, n));
             o.exec("update ywhz set je = je - 45.2 where djlx = :k and dh = :dh", key(f, n));
         }},
        {"audited", [](Database& o, const Flow& f, const QString& n) {
             o.exec("update ywhz set sh = 1, shrid = '001', shr = '系统管理员' where djlx = :k and dh = :dh", key(f, n));
         }},
        {"un-audited", [](Database& o, const Flow& f, const QString& n) {
             o.exec("update ywhz set sh = 0, shrid = '', shr = '' where djlx = :k and dh = :dh", key(f, n));
         }},
        {"drawn line closed", [](Database& o, const Flow& f, const QString& n) {
             o.exec("update ywmx set gb = 1 where djlx = :k and dh = :dh and bh = 'A1'", key(f, n));
         }},
    };
    return all;
}

} // namespace

// A receipt drawn from a purchase order, a delivery drawn from a sales order: the save holds the
// order it was drawn from and compares it with what 选单 read. Another workstation that deleted
// the order, moved it to another partner, changed its total or the drawn line, audited or
// un-audited it or closed the line since makes the save refuse with the order named, write
// nothing and keep what was entered; what the save does not rely on (the order only read, its
// remark, another line's remark) lets it pass.
class DrawnOrderHeldTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void orderChangedAfterDraw_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("act");
        QTest::addColumn<bool>("auditedBefore");
        QTest::addColumn<bool>("whileSaving");  // the other seat still holds its write as the save begins
        QTest::addColumn<QString>("refusal");   // "" (saved), "删除" or "修改"
        for (const char* flow : {"purchase", "sales"}) {
            const auto row = [flow](const char* name) -> QTestData& {
                return QTest::addRow("%s: %s", flow, name) << QString(flow);
            };
            row("only opened") << "opened" << false << false << "";
            row("remark changed") << "remark" << false << false << "";
            row("another line's remark changed") << "other line's remark" << false << false << "";
            row("remark changed while saving") << "remark" << false << true << "";
            row("deleted") << "deleted" << false << false << "删除";
            row("deleted while saving") << "deleted" << false << true << "删除";
            row("moved to another partner") << "moved to another partner" << false << false << "修改";
            row("moved while saving") << "moved to another partner" << false << true << "修改";
            row("total changed") << "total changed" << false << false << "修改";
            row("drawn line's quantity changed") << "drawn line's quantity changed" << false << false << "修改";
            row("audited") << "audited" << false << false << "修改";
            row("un-audited") << "un-audited" << true << false << "修改";
            row("drawn line closed") << "drawn line closed" << false << false << "修改";
        }
    }
    void orderChangedAfterDraw()
    {
        QFETCH(QString, flow);
        QFETCH(QString, act);
        QFETCH(bool, auditedBefore);
        QFETCH(bool, whileSaving);
        QFETCH(QString, refusal);
        const Flow& f = flowNamed(flow);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        const QString order = enterOrder(f);
        QVERIFY(!order.isEmpty());
        if (auditedBefore)
            db.exec("update ywhz set sh = 1, shrid = '001', shr = '系统管理员' where djlx = :k and dh = :dh", key(f, order));

        OrderFulfilmentWindow* w = drawOrder(f, order);
        Query* lines = w->config().lines;
        QCOMPARE(lines->recordCount(), 1);
        QCOMPARE(lines->field("sl").asInteger(), 10);
        const OrderAct todo = acts().value(act);
        auto other = std::make_unique<OtherSeat>(set, [&f, &order, todo](Database& d) { todo(d, f, order); });
        if (whileSaving)
            other->letGoWhenThisSeatBegins(300);
        else
            QCOMPARE(other->finish(), QString());

        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(other->finish(), QString());
        if (refusal.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList{w->config().savedMessage});
            QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
            QCOMPARE(progress(db, f, order), QString("10/1"));
            return;
        }
        const QString said = QStringLiteral("保存失败：%1 %2 已被其他工作站%3，请重新选单！").arg(f.orderName, order, refusal);
        QCOMPARE(messages.texts(), QStringList{said});
        // Nothing written, what was entered kept: the clerk takes the line out or draws again.
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(lines->recordCount(), 1);
        QCOMPARE(lines->field("sl").asInteger(), 10);
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = :k", {{"k", f.kind}}).toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = :k", {{"k", f.kind}}).toInt(), 0);
        if (act != "deleted")  // as the other seat left it
            QCOMPARE(progress(db, f, order), act == "drawn line closed" ? QString("0/1") : QString("0/0"));

        // Drawn again from the order as it now stands (a deleted one is gone): the save goes through.
        if (act == "deleted" || act == "moved to another partner") {
            messages.clear();
            lines->setRow(0);
            w->N2Click();
            typeLine(*w, "A1", 3, 10);
            w->ToolButton4Click();
            QCOMPARE(messages.texts(), QStringList{w->config().savedMessage});
            return;
        }
        auto* pick = qobject_cast<OrderPickDialog*>(WindowRegistry::window(w->orderPickDialog()));
        pick->setDocument(w);
        pick->prepare();
        pick->DBEditEh2->setText(order);
        pick->DBEditEh3->setText("A1");
        pick->BitBtn1Click();
        if (act == "drawn line closed") {
            QCOMPARE(pick->rows->recordCount(), 0);  // a closed line is offered no more
            return;
        }
        pick->BitBtn2Click();
        pick->BitBtn4Click();
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{w->config().savedMessage});
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = :k", {{"k", f.kind}}).toInt(), 1);
    }

    // Saves that change nothing of an order write nothing of it: the document saved again as it
    // stands, changed in what the order does not count (a price, its remark), a change abandoned.
    // Only the line whose progress moves is written, and the order's header never.
    void resavingTouchesNoOrderRow_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::newRow("purchase") << "purchase";
        QTest::newRow("sales") << "sales";
    }
    void resavingTouchesNoOrderRow()
    {
        QFETCH(QString, flow);
        const Flow& f = flowNamed(flow);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        const QString order = enterOrder(f);
        OrderFulfilmentWindow* w = drawOrder(f, order);
        w->lineCellEdited("sl", "4");
        w->ToolButton4Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(progress(db, f, order), QString("4/0"));
        const QStringList stored = orderVersions(db, f, order);
        QCOMPARE(stored.size(), 3);

        // Saved again as it stands.
        w->ToolButton3Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        w->ToolButton4Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(orderVersions(db, f, order), stored);
        // A price and the remark changed.
        w->ToolButton3Click();
        w->lineCellEdited("dj", "12");
        w->commitField("bz", "下午送到");
        w->ToolButton4Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(orderVersions(db, f, order), stored);
        // A change abandoned brings the order in step with what is stored: nothing to write.
        w->ToolButton3Click();
        w->lineCellEdited("sl", "6");
        messages.queue(Messages::Answer::Yes);
        w->ToolButton6Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(orderVersions(db, f, order), stored);
        QCOMPARE(progress(db, f, order), QString("4/0"));
        // The quantity changed: the drawn line is written, the header and the other line are not.
        w->ToolButton3Click();
        w->lineCellEdited("sl", "10");
        w->ToolButton4Click();
        QCOMPARE(progress(db, f, order), QString("10/1"));
        const QStringList after = orderVersions(db, f, order);
        QCOMPARE(after.at(0), stored.at(0));
        QVERIFY(after.at(1) != stored.at(1));
        QCOMPARE(after.at(2), stored.at(2));
    }
};

LC_TEST(DrawnOrderHeldTest)
#include "DrawnOrderHeldTest.moc"
