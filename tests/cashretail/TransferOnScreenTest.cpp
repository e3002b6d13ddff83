#include "CashDemoData.h"
#include "CashFixture.h"
#include "GlobalState.h"
#include "KeyScript.h"
#include "MasterDemoData.h"
#include "Query.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_yhcqkd.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QToolButton>

LC_BOTH_BACKENDS

using namespace CashFixture;

// The transfer on screen: a deposit typed by keys alone (a minus refused on the way) from its first header field to 保存, and
// (when LANCHUAN_SCREENSHOTS names a folder) a picture of the demo deposit:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_cashretail TransferOnScreenTest
class TransferOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void depositByKeyboard()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        ModalDriver pickers([](QDialog*) { return 0; });
        auto* w = WindowRegistry::instance<Tfrm_yhcqkd>();
        w->show();
        QVERIFY(KeyScript::activate(w));
        QTest::mouseClick(w->ToolButton1, Qt::LeftButton);  // 新增
        QCOMPARE(KeyScript::focusName(), QString("DBEditEh2"));  // the department first
        QTest::mouseClick(w->findChild<QWidget*>("DBEditEh1"), Qt::LeftButton);
        // The account lists start with a blank: cash is the first account, the bank the second.
        KeyScript::run({"@DBEditEh1", "⏎", "@DBDateTimeEditEh1", "⏎", "@DBEditEh2", "财务", "⏎", "@DBEditEh3", "孙", "⏎",
                        "@DBLookupComboboxEh1", "↓", "⏎", "@DBLookupComboboxEh2", "↓", "↓", "⏎", "@DBEditEh4", "5-", "500",
                        "⏎", "@DBEditEh5", "XJ-7", "⏎", "@DBEditEh7", "存入"});
        if (QTest::currentTestFailed()) {
            w->hide();
            return;
        }
        QTest::mouseClick(w->ToolButton4, Qt::LeftButton);  // 保存
        const QString number = w->config().header->str("dh");
        w->hide();
        QCOMPARE(pickers.shown(), QStringList());
        // The minus key is refused and clears the amount typed so far.
        QCOMPARE(messages.texts(), QStringList({"请输入数字！", "保存成功！"}));
        Query stored(&db);
        stored.open("select * from ywhz where dh = :dh and djlx = '22'", {{"dh", number}});
        QCOMPARE(stored.recordCount(), 1);
        QStringList values;
        for (const char* f : {"bm", "jbr", "yhzhid", "yhzh", "yhzhid1", "yhzh1", "pjh", "bz"})
            values << stored.str(f);
        values << QString::number(stored.field("je").asFloat());
        QCOMPARE(values.join('/'), QString("财务部/孙出纳/01/现金/02/工商银行/XJ-7/存入/500"));
    }

    // The demo deposit as the account drill-down shows it.
    void demoDeposit()
    {
        TestAccountSet set;
        MasterDemoData::fill(set.db());
        CashDemoData::fill(set.db());
        LoadSystemSettings();
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        auto* w = WindowRegistry::instance<Tfrm_yhcqkd>();
        const QString number = set.db().scalar("select max(dh) from ywhz where djlx = '22'").toString();
        QStringList shown;
        ModalDriver driver([&](QDialog* d) {
            if (d != w)
                return 0;
            if (!pictures.isEmpty())
                (void)QTest::qWaitForWindowExposed(w);
            QTest::qWait(50);
            for (const char* name : {"DBLookupComboboxEh1", "DBLookupComboboxEh2"})
                shown << w->findChild<QComboBox*>(name)->currentText();
            shown << w->findChild<QToolButton*>("ToolButton8")->text();
            if (!pictures.isEmpty())
                w->grab().save(QDir(pictures).filePath("deposit-document.png"));
            return 0;
        });
        w->showDocument(number);
        QCOMPARE(shown, QStringList({"现金", "工商银行基本户", "审核"}));
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
    }
};

LC_TEST(TransferOnScreenTest)
#include "TransferOnScreenTest.moc"
