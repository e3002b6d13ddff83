#include "../stock/StockFixture.h"
#include "Grid.h"
#include "KeyScript.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cjwx.h"
#include "Tfrm_gdgl.h"
#include "Tfrm_jcd.h"
#include "Tfrm_wgjsd.h"
#include "Tfrm_wxjs.h"

#include <QDir>
#include <QTabWidget>
#include <QToolButton>

using namespace KeyScript;

// A work order taken by keys alone from the work-order manager through the workshop: viewed and
// handed to the workshop, opened there, its two goods drawn on a requisition, handed on out of
// the workshop, settled and let out, each window reached from the manager's buttons. Runs
// offscreen with the tests; when LANCHUAN_SCREENSHOTS names a folder it leaves pictures of the
// workshop window and of the manager at the end there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_repair RepairWalkOnScreenTest
namespace {
const QString kOrder = QStringLiteral("QX2026120001");

void enterOn(QWidget* button)
{
    QVERIFY(button && button->isEnabled());
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QToolButton* button(QWidget* w, const char* name)
{
    return w->findChild<QToolButton*>(QString::fromLatin1(name));
}

void picture(QWidget* w, const char* file)
{
    const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
    if (pictures.isEmpty())
        return;
    QTest::qWait(100);
    QVERIFY(w->grab().save(QDir(pictures).filePath(QString::fromLatin1(file))));
}

QString stored(Database& db)
{
    return db.scalar("select zt || '|' || cast(je as integer) from wxhz where dh = :dh", {{"dh", kOrder}}).toString();
}
} // namespace

class RepairWalkOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void orderWalkedFromTheManager()
    {
        TestAccountSet set;
        Database& db = set.db();
        StockFixture::addMasters(db);
        StockFixture::addStock(db, "C1", "A1", 10, 25);
        StockFixture::addStock(db, "C1", "A2", 10, 8);
        db.exec("insert into yhzh (bh, mc) values ('01', '现金'), ('07', '工商银行')");
        db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je, cph, wldw, sxr) values (:dh, '99', '2026-12-10', '待修', "
                "0, '2026-12-12', 100, '沪A12345', '上海顺达物流有限公司', '张三')",
                {{"dh", kOrder}});
        db.exec("insert into wxgzmx (dh, bh, mc) values (:dh, 'GZ01', '发动机异响')", {{"dh", kOrder}});
        db.exec("insert into wxxmmx (dh, bh, mc, gs, dj, je, pgrq, wgrq) values (:dh, 'XM01', '保养', 1, 100, 100, "
                "'2026-12-10', '2026-12-11')",
                {{"dh", kOrder}});
        MessageRecorder messages;
        for (int i = 0; i < 3; ++i)  // 转入车间, 转出车间, 出厂
            messages.queue(Messages::Answer::Yes);

        QStringList flow;
        QStringList states;
        const auto drive = [&](QDialog* d) {
            flow << d->metaObject()->className();
            QVERIFY(activate(d));
            if (auto* m = qobject_cast<Tfrm_gdgl*>(d)) {
                m->DBGridEh1->setFocus();
                enterOn(m->ToolButton6);  // 查看: the reception, where it waits
                states << stored(db);
                enterOn(m->ToolButton2);  // 车间维修
                states << stored(db);
                enterOn(m->ToolButton3);  // 完工结算
                states << stored(db);
                QCOMPARE(m->ado_gdgl->str("dh"), kOrder);
                picture(m, "work-order-walk.png");
                enterOn(m->ToolButton9);  // 退出
            } else if (auto* w = qobject_cast<Tfrm_jcd*>(d)) {
                QCOMPARE(w->sets().header.str("dh"), kOrder);
                enterOn(button(w, "ToolButton10"));  // 转入车间
                enterOn(w->ToolButton13);            // 退出
            } else if (auto* w = qobject_cast<Tfrm_cjwx*>(d)) {
                QCOMPARE(w->sets().header.str("dh"), kOrder);
                enterOn(w->ToolButton4);            // 保存: out of the change state
                enterOn(button(w, "ToolButton9"));  // 领料
                QVERIFY(activate(w));
                QCOMPARE(w->sets().materials.recordCount(), 2);
                w->lineSetPages()->setCurrentIndex(1);  // the drawn goods, for the picture
                picture(w, "workshop-materials.png");
                enterOn(button(w, "ToolButton11"));  // 转出车间
                enterOn(w->ToolButton13);            // 退出
            } else if (auto* w = qobject_cast<DocumentWindow*>(d); w && flow.last() == "Tfrm_lld") {
                run({"@DBEditEh2", "一号", "⏎", "@DBEditEh3", "仓储", "⏎", "@DBEditEh4", "王", "⏎", "A1", "⏎", "@grid:sl",
                     "2", "⏎", "@grid:dj", "30", "⏎", "⏎⏎line", "A2", "⏎", "@grid:sl", "3", "⏎", "@grid:dj", "12", "⏎"});
                enterOn(w->ToolButton4);   // 保存
                enterOn(w->ToolButton13);  // 退出
            } else if (auto* w = qobject_cast<Tfrm_wgjsd*>(d)) {
                enterOn(button(w, "ToolButton7"));  // 结算
                QVERIFY(activate(w));
                enterOn(button(w, "ToolButton8"));  // 出厂
                enterOn(w->ToolButton13);           // 退出
            } else if (auto* js = qobject_cast<Tfrm_wxjs*>(d)) {
                QCOMPARE(focusName(), QString("ComboBox1"));
                run({"↓", "⏎", "@Edit4", "6", "⏎", "@BitBtn1"});
                QCOMPARE(js->Edit6->text(), QString("190.00"));
                press(Qt::Key_Return);  // 确定
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return d->result();
        });
        WindowRegistry::open("Tfrm_gdgl");

        QCOMPARE(flow, QStringList({"Tfrm_gdgl", "Tfrm_jcd", "Tfrm_cjwx", "Tfrm_lld", "Tfrm_wgjsd", "Tfrm_wxjs"}));
        QCOMPARE(states, QStringList({"在修|100", "已完工|196", "已出厂|196"}));
        QCOMPARE(messages.texts(), QStringList({"是否确认转入车间！", "存盘完成！", "存盘完成！", "是否确认转出车间！", "结算完成！",
                                                "是否确认出厂！"}));
        QCOMPARE(StockFixture::stock("A1", "C1"), 8);
        QCOMPARE(StockFixture::stock("A2", "C1"), 7);
        QCOMPARE(db.scalar("select yhzh || ' ' || cast(je as integer) from ywhz where djlx = '26' and pjh = :dh",
                           {{"dh", kOrder}})
                     .toString(),
                 QString("工商银行 190"));
    }
};

LC_TEST(RepairWalkOnScreenTest)
#include "RepairWalkOnScreenTest.moc"
