/*
 * Checks the settings window against the xtpz row it edits and against the copies of those values
 * in G. One test varies the documents in ywhz and expects the opening date to be locked once a
 * business document exists. The other saves several fields, looks for them in the table and in G,
 * and then cancels an edit and shows the window again.
 */
#include "GlobalState.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_xtpz.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

LC_BOTH_BACKENDS

class SettingsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void openingDateLockedByBusinessDocuments_data()
    {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<bool>("locked");
        // Kinds 01 to 04 leave the date open and 06 locks it. The last row mixes 01 with 06, so a
        // single locking document is enough.
        QTest::newRow("empty set") << QStringList() << false;
        QTest::newRow("opening balances only") << QStringList{"01", "02", "03", "04"} << false;
        QTest::newRow("a purchase receipt") << QStringList{"01", "06"} << true;
    }
    void openingDateLockedByBusinessDocuments()
    {
        QFETCH(QStringList, kinds);
        QFETCH(bool, locked);
        TestAccountSet set;
        for (const QString& kind : kinds)
            set.db().exec("insert into ywhz (dh, djlx, rq) values (:dh, :kind, '2026-01-05')",
                          {{"dh", "X" + kind}, {"kind", kind}});
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_xtpz>();
        w->show();
        QCOMPARE(w->ztzt->text(), locked ? QString("已启用") : QString("未启用"));
        QCOMPARE(w->kzrq->isReadOnly(), locked);
        QCOMPARE(w->kzrq->date(), QDate(2026, 1, 1));
        // A read-only QDateEdit still accepts setDate from code, so this gets past the lock on the
        // box and tests the save itself: with a receipt present the stored date must stay
        // 2026-01-01, otherwise it becomes 2025-10-01.
        w->kzrq->setDate(QDate(2025, 10, 1));
        w->BitBtn1Click();
        QCOMPARE(set.db().scalar("select kzrq from xtpz").toString(), locked ? QString("2026-01-01") : QString("2025-10-01"));
        QCOMPARE(G.OpeningDate, set.db().scalar("select kzrq from xtpz").toString());
    }

    void saveReloadsTheSharedValues()
    {
        TestAccountSet set;
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_xtpz>();
        w->show();
        QCOMPARE(w->dwmc->text(), QString("测试汽修厂"));
        // The blanks at both ends must be gone from the stored name and from G.
        w->dwmc->setText("  新名称汽修厂 ");
        w->cbhs->setCurrentText("移动加权平均法");
        w->djxs->setValue(3);
        w->fkc->setChecked(true);
        w->BitBtn1Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(messages.boxes().first().caption, QString("信息"));
        QVERIFY(w->isVisible());  // the window stays open
        QCOMPARE(set.db().scalar("select dwmc from xtpz").toString(), QString("新名称汽修厂"));
        QCOMPARE(G.CompanyName, QString("新名称汽修厂"));
        QCOMPARE(G.CostMethod, QString("移动加权平均法"));  // no new login needed
        // Three decimals give one # each after the point.
        QCOMPARE(G.PriceFormat, QString("0.###"));
        QVERIFY(G.AllowNegativeStock);

        // Cancelled edits are dropped when the window opens again.
        w->dwmc->setText("不保存");
        w->BitBtn2Click();
        // The same window object is shown again, so showing it has to reload the fields from the
        // stored row and return to the first page.
        w->show();
        QCOMPARE(w->dwmc->text(), QString("新名称汽修厂"));
        QCOMPARE(w->PageControl1->currentIndex(), 0);
    }
};

LC_TEST(SettingsWindowTest)
#include "SettingsWindowTest.moc"
