#include "DocumentListWindow.h"
#include "Grid.h"
#include "KeyScript.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_ccdjdlb.h"
#include "Tfrm_cjwxlb.h"
#include "Tfrm_jcdlb.h"
#include "Tfrm_wgjsdlb.h"
#include "WindowRegistry.h"

#include <QDir>

// The reception list and the three lists of work orders by state, each as it opens on a few orders
// of every state: its own orders, "记录数：" under the first column and their number under the
// second, the settlement date as a date and the rework flag as a tick. When LANCHUAN_SCREENSHOTS
// names a folder it runs under a display of its own and leaves a picture of each list there:
//   xvfb-run -a -s "-screen 0 1366x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_repair StateListsOnScreenTest

namespace {
void addOrders(Database& db)
{
    const QStringList orders{"QX2026120001 2026-12-01 待修 沪A10001 上海顺达物流有限公司 0",
                             "QX2026120002 2026-12-02 待修 沪A10002 东方汽运 0",
                             "QX2026120003 2026-12-03 在修 沪B20003 东方汽运 0",
                             "QX2026120004 2026-12-04 在修 沪B20004 华联车队 1",
                             "QX2026120005 2026-12-05 已完工 沪C30005 华联车队 0",
                             "QX2026120006 2026-12-06 已结算 沪C40006 华联车队 0",
                             "QX2026120007 2026-12-07 已结算 沪C40007 上海顺达物流有限公司 1",
                             "QX2026120008 2026-12-08 已出厂 沪D50008 O'Neil车行 0",
                             "QX2026120009 2026-12-09 已出厂 沪D50009 东方汽运 1"};
    for (const QString& order : orders) {
        const QStringList v = order.split(' ');
        const bool settled = v[2] == "已结算" || v[2] == "已出厂";
        db.exec("insert into wxhz (dh, rq, zt, cph, wldw, djlx, fx, je, zdr, bm, lc, wxlx, jsrq) values (:dh, :rq, :zt,"
                " :cph, :wldw, '99', :fx, 0, '系统管理员', '维修部', 56000, '保养', :jsrq)",
                {{"dh", v[0]}, {"rq", v[1]}, {"zt", v[2]}, {"cph", v[3]}, {"wldw", v[4]}, {"fx", v[5].toInt()},
                 {"jsrq", settled ? QVariant(v[1] + " 16:30:05") : QVariant()}});
    }
}
} // namespace

class StateListsOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void listsAsTheyOpen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<QString>("picture");
        QTest::newRow("reception") << "Tfrm_jcdlb" << QStringList{"QX2026120001", "QX2026120002"} << "reception-list.png";
        QTest::newRow("workshop") << "Tfrm_cjwxlb" << QStringList{"QX2026120003", "QX2026120004"} << "workshop-list.png";
        QTest::newRow("settlement") << "Tfrm_wgjsdlb" << QStringList{"QX2026120005", "QX2026120006", "QX2026120007"}
                                    << "settlement-list.png";
        QTest::newRow("exit") << "Tfrm_ccdjdlb" << QStringList{"QX2026120008", "QX2026120009"} << "exit-list.png";
    }
    void listsAsTheyOpen()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, orders);
        QFETCH(QString, picture);
        TestAccountSet set;
        addOrders(set.db());
        MessageRecorder messages;
        auto* list = qobject_cast<DocumentListWindow*>(WindowRegistry::window(window));
        QVERIFY(list);
        list->show();
        list->reload();
        QVERIFY(KeyScript::activate(list));
        Query* rows = list->config().header;
        QStringList listed;
        for (int r = 0; r < rows->recordCount(); ++r)
            listed << rows->valueAt(r, rows->fieldIndex("dh")).toString();
        listed.sort();
        QCOMPARE(listed, orders);
        Grid* grid = list->DBGridEh1;
        QCOMPARE(grid->shownFooterValue(grid->columnIndex("dh")), QString("记录数："));
        QCOMPARE(grid->shownFooterValue(1), QString::number(orders.size()));
        if (const int jsrq = grid->columnIndex("jsrq"); jsrq >= 0) {
            const int settled = rows->fieldIndex("jsrq");
            for (int r = 0; r < rows->recordCount(); ++r)
                if (!rows->valueAt(r, settled).isNull())
                    QCOMPARE(grid->shownText(r, jsrq).size(), 10);
        }
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        if (!pictures.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(list->grab().save(QDir(pictures).filePath(picture)));
        }
        QCOMPARE(messages.texts(), QStringList());
        list->close();
    }
};

LC_TEST(StateListsOnScreenTest)
#include "StateListsOnScreenTest.moc"
