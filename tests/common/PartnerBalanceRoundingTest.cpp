#include "DataSource.h"
#include "DBControls.h"
#include "Database.h"
#include "GlobalState.h"
#include "PayableLedger.h"
#include "Query.h"
#include "ReceivableLedger.h"
#include "SettlementWindow.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cgfkd.h"
#include "Tfrm_xsskd.h"
#include "WindowRegistry.h"

LC_BOTH_BACKENDS

// What a partner owes, or is owed, is one figure wherever it is shown: the balance of the collection
// or payment window, the closing balance of the summary report (its row and its total) and that of
// the statement, also over a period that starts after some of the documents. The amounts are added
// as stored and the sum is rounded once, so amounts of three decimals give the same cent everywhere.
namespace {

// The columns and kinds of one side of the books.
struct Side {
    bool receivable;
    QString partner, name;
    QString paid, settled, offset, discount;  // the header columns
    QString opening, goods, returns, order, settlement, other;
    QString balanceField;  // of the window's header
};

Side side(bool receivable)
{
    if (receivable)
        return {true, "K1", "客户甲", "skje", "skje2", "yscd", "xszr", "02", "10", "11", "09", "12", "26", "yskye"};
    return {false, "G1", "供货公司", "fkje", "fkje2", "yfcd", "cgzr", "03", "06", "07", "05", "08", "27", "yfkye"};
}

// Stores the documents "kind amount paid settled offset discount" (missing figures are 0), kinds
// named "open", "goods", "return", "order", "settle" and "other", separated by ";", dated one day
// after another from 2026-12-01.
void store(Database& db, const Side& s, const QString& documents)
{
    const QHash<QString, QString> kinds{{"open", s.opening},  {"goods", s.goods},           {"return", s.returns},
                                        {"order", s.order},   {"settle", s.settlement},     {"other", s.other}};
    int day = 0;
    for (const QString& d : documents.split(';', Qt::SkipEmptyParts)) {
        QStringList v = d.simplified().split(' ');
        while (v.size() < 6)
            v << "0";
        ++day;
        db.exec(QStringLiteral("insert into ywhz (dh, djlx, rq, wlid, wldw, je, %1, %2, %3, %4, pjh, zdr, zdrid)"
                               " values (:dh, :kind, :rq, :wlid, :wldw, :je, :paid, :settled, :offset, :discount, '',"
                               " :zdr, :zdrid)")
                    .arg(s.paid, s.settled, s.offset, s.discount),
                {{"dh", QStringLiteral("D%1").arg(day, 4, 10, QLatin1Char('0'))},
                 {"kind", kinds.value(v.at(0))},
                 {"rq", QStringLiteral("2026-12-%1").arg(day, 2, 10, QLatin1Char('0'))},
                 {"wlid", s.partner},
                 {"wldw", s.name},
                 {"je", v.at(1).toDouble()},
                 {"paid", v.at(2).toDouble()},
                 {"settled", v.at(3).toDouble()},
                 {"offset", v.at(4).toDouble()},
                 {"discount", v.at(5).toDouble()},
                 {"zdr", G.LoginUserName},
                 {"zdrid", G.LoginUserId}});
    }
}

// The closing balances of the summary (the partner's row and the total) and of the statement's
// total row, from the from-date to the end of the year.
QStringList reports(Database& db, const Side& s, const QString& from)
{
    const QString to = QStringLiteral("2026-12-31");
    const QString closing = s.receivable ? QStringLiteral("ysye") : QStringLiteral("yfye");
    Query summary(&db);
    summary.open(s.receivable ? ReceivableSummaryColumns() : PayableSummaryColumns());
    if (s.receivable)
        BuildReceivableSummary(&summary, from, to, s.partner);
    else
        BuildPayableSummary(&summary, from, to, s.partner);
    Query statement(&db);
    statement.open(s.receivable ? ReceivableDetailColumns() : PayableDetailColumns());
    if (s.receivable)
        BuildReceivableDetail(&statement, from, to, s.partner);
    else
        BuildPayableDetail(&statement, from, to, s.partner);
    QStringList figures;
    figures << (summary.locate("wlid", s.partner) ? QString::number(summary.field(closing).asFloat(), 'f', 2) : "none")
            << (summary.locate("wldw", "合计") ? QString::number(summary.field(closing).asFloat(), 'f', 2) : "none")
            << (statement.locate("jslb", "合计") ? QString::number(statement.field(closing).asFloat(), 'f', 2) : "none");
    return figures;
}

} // namespace

class PartnerBalanceRoundingTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void oneFigureEverywhere_data()
    {
        QTest::addColumn<bool>("receivable");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QString>("balance");
        const struct {
            const char* name;
            const char* documents;
            const char* balance;
        } cases[] = {
            {"two other receipts of 33.333", "other 33.333; other 33.333", "-66.67"},
            {"an opening and a delivery of less than a cent", "open 0.004; goods 0.004", "0.01"},
            {"a document settled in thirds", "goods 100 0 66.666; settle 33.333 33.333; settle 33.333 33.333", "33.33"},
            {"a deposit used, a discount and a return",
             "order 0 10.005; goods 50.005 0 15.895; settle 15.895 5.555 0 10.005 0.335; return 20.004", "14.11"},
            {"a return refunded", "return 30.333 10.111 10.111", "-20.22"},
            {"whole cents", "open 1000; goods 250.5 50 50; other 100", "1100.50"},
        };
        for (bool receivable : {true, false})
            for (const auto& c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(receivable ? "receivable" : "payable", c.name)))
                    << receivable << QString::fromLatin1(c.documents) << QString::fromLatin1(c.balance);
    }
    void oneFigureEverywhere()
    {
        QFETCH(bool, receivable);
        QFETCH(QString, documents);
        QFETCH(QString, balance);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into wldw (bh, mc, sx) values ('K1', '客户甲', '客户'), ('G1', '供货公司', '供应商')");
        const Side s = side(receivable);
        store(db, s, documents);

        SettlementWindow* w = receivable ? static_cast<SettlementWindow*>(WindowRegistry::instance<Tfrm_xsskd>())
                                         : static_cast<SettlementWindow*>(WindowRegistry::instance<Tfrm_cgfkd>());
        MessageRecorder messages;
        w->ToolButton1Click();
        QVERIFY(w->commitField("wldw", s.name));
        w->RefreshPartnerBalance();
        const double figure = w->config().header->field(s.balanceField).asFloat();
        QCOMPARE(QString::number(figure, 'f', 2), balance);
        // As stored with the document: to the cent.
        QCOMPARE(figure, balance.toDouble());
        QCOMPARE(w->editorOf(s.balanceField)->text().remove(','), balance);
        w->setEditState(DocumentWindow::EditState::Browse);

        // The whole year, and a period that starts with some documents already in its opening.
        QCOMPARE(reports(db, s, "2026-01-01"), QStringList(3, balance));
        QCOMPARE(reports(db, s, "2026-12-03"), QStringList(3, balance));
    }
};

LC_TEST(PartnerBalanceRoundingTest)
#include "PartnerBalanceRoundingTest.moc"
