#include "DBControls.h"
#include "DocumentListWindow.h"
#include "DocumentRules.h"
#include "DocumentStore.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Query.h"
#include "SampleDocument.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "TwoSeatsFixture.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QToolButton>
#include <tuple>

LC_BOTH_BACKENDS

// Two workstations on one account set, through the income documents' real list and window
// (其他收入单列表 and 其他收入单): what this seat's list or window read is changed, audited,
// un-audited or deleted by the other seat on its own connection, and then this seat's 修改, 审核,
// 反审 and the window's own presses act on the document as stored: the refusals say what happened,
// the window shows what is stored, and the next action on what is left passes. And a save refused
// over another record than the saved document says which one and keeps what was typed.
namespace {

using TwoSeats::Said;

const QString kList = QStringLiteral("Tfrm_qtsrdlb");
const QString kWindow = QStringLiteral("Tfrm_qtsrd");

// An income document of this operator: its header and two item lines.
void addIncome(Database& db, const QString& number, const QString& date, bool audited)
{
    db.exec("insert into ywhz (dh, djlx, rq, zdr, zdrid, sh, shr, yhzhid, yhzh, je, bz) values"
            " (:dh, '20', :rq, :zdr, :zdrid, :sh, :shr, '01', '现金', 150, '')",
            {{"dh", number}, {"rq", date}, {"zdr", G.LoginUserName}, {"zdrid", G.LoginUserId}, {"sh", audited ? 1 : 0},
             {"shr", audited ? G.LoginUserName : QString()}});
    for (const auto& [code, name, amount] : {std::tuple{"001", "房租", 100}, std::tuple{"002", "利息", 50}})
        db.exec("insert into ywmx (dh, djlx, djlxmc, bh, mc, je) values (:dh, '20', '其他收入', :bh, :mc, :je)",
                {{"dh", number}, {"bh", QString::fromUtf8(code)}, {"mc", QString::fromUtf8(name)}, {"je", amount}});
}

// What the other seat does to a stored document, in its own transaction.
void otherSeat(Database& other, const QString& act, const QString& number)
{
    Transaction t(other);
    const QVariantMap dh{{"dh", number}};
    if (act == QLatin1String("deleted")) {
        other.exec("delete from ywmx where dh = :dh and djlx = '20'", dh);
        other.exec("delete from ywhz where dh = :dh and djlx = '20'", dh);
    } else if (act == QLatin1String("audited")) {
        other.exec("update ywhz set sh = 1, shr = '别的工作站' where dh = :dh and djlx = '20'", dh);
    } else if (act == QLatin1String("unaudited")) {
        other.exec("update ywhz set sh = 0, shr = '' where dh = :dh and djlx = '20'", dh);
    } else {
        other.exec("update ywhz set bz = '另一工作站改过' where dh = :dh and djlx = '20'", dh);
    }
    t.commit();
}

qint64 storedVersion(Database& db, const QString& number)
{
    const QVariant v = db.scalar("select rowver from ywhz where dh = :dh and djlx = '20'", {{"dh", number}});
    return v.isNull() ? -1 : v.toLongLong();
}

bool storedAudited(Database& db, const QString& number)
{
    return db.scalar("select sh from ywhz where dh = :dh and djlx = '20'", {{"dh", number}}).toInt() != 0;
}

// The row of the list that shows the document; -1 when it shows none.
int rowOf(Query* h, const QString& number)
{
    for (int r = 0; h->isActive() && r < h->recordCount(); ++r)
        if (h->valueAt(r, h->fieldIndex("dh")).toString() == number)
            return r;
    return -1;
}

void tick(Query* h, const QString& number)
{
    const int row = rowOf(h, number);
    QVERIFY(row >= 0);
    h->setValueAt(row, h->fieldIndex("xz"), 1);
    h->post();
}

// What a shown window showed while it was up.
struct Seen {
    int times = 0;
    DocumentWindow::EditState state = DocumentWindow::EditState::Browse;
    QString number;
    bool audited = false;
    QString caption;
    QString remark;
};

// A goods receipt whose lines may be drawn from a purchase order (cgddh): inside its save, the
// order each line names must still be stored, or the save is refused naming that order, as the
// settlement and order-progress code refuse.
class DrawnReceipt : public SampleDocument {
protected:
    void afterWrite() override
    {
        SampleDocument::afterWrite();
        Query* l = config().lines;
        for (int r = 0; r < l->recordCount(); ++r) {
            const QString order = l->valueAt(r, l->fieldIndex("cgddh")).toString().trimmed();
            if (!order.isEmpty()
                && dm->ADOConnection1->scalar("select count(*) from ywhz where djlx = '05' and dh = :dh", {{"dh", order}}).toInt() == 0)
                throw RelatedRecordRefusal(QStringLiteral("采购订单 %1").arg(order), true);
        }
    }
};

void addReceiptLine(Query* lines, const QString& code, const QString& order)
{
    lines->append();
    lines->setValue("bh", code);
    lines->setValue("mc", "商品" + code);
    lines->setValue("sl", 2);
    lines->setValue("hsje", 20);
    lines->setValue("cgddh", order);
    lines->post();
}

void addOrder(Database& db, const QString& number)
{
    db.exec("insert into ywhz (dh, djlx, rq, zdr, sh, wlid, wldw) values (:dh, '05', '2026-12-01', :zdr, 1, 'G1', '供货公司')",
            {{"dh", number}, {"zdr", G.LoginUserName}});
}

} // namespace

class ListActsOnStoredTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        m_set = std::make_unique<TestAccountSet>();
        m_other = m_set->openSecondConnection();
        G.DepartmentRequired = false;
        G.HandlerRequired = false;
        m_set->db().exec("insert into yhzh (bh, mc) values ('01', '现金')");
        // The item, supplier, warehouse and goods that documents typed here name.
        StoreRecord(m_set->db(), "szfl", "bm", {{"bm", "003"}, {"bjbm", "003"}, {"sjbm", "0"}, {"flmc", "补贴"}});
        StoreRecord(m_set->db(), "wldw", "bh", {{"bh", "G1"}, {"mc", "供货公司"}});
        StoreRecord(m_set->db(), "ckda", "bh", {{"bh", "C1"}, {"mc", "一号库"}});
        for (const char* goods : {"A1", "A2"})
            StoreRecord(m_set->db(), "spda", "bh", {{"bh", goods}, {"spmc", QStringLiteral("商品") + goods}});
        addIncome(m_set->db(), "QS0001", G.WorkDate.left(10), false);
        addIncome(m_set->db(), "QS0002", G.WorkDate.left(10), false);
        m_list = qobject_cast<DocumentListWindow*>(WindowRegistry::window(kList));
        m_window = qobject_cast<DocumentWindow*>(WindowRegistry::window(kWindow));
        QVERIFY(m_list && m_window);
        QCOMPARE(m_list->config().documentWindow, kWindow);
    }

    void cleanup()
    {
        WindowRegistry::destroyAll();
        m_other.reset();
        m_set.reset();
    }

    // 修改 from the list opens the document as stored, whatever the list read of it.
    void listChangeActsOnStored_data()
    {
        QTest::addColumn<bool>("readAudited");
        QTest::addColumn<QString>("act");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<int>("shown");  // 0 not shown, 1 for browsing, 2 in the change state
        QTest::newRow("un-audited by the other seat") << true << "unaudited" << QStringList() << 2;
        QTest::newRow("changed by the other seat") << false << "changed" << QStringList() << 2;
        QTest::newRow("audited by the other seat")
            << false << "audited" << QStringList{"单据已审核不能修改，请先取消审核！"} << 1;
        QTest::newRow("deleted by the other seat") << false << "deleted" << QStringList{DocumentDeletedMessage()} << 0;
    }

    void listChangeActsOnStored()
    {
        QFETCH(bool, readAudited);
        QFETCH(QString, act);
        QFETCH(QStringList, told);
        QFETCH(int, shown);
        Database& db = m_set->db();
        db.exec("update ywhz set sh = :sh where djlx = '20'", {{"sh", readAudited ? 1 : 0}});
        Said said;
        Seen seen;
        ModalDriver modal([&](QDialog* d) {
            if (d == m_window)
                see(seen);
            return 0;
        });
        m_list->show();
        Query* h = m_list->config().header;
        QVERIFY(h->locate("dh", "QS0002"));
        otherSeat(*m_other, act, "QS0002");

        QVERIFY(m_list->ToolButton3->isEnabled());
        m_list->ToolButton3->click();
        QCOMPARE(said.told(), told);
        QCOMPARE(seen.times, shown == 0 ? 0 : 1);
        if (shown == 0) {
            QCOMPARE(rowOf(h, "QS0002"), -1);  // gone from the list too
            return;
        }
        // The window showed the stored document: its state, audit flag and caption, its remark.
        QCOMPARE(seen.number, QString("QS0002"));
        QCOMPARE(seen.state, shown == 2 ? DocumentWindow::EditState::Edit : DocumentWindow::EditState::Browse);
        QCOMPARE(seen.audited, storedAudited(db, "QS0002"));
        QCOMPARE(seen.caption, seen.audited ? QString("反审") : QString("审核"));
        QCOMPARE(seen.remark, db.scalar("select bz from ywhz where dh = 'QS0002' and djlx = '20'").toString());
        if (shown != 2)
            return;
        // The change is saved at the first 保存.
        said.clear();
        QVERIFY(m_window->commitField("bz", "本工作站改过"));
        m_window->ToolButton4->click();
        QCOMPARE(said.told(), QStringList{"存盘完成！"});
        QCOMPARE(db.scalar("select bz from ywhz where dh = 'QS0002' and djlx = '20'").toString(), QString("本工作站改过"));
        QCOMPARE(db.scalar("select count(*) from ywmx where dh = 'QS0002' and djlx = '20'").toInt(), 2);
    }

    // 审核 and 反审 of the ticked rows act on the stored documents: a document that the other seat
    // changed, audited, un-audited or deleted is refused with what happened, nothing is written,
    // the row shows what is stored (or is gone), and the next audit of what is left passes.
    void listAuditActsOnStored_data()
    {
        QTest::addColumn<bool>("audit");
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("told");
        QTest::newRow("审核 of one audited meanwhile") << true << "audited" << DocumentStateChangedMessage();
        QTest::newRow("审核 of one changed meanwhile") << true << "changed" << DocumentStateChangedMessage();
        QTest::newRow("审核 of one deleted meanwhile") << true << "deleted" << DocumentDeletedMessage();
        QTest::newRow("反审 of one un-audited meanwhile") << false << "unaudited" << DocumentStateChangedMessage();
        QTest::newRow("反审 of one deleted meanwhile") << false << "deleted" << DocumentDeletedMessage();
    }

    void listAuditActsOnStored()
    {
        QFETCH(bool, audit);
        QFETCH(QString, act);
        QFETCH(QString, told);
        Database& db = m_set->db();
        db.exec("update ywhz set sh = :sh where djlx = '20'", {{"sh", audit ? 0 : 1}});
        Said said;
        m_list->show();
        Query* h = m_list->config().header;
        tick(h, "QS0001");
        tick(h, "QS0002");
        const qint64 untouched = storedVersion(db, "QS0001");
        otherSeat(*m_other, act, "QS0002");
        const qint64 left = storedVersion(db, "QS0002");

        (audit ? m_list->ToolButton8 : m_list->ToolButton9)->click();
        QCOMPARE(said.told(), QStringList{told});
        QCOMPARE(storedVersion(db, "QS0001"), untouched);  // none of the batch is written
        QCOMPARE(storedVersion(db, "QS0002"), left);
        const int row = rowOf(h, "QS0002");
        if (act == QLatin1String("deleted")) {
            QCOMPARE(row, -1);
        } else {
            QVERIFY(row >= 0);
            QCOMPARE(h->valueAt(row, h->fieldIndex(Query::versionField())).toLongLong(), left);
            QCOMPARE(h->valueAt(row, h->fieldIndex("sh")).toInt() != 0, storedAudited(db, "QS0002"));
        }

        // The next audit of what is left passes: the other document, and the one still stored in
        // the state the list now shows.
        said.clear();
        tick(h, "QS0001");
        (audit ? m_list->ToolButton8 : m_list->ToolButton9)->click();
        QCOMPARE(said.told(), QStringList{audit ? QString("审核完成！") : QString("反审核完成！")});
        QCOMPARE(storedAudited(db, "QS0001"), audit);
        if (row >= 0 && storedAudited(db, "QS0002") != audit) {
            said.clear();
            tick(h, "QS0002");
            (audit ? m_list->ToolButton8 : m_list->ToolButton9)->click();
            QCOMPARE(said.told(), QStringList{audit ? QString("审核完成！") : QString("反审核完成！")});
            QCOMPARE(storedAudited(db, "QS0002"), audit);
        }
    }

    // The list read a document in one audit state and the other seat moved it to the other: the
    // ticked batch's 反审 (or 审核) acts on the stored flag, not on the list's old row: the first
    // press is refused as a state change and the row shows the stored state; the press again,
    // without a new query, passes. (It used to say "所选记录中包括未审核单据，请先过滤！" at every
    // press.)
    void listAuditFollowsTheStoredFlag_data()
    {
        QTest::addColumn<bool>("audit");
        QTest::newRow("反审 of one the other seat audited") << false;
        QTest::newRow("审核 of one the other seat un-audited") << true;
    }
    void listAuditFollowsTheStoredFlag()
    {
        QFETCH(bool, audit);
        Database& db = m_set->db();
        db.exec("update ywhz set sh = :sh where djlx = '20'", {{"sh", audit ? 1 : 0}});
        Said said;
        m_list->show();
        Query* h = m_list->config().header;
        otherSeat(*m_other, audit ? "unaudited" : "audited", "QS0002");
        QToolButton* press = audit ? m_list->ToolButton8 : m_list->ToolButton9;
        const QString done = audit ? QString("审核完成！") : QString("反审核完成！");

        tick(h, "QS0002");
        press->click();
        QCOMPARE(said.told(), QStringList{DocumentStateChangedMessage()});
        QCOMPARE(storedAudited(db, "QS0002"), !audit);
        const int row = rowOf(h, "QS0002");
        QVERIFY(row >= 0);
        QCOMPARE(h->valueAt(row, h->fieldIndex("sh")).toInt() != 0, !audit);

        said.clear();
        tick(h, "QS0002");
        press->click();
        QCOMPARE(said.told(), QStringList{done});
        QCOMPARE(storedAudited(db, "QS0002"), audit);
        // A document the list shows in the state the press wants is still told to be filtered.
        said.clear();
        tick(h, "QS0002");
        press->click();
        QCOMPARE(said.told(), QStringList{audit ? QString("所选记录中包括已审核单据，请先过滤！")
                                                : QString("所选记录中包括未审核单据，请先过滤！")});
        QCOMPARE(storedAudited(db, "QS0002"), audit);
    }

    // A press of the window refused because the other seat deleted its document moves on to the
    // next document as it is stored, not as the list read it: there the other seat un-audited it,
    // so the window offers 审核, and 审核 passes.
    void moveAfterDeletedShowsStored_data()
    {
        QTest::addColumn<QString>("press");
        QTest::newRow("反审") << "反审";
        QTest::newRow("保存") << "保存";
        QTest::newRow("删除") << "删除";
    }

    void moveAfterDeletedShowsStored()
    {
        QFETCH(QString, press);
        Database& db = m_set->db();
        // The first is read audited for 反审, as it stands otherwise; the next is read audited.
        db.exec("update ywhz set sh = :sh where dh = 'QS0001' and djlx = '20'", {{"sh", press == "反审" ? 1 : 0}});
        db.exec("update ywhz set sh = 1, shr = :shr where dh = 'QS0002' and djlx = '20'", {{"shr", G.LoginUserName}});
        Said said;
        ModalDriver modal([](QDialog*) { return 0; });
        m_list->show();
        Query* h = m_list->config().header;
        QVERIFY(h->locate("dh", "QS0001"));
        if (press == "保存") {
            m_list->ToolButton3->click();
            QCOMPARE(m_window->editState(), DocumentWindow::EditState::Edit);
            QVERIFY(m_window->commitField("bz", "本工作站改过"));
        } else {
            m_list->DBGridEh1DblClick();
        }
        QCOMPARE(said.told(), QStringList());
        QCOMPARE(m_window->config().header->str("dh"), QString("QS0001"));
        otherSeat(*m_other, "deleted", "QS0001");
        otherSeat(*m_other, "unaudited", "QS0002");

        QToolButton* button = press == "反审" ? m_window->ToolButton9 : press == "保存" ? m_window->ToolButton4 : m_window->ToolButton2;
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(said.told(), QStringList{DocumentDeletedMessage()});
        QCOMPARE(m_window->editState(), DocumentWindow::EditState::Browse);
        Query* shown = m_window->config().header;
        QCOMPARE(shown->str("dh"), QString("QS0002"));
        QCOMPARE(shown->value(Query::versionField()).toLongLong(), storedVersion(db, "QS0002"));
        QCOMPARE(shown->field("sh").asBoolean(), false);
        QCOMPARE(m_window->ToolButton9->text(), QString("审核"));
        QCOMPARE(m_window->config().lines->recordCount(), 2);

        said.clear();
        m_window->ToolButton9->click();
        QCOMPARE(said.told(), QStringList{"审核完成！"});
        QVERIFY(storedAudited(db, "QS0002"));
    }

    // 新增 after the window showed another document starts from nothing of it: the new document is
    // saved at the first 保存, and nothing of the document shown before (its lines, its version, the
    // list's ticks) is written with it.
    void newDocumentAfterAnotherSavesAtOnce_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("after viewing one, another ticked in the list") << "view";
        QTest::newRow("after changing one") << "change";
        QTest::newRow("after a change refused as stale") << "refused";
    }

    void newDocumentAfterAnotherSavesAtOnce()
    {
        QFETCH(QString, before);
        Database& db = m_set->db();
        Said said;
        ModalDriver modal([](QDialog*) { return 0; });
        m_list->show();
        Query* h = m_list->config().header;
        tick(h, "QS0002");
        QVERIFY(h->locate("dh", "QS0001"));
        if (before == "view") {
            m_list->DBGridEh1DblClick();
        } else {
            m_list->ToolButton3->click();
            QCOMPARE(m_window->editState(), DocumentWindow::EditState::Edit);
            // A line of the shown document removed, another changed: nothing of it may follow.
            Query* l = m_window->config().lines;
            l->setRow(1);
            l->remove();
            l->setRow(0);
            l->setValue("bz", "本工作站改过");
            l->post();
            if (before == "refused") {
                otherSeat(*m_other, "changed", "QS0001");
                m_window->ToolButton4->click();
                QCOMPARE(said.told(), QStringList{DocumentStateChangedMessage()});
                QCOMPARE(m_window->editState(), DocumentWindow::EditState::Browse);
                said.clear();
            }
        }
        const QStringList stored = TwoSeats::storedRows(db);

        m_window->ToolButton1->click();
        QCOMPARE(m_window->editState(), DocumentWindow::EditState::New);
        const QString number = m_window->config().header->str("dh");
        QVERIFY(!number.isEmpty() && number != "QS0001");
        Query* nh = m_window->config().header;
        nh->setValue("yhzhid", "01");
        nh->setValue("yhzh", "现金");
        Query* l = m_window->config().lines;
        QCOMPARE(l->recordCount(), 0);
        l->append();
        l->setValue("bh", "003");
        l->setValue("mc", "补贴");
        l->setValue("je", 70);
        l->post();
        m_window->ToolButton4->click();
        QCOMPARE(said.told(), QStringList{"存盘完成！"});
        QCOMPARE(m_window->editState(), DocumentWindow::EditState::Browse);

        // Only the new document was written.
        QStringList after = TwoSeats::storedRows(db);
        QStringList added;
        for (const QString& row : std::as_const(after))
            if (!stored.contains(row))
                added << row;
        QCOMPARE(added.size(), 2);  // its header and its line
        for (const QString& row : std::as_const(stored))
            QVERIFY2(after.contains(row), qPrintable(QStringLiteral("changed or removed: ") + row));
        QCOMPARE(db.scalar("select je from ywhz where dh = :dh and djlx = '20'", {{"dh", number}}).toDouble(), 70.0);
        QCOMPARE(db.scalar("select count(*) from ywmx where dh = :dh and djlx = '20'", {{"dh", number}}).toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '20' and xz <> 0").toInt(), 0);
    }

    // A save refused over another record than the saved document (the order a line is drawn
    // from, deleted by the other seat) says which record, writes nothing and keeps what was typed;
    // with that line taken out the next 保存 passes. A new document and a change alike.
    void refusalOverAnotherRecordKeepsTheInput_data()
    {
        QTest::addColumn<bool>("change");
        QTest::newRow("new document") << false;
        QTest::newRow("change of a stored document") << true;
    }

    void refusalOverAnotherRecordKeepsTheInput()
    {
        QFETCH(bool, change);
        Database& db = m_set->db();
        addOrder(db, "CD0001");
        addOrder(db, "CD0002");
        Said said;
        DrawnReceipt w;
        Query* h = w.config().header;
        Query* l = w.config().lines;
        const auto fill = [&] {
            h->setValue("wlid", "G1");
            h->setValue("wldw", "供货公司");
            h->setValue("ckid", "C1");
            h->setValue("ck", "一号库");
        };
        QString number;
        if (change) {
            // A stored receipt drawn from CD0002, changed: a line from CD0001 added.
            w.ToolButton1Click();
            fill();
            addReceiptLine(l, "A1", "CD0002");
            w.ToolButton4Click();
            QCOMPARE(said.told(), QStringList{"存盘完成！"});
            said.clear();
            number = h->str("dh");
            w.ToolButton3Click();
            QCOMPARE(w.editState(), DocumentWindow::EditState::Edit);
        } else {
            w.ToolButton1Click();
            number = h->str("dh");
            fill();
            addReceiptLine(l, "A1", "CD0002");
        }
        QVERIFY(w.commitField("bz", "本工作站填的"));
        addReceiptLine(l, "A2", "CD0001");
        m_other->exec("delete from ywhz where dh = 'CD0001' and djlx = '05'");
        const QStringList stored = TwoSeats::storedRows(db);

        w.ToolButton4Click();
        QCOMPARE(said.told(),
                 QStringList{"采购订单 CD0001 已被其他工作站删除，单据没有保存。请去掉与它有关的内容后再保存！"});
        QCOMPARE(TwoSeats::storedRows(db), stored);
        // The input stands: the state, the remark, both lines, the number.
        QCOMPARE(w.editState(), change ? DocumentWindow::EditState::Edit : DocumentWindow::EditState::New);
        QCOMPARE(h->str("dh"), number);
        QCOMPARE(h->str("bz"), QString("本工作站填的"));
        QCOMPARE(l->recordCount(), 2);

        // The clerk takes the line out and saves again: it passes.
        said.clear();
        QVERIFY(l->locate("bh", "A2"));
        l->remove();
        w.ToolButton4Click();
        QCOMPARE(said.told(), QStringList{"存盘完成！"});
        QCOMPARE(db.scalar("select bz from ywhz where dh = :dh and djlx = '06'", {{"dh", number}}).toString(),
                 QString("本工作站填的"));
        QCOMPARE(db.scalar("select count(*) from ywmx where dh = :dh and djlx = '06'", {{"dh", number}}).toInt(), 1);
    }

    // The save-failure report of the bases: a refusal over another record is said as it stands
    // and never taken for the saved document gone stale; the saved document's own refusals keep
    // their words.
    void saveFailureReport_data()
    {
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("stale");
        const QString named = QStringLiteral("销售出库单 XS0001 已被其他工作站修改，单据没有保存。请重新选取后再保存！");
        QTest::newRow("another record") << int(DbError::Cause::RelatedChanged) << named << named << false;
        QTest::newRow("the document deleted") << int(DbError::Cause::Gone) << QString() << DocumentDeletedMessage() << true;
        QTest::newRow("the document changed") << int(DbError::Cause::Changed) << QString() << DocumentStateChangedMessage()
                                              << true;
    }

    void saveFailureReport()
    {
        QFETCH(int, cause);
        QFETCH(QString, text);
        QFETCH(QString, told);
        QFETCH(bool, stale);
        const DbError error(DbError::Cause(cause), text);
        QCOMPARE(error.isStale(), stale);
        QCOMPARE(error.isRelatedChange(), !stale);
        Said said;
        bool wentStale = false;
        ReportDocumentSaveFailure(error, [&](const DbError& e) {
            wentStale = true;
            Messages::information(StaleDocumentMessage(e));
        });
        QCOMPARE(said.told(), QStringList{told});
        QCOMPARE(wentStale, stale);
        said.clear();
        ReportDocumentSaveFailure(error);
        QCOMPARE(said.told(), QStringList{told});
        QCOMPARE(RelatedRecordRefusal(QStringLiteral("销售出库单 XS0001"), false).message(),
                 QStringLiteral("销售出库单 XS0001 已被其他工作站修改，单据没有保存。请重新选取后再保存！"));
    }

private:
    void see(Seen& seen) const
    {
        Query* h = m_window->config().header;
        ++seen.times;
        seen.state = m_window->editState();
        seen.number = h->str("dh");
        seen.audited = h->field("sh").asBoolean();
        seen.caption = m_window->ToolButton9->text();
        seen.remark = m_window->editorOf("bz")->plainText();
    }

    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<Database> m_other;
    DocumentListWindow* m_list = nullptr;
    DocumentWindow* m_window = nullptr;
};

LC_TEST(ListActsOnStoredTest)
#include "ListActsOnStoredTest.moc"
