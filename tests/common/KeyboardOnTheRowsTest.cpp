#include "DocumentListWindow.h"
#include "GlobalState.h"
#include "Grid.h"
#include "KeyScript.h"
#include "Query.h"
#include "ReportQueryDialog.h"
#include "ReportWindow.h"
#include "SimpleMasterList.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

// Every list, report and master list of the program, on the demo account set, worked as a clerk
// works it by keyboard: the window opens (a report after its query) with the keyboard on the
// grid's first row, Down goes to the second row, and Enter opens, drills into or takes that row.
namespace {
Grid* focusedGrid()
{
    return qobject_cast<Grid*>(QApplication::focusWidget());
}

void key(Qt::Key k)
{
    QWidget* w = QApplication::focusWidget();
    if (w)
        QTest::keyClick(w, k);
    QCoreApplication::processEvents();
}

// What the windows opened from the window at hand were, and the row of its dataset each found.
struct Opened {
    QStringList classes;
    QList<int> rows;
};

template <class T>
QList<QPair<QString, T*>> windowsOf()
{
    QList<QPair<QString, T*>> windows;
    for (const QString& name : WindowRegistry::registeredNames())
        if (auto* w = qobject_cast<T*>(WindowRegistry::window(name)))
            windows << qMakePair(name, w);
    return windows;
}

} // namespace

class KeyboardOnTheRowsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void documentListsOpenTheSecondRow()
    {
        TestAccountSet set;
        set.db().close();
        set.db().openSqliteFile(set.home() + "/data/quarn_qxqp");
        MessageRecorder messages;
        Query* rows = nullptr;
        Opened opened;
        ModalDriver driver([&](QDialog* d) {
            opened.classes << d->metaObject()->className();
            opened.rows << (rows ? rows->row() : -1);
            return 0;
        });
        int tried = 0;
        for (const auto& [name, list] : windowsOf<DocumentListWindow>()) {
            rows = list->config().header;
            opened = {};
            list->show();
            QVERIFY2(KeyScript::activate(list), qPrintable(name));
            if (rows->recordCount() < 2) {
                list->hide();
                continue;
            }
            ++tried;
            QVERIFY2(focusedGrid() == list->DBGridEh1, qPrintable(name));
            QCOMPARE(rows->row(), 0);
            key(Qt::Key_Down);
            QCOMPARE(rows->row(), 1);
            key(Qt::Key_Return);
            // The work-order state lists open no document: there Enter presses nothing at all.
            const QString document = list->config().documentWindow;
            QVERIFY2(opened.classes == (document.isEmpty() ? QStringList() : QStringList{document}),
                     qPrintable(name + ": " + opened.classes.join(',')));
            QCOMPARE(opened.rows, document.isEmpty() ? QList<int>() : QList<int>{1});
            QCOMPARE(messages.texts(), QStringList());
            QVERIFY(KeyScript::activate(list));
            QCOMPARE(focusedGrid(), list->DBGridEh1);  // back on the row when the document closes
            QCOMPARE(rows->row(), 1);
            list->hide();
        }
        QVERIFY(tried >= 15);
    }

    // A report runs its query from its dialog; the keyboard is then on its first row, Down and
    // Enter drill into the second, and the keyboard is back on that row after the drill.
    void reportsDrillIntoTheSecondRow()
    {
        TestAccountSet set;
        set.db().close();
        set.db().openSqliteFile(set.home() + "/data/quarn_qxqp");
        MessageRecorder messages;
        ReportWindow* report = nullptr;
        bool querying = false;
        Opened opened;
        ModalDriver driver([&](QDialog* d) {
            if (querying) {
                if (auto* query = qobject_cast<ReportQueryDialog*>(d)) {
                    if (query->dateFrom)
                        query->dateFrom->setDate(QDate(2000, 1, 1));  // every date of the demo set
                    query->BitBtn1Click();
                } else if (auto* ok = d->findChild<QAbstractButton*>(QStringLiteral("BitBtn1"))) {
                    ok->click();  // a query dialog of the report's own
                }
                return 0;
            }
            opened.classes << d->metaObject()->className();
            opened.rows << report->result()->row();
            return 0;
        });
        int drilled = 0, queried = 0;
        for (const auto& [name, r] : windowsOf<ReportWindow>()) {
            report = r;
            opened = {};
            r->show();
            QVERIFY2(KeyScript::activate(r), qPrintable(name));
            querying = true;
            QTest::mouseClick(r->ToolButton2, Qt::LeftButton);
            querying = false;
            Query* rows = r->result();
            if (!rows->isActive() || rows->recordCount() < 2) {
                r->hide();
                continue;
            }
            ++queried;
            QVERIFY(KeyScript::activate(r));  // back on the report once its dialog has closed
            QVERIFY2(focusedGrid() == r->DBGridEh1, qPrintable(name));
            QCOMPARE(rows->row(), 0);
            key(Qt::Key_Down);
            QCOMPARE(rows->row(), 1);
            if (r->ToolButton4 && r->ToolButton4->isEnabled()) {
                key(Qt::Key_Return);
                QVERIFY2(opened.rows.value(0, -1) == 1, qPrintable(name + ": " + opened.classes.join(',')));
                ++drilled;
                QVERIFY(KeyScript::activate(r));
                QVERIFY2(focusedGrid() == r->DBGridEh1, qPrintable(name));
                QCOMPARE(rows->row(), 1);
            }
            r->hide();
        }
        QVERIFY(queried >= 15);
        QVERIFY(drilled >= 10);
    }

    // Years of figures: amounts and quantities in the tens of millions over more rows than the
    // window shows, closed by a 合计 row. After the query every figure and total shows whole, and
    // the report widens for its columns beside the vertical scroll bar, as far as the screen goes.
    void reportsFitYearsOfFigures_data()
    {
        QTest::addColumn<QString>("report");
        for (const char* name : {"Tfrm_yfhzb", "Tfrm_yshzb", "Tfrm_zmkchzb", "Tfrm_sjkchzb", "Tfrm_spxsmlb",
                                 "Tfrm_lsmlb", "Tfrm_szhzb"})
            QTest::newRow(name) << name;
    }
    void reportsFitYearsOfFigures()
    {
        QFETCH(QString, report);
        TestAccountSet set;
        auto* r = qobject_cast<ReportWindow*>(WindowRegistry::window(report));
        QVERIFY(r);
        r->show();  // from the menu: empty, at its own size
        QVERIFY(KeyScript::activate(r));
        const QList<ReportColumn>& columns = r->config().columns;
        QStringList fields;
        for (const ReportColumn& c : columns)
            fields << "null as " + c.field;
        const auto isFigure = [](const ReportColumn& c) { return !c.picture.isEmpty() || c.footer == GridFooterKind::Sum; };
        r->runBuilder("select " + fields.join(", ") + " where 1 = 0", [&](Query* q) {
            for (int i = 0; i <= 40; ++i) {
                q->append();
                for (const ReportColumn& c : columns) {
                    if (!isFigure(c))
                        q->setValue(c.field, i == 40 && c.field == columns.at(1).field ? QString("合计") : QString("名称%1").arg(i));
                    else if (c.picture.isEmpty())
                        q->setValue(c.field, (i == 40 ? 40 : 1) * (i % 2 ? -12345678 : 12345678));
                    else
                        q->setValue(c.field, (i == 40 ? 40 : 1) * (i % 2 ? -12345678.9 : 12345678.9));
                }
                q->post();
            }
        });
        Grid* grid = r->DBGridEh1;
        QCOMPARE(grid->model()->rowCount(), 41);
        for (int c = 0; c < grid->gridColumnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            for (int row = 0; row < 41; ++row)
                QVERIFY2(grid->shownText(row, c) != "###", qPrintable(grid->columnAt(c).title));
            QCOMPARE(grid->shownFooterValue(c), grid->footerValue(c));
        }
        QCoreApplication::processEvents();
        QVERIFY(grid->verticalScrollBar()->isVisible());
        const QRect screen = r->screen()->availableGeometry();
        if (grid->sizeHint().width() < screen.width() - 8)
            QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
        else
            QVERIFY(r->width() + 8 >= screen.width());
        r->hide();
    }

    // The master lists, the vehicle file and the repair catalogues among them: the keyboard is on
    // the first record, and Down moves to the second.
    void masterListsOpenOnTheirRecords()
    {
        TestAccountSet set;
        set.db().close();
        set.db().openSqliteFile(set.home() + "/data/quarn_qxqp");
        MessageRecorder messages;
        int tried = 0;
        for (const auto& [name, list] : windowsOf<SimpleMasterList>()) {
            list->show();
            QVERIFY2(KeyScript::activate(list), qPrintable(name));
            if (list->dataSet->recordCount() >= 2) {
                ++tried;
                QVERIFY2(focusedGrid() == list->DBGridEh1, qPrintable(name));
                QCOMPARE(list->dataSet->row(), 0);
                key(Qt::Key_Down);
                QCOMPARE(list->dataSet->row(), 1);
                // Opened from the menu a list picks nothing, and Enter presses no button of its
                // toolbar: nothing is asked, nothing deleted. (The vehicle file closes on Enter,
                // and a closed list holds no rows: the records are counted where they are stored.)
                const QString stored = QStringLiteral("select count(*) from %1").arg(list->info().table);
                const int records = set.db().scalar(stored).toInt();
                key(Qt::Key_Return);
                QCOMPARE(set.db().scalar(stored).toInt(), records);
                QCOMPARE(messages.texts(), QStringList());
            }
            list->hide();
        }
        QVERIFY(tried >= 5);
    }
};

LC_TEST(KeyboardOnTheRowsTest)
#include "KeyboardOnTheRowsTest.moc"
