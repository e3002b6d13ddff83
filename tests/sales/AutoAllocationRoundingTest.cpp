#include "AllocationLines.h"
#include "AllocationPickDialog.h"
#include "Database.h"
#include "DocumentListWindow.h"
#include "GlobalState.h"
#include "Grid.h"
#include "GridCells.h"
#include "PayableLedger.h"
#include "Query.h"
#include "ReceivableLedger.h"
#include "SettlementWindow.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

LC_BOTH_BACKENDS

// Amounts of three decimals through the collection and payment windows: 自动分配 spreads the amount
// as it stands, so that a document's amount, its total and its lines agree as stored, and every
// settled amount is what its lines give. The window's balance and the books then add the same
// stored figures and round them once: one figure to the cent. The lists sum what is stored, too.
namespace {

struct Side {
    QString window, list;
    QString partner, name;
    QString paid, total, balance;  // header columns: money moved, total, the partner's balance
    bool receivable;
};

Side side(bool receivable)
{
    if (receivable)
        return {"Tfrm_xsskd", "Tfrm_xsskdlb", "K1", "客户甲", "skje", "je", "yskye", true};
    return {"Tfrm_cgfkd", "Tfrm_cgfkdlb", "G1", "供货公司", "fkje", "je", "yfkye", false};
}

SettlementWindow* window(const Side& s)
{
    return qobject_cast<SettlementWindow*>(WindowRegistry::window(s.window));
}

void pickAll(SettlementWindow* w)
{
    auto* dialog = qobject_cast<AllocationPickDialog*>(WindowRegistry::window(w->allocations()->config().pickDialog));
    dialog->setAllocations(w->allocations());
    dialog->prepare();
    dialog->BitBtn1Click();
    dialog->BitBtn2Click();  // 全选
    dialog->BitBtn4Click();
}

// A new settling document of the partner over every open document, with the money typed, 自动分配
// and 保存.
QString settleAutomatically(SettlementWindow* w, const Side& s, const QString& typed)
{
    w->ToolButton1Click();
    w->commitField("wldw", s.name);
    w->config().header->setValue("yhzhid", "02");
    w->config().header->setValue("yhzh", "工商银行");
    pickAll(w);
    w->commitField(s.paid, typed);
    w->BitBtn15Click();
    w->ToolButton4Click();
    return w->config().header->str("dh");
}

// The stored figures of a settling document: "amount/total/sum of its lines".
QString storedFigures(Database& db, const Side& s, const AllocationConfig& a, const QString& number)
{
    const QVariantMap key{{"dh", number}, {"kind", a.documentKind}};
    const auto figure = [](const QVariant& v) { return QString::number(v.toDouble(), 'g', 15); };
    return figure(db.scalar(QStringLiteral("select %1 from ywhz where dh = :dh and djlx = :kind").arg(s.paid), key)) + "/"
        + figure(db.scalar(QStringLiteral("select %1 from ywhz where dh = :dh and djlx = :kind").arg(s.total), key)) + "/"
        + figure(db.scalar(QStringLiteral("select sum(%1) from ywmx where dh = :dh and djlx = :kind").arg(a.amountField), key));
}

QString settled(Database& db, const AllocationConfig& a, const QString& number)
{
    return QString::number(
        db.scalar(QStringLiteral("select %1 from ywhz where dh = :dh").arg(a.settledField), {{"dh", number}}).toDouble(), 'g', 15);
}

// The partner's balance as the settling window shows it with the document just saved, and the
// closing balances of the summary and the statement over December, each to the cent.
QStringList balances(Database& db, SettlementWindow* w, const Side& s)
{
    w->RefreshPartnerBalance();
    QStringList figures{QString::number(w->config().header->field(s.balance).asFloat(), 'f', 2)};
    const QString closing = s.receivable ? QStringLiteral("ysye") : QStringLiteral("yfye");
    Query summary(&db);
    summary.open(s.receivable ? ReceivableSummaryColumns() : PayableSummaryColumns());
    Query statement(&db);
    statement.open(s.receivable ? ReceivableDetailColumns() : PayableDetailColumns());
    if (s.receivable) {
        BuildReceivableSummary(&summary, "2026-12-01", "2026-12-31", s.partner);
        BuildReceivableDetail(&statement, "2026-12-01", "2026-12-31", s.partner);
    } else {
        BuildPayableSummary(&summary, "2026-12-01", "2026-12-31", s.partner);
        BuildPayableDetail(&statement, "2026-12-01", "2026-12-31", s.partner);
    }
    figures << (summary.locate("wlid", s.partner) ? QString::number(summary.field(closing).asFloat(), 'f', 2) : "none")
            << (statement.locate("jslb", "合计") ? QString::number(statement.field(closing).asFloat(), 'f', 2) : "none");
    return figures;
}

} // namespace

class AutoAllocationRoundingTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void threeDecimalAmounts_data()
    {
        QTest::addColumn<bool>("receivable");
        QTest::newRow("collections") << true;
        QTest::newRow("payments") << false;
    }
    // Two documents of 100.00; two settlements of 33.333 by 自动分配, then one that settles what is
    // left (no amount typed: every line its open amount, the money follows the lines).
    void threeDecimalAmounts()
    {
        QFETCH(bool, receivable);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into wldw (bh, mc, sx) values ('K1', '客户甲', '客户'), ('G1', '供货公司', '供应商')");
        db.exec("insert into yhzh (bh, mc) values ('02', '工商银行')");
        const Side s = side(receivable);
        SettlementWindow* w = window(s);
        const AllocationConfig a = w->allocations()->config();
        for (const char* number : {"D2026120001", "D2026120002"})
            db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, je, zdr, zdrid) values"
                    " (:dh, :kind, '2026-12-02', :wlid, :wldw, 100, :zdr, :zdrid)",
                    {{"dh", QString::fromLatin1(number)}, {"kind", a.targets.first().kind}, {"wlid", s.partner},
                     {"wldw", s.name}, {"zdr", G.LoginUserName}, {"zdrid", G.LoginUserId}});
        MessageRecorder messages;

        const QString first = settleAutomatically(w, s, "33.333");
        const QString second = settleAutomatically(w, s, "33.333");
        QCOMPARE(messages.texts(), QStringList({"保存成功！", "保存成功！"}));
        QCOMPARE(storedFigures(db, s, a, first), QString("33.333/33.333/33.333"));
        QCOMPARE(storedFigures(db, s, a, second), QString("33.333/33.333/33.333"));
        QCOMPARE(settled(db, a, "D2026120001"), QString("66.666"));
        QCOMPARE(settled(db, a, "D2026120002"), QString("0"));
        // Owed 200 - 66.666 = 133.334, to the cent everywhere.
        QCOMPARE(balances(db, w, s), QStringList(3, "133.33"));

        // The list sums the stored totals, 66.666, and rounds once.
        auto* list = qobject_cast<DocumentListWindow*>(WindowRegistry::window(s.list));
        list->reload();
        QCOMPARE(list->DBGridEh1->footerValue(QStringLiteral("je")), QString("66.67"));
        QCOMPARE(GridCells::shown(list->DBGridEh1, 0, "je"), QString("33.33"));

        messages.clear();
        const QString third = settleAutomatically(w, s, "0");
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(storedFigures(db, s, a, third), QString("133.334/133.334/133.334"));
        QCOMPARE(settled(db, a, "D2026120001"), QString("100"));
        QCOMPARE(settled(db, a, "D2026120002"), QString("100"));
        QCOMPARE(balances(db, w, s), QStringList(3, "0.00"));
        list->reload();
        QCOMPARE(list->DBGridEh1->footerValue(QStringLiteral("je")), QString("200.00"));
    }

    // The returns lists show amounts and sums in the money picture, as the other lists do.
    void returnListsFormatted_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("paid");
        QTest::newRow("sales returns") << "Tfrm_xsthdlb" << "11" << "skje";
        QTest::newRow("purchase returns") << "Tfrm_cgthdlb" << "07" << "fkje";
    }
    void returnListsFormatted()
    {
        QFETCH(QString, list);
        QFETCH(QString, kind);
        QFETCH(QString, paid);
        TestAccountSet set;
        Database& db = set.db();
        db.exec(QStringLiteral("insert into ywhz (dh, djlx, rq, wldw, je, %1, zdr) values"
                               " ('T2026120001', :kind, '2026-12-02', '客户甲', 293.8, 0, :zdr),"
                               " ('T2026120002', :kind, '2026-12-03', '客户甲', 1000.005, 0.004, :zdr)")
                    .arg(paid),
                {{"kind", kind}, {"zdr", G.LoginUserName}});
        auto* w = qobject_cast<DocumentListWindow*>(WindowRegistry::window(list));
        w->reload();
        QCOMPARE(w->config().header->recordCount(), 2);
        QCOMPARE(GridCells::shown(w->DBGridEh1, 0, "je"), QString("293.80"));
        QCOMPARE(GridCells::shown(w->DBGridEh1, 0, paid), QString("0.00"));
        QCOMPARE(w->DBGridEh1->footerValue(QStringLiteral("je")), QString("1,293.81"));
        QCOMPARE(w->DBGridEh1->footerValue(paid), QString("0.00"));
    }
};

LC_TEST(AutoAllocationRoundingTest)
#include "AutoAllocationRoundingTest.moc"
