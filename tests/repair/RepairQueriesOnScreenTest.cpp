#include "ButtonEnterKey.h"
#include "Costing.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Query.h"
#include "ReportRefresh.h"
#include "RepairQueryWindow.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_main.h"
#include "Tfrm_wxcllb.h"
#include "Tfrm_wxcllbcx.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

// The materials query used by keyboard alone: opened from the menu, asked for through its dialog
// (dates typed, Enter through the boxes to 确定), its costs and footers read, a row drilled into
// with Enter, which opens the order in the window of its state. When LANCHUAN_SCREENSHOTS names a
// folder it runs under a display of its own and leaves a picture of the result there:
//   xvfb-run -a -s "-screen 0 1366x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_repair RepairQueriesOnScreenTest

namespace {
void settle(QWidget* w)
{
    if (!qEnvironmentVariableIsEmpty("LANCHUAN_SCREENSHOTS")) {
        QTest::qWaitForWindowExposed(w);
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
    }
    QTest::qWait(50);
}

void key(QWidget* w, Qt::Key k)
{
    QTest::keyClick(w, k);
    QCoreApplication::processEvents();
}

void typeDate(QDateEdit* edit, const QString& date)
{
    edit->setFocus();
    key(edit, Qt::Key_Home);
    edit->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(edit, date);
    QCoreApplication::processEvents();
}

void savePicture(QWidget* w, const QString& name)
{
    const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
    if (!pictures.isEmpty())
        QVERIFY(w->grab().save(QDir(pictures).filePath(name)));
}

// Goods received into 一号库 and issued to two orders by one requisition; a third order has
// materials not yet issued, a fourth none.
void addOrders(Database& db)
{
    db.exec("insert into ckda (bh, mc) values ('K1', '一号库'), ('K2', '二号库')");
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('RK1', '06', '2026-12-01', 'K1', '一号库')");
    db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values ('RK1', '06', 'P01', '机油滤清器', 20, 15, 300),"
            " ('RK1', '06', 'P02', '刹车片', 10, 80, 800)");
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck, jbr) values ('LL1', '24', '2026-12-05', 'K1', '一号库', '王师傅')");
    const char* orders[][4] = {{"QX2026120001", "2026-12-04", "已结算", "东方运输"},
                               {"QX2026120002", "2026-12-05", "在修", "O'Neil 修理厂"},
                               {"QX2026120003", "2026-12-06", "待修", "东方运输"},
                               {"QX2026120004", "2026-12-07", "待修", "西山客运"}};
    for (const auto& o : orders)
        db.exec("insert into wxhz (dh, djlx, rq, zt, wlid, wldw, cph, lxr, sxr, je) values"
                " (:dh, '99', :rq, :zt, 'W1', :wldw, '川A12345', '李先生', '李先生', 0)",
                {{"dh", o[0]}, {"rq", o[1]}, {"zt", o[2]}, {"wldw", QString::fromUtf8(o[3])}});
    const char* lines[][6] = {{"LL1", "QX2026120001", "P01", "2", "25", "50"},
                              {"LL1", "QX2026120002", "P02", "1", "120", "120"},
                              {"", "QX2026120003", "P01", "1", "25", "25"}};
    for (const auto& l : lines) {
        const bool issued = *l[0] != 0;
        db.exec("insert into ywmx (dh, djlx, djlxmc, wxdjlx, wxdh, bh, mc, dw, xz1, sl, dj, je)"
                " values (:dh, :djlx, :djlxmc, '99', :wxdh, :bh, :bh, '个', '维修', :sl, :dj, :je)",
                {{"dh", l[0]}, {"djlx", issued ? "24" : ""}, {"djlxmc", issued ? QStringLiteral("领料单") : QString()},
                 {"wxdh", l[1]}, {"bh", l[2]}, {"sl", QString(l[3]).toDouble()}, {"dj", QString(l[4]).toDouble()},
                 {"je", QString(l[5]).toDouble()}});
    }
}
} // namespace

class RepairQueriesOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ButtonEnterKey::install(); }

    void materialsByKeyboard()
    {
        TestAccountSet set;
        LoadSystemSettings();
        G.CostMethod = CostMethodMonthly;
        G.OpeningDate = QStringLiteral("2026-01-01");
        addOrders(set.db());
        MessageRecorder messages;
        QStringList flow;
        QStringList rows;
        QList<double> costs;
        QString footerJe, footerCbje, footerMl, footerCount, opened;
        int rerunRows = -1;

        const auto drive = [&](QDialog* d) {
            flow << d->metaObject()->className();
            settle(d);
            if (auto* w = qobject_cast<Tfrm_wxcllb*>(d)) {
                QCOMPARE(w->ToolButton4->text(), QStringLiteral("业务明细"));
                w->ToolButton2->setFocus();
                key(w->ToolButton2, Qt::Key_Return);  // 查询
                settle(w);
                Query* r = w->result();
                for (r->first(); !r->eof(); r->next()) {
                    rows << r->str("dh") + " " + r->str("bh");
                    costs << r->field("cbje").asFloat();
                }
                footerCount = w->DBGridEh1->footerValue("dh");
                footerJe = w->DBGridEh1->footerValue("je");
                footerCbje = w->DBGridEh1->footerValue("cbje");
                footerMl = w->DBGridEh1->footerValue("ml");
                savePicture(w, "repair-materials.png");
                // The third row (an order waiting for the workshop), reached with the arrow key,
                // drilled into with Enter.
                r->first();
                w->DBGridEh1->setFocus();
                key(w->DBGridEh1, Qt::Key_Down);
                key(w->DBGridEh1, Qt::Key_Down);
                key(w->DBGridEh1, Qt::Key_Return);
                // A further material line issued while the query is on screen: a closing order
                // window re-runs it with its own filters.
                set.db().exec("insert into ywmx (dh, djlx, djlxmc, wxdjlx, wxdh, bh, mc, sl, dj, je) values"
                              " ('LL1', '24', '领料单', '99', 'QX2026120001', 'P02', 'P02', 1, 120, 120)");
                ReportRefresh::rerunVisible(RepairQueryWindow::classNames());
                rerunRows = r->recordCount();
                w->close();
            } else if (auto* dialog = qobject_cast<Tfrm_wxcllbcx*>(d)) {
                typeDate(dialog->dateFrom, "20261201");
                key(dialog->dateFrom, Qt::Key_Tab);
                typeDate(dialog->dateTo, "20261231");
                key(dialog->dateTo, Qt::Key_Tab);
                // The warehouse chosen by typing its name; Enter moves on and the last box's Enter
                // runs the query.
                auto* warehouse = dialog->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
                QVERIFY(warehouse);
                warehouse->setFocus();
                // The name typed as an input method hands it over: one key event with its text.
                QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("一号库"));
                QApplication::sendEvent(warehouse->lineEdit(), &typed);
                QCOMPARE(dialog->warehouseCode(), QStringLiteral("K1"));
                // Emptied again: every warehouse.
                warehouse->lineEdit()->selectAll();
                key(warehouse, Qt::Key_Delete);
                QCOMPARE(dialog->warehouseCode(), QString());
                key(warehouse, Qt::Key_Return);  // 确定
            } else if (auto* order = qobject_cast<DocumentWindow*>(d)) {
                opened = order->config().header->str("dh");
                d->close();
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        WindowRegistry::instance<Tfrm_main>()->MenuClick("N24");

        QCOMPARE(flow, QStringList({"Tfrm_wxcllb", "Tfrm_wxcllbcx", "Tfrm_jcd"}));
        QCOMPARE(opened, QStringLiteral("QX2026120003"));
        const double p01 = MonthlyAverageCost("2026-12-01", "2026-12-31", "P01", "K1");
        const double p02 = MonthlyAverageCost("2026-12-01", "2026-12-31", "P02", "K1");
        QVERIFY(p01 > 0 && p02 > 0);
        QCOMPARE(rows, QStringList({"QX2026120001 P01", "QX2026120002 P02", "QX2026120003 P01", "QX2026120004 "}));
        QCOMPARE(costs, QList<double>({2 * p01, p02, 0, 0}));
        QCOMPARE(footerCount, QStringLiteral("4"));
        QCOMPARE(footerJe, QStringLiteral("195.00"));
        QCOMPARE(footerCbje, QLocale::c().toString(2 * p01 + p02, 'f', 2));
        QCOMPARE(footerMl, QLocale::c().toString(195 - 2 * p01 - p02, 'f', 2));
        QCOMPARE(rerunRows, 5);
        QCOMPARE(messages.texts(), QStringList());
    }
};

LC_TEST(RepairQueriesOnScreenTest)
#include "RepairQueriesOnScreenTest.moc"
