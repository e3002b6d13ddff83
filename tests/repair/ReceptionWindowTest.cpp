/*
 * Checks how reception orders are saved, changed, refused, moved to the workshop and deleted, by
 * calling the windows' button handlers directly and then reading the database. Each test makes its
 * own account set and fills it with prepare(). Tests that need an order get a complete, savable
 * one from newReception(), which builds its lines through addLine(), and then alter it. stored()
 * flattens the order tables into sorted strings, so one comparison covers what was written and
 * also what should be gone.
 */
#include "DocumentQueryDialog.h"
#include "GlobalState.h"
#include "Lookup.h"
#include "Query.h"
#include "RepairFixture.h"
#include "RepairOrderLines.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_jcd.h"
#include "Tfrm_jcdlb.h"
#include "Tfrm_jcdlbcx.h"
#include "WindowRegistry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSqlQuery>

LC_BOTH_BACKENDS

namespace {
// Runs the query and returns one string per record, with the cells joined by '|'. A query without
// records gives an empty list.
QStringList rows(Database& db, const QString& sql)
{
    QStringList list;
    QSqlQuery q = db.run(sql);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << Query::valueToString(q.value(i));
        list << cells.join('|');
    }
    return list;
}

// Every stored row of the work orders: headers with their state, the four line sets and the
// checklists, as "table:number:code".
QStringList stored(Database& db)
{
    // The sort on the text makes the result independent of table order: wxgzmx comes before wxhz,
    // then wxxmmx, then ywmx. Checklists have no code of their own and end in a bare colon.
    // Material lines are found by wxdh and only where wxdjlx is '99'.
    return rows(db, "select 'wxhz:' || dh || ':' || zt from wxhz "
                    "union all select 'wxgzmx:' || dh || ':' || bh from wxgzmx "
                    "union all select 'wxxmmx:' || dh || ':' || bh from wxxmmx "
                    "union all select 'ywmx:' || wxdh || ':' || bh from ywmx where wxdjlx = '99' "
                    "union all select 'wxfymx:' || dh || ':' || bh from wxfymx "
                    "union all select 'qczk:' || dh || ':' from qczk order by 1");
}

// Has to run before newReception() and addLine(), which look up the codes entered here. The
// material JY001 is not inserted below; it comes with the demo masters.
void prepare(Database& db)
{
    RepairFixture::addDemoMasters(db, RepairFixture::WithSettings);
    db.exec("insert into clda (bh, cph, wlid, wldw, lxr, dh, qcmc, fdjh, dph, lc) values ('CL001', '沪A12345', 'KH001',"
            " '上海顺达物流有限公司', '王先生', '13800000000', '帕萨特', 'FD001', 'DP001', 52000)");
    db.exec("insert into wxgz (bh, mc) values ('GZ01', '发动机异响'), ('GZ02', '刹车异响')");
    // 1.5 hours at 80 make the 120 that the order totals are checked against.
    db.exec("insert into wxxm (bh, mc, gs, gsdj) values ('XM01', '更换机油', 1.5, 80)");
    db.exec("insert into qtfy (bh, mc, je) values ('FY01', '拖车费', 50)");
}

// A line of the list `set` filled from its catalogue entry `code`, as the window's lookup fills it.
void addLine(Tfrm_jcd* w, RepairLineList list, const QString& code)
{
    // The enum value doubles as the index into the window's line sets.
    Query* lines = w->config().lineSets.at(int(list)).lines;
    w->appendLineSetLine(int(list));
    // Finds the catalogue entry first; FillRepairLine then takes it from dm->ado_xmcx and ties the
    // line to the order by the header's number.
    QVERIFY(QuickLookup(RepairLineCatalogueOf(list).lookupKind, code, code));
    FillRepairLine(list, *lines, *dm->ado_xmcx, w->config().header->str("dh"));
}

// A new reception of the vehicle with a fault, a labour line and two of one material.
Tfrm_jcd* newReception()
{
    // Returns null when the window will not start an order, so callers check the pointer before
    // using it.
    auto* w = WindowRegistry::instance<Tfrm_jcd>();
    if (!w->startNewOrder())
        return nullptr;
    w->config().header->setValue("sxr", "张三");
    w->takeVehicle("CL001");
    addLine(w, RepairLineList::Faults, "GZ01");
    addLine(w, RepairLineList::Labour, "XM01");
    addLine(w, RepairLineList::Materials, "JY001");
    // Typed into the material line just added, which is why it follows that addLine() call
    // directly.
    RepairLineValueTyped(RepairLineList::Materials, w->sets().materials, "sl", "2");
    return w;
}
} // namespace

class ReceptionWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The windows come from a shared registry, so they are destroyed after each test to keep one
    // test's order out of the next.
    void cleanup() { WindowRegistry::destroyAll(); }

    // Saved with lines in all four sets, changed and deleted: every set follows the order.
    void savedChangedAndDeleted()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        MessageRecorder messages;
        Tfrm_jcd* w = newReception();
        QVERIFY(w);
        addLine(w, RepairLineList::Fees, "FY01");
        w->config().header->setValue("je", 9999);  // replaced by the lines at save
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        // The material's amount is read back from its stored line, so the totals below do not
        // depend on the demo price.
        const double material = db.scalar("select je from ywmx where wxdh = 'QX2026120001'").toDouble();
        QVERIFY(material > 0);
        // Labour 1.5 × 80 = 120, plus the material, plus the fee of 50. The 9999 set before the
        // save must not survive.
        QCOMPARE(db.scalar("select je from wxhz where dh = 'QX2026120001'").toDouble(), 120 + material + 50);
        // The vehicle's phone, kept as dh in clda, arrives in the order's tel, and the vehicle's
        // code in the order's bh.
        QCOMPARE(db.scalar("select cph || '|' || wldw || '|' || tel || '|' || bh from wxhz").toString(),
                 QString("沪A12345|上海顺达物流有限公司|13800000000|CL001"));

        // Changed: the fee goes, a second fault comes.
        w->ToolButton3Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        // Starting the change has to leave the saved lines loaded, or there would be no fee to
        // remove.
        QCOMPARE(w->sets().fees.recordCount(), 1);
        // The removal works on the current line, so the set is put on its fee first.
        w->sets().fees.first();
        w->removeLineSetLine(int(RepairLineList::Fees));
        addLine(w, RepairLineList::Faults, "GZ02");
        w->ToolButton4Click();
        QCOMPARE(stored(db).join(' '),
                 QString("wxgzmx:QX2026120001:GZ01 wxgzmx:QX2026120001:GZ02 wxhz:QX2026120001:待修 "
                         "wxxmmx:QX2026120001:XM01 ywmx:QX2026120001:JY001"));
        // The fee's 50 has left the total along with its line.
        QCOMPARE(db.scalar("select je from wxhz where dh = 'QX2026120001'").toDouble(), 120 + material);

        // Deleted with its checklist.
        db.exec("insert into qczk (dh) values ('QX2026120001')");
        // The answer has to be waiting before the click, because the question is asked inside the
        // handler.
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(messages.last(), QString("是否确认删除！"));
        // An empty list means the header, its lines and the checklist row are all gone.
        QCOMPARE(stored(db), QStringList());
        QVERIFY(w->config().header->isEmpty());
    }

    // The save's refusals in their order, each with nothing written.
    void saveRefusals_data()
    {
        // Either the name of a header field to clear, or a keyword: "wgrq<" sets a date far in the
        // past, "faults" and "work" empty line sets, and "taken" reuses the number of a stored
        // order.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("number blank") << "dh" << "单号不能为空！";
        QTest::newRow("sender blank") << "sxr" << "送修人不能为空！";
        QTest::newRow("no vehicle") << "cph" << "车牌号不能为空！";
        QTest::newRow("due cleared") << "wgrq" << "完工日期不能小于登记日期！";
        QTest::newRow("due before the date") << "wgrq<" << "完工日期不能小于登记日期！";
        QTest::newRow("no fault") << "faults" << "故障不能为空！";
        QTest::newRow("neither labour nor material") << "work" << "维修项目和材料不能同时为空！";
        QTest::newRow("number taken") << "taken" << "单号已存在，请重新输入！";
    }
    // Starts from an order that would save and spoils one thing, so the single expected message
    // can be put down to that change.
    void saveRefusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        // Supplies the number that the "taken" row collides with. It is also the one row that may
        // be in the database after a refused save.
        db.exec("insert into wxhz (dh, djlx, rq, zt) values ('QX2026110001', '99', '2026-11-02', '已出厂')");
        MessageRecorder messages;
        Tfrm_jcd* w = newReception();
        QVERIFY(w);
        Query* h = w->config().header;
        // remove() drops one record at a time, so it is repeated until the set is empty.
        const auto clear = [](Query& lines) {
            while (!lines.isEmpty())
                lines.remove();
        };
        if (change == "dh" || change == "sxr" || change == "cph" || change == "wgrq")
            h->setValue(change, QVariant());
        else if (change == "wgrq<")
            h->setValue("wgrq", "2000-01-01");
        else if (change == "faults")
            clear(w->sets().faults);
        else if (change == "work")
            clear(w->sets().labour), clear(w->sets().materials);
        else if (change == "taken")
            h->setValue("dh", "QX2026110001");
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{message});
        // After a refusal the order is still open as a new one, so its entries can be corrected
        // and saved again.
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(stored(db), QStringList{"wxhz:QX2026110001:已出厂"});
    }

    // 车况登记 on an order never saved; 转入车间 takes a saved order out of the window's list, and
    // is refused when another workstation moved it first.
    void checklistAndWorkshop()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        MessageRecorder messages;
        Tfrm_jcd* w = newReception();
        QVERIFY(w);
        w->ToolButton9Click();
        QCOMPARE(messages.texts(), QStringList{"请先保存接车单！"});
        w->ToolButton4Click();
        // Drops the save's own message, so the next comparison sees just the texts of the move.
        messages.clear();

        // Changes the state behind the window's back. The window still holds the order as 待修, so
        // the move finds a different state in the database and gives up after its question.
        db.exec("update wxhz set zt = '在修' where dh = 'QX2026120001'");  // another workstation
        w->ToolButton10Click();
        QCOMPARE(messages.texts(), QStringList({"是否确认转入车间！", "单据状态已被其他工作站改变，请刷新后重试！"}));
        // With the stored state back to what the window loaded, the same click goes through
        // without reloading the order.
        db.exec("update wxhz set zt = '待修' where dh = 'QX2026120001'");
        messages.clear();
        w->ToolButton10Click();
        QCOMPARE(messages.texts(), QStringList{"是否确认转入车间！"});
        QCOMPARE(db.scalar("select zt from wxhz where dh = 'QX2026120001'").toString(), QString("在修"));
        QVERIFY(w->config().header->isEmpty());
    }

    // The reception list: the waiting orders, narrowed by its query dialog, moved on and deleted.
    void receptionList()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        // Number, plate, date and state, separated by single blanks so that they can be split into
        // the four parameters below.
        const QStringList orders{"QX2026120001 沪A12345 2026-12-01 待修", "QX2026120002 沪B88888 2026-12-02 待修",
                                 "QX2026120003 沪A12345 2026-12-03 在修"};
        for (const QString& order : orders) {
            const QStringList v = order.split(' ');
            db.exec("insert into wxhz (dh, cph, rq, zt, djlx) values (:dh, :cph, :rq, :zt, '99')",
                    {{"dh", v[0]}, {"cph", v[1]}, {"rq", v[2]}, {"zt", v[3]}});
        }
        // Gives the second order a fault line, so that deleting the order later has a line to take
        // along.
        db.exec("insert into wxgzmx (dh, bh) values ('QX2026120002', 'GZ01')");
        MessageRecorder messages;
        auto* list = WindowRegistry::instance<Tfrm_jcdlb>();
        Query* h = list->config().header;
        list->reload();
        // Two of the three orders are listed, as the third is already 在修.
        QCOMPARE(h->recordCount(), 2);

        auto* query = WindowRegistry::instance<Tfrm_jcdlbcx>();
        query->DBDateTimeEditEh1->setDate(QDate(2026, 12, 1));
        query->DBDateTimeEditEh2->setDate(QDate(2026, 12, 31));
        // Part of a plate is enough: A123 matches 沪A12345. The first and third orders carry that
        // plate, but the third is not waiting, so one order remains.
        query->findChild<QLineEdit*>("Edit2")->setText("A123");
        query->BitBtn1Click();
        QCOMPARE(h->recordCount(), 1);
        QCOMPARE(h->str("dh"), QString("QX2026120001"));

        messages.queue(Messages::Answer::Yes);
        list->ToolButton5Click();  // 转入车间
        QCOMPARE(db.scalar("select zt from wxhz where dh = 'QX2026120001'").toString(), QString("在修"));
        QCOMPARE(h->recordCount(), 1);
        // The second order's plate, 沪B88888, does not contain A123, so its return shows that the
        // list no longer applies the query after the move.
        QCOMPARE(h->str("dh"), QString("QX2026120002"));

        messages.queue(Messages::Answer::Yes);
        list->ToolButton2Click();  // 删除
        QCOMPARE(db.scalar("select count(*) from wxhz where dh = 'QX2026120002'").toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from wxgzmx").toInt(), 0);
        QVERIFY(h->isEmpty());
    }
};

LC_TEST(ReceptionWindowTest)
#include "ReceptionWindowTest.moc"
