#include "DemoData.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Grid.h"
#include "KeyScript.h"
#include "Query.h"
#include "ReportQueryDialog.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cgddmxb.h"
#include "WindowRegistry.h"

#include <QDateEdit>

LC_BOTH_BACKENDS

// A clerk goes down a report to a row and opens its document with Enter; closing the document
// runs the report again. The report comes back on the row the clerk drilled from, with the
// keyboard on it, found by what the row is even when the rows above it changed meanwhile.
class DrillDownReturnTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void backOnTheRowDrilledFrom_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::newRow("nothing changed") << false;
        QTest::newRow("another order moved above it") << true;
    }
    void backOnTheRowDrilledFrom()
    {
        QFETCH(bool, moved);
        TestAccountSet set;
        DemoData::runAll(set.db());
        LoadSystemSettings();
        MessageRecorder messages;
        auto* report = WindowRegistry::instance<Tfrm_cgddmxb>();
        Query* rows = report->result();
        QStringList opened;
        QString other;  // an order below the row, dated back while the document is open
        QString earliest;  // to the first day the report shows
        ModalDriver driver([&](QDialog* d) {
            if (auto* query = qobject_cast<ReportQueryDialog*>(d)) {
                query->dateFrom->setDate(QDate(2000, 1, 1));  // every order of the demo set
                query->BitBtn1Click();
            } else if (auto* doc = qobject_cast<DocumentWindow*>(d)) {
                opened << doc->config().header->str("dh");
                if (moved)
                    set.db().exec("update ywhz set rq = :rq where djlx = '05' and dh = :dh", {{"rq", earliest}, {"dh", other}});
                if (KeyScript::activate(doc))
                    KeyScript::press(Qt::Key_Escape);
            }
            return d->result();
        });
        report->show();
        QVERIFY(KeyScript::activate(report));
        QTest::mouseClick(report->ToolButton2, Qt::LeftButton);  // 查询
        QVERIFY(rows->recordCount() >= 4);
        QVERIFY(KeyScript::activate(report));
        QCOMPARE(KeyScript::focusedGrid(), report->DBGridEh1);
        KeyScript::run({"↓", "↓"});
        QCOMPARE(rows->row(), 2);
        const QString number = rows->str("dh");
        const QString goods = rows->str("bh");
        other = rows->valueAt(rows->recordCount() - 1, rows->fieldIndex("dh")).toString();
        QVERIFY(other != number);
        // The query's from-date is raised to the opening date; the report's rows start later.
        earliest = G.OpeningDate.isEmpty() ? QString("2000-01-01") : G.OpeningDate;
        QVERIFY(earliest < rows->valueAt(0, rows->fieldIndex("rq")).toString().left(10));
        int otherRows = 0;
        for (int r = 0; r < rows->recordCount(); ++r)
            otherRows += rows->valueAt(r, rows->fieldIndex("dh")).toString() == other ? 1 : 0;

        KeyScript::press(Qt::Key_Return);  // into the order; Esc closes it
        QCOMPARE(opened, QStringList{number});
        QCOMPARE(rows->str("dh"), number);
        QCOMPARE(rows->str("bh"), goods);
        QCOMPARE(rows->row(), moved ? 2 + otherRows : 2);
        if (moved)  // the report did run again: the order dated back now leads it
            QCOMPARE(rows->valueAt(0, rows->fieldIndex("dh")).toString(), other);
        QVERIFY(KeyScript::activate(report));
        QCOMPARE(KeyScript::focusedGrid(), report->DBGridEh1);
        QCOMPARE(report->DBGridEh1->currentIndex().row(), rows->row());
        // Enter once more opens the same order.
        KeyScript::press(Qt::Key_Return);
        QCOMPARE(opened, (QStringList{number, number}));
        QCOMPARE(rows->str("dh"), number);
        QCOMPARE(messages.texts(), QStringList());
    }
};

LC_TEST(DrillDownReturnTest)
#include "DrillDownReturnTest.moc"
