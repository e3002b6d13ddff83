/*
 * Drives the window Tfrm_qtsrd in two tests, each on a TestAccountSet of its own. The first feeds
 * a list of steps to run(), which sends each key to whatever widget holds the focus at that moment
 * and checks the focus where a step names a widget, so the focus order is tested along with the
 * values. It then reads the saved document back from the database. The second opens a demo
 * document modally and collects its grid lines from inside the ModalDriver callback.
 */
#include "CashDemoData.h"
#include "CashFixture.h"
#include "GlobalState.h"
#include "Grid.h"
#include "MasterDemoData.h"
#include "Query.h"
#include "Settings.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_qtsrd.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QToolButton>

LC_BOTH_BACKENDS

using namespace CashFixture;

// The income document on screen: typed by keys alone from its first header field through two item
// lines to 保存, and (when LANCHUAN_SCREENSHOTS names a folder) a picture of a demo document:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_cashretail CashOnScreenTest
namespace {
QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// Climbs from the focused widget through its parents, so a child widget inside the grid that holds
// the focus still counts as the grid. Null when nothing has the focus or no ancestor is a Grid.
Grid* focusedGrid()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* grid = qobject_cast<Grid*>(w))
            return grid;
    return nullptr;
}

QString gridCell()
{
    Grid* grid = focusedGrid();
    return grid && grid->currentIndex().isValid() ? grid->columnAt(grid->currentIndex().column()).fieldName
                                                  : QStringLiteral("(no cell)");
}

// "⏎" Enter, "↓" Down, "@Name" the focus is on that widget, "@grid" on the line grid, "@grid:field"
// on that cell of it; anything else is typed (Chinese through the input method).
void run(const QStringList& script)
{
    // The focus is looked up afresh for each step, because the step before may have moved it. The
    // exact "@grid" and the prefix "@grid:" must be tested before the bare "@", which would match
    // both and compare the rest as a widget name.
    for (const QString& step : script) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY2(target, "no widget has the focus");
        if (step == QStringLiteral("⏎")) {
            QTest::keyClick(target, Qt::Key_Return);
        } else if (step == QStringLiteral("↓")) {
            QTest::keyClick(target, Qt::Key_Down);
        } else if (step == QLatin1String("@grid")) {
            QVERIFY2(focusedGrid(), qPrintable("the line grid has no focus; it is on " + focusName()));
        } else if (step.startsWith(QLatin1String("@grid:"))) {
            QVERIFY2(focusedGrid(), qPrintable("the line grid has no focus; it is on " + focusName()));
            // mid(6) cuts off "@grid:", so "@grid:je" expects the field je.
            QCOMPARE(gridCell(), step.mid(6));
        } else if (step.startsWith(QLatin1Char('@'))) {
            QCOMPARE(focusName(), step.mid(1));
        } else {
            for (const QChar c : step) {
                // Looked up again for each character, as typing one may shift the focus, for
                // instance into a cell editor.
                QWidget* to = QApplication::focusWidget();
                if (c.unicode() < 0x80) {
                    QTest::keyClicks(to, QString(c));
                } else {
                    QInputMethodEvent composed;
                    composed.setCommitString(QString(c));
                    QApplication::sendEvent(to, &composed);
                }
                QCoreApplication::processEvents();
            }
        }
        QCoreApplication::processEvents();
        if (QTest::currentTestFailed())
            return;
    }
}
} // namespace

class CashOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void incomeByKeyboard()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        ModalDriver pickers([](QDialog*) { return 0; });
        auto* w = WindowRegistry::instance<Tfrm_qtsrd>();
        w->show();
        w->activateWindow();
        // Qt reports no focus widget while none of its windows is active, so the checks below
        // depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::mouseClick(w->ToolButton1, Qt::LeftButton);  // 新增
        QCOMPARE(focusName(), QString("DBEditEh2"));         // the department first
        QTest::mouseClick(w->findChild<QWidget*>("DBEditEh1"), Qt::LeftButton);
        run({"@DBEditEh1", "⏎", "@DBDateTimeEditEh1", "⏎", "@DBEditEh2", "财务", "⏎", "@DBEditEh3", "孙", "⏎",
             "@DBLookupComboboxEh1", "↓", "⏎", "@DBEditEh5", "P-01", "⏎", "@grid", "租金", "⏎", "@grid:je", "300", "⏎",
             "@grid:mc", "利息", "⏎", "@grid:je", "26.5"});
        // A failed check inside run() returns from run() alone, so the test has to stop itself
        // here.
        if (QTest::currentTestFailed()) {
            w->hide();
            return;
        }
        QTest::mouseClick(w->ToolButton4, Qt::LeftButton);  // 保存
        const QString number = w->config().header->str("dh");
        w->hide();
        // No dialog came up: the partial names typed, 财务 and 孙, were completed without a picker.
        QCOMPARE(pickers.shown(), QStringList());
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        Query stored(&db);
        stored.open("select * from ywhz where dh = :dh and djlx = '20'", {{"dh", number}});
        QCOMPARE(stored.recordCount(), 1);
        // The header amount is the sum of the two lines, 300 + 26.5 = 326.5.
        QCOMPARE(QStringList({stored.str("bm"), stored.str("jbr"), stored.str("yhzh"), stored.str("pjh"),
                              QString::number(stored.field("je").asFloat())})
                     .join('/'),
                 QString("财务部/孙出纳/现金/P-01/326.5"));
        QCOMPARE(storedLines(db, number, "20"), QString("0101:租金收入:300|0102:利息收入:26.5"));
    }

    // A demo document as the account drill-down shows it.
    void demoIncomeDocument()
    {
        TestAccountSet set;
        MasterDemoData::fill(set.db());
        CashDemoData::fill(set.db());
        LoadSystemSettings();
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        auto* w = WindowRegistry::instance<Tfrm_qtsrd>();
        const QString number = set.db().scalar("select max(dh) from ywhz where djlx = '20'").toString();
        QStringList lines;
        // Runs while showDocument() is still under way and fills lines by reference, which is why
        // they are compared only after that call. Other dialogs get 0 and add nothing.
        ModalDriver driver([&](QDialog* d) {
            if (d != w)
                return 0;
            w->resize(760, 480);
            if (!pictures.isEmpty())
                QTest::qWaitForWindowExposed(w);
            QTest::qWait(50);
            for (int r = 0; r < w->DBGridEh1->model()->rowCount(); ++r)
                lines << w->DBGridEh1->model()->index(r, 0).data().toString();
            if (!pictures.isEmpty())
                w->grab().save(QDir(pictures).filePath("income-document.png"));
            return 0;
        });
        w->showDocument(number);
        QCOMPARE(lines, QStringList({"租金收入", "利息收入"}));
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
    }
};

LC_TEST(CashOnScreenTest)
#include "CashOnScreenTest.moc"
