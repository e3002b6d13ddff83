#include "DemoData.h"
#include "Query.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_main.h"
#include "Tfrm_spxsmlb.h"
#include "Tfrm_spxsmlbcx.h"
#include "WaitBox.h"
#include "WindowRegistry.h"

#include <QDateEdit>
#include <QLabel>
#include <QShowEvent>

// A report that runs longer than a moment says so in the wait box while it works, and the box is
// gone when the rows are there; a quick one shows no box. Driven from the menu as a clerk runs it.
namespace {

// Records the texts of the wait boxes shown.
class WaitBoxWatch : public QObject {
public:
    WaitBoxWatch() { qApp->installEventFilter(this); }
    ~WaitBoxWatch() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("WaitBox"))
            if (auto* label = static_cast<QWidget*>(o)->findChild<QLabel*>())
                shown << label->text();
        return false;
    }
};

} // namespace

class LongReportTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        WaitBox::setDelay(400);
        WindowRegistry::destroyAll();
    }

    void waitBoxWhileTheReportRuns_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("longer than a moment") << 0 << QStringList{"数据处理中，请稍候..."};
        QTest::newRow("quick") << 600000 << QStringList{};
    }
    void waitBoxWhileTheReportRuns()
    {
        QFETCH(int, delay);
        QFETCH(QStringList, boxes);
        TestAccountSet set;
        DemoData::runAll(set.db());
        LoadSystemSettings();
        MessageRecorder messages;
        WaitBox::setDelay(delay);
        WaitBoxWatch watch;
        bool boxAfterwards = true;
        int rows = 0;
        ModalDriver driver([&](QDialog* d) {
            if (auto* report = qobject_cast<Tfrm_spxsmlb*>(d)) {
                report->ToolButton2Click();  // 查询
                boxAfterwards = WaitBox::shown() != nullptr;
                rows = report->result()->recordCount();
            } else if (auto* dialog = qobject_cast<Tfrm_spxsmlbcx*>(d)) {
                dialog->dateFrom->setDate(QDate(2026, 1, 1));
                dialog->dateTo->setDate(QDate(2026, 12, 31));
                dialog->BitBtn1Click();
            }
            return 0;
        });
        WindowRegistry::instance<Tfrm_main>()->MenuClick("N110");
        // The window's opening is work under the box as well as its query: the box may come up
        // for each, always with its text.
        QStringList said = watch.shown;
        said.removeDuplicates();
        QCOMPARE(said, boxes);
        QVERIFY(!boxAfterwards);
        QVERIFY(rows > 2);
        QCOMPARE(messages.texts(), QStringList());
    }
};

LC_TEST(LongReportTest)
#include "LongReportTest.moc"
