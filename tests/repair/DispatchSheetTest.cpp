#include "GlobalState.h"
#include "Grid.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_pg.h"
#include "Tfrm_pgd.h"
#include "Tfrm_wg.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

LC_BOTH_BACKENDS

namespace {
const QString kOrder = QStringLiteral("QX2026120001");

// An order in the workshop with two labour lines, neither dispatched.
void prepare(Database& db)
{
    db.exec("insert into wxhz (dh, djlx, rq, zt, fx, je, cph, sxr) "
            "values (:dh, '99', '2026-12-01', '在修', 0, 0, '沪A12345', '张三')",
            {{"dh", kOrder}});
    for (const char* bh : {"XM1", "XM2"})
        db.exec("insert into wxxmmx (dh, bh, mc, gs, dj, je) values (:dh, :bh, '保养', 1, 80, 80)",
                {{"dh", kOrder}, {"bh", bh}});
    // The worker and the craft that lines are given here are stored.
    StoreRecord(db, "zyda", "bh", {{"bh", "Z01"}, {"xm", "张伟"}});
    StoreRecord(db, "wxgy", "bh", {{"bh", "01"}, {"mc", "机修"}});
}

QString dispatched(Database& db)
{
    return db.scalar("select coalesce(min(wxr), '') || '|' || count(pgrq) from wxxmmx").toString();
}
} // namespace

class DispatchSheetTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    // 保存 and the close question see a change on any line, not only on the current one.
    void pendingOnAnyLine()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        MessageRecorder messages;
        auto* sheet = WindowRegistry::instance<Tfrm_pgd>();
        QVERIFY(!sheet->openOrder("QX2026129999", true));
        QVERIFY(sheet->openOrder(kOrder, true));
        Query* lines = sheet->lines();

        // The dispatch dialog on line 2, then back to line 1.
        ModalDriver driver([](QDialog* d) {
            if (auto* pg = qobject_cast<Tfrm_pg*>(d)) {
                pg->Edit1->setText("张伟");
                pg->Edit2->setText("Z01");
                pg->DateTimePicker1->setDate(QDate(2026, 12, 2));
                pg->DateTimePicker2->setDate(QDate(2026, 12, 4));
                pg->BitBtn4Click();
            }
            return 0;
        });
        lines->setRow(1);
        sheet->ToolButton1Click();
        lines->setRow(0);
        QVERIFY(sheet->ToolButton2Click());
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(dispatched(db), QString("张伟|1"));

        // Closing with a change on line 1 while line 2 is current: asked, No drops it.
        messages.clear();
        lines->setRow(0);
        sheet->ToolButton1Click();
        lines->setRow(1);
        messages.queue(Messages::Answer::No);
        sheet->show();
        sheet->close();
        QCOMPARE(messages.texts(), QStringList{"是否对更改进行保存！"});
        QCOMPARE(dispatched(db), QString("张伟|1"));
        QVERIFY(!lines->hasPendingChanges());

        // Asked again and answered Yes: saved.
        QVERIFY(sheet->openOrder(kOrder, true));
        lines->setRow(0);
        sheet->ToolButton1Click();
        lines->setRow(1);
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        sheet->show();
        sheet->close();
        QCOMPARE(messages.texts(), QStringList({"是否对更改进行保存！", "保存成功！"}));
        QCOMPARE(dispatched(db), QString("张伟|2"));
    }

    // Completion through the dialog: a line never dispatched keeps the dialog open with its
    // message; the mode follows the button pressed, and both buttons come back after.
    void completion()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        db.exec("update wxxmmx set pgrq = '2026-12-02' where bh = 'XM1'");
        MessageRecorder messages;
        auto* sheet = WindowRegistry::instance<Tfrm_pgd>();
        QVERIFY(sheet->openOrder(kOrder, true));
        QStringList seen;
        ModalDriver driver([&](QDialog* d) {
            if (auto* wg = qobject_cast<Tfrm_wg*>(d)) {
                seen << wg->windowTitle() + (sheet->ToolButton3->isEnabled() ? "+" : "-")
                            + (sheet->ToolButton4->isEnabled() ? "+" : "-");
                wg->DateTimePicker1->setDate(QDate(2026, 12, 6));
                wg->BitBtn1Click();
                seen << (wg->result() == QDialog::Accepted ? "closed" : "open");
            }
            return 0;
        });
        sheet->lines()->setRow(1);
        sheet->ToolButton3Click();  // 完工 on the line never dispatched
        sheet->ToolButton4Click();  // 批量完工: line 1 completed, stopped on line 2
        QCOMPARE(seen, QStringList({"完工登记-+", "open", "批量完工登记+-", "open"}));
        QCOMPARE(messages.texts(), QStringList(2, "请先进行派工！"));
        QVERIFY(sheet->ToolButton3->isEnabled() && sheet->ToolButton4->isEnabled());
        QCOMPARE(sheet->lines()->row(), 1);
        QVERIFY(sheet->ToolButton2Click());
        QCOMPARE(db.scalar("select coalesce(min(wgrq), '') || '|' || count(wgrq) from wxxmmx").toString(),
                 QString("2026-12-06|1"));
    }

    // A labour line added on the sheet by its item code: filled from the repair-item file,
    // stored under the order, and the order re-totalled; Enter on a line without a code opens the
    // quick picker and, nothing picked, says so.
    void lineTypedByCode()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        db.exec("insert into wxxm (bh, mc, gs, gsdj, wxgyid, wxgymc) values ('XM01', '更换机油', 1.5, 80, '01', '机修'), "
                "('XM02', '四轮定位', 1, 100, '01', '机修')");
        MessageRecorder messages;
        QStringList shown;
        ModalDriver driver([&](QDialog* d) {
            shown << d->metaObject()->className();
            return 0;
        });
        auto* sheet = WindowRegistry::instance<Tfrm_pgd>();
        QVERIFY(sheet->openOrder(kOrder, true));
        Grid* grid = sheet->DBGridEh1;
        QueryModel* model = grid->queryModel();
        sheet->N1Click();
        grid->setCurrentIndex(model->index(2, 0));
        grid->enterPressed();
        QCOMPARE(shown, QStringList{"Tfrm_wxxmcx"});  // no code: the quick picker, closed without a pick
        QCOMPARE(messages.texts(), QStringList{"项目编号不能为空！"});
        QVERIFY(model->setData(model->index(2, 0), "XM01", Qt::EditRole));
        grid->enterPressed();
        Query* lines = sheet->lines();
        lines->setRow(2);
        QCOMPARE(lines->str("mc") + "|" + lines->str("wxgymc") + "|" + lines->str("xz"), QString("更换机油|机修|维修"));
        QCOMPARE(lines->field("je").asFloat(), 120.0);
        QVERIFY(sheet->ToolButton2Click());
        QCOMPARE(db.scalar("select count(*) from wxxmmx where dh = :dh", {{"dh", kOrder}}).toInt(), 3);
        QCOMPARE(db.scalar("select je from wxhz where dh = :dh", {{"dh", kOrder}}).toDouble(), 80 + 80 + 120.0);
    }

    // 派工 puts a mechanic, a repair team and an inspector on a line; the names typed over them
    // afterwards in the grid (plain cells, with no code) are stored as typed, not as 派工 set them.
    void namesTypedAfterDispatchStoredAsTyped()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        StoreRecord(db, "zyda", "bh", {{"bh", "Z02"}, {"xm", "李强"}});
        StoreRecord(db, "bmda", "bh", {{"bh", "B01"}, {"mc", "一组"}});
        MessageRecorder messages;
        ModalDriver driver([](QDialog* d) {
            if (auto* pg = qobject_cast<Tfrm_pg*>(d)) {
                pg->Edit1->setText("张伟");
                pg->Edit2->setText("Z01");
                pg->Edit3->setText("一组");
                pg->Edit4->setText("B01");
                pg->Edit5->setText("李强");
                pg->Edit6->setText("Z02");
                pg->DateTimePicker1->setDate(QDate(2026, 12, 2));
                pg->DateTimePicker2->setDate(QDate(2026, 12, 4));
                pg->BitBtn4Click();
            }
            return 0;
        });
        auto* sheet = WindowRegistry::instance<Tfrm_pgd>();
        QVERIFY(sheet->openOrder(kOrder, true));
        sheet->lines()->setRow(0);
        sheet->ToolButton1Click();
        QCOMPARE(sheet->lines()->str("wxr") + sheet->lines()->str("bm") + sheet->lines()->str("jyy"),
                 QString("张伟一组李强"));
        Grid* grid = sheet->DBGridEh1;
        QueryModel* model = grid->queryModel();
        for (const auto& [column, typed] : {std::pair{"wxr", "王五"}, std::pair{"bm", "二组"}, std::pair{"jyy", "赵六"}})
            QVERIFY(model->setData(model->index(0, grid->columnIndex(column)), QString::fromUtf8(typed), Qt::EditRole));
        QVERIFY(sheet->ToolButton2Click());
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(db.scalar("select wxrid || wxr || '/' || bmid || bm || '/' || jyyid || jyy from wxxmmx "
                           "where bh = 'XM1'")
                     .toString(),
                 QString("Z01王五/B01二组/Z02赵六"));
    }

    // Opened view-only, the sheet refuses every edit; it prints.
    void viewOnly()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        MessageRecorder messages;
        auto* sheet = WindowRegistry::instance<Tfrm_pgd>();
        QVERIFY(sheet->openOrder(kOrder, false));
        for (QToolButton* b : {sheet->ToolButton1, sheet->ToolButton2, sheet->ToolButton3, sheet->ToolButton4})
            QVERIFY(!b->isEnabled());
        QVERIFY(sheet->ToolButton5->isEnabled());
        QVERIFY(!sheet->N1->isEnabled() && !sheet->N2->isEnabled());
        QStringList shown;
        ModalDriver driver([&](QDialog* d) {
            shown << d->metaObject()->className();
            return 0;
        });
        sheet->ToolButton1Click();
        sheet->ToolButton3Click();
        sheet->ToolButton4Click();
        sheet->N1Click();
        sheet->N2Click();
        QueryModel* model = sheet->DBGridEh1->queryModel();
        QVERIFY(!model->setData(model->index(0, sheet->DBGridEh1->columnIndex("wxr")), "张伟", Qt::EditRole));
        QCOMPARE(sheet->lines()->recordCount(), 2);
        QVERIFY(!sheet->lines()->hasPendingChanges());
        sheet->ToolButton5Click();  // 打印
        QCOMPARE(shown, QStringList{"Tfrm_printform"});
        QCOMPARE(G.PrintReportKey, QString("pgd"));
        QCOMPARE(messages.texts(), QStringList());
    }
};

LC_TEST(DispatchSheetTest)
#include "DispatchSheetTest.moc"
