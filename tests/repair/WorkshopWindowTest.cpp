#include "GlobalState.h"
#include "Grid.h"
#include "Query.h"
#include "RepairFixture.h"
#include "RepairOrderLines.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cjwx.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

LC_BOTH_BACKENDS

namespace {
const QString kOrder = QStringLiteral("QX2026120001");

// Two orders in the workshop: the first with a fault, the labour lines `labour` (each "F" a line
// finished on 2026-12-03, each "O" one still open) and two material lines, the second issued by
// requisition LL2026120001; the second order with a fault only.
void prepare(Database& db, const QString& labour = QStringLiteral("F"))
{
    RepairFixture::addDemoMasters(db, RepairFixture::WithSettings);
    for (const char* dh : {"QX2026120001", "QX2026120002"}) {
        db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je, sxr, cph) "
                "values (:dh, '99', '2026-12-01', '在修', 0, '2026-12-05', 0, '张三', '沪A12345')",
                {{"dh", dh}});
        db.exec("insert into wxgzmx (dh, bh, mc) values (:dh, 'GZ01', '发动机异响')", {{"dh", dh}});
    }
    for (int i = 0; i < labour.size(); ++i)
        db.exec("insert into wxxmmx (dh, bh, mc, xz, gs, dj, je, pgrq, wgrq) "
                "values ('QX2026120001', :bh, '更换机油', '维修', 1, 80, 80, '2026-12-02', :wgrq)",
                {{"bh", QString("XM%1").arg(i + 1)}, {"wgrq", labour.at(i) == 'F' ? QVariant("2026-12-03") : QVariant()}});
    db.exec("insert into ywmx (wxdjlx, wxdh, bh, mc, sl, dj, je, zk) "
            "values ('99', 'QX2026120001', 'JY001', '机油', 1, 30, 30, 100)");
    db.exec("insert into ywmx (wxdjlx, wxdh, bh, mc, sl, dj, je, zk, dh, djlx, djlxmc) "
            "values ('99', 'QX2026120001', 'JY002', '机滤', 2, 20, 40, 100, 'LL2026120001', '24', '领料单')");
}

QString stored(Database& db, const QString& sql)
{
    return Query::valueToString(db.scalar(sql, {{"dh", kOrder}}));
}
} // namespace

class WorkshopWindowTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    // Opened for change by the list, saved with the amount from the lines; a save after another
    // workstation moved the order on writes nothing.
    void changedAndSaved()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_cjwx>();
        QVERIFY(!w->editOrder("QX2026129999"));
        QVERIFY(w->editOrder(kOrder));
        QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        QCOMPARE(w->sets().materials.recordCount(), 2);
        Query* h = w->config().header;
        h->setValue("sxr", "李四");
        h->setValue("je", 999);  // replaced by the lines
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(stored(db, "select sxr || '|' || zt from wxhz where dh = :dh"), QString("李四|在修"));
        QCOMPARE(db.scalar("select je from wxhz where dh = :dh", {{"dh", kOrder}}).toDouble(), 80 + 30 + 40.0);

        messages.clear();
        w->ToolButton3Click();  // 修改
        h->setValue("sxr", "王五");
        db.exec("update wxhz set zt = '已完工' where dh = :dh", {{"dh", kOrder}});  // another workstation
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"单据状态已被其他工作站改变，请刷新后重试！"});
        QCOMPARE(stored(db, "select sxr || '|' || zt from wxhz where dh = :dh"), QString("李四|已完工"));
    }

    // 转出车间 asks first, then moves the order only when every labour line is finished; the
    // window then lists every order in the workshop.
    void outOfWorkshop_data()
    {
        QTest::addColumn<QString>("labour");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("state");
        QTest::newRow("every line finished") << "FF" << QStringList{"是否确认转出车间！"} << "已完工";
        QTest::newRow("no labour line") << "" << QStringList{"是否确认转出车间！"} << "已完工";
        QTest::newRow("one line open")
            << "FO" << QStringList{"是否确认转出车间！", "存在未完工记录，不能转出车间！"} << "在修";
    }
    void outOfWorkshop()
    {
        QFETCH(QString, labour);
        QFETCH(QStringList, messages);
        QFETCH(QString, state);
        TestAccountSet set;
        Database& db = set.db();
        prepare(db, labour);
        MessageRecorder recorder;
        auto* w = WindowRegistry::instance<Tfrm_cjwx>();
        QVERIFY(w->openOrder(kOrder));
        w->ToolButton11Click();
        QCOMPARE(recorder.texts(), messages);
        QCOMPARE(stored(db, "select zt from wxhz where dh = :dh"), state);
        Query* h = w->config().header;
        QCOMPARE(h->recordCount(), state == "在修" ? 2 : 1);
        QCOMPARE(h->str("dh"), state == "在修" ? kOrder : QString("QX2026120002"));
    }

    // Without its right a button does nothing and says nothing.
    void rightsRefusedSilently()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        for (const char* right : {"04050101", "040505"})
            db.exec("delete from qxfp where xmid = '001' and id = :code", {{"code", right}});
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_cjwx>();
        QVERIFY(w->openOrder(kOrder));
        w->findChild<QToolButton*>("ToolButton3")->click();   // 修改
        w->findChild<QToolButton*>("ToolButton11")->click();  // 转出车间
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(stored(db, "select zt from wxhz where dh = :dh"), QString("在修"));
    }

    // A material line that a requisition issued takes no typing over its code, nature, quantity or
    // price and is not removed; the order's other material lines are entered as ever.
    void issuedMaterialLinesReadOnly()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_cjwx>();
        QVERIFY(w->editOrder(kOrder));
        Query& m = w->sets().materials;
        Grid* grid = w->lineSetGrid(int(RepairLineList::Materials));
        QueryModel* model = grid->queryModel();
        const auto type = [&](int row, const char* field, const QString& text) {
            return model->setData(model->index(row, grid->columnIndex(field)), text, Qt::EditRole);
        };
        QCOMPARE(m.valueAt(1, m.fieldIndex("dh")).toString(), QString("LL2026120001"));
        for (const char* field : {"bh", "xz1", "sl", "dj"})
            QVERIFY2(!type(1, field, "5"), field);
        QCOMPARE(messages.texts(), QStringList(4, "该材料已领料，不能修改！"));
        QVERIFY(type(0, "sl", "3"));
        QCOMPARE(m.valueAt(0, m.fieldIndex("je")).toDouble(), 90.0);

        messages.clear();
        QAction* remove = w->lineSetMenu(int(RepairLineList::Materials))->actions().at(1);
        m.setRow(1);
        remove->trigger();
        QCOMPARE(messages.texts(), QStringList{"该材料已领料，不能删除！"});
        m.setRow(0);
        remove->trigger();
        QCOMPARE(m.recordCount(), 1);
        w->ToolButton4Click();
        QCOMPARE(stored(db, "select min(bh) || '|' || max(bh) from ywmx where wxdh = :dh"), QString("JY002|JY002"));
        QCOMPARE(db.scalar("select je from wxhz where dh = :dh", {{"dh", kOrder}}).toDouble(), 80 + 40.0);
    }
};

LC_TEST(WorkshopWindowTest)
#include "WorkshopWindowTest.moc"
