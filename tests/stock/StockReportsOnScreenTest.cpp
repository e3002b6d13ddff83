#include "ButtonEnterKey.h"
#include "Database.h"
#include "DemoData.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_main.h"
#include "Tfrm_sjkchzb.h"
#include "Tfrm_sjkchzbcx.h"
#include "Tfrm_sjkcmxb.h"
#include "Tfrm_zmkchzb.h"
#include "Tfrm_zmkchzbcx.h"
#include "Tfrm_zmkcmxb.h"
#include "WindowRegistry.h"

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QToolButton>

// The stock reports used through the screen on the demo account set: the book-stock summary asked
// for by keyboard, walked with the arrow key to a goods item that was transferred, drilled down with
// Enter to its ledger and on to the transfer of one of its rows; the actual-stock summary and its
// ledger likewise. When LANCHUAN_SCREENSHOTS names a folder it runs under a display of its own and
// leaves pictures of the four reports there:
//   xvfb-run -a -s "-screen 0 1366x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_stock StockReportsOnScreenTest

namespace {
void settle(QWidget* w)
{
    if (!qEnvironmentVariableIsEmpty("LANCHUAN_SCREENSHOTS")) {
        QTest::qWaitForWindowExposed(w);
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
    }
    QTest::qWait(50);
}

void key(QWidget* w, Qt::Key k)
{
    QTest::keyClick(w, k);
    QCoreApplication::processEvents();
}

void typeDate(QDateEdit* edit, const QDate& date)
{
    edit->setFocus();
    key(edit, Qt::Key_Home);
    edit->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(edit, date.toString("yyyyMMdd"));
    QCoreApplication::processEvents();
}

bool walkTo(Grid* grid, const std::function<bool(Query*)>& test)
{
    Query* rows = grid->dataSet();
    if (!rows->isActive())
        return false;
    grid->setFocus();
    for (int i = 0; i <= rows->recordCount(); ++i) {
        if (test(rows))
            return true;
        key(grid, Qt::Key_Down);
    }
    return false;
}

void savePicture(QWidget* w, const QString& name)
{
    const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
    if (!pictures.isEmpty())
        QVERIFY(w->grab().save(QDir(pictures).filePath(name)));
}

// More goods than the summary's screen holds: each received on the given day by an other receipt.
void addGoods(Database& db, const QDate& day, int count)
{
    const QString warehouse = db.scalar("select min(bh) from ckda").toString();
    for (int i = 1; i <= count; ++i) {
        const QString code = QStringLiteral("ZB%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString number = QStringLiteral("QR%1").arg(i, 3, 10, QLatin1Char('0'));
        db.exec("insert into spda (bh, spmc, gg, dw) values (:bh, :mc, 'M8x30', '个')",
                {{"bh", code}, {"mc", QStringLiteral("六角螺栓%1号").arg(i)}});
        db.exec("insert into ywhz (dh, djlx, rq, ckid, sh) values (:dh, '06', :rq, :ck, 1)",
                {{"dh", number}, {"rq", day.toString(Qt::ISODate)}, {"ck", warehouse}});
        db.exec("insert into ywmx (dh, djlx, bh, mc, gg, dw, sl, dj, je) values (:dh, '06', :bh, :mc, 'M8x30', '个', :sl, 1.5, :je)",
                {{"dh", number}, {"bh", code}, {"mc", QStringLiteral("六角螺栓%1号").arg(i)}, {"sl", 100 * i}, {"je", 150 * i}});
    }
}

// The goods item and date of the demo set's last transfer.
std::pair<QString, QDate> lastTransfer(Database& db)
{
    QSqlQuery q = db.run("select b.bh, a.rq from ywhz a join ywmx b on b.dh = a.dh and b.djlx = a.djlx"
                         " where a.djlx = '16' order by a.rq desc, b.id desc");
    if (!q.next())
        return {};
    return {q.value(0).toString(), QDate::fromString(q.value(1).toString().left(10), Qt::ISODate)};
}
} // namespace

class StockReportsOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ButtonEnterKey::install(); }

    // Both summaries walked to the transferred goods item, its ledger ending on the summary's closing;
    // from the book ledger the transfer's own window.
    void summaryToLedgerToTransfer_data()
    {
        QTest::addColumn<bool>("book");
        QTest::newRow("book stock") << true;
        QTest::newRow("actual stock") << false;
    }
    void summaryToLedgerToTransfer()
    {
        QFETCH(bool, book);
        TestAccountSet set;
        DemoData::runAll(set.db());
        const auto [goods, moved] = lastTransfer(set.db());
        QVERIFY(!goods.isEmpty());
        const QDate from(moved.year(), moved.month(), 1);
        const QDate to = from.addMonths(1).addDays(-1);
        addGoods(set.db(), from, 25);
        MessageRecorder messages;
        QStringList flow;
        int summaryClosing = -1, ledgerClosing = -2;
        QString transferRow, transferShown;

        const auto drive = [&](QDialog* d) {
            flow << d->metaObject()->className();
            settle(d);
            if (auto* summary = qobject_cast<ReportWindow*>(d); summary && summary->result()->objectName().contains("hzb")) {
                summary->resize(book ? 1240 : 1000, 560);
                summary->ToolButton2->setFocus();
                key(summary->ToolButton2, Qt::Key_Return);  // 查询
                settle(summary);
                savePicture(summary, book ? "stock-book-summary.png" : "stock-actual-summary.png");
                QVERIFY(walkTo(summary->DBGridEh1, [&](Query* r) { return r->str("bh") == goods; }));
                summaryClosing = summary->result()->field("qmjcsl").asInteger();
                key(summary->DBGridEh1, Qt::Key_Return);  // 明细
            } else if (auto* dialog = qobject_cast<ReportQueryDialog*>(d)) {
                typeDate(dialog->dateFrom, from);
                key(dialog->dateFrom, Qt::Key_Tab);
                typeDate(dialog->dateTo, to);
                key(dialog->dateTo, Qt::Key_Tab);
                QCOMPARE(dialog->fromDate(), from);
                QCOMPARE(dialog->toDate(), to);
                key(QApplication::focusWidget(), Qt::Key_Return);  // 确定
            } else if (auto* ledger = qobject_cast<ReportWindow*>(d)) {
                ledger->resize(book ? 1080 : 720, 520);
                settle(ledger);
                Query* rows = ledger->result();
                QVERIFY(rows->last());
                ledgerClosing = rows->field("jcsl").asInteger();
                rows->first();
                savePicture(ledger, book ? "stock-book-ledger.png" : "stock-actual-ledger.png");
                QVERIFY(walkTo(ledger->DBGridEh1, [](Query* r) { return r->str("djlx") == "商品调拨单"; }));
                transferRow = rows->str("dh");
                key(ledger->DBGridEh1, Qt::Key_Return);  // 明细
            } else if (auto* w = qobject_cast<DocumentWindow*>(d)) {
                transferShown = w->config().header->str("dh");
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        WindowRegistry::instance<Tfrm_main>()->MenuClick(book ? "N13" : "N75");

        const QString summary = book ? "Tfrm_zmkchzb" : "Tfrm_sjkchzb";
        const QString ledger = book ? "Tfrm_zmkcmxb" : "Tfrm_sjkcmxb";
        QCOMPARE(flow, QStringList({summary, summary + "cx", ledger, "Tfrm_spdbd"}));
        QCOMPARE(ledgerClosing, summaryClosing);
        QVERIFY(!transferRow.isEmpty());
        QCOMPARE(transferShown, transferRow);
        QCOMPARE(messages.texts(), QStringList());
    }
};

LC_TEST(StockReportsOnScreenTest)
#include "StockReportsOnScreenTest.moc"
