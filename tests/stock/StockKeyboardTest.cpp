#include "GlobalState.h"
#include "Grid.h"
#include "StockFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QToolButton>

LC_BOTH_BACKENDS

using namespace StockFixture;

// A transfer and a stock-taking sheet entered as a storeman enters them: real keys on whatever
// widget has the focus, from the first warehouse to the saved document. Runs offscreen with the
// tests; when LANCHUAN_SCREENSHOTS names a folder it leaves pictures of both windows there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_stock StockKeyboardTest
namespace {

bool activate(QWidget* w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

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
    if (!grid || !grid->currentIndex().isValid())
        return QStringLiteral("(no cell)");
    return grid->columnAt(grid->currentIndex().column()).fieldName;
}

// Each character to the widget that has the focus; Chinese through the input method.
void type(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY2(target, "no widget has the focus");
        if (c.unicode() < 0x80) {
            QTest::keyClicks(target, QString(c));
        } else {
            QInputMethodEvent composed;
            composed.setCommitString(QString(c));
            QApplication::sendEvent(target, &composed);
        }
        QCoreApplication::processEvents();
    }
}

// "⏎" Enter, "⏎⏎line" Enter until the code cell of a new line, "@Name" the focus is on that
// widget, "@grid:field" on that cell of the line grid; anything else is typed.
void run(const QStringList& script)
{
    for (const QString& step : script) {
        if (step == QStringLiteral("⏎")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
        } else if (step == QStringLiteral("⏎⏎line")) {
            Grid* grid = focusedGrid();
            QVERIFY2(grid, "the line grid has no focus");
            const int lines = grid->model()->rowCount();
            for (int i = 0; i < 20 && !(grid->model()->rowCount() > lines && gridCell() == QLatin1String("bh")); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            QCOMPARE(gridCell(), QString("bh"));
        } else if (step.startsWith(QLatin1String("@grid:"))) {
            QVERIFY2(focusedGrid(), qPrintable("the line grid has no focus; it is on " + focusName()));
            QCOMPARE(gridCell(), step.mid(6));
        } else if (step.startsWith(QLatin1Char('@'))) {
            QCOMPARE(focusName(), step.mid(1));
        } else {
            type(step);
        }
        if (QTest::currentTestFailed())
            return;
    }
}

void picture(QWidget* w, const QString& name)
{
    const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
    if (pictures.isEmpty())
        return;
    QTest::qWait(100);
    QVERIFY(w->grab().save(QDir(pictures).filePath(name)));
}

QString storedLines(const QString& number, const QString& kind, const QString& quantity = QStringLiteral("sl"))
{
    Query lines(dm->ADOConnection1);
    lines.open(QStringLiteral("select bh, %1 as q, dj from ywmx where dh = :dh and djlx = :kind order by id").arg(quantity),
               {{"dh", number}, {"kind", kind}});
    QStringList list;
    for (lines.first(); !lines.eof(); lines.next())
        list << lines.str("bh") + ":" + QString::number(lines.field("q").asInteger()) + ":"
                + QString::number(lines.field("dj").asFloat());
    return list.join('|');
}
} // namespace

class StockKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // 新增, then keys only: both warehouses, department and handler by Enter, two lines typed into
    // the line the new transfer starts with and the one Enter appends; 保存.
    void transferByKeyboard()
    {
        TestAccountSet set;
        addMasters(set.db());
        addStock(set.db(), "C1", "A1", 10);
        addStock(set.db(), "C1", "A2", 10);
        MessageRecorder messages;
        ModalDriver pickers([](QDialog*) { return 0; });
        auto* w = StockFixture::window("Tfrm_spdbd");
        w->show();
        QVERIFY(activate(w));
        QTest::mouseClick(w->ToolButton1, Qt::LeftButton);  // 新增
        run({"@DBEditEh2", "一号", "⏎", "@DBEditEh3", "二号", "⏎", "@DBEditEh4", "仓储", "⏎", "@DBEditEh5", "王", "⏎",
             "@grid:bh", "A1", "⏎", "@grid:sl", "6", "⏎", "@grid:dj", "25", "⏎", "⏎⏎line", "A2", "⏎", "@grid:sl", "4", "⏎",
             "@grid:dj", "8", "⏎"});
        if (QTest::currentTestFailed()) {
            w->hide();
            return;
        }
        QTest::mouseClick(w->ToolButton4, Qt::LeftButton);  // 保存
        picture(w, "stock-transfer.png");
        const QString number = w->config().header->str("dh");
        w->hide();
        QCOMPARE(pickers.shown(), QStringList());
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(storedLines(number, "16"), QString("A1:6:25|A2:4:8"));
        QCOMPARE(set.db().scalar("select ck || '>' || ck1 || '/' || bm || '/' || jbr from ywhz where djlx = '16'").toString(),
                 QString("一号库>二号库/仓储部/王库管"));
        QCOMPARE(stock("A1", "C2"), 6);
        QCOMPARE(stock("A2", "C1"), 6);
    }

    // 新增, then keys only: the warehouse, two counts typed into the empty grid (one over its book
    // quantity, one under it: Enter goes on past the loss line too); 盈亏.
    void stockTakingByKeyboard()
    {
        TestAccountSet set;
        addMasters(set.db());
        addStock(set.db(), "C1", "A1", 10);
        addStock(set.db(), "C1", "A2", 8);
        MessageRecorder messages;
        ModalDriver pickers([](QDialog*) { return 0; });
        auto* w = StockFixture::window("Tfrm_sppdd");
        w->show();
        QVERIFY(activate(w));
        QTest::mouseClick(w->ToolButton1, Qt::LeftButton);  // 新增
        run({"@DBEditEh2", "一号", "⏎", "@DBEditEh3", "仓储", "⏎", "@DBEditEh4", "王", "⏎", "A1", "⏎", "@grid:sl2", "12", "⏎",
             "@grid:dj", "2.5", "⏎", "⏎⏎line", "A2", "⏎", "@grid:sl2", "5", "⏎", "@grid:dj", "4", "⏎", "@grid:bz"});
        if (QTest::currentTestFailed()) {
            w->hide();
            return;
        }
        picture(w, "stock-taking-sheet.png");
        QTest::mouseClick(w->findChild<QToolButton*>("ToolButton11"), Qt::LeftButton);  // 盈亏
        const QString number = w->config().header->str("dh");
        w->hide();
        QCOMPARE(pickers.shown(), QStringList());
        QCOMPARE(messages.texts(), QStringList{"已生成盈亏单！"});
        QCOMPARE(storedLines(number, "17", "sl2"), QString("A1:12:2.5|A2:5:4"));
        QCOMPARE(StockByWarehouse(dm->query("ado_slcx"), "A1", "C1"), 12);
        QCOMPARE(StockByWarehouse(dm->query("ado_slcx"), "A2", "C1"), 5);
    }
};

LC_TEST(StockKeyboardTest)
#include "StockKeyboardTest.moc"
