#include "DataSource.h"
#include "Query.h"
#include "DBControls.h"
#include "Tfrm_qczk.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QToolButton>

// The handover checklist filled as the reception desk fills it: Space on the tick boxes, Tab
// from box to box and on to the written entries, then 保存. Runs offscreen with the tests; when
// LANCHUAN_SCREENSHOTS names a folder it leaves a picture of the window there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_repair RepairChecklistKeyboardTest
namespace {
QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

void key(int k)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
    QCoreApplication::processEvents();
}
} // namespace

class RepairChecklistKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void tickedByKeyboardAndSaved()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into wxhz (dh, djlx, rq, zt) values ('QX2026120001', '99', '2026-12-15', '待修')");
        MessageRecorder messages;
        ModalDriver driver([&](QDialog* d) {
            auto* w = static_cast<Tfrm_qczk*>(d);
            w->activateWindow();
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(w));
                w->tickBox("1011")->setFocus();
                key(Qt::Key_Space);   // 大灯 左 √
                key(Qt::Key_Tab);
                key(Qt::Key_Tab);
                key(Qt::Key_Space);   // 大灯 左 ×
                QCOMPARE(focusName(), QString("tick1013"));
                for (int i = 0; i < 400 && focusName() != "text1"; ++i)
                    key(Qt::Key_Tab);
                QCOMPARE(focusName(), QString("text1"));
                QTest::keyClicks(QApplication::focusWidget(), "52000");  // 里程表数
                const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
                if (!pictures.isEmpty()) {
                    QTest::qWait(100);
                    QVERIFY(w->grab().save(QDir(pictures).filePath("repair-checklist.png")));
                }
                QTest::mouseClick(w->ToolButton4, Qt::LeftButton);  // 保存
            }();
            w->ToolButton7Click();
            return 0;
        });
        QVERIFY(Tfrm_qczk::OpenChecklist("QX2026120001", "jcd"));
        QCOMPARE(messages.texts(), QStringList{"保存完成！"});
        QSqlQuery q = db.run("select \"1011\", \"1012\", \"1013\", \"1014\", \"1\" from qczk where dh = 'QX2026120001'");
        QVERIFY(q.next());
        QCOMPARE(QStringList({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString(), q.value(4).toString()}),
                 QStringList({"1", "0", "1", "0", "52000"}));
    }
};

LC_TEST(RepairChecklistKeyboardTest)
#include "RepairChecklistKeyboardTest.moc"
