#include "AllocationLines.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Grid.h"
#include "OtherSeat.h"
#include "PartnerRules.h"
#include "Query.h"
#include "ReceivableLedger.h"
#include "SalesFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_xsd.h"
#include "Tfrm_xsddlb.h"
#include "Tfrm_xsdlb.h"
#include "Tfrm_xsdxz.h"
#include "Tfrm_xsskd.h"
#include "Tfrm_xsskdlb.h"
#include "WindowRegistry.h"

#include <QLineEdit>

LC_BOTH_BACKENDS

using namespace SalesFixture;

namespace {
// A stored delivery (10) or return (11) of 客户甲 with what is settled on it, of which `own` was
// collected or refunded with it.
void addDocument(Database& db, const QString& kind, const QString& number, double total, double settled = 0,
                 double own = 0, const QString& customer = QStringLiteral("K1"),
                 const QString& name = QStringLiteral("客户甲"), const QString& date = QStringLiteral("2026-12-02"))
{
    db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, bm, jbr, je, skje, skje2, zdr, zdrid) values"
            " (:dh, :kind, :rq, :wlid, :wldw, '销售部', '王销售', :je, :own, :settled, :zdr, :zdrid)",
            {{"dh", number}, {"kind", kind}, {"rq", date}, {"wlid", customer}, {"wldw", name}, {"je", total},
             {"own", own}, {"settled", settled}, {"zdr", G.LoginUserName}, {"zdrid", G.LoginUserId}});
}

// The settled amounts of these documents, as "80/700/100".
QString settled(Database& db, const QStringList& numbers)
{
    QStringList values;
    for (const QString& n : numbers)
        values << QString::number(db.scalar("select skje2 from ywhz where dh = :dh", {{"dh", n}}).toDouble());
    return values.join('/');
}

Tfrm_xsskd* collectionWindow()
{
    return WindowRegistry::instance<Tfrm_xsskd>();
}

// 选单: the documents the pick lists for the collection's customer as "number:total:settled:open",
// then those named ticked and 确定.
QStringList pick(Tfrm_xsskd* w, const QStringList& numbers)
{
    auto* dialog = WindowRegistry::instance<Tfrm_xsdxz>();
    dialog->setAllocations(w->allocations());
    dialog->prepare();
    dialog->BitBtn1Click();
    Query* rows = dialog->ado_pick;
    QStringList listed;
    for (int r = 0; r < rows->recordCount(); ++r) {
        rows->setRow(r);
        listed << QStringLiteral("%1:%2:%3:%4")
                      .arg(rows->str("dh"))
                      .arg(rows->field("je").asFloat())
                      .arg(rows->field("fkje").asFloat())
                      .arg(rows->field("wfkje").asFloat());
        if (numbers.contains(rows->str("dh")))
            rows->setValueAt(r, rows->fieldIndex("xz"), 1);
    }
    dialog->BitBtn4Click();
    return listed;
}

// The lines of the window as "number:settled before:open:this collection".
QString lines(Tfrm_xsskd* w)
{
    Query* l = w->config().lines;
    QStringList list;
    for (int r = 0; r < l->recordCount(); ++r) {
        l->setRow(r);
        list << QStringLiteral("%1:%2:%3:%4")
                    .arg(l->str("xsdh"))
                    .arg(l->field("jsje").asFloat())
                    .arg(l->field("wskje").asFloat())
                    .arg(l->field("skje").asFloat());
    }
    return list.join('|');
}

void setLine(Tfrm_xsskd* w, const QString& number, double amount)
{
    Query* l = w->config().lines;
    QVERIFY(l->locate("xsdh", number));
    l->setValue("skje", amount);
}

void removeLine(Tfrm_xsskd* w, const QString& number)
{
    QVERIFY(w->config().lines->locate("xsdh", number));
    w->N2Click();
}

void chooseAccount(Tfrm_xsskd* w, const QString& code = QStringLiteral("02"), const QString& name = QStringLiteral("工商银行"))
{
    w->config().header->setValue("yhzhid", code);
    w->config().header->setValue("yhzh", name);
}

// A new collection from 客户甲 into 工商银行 over the documents named, with the amounts given to them.
QString newCollection(Tfrm_xsskd* w, const QList<QPair<QString, double>>& amounts, const QString& received)
{
    w->ToolButton1Click();
    w->commitField("wldw", "客户甲");
    chooseAccount(w);
    QStringList numbers;
    for (const auto& a : amounts)
        numbers << a.first;
    pick(w, numbers);
    for (const auto& [number, amount] : amounts)
        setLine(w, number, amount);
    w->commitField("skje", received);
    return w->config().header->str("dh");
}
} // namespace

class SalesCollectionTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // Two deliveries and a return settled by one collection, the collection changed, a change
    // abandoned, a change that drops lines, a second collection, then both deleted (in the window
    // and from the list): each time the documents' settled amounts are what was collected with
    // them plus what the stored collections give.
    void settlementFollowsEveryCollection()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "10", "XS2026120001", 100, 30, 30);
        addDocument(db, "10", "XS2026120002", 2000);
        addDocument(db, "11", "XT2026120001", 300);
        const QStringList docs{"XS2026120001", "XS2026120002", "XT2026120001"};
        MessageRecorder messages;
        Tfrm_xsskd* w = collectionWindow();

        const QString first = newCollection(w, {{"XS2026120001", 50}, {"XS2026120002", 700}, {"XT2026120001", -100}}, "650");
        QCOMPARE(w->config().header->field("je").asFloat(), 650.0);
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(settled(db, docs), QString("80/700/100"));
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '12' and dh = :dh", {{"dh", first}}).toInt(), 3);
        QCOMPARE(db.scalar("select djlxmc from ywmx where djlx = '12' and xsdh = 'XT2026120001'").toString(),
                 QString("销售收款单"));

        // 修改: each line shows what was settled without this collection; a new share replaces the old.
        w->ToolButton3Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        QCOMPARE(lines(w), QString("XS2026120001:30:70:50|XS2026120002:0:2000:700|XT2026120001:0:-300:-100"));
        setLine(w, "XS2026120001", 60);
        w->commitField("skje", "660");
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(settled(db, docs), QString("90/700/100"));

        // A line taken off and the change abandoned: nothing of the change stays.
        w->ToolButton3Click();
        removeLine(w, "XS2026120002");
        QCOMPARE(settled(db, docs), QString("90/700/100"));
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        QVERIFY(w->close());
        QCOMPARE(messages.texts(), QStringList{"是否中止修改并退出！"});
        QCOMPARE(settled(db, docs), QString("90/700/100"));

        // The change saved with one line taken off and one left at 0: both documents lose this
        // collection's share and the line at 0 is not stored.
        QVERIFY(w->config().header->locate("dh", first));
        w->ToolButton3Click();
        removeLine(w, "XS2026120002");
        setLine(w, "XT2026120001", 0);
        w->commitField("skje", "60");
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(settled(db, docs), QString("90/0/0"));
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '12' and dh = :dh", {{"dh", first}}).toInt(), 1);

        // A second collection on the first delivery; the first collection deleted in its window.
        const QString second = newCollection(w, {{"XS2026120001", 10}}, "10");
        w->ToolButton4Click();
        QCOMPARE(settled(db, docs), QString("100/0/0"));
        QVERIFY(w->config().header->locate("dh", first));
        w->ReloadDocument();
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList{"是否确认删除！"});
        QCOMPARE(settled(db, docs), QString("40/0/0"));

        // The second deleted from the list: the delivery is back at what was collected with it.
        auto* list = WindowRegistry::instance<Tfrm_xsskdlb>();
        list->reload();
        QVERIFY(list->config().header->locate("dh", second));
        messages.queue(Messages::Answer::Yes);
        list->ToolButton2Click();
        QCOMPARE(settled(db, docs), QString("30/0/0"));
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '12'").toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '12'").toInt(), 0);
    }

    // The checks of 保存 in their order: the first that fails is said and nothing is written.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("audited") << "sh" << "请先进行反审核！";
        QTest::newRow("before the opening date") << "rq" << "单据日期不能小于开帐日期！";
        QTest::newRow("no number") << "dh" << "单号不能为空，请输入！";
        QTest::newRow("no customer") << "wldw" << "客户不能为空，请选择！";
        QTest::newRow("no department") << "bm" << "部门不能为空，请选择！";
        QTest::newRow("no handler") << "jbr" << "经办人不能为空，请选择！";
        QTest::newRow("no lines") << "lines" << "单据体不能为空，请选择应收款销售单！";
        QTest::newRow("advance without money received") << "offset only" << "请输入收款金额！";
        QTest::newRow("money handed back") << "negative" << "请输入收款金额！";
        QTest::newRow("discount without an account") << "no account, discount" << "收款帐户不能为空，请选择！";
        QTest::newRow("no account") << "no account" << "收款帐户不能为空，请选择！";
        QTest::newRow("advance beyond the deposits") << "offset" << "预收抵应收款不能大于预收款余额！";
        QTest::newRow("number taken") << "taken" << "单号已存在，请重新输入！";
        QTest::newRow("delivery beyond its open amount") << "delivery" << "本次收款金额大于未收款金额或者小于0：[900]";
        QTest::newRow("delivery below 0") << "negative delivery" << "本次收款金额大于未收款金额或者小于0：[900]";
        QTest::newRow("return beyond its open amount") << "return" << "本次收款金额：[-400] 不能小于未收款金额或大于0";
        QTest::newRow("lines short of the total") << "total" << "收款合计：[1000] 不等于本次收款合计：[800]";
        QTest::newRow("a cent short") << "cent" << "收款合计：[69.99] 不等于本次收款合计：[70]";
    }
    void saveChecks()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "10", "XS2026120001", 1000, 100, 100);
        addDocument(db, "11", "XT2026120001", 300);
        // Order deposits of 800, of which 300 used before: 500 left.
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, skje, je) values ('XD2026120001', '09', '2026-12-01', 'K1',"
                " '客户甲', 800, 0), ('SK2026110001', '12', '2026-11-20', 'K1', '客户甲', 0, 300)");
        db.exec("update ywhz set yscd = 300 where dh = 'SK2026110001'");
        MessageRecorder messages;
        Tfrm_xsskd* w = collectionWindow();
        newCollection(w, {{"XS2026120001", 550}, {"XT2026120001", -100}}, "450");
        w->commitField("bm", "销售部");
        w->commitField("jbr", "王销售");
        Query* h = w->config().header;
        G.DepartmentRequired = fault == "bm";
        G.HandlerRequired = fault == "jbr";
        if (fault == "sh")
            h->setValue("sh", 1);
        else if (fault == "rq")
            h->setValue("rq", "2000-01-01");
        else if (fault == "dh" || fault == "wldw" || fault == "bm" || fault == "jbr")
            w->commitField(fault, "");
        else if (fault == "lines")
            while (!w->config().lines->isEmpty())
                w->N2Click();
        else if (fault == "offset only") {
            w->commitField("skje", "0");
            w->commitField("yscd", "450");
        } else if (fault.startsWith("no account")) {
            chooseAccount(w, QString(), QString());
            if (fault.endsWith("discount")) {
                w->commitField("skje", "0");
                w->commitField("xszr", "450");
            }
        } else if (fault == "offset") {
            w->commitField("skje", "0.01");
            w->commitField("yscd", "500.01");
            setLine(w, "XS2026120001", 600.02);
        } else if (fault == "negative") {
            // Money handed back against the same discount: a total of 0 is never stored.
            w->commitField("skje", "-50");
            w->commitField("xszr", "50");
        } else if (fault == "taken")
            w->commitField("dh", "SK2026110001");
        else if (fault == "delivery")
            setLine(w, "XS2026120001", 1000);
        else if (fault == "negative delivery")
            setLine(w, "XS2026120001", -1);
        else if (fault == "return")
            setLine(w, "XT2026120001", -400);
        else if (fault == "total") {
            w->commitField("skje", "1000");
            setLine(w, "XS2026120001", 900);
        } else if (fault == "cent") {
            setLine(w, "XS2026120001", 100);
            setLine(w, "XT2026120001", -30);
            w->commitField("skje", "69.99");
        }
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '12'").toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '12'").toInt(), 0);
        QCOMPARE(settled(db, {"XS2026120001", "XT2026120001"}), QString("100/0"));
        G.DepartmentRequired = G.HandlerRequired = false;

        // Put right, the same collection saves: the advance used is at most what is left of the
        // deposits, and it counts against the customer's advance balance.
        if (fault == "offset") {
            w->commitField("yscd", "500");
            setLine(w, "XS2026120001", 600.01);
            messages.clear();
            w->ToolButton4Click();
            QCOMPARE(messages.texts(), QStringList{"保存成功！"});
            QCOMPARE(settled(db, {"XS2026120001", "XT2026120001"}), QString("700.01/100"));
            w->RefreshPartnerBalance();
            QCOMPARE(w->config().header->field("yskye1").asFloat(), 0.0);
        }
        if (fault == "cent") {
            w->commitField("skje", "70");
            messages.clear();
            w->ToolButton4Click();
            QCOMPARE(messages.texts(), QStringList{"保存成功！"});
            QCOMPARE(settled(db, {"XS2026120001", "XT2026120001"}), QString("200/30"));
        }
    }

    // An advance set against a receivable: part of the customer's order deposits settles a
    // delivery with the money received; both balances follow.
    void advanceAgainstReceivable()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "10", "XS2026120001", 1000);
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, skje, je) values ('XD2026120001', '09', '2026-12-01', 'K1',"
                " '客户甲', 400, 0)");
        MessageRecorder messages;
        Tfrm_xsskd* w = collectionWindow();
        newCollection(w, {{"XS2026120001", 1000}}, "600");
        w->commitField("yscd", "400");
        QCOMPARE(w->config().header->field("je").asFloat(), 1000.0);
        // Before: 1000 receivable less the 400 deposited.
        w->RefreshPartnerBalance();
        QCOMPARE(w->config().header->field("yskye").asFloat(), 600.0);
        QCOMPARE(w->config().header->field("yskye1").asFloat(), 400.0);
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(settled(db, {"XS2026120001"}), QString("1000"));
        w->RefreshPartnerBalance();
        QCOMPARE(w->config().header->field("yskye").asFloat(), 0.0);
        QCOMPARE(w->config().header->field("yskye1").asFloat(), 0.0);
    }

    // The customer's balances from every stored document: the receivable, and the deposits less
    // what collections have used.
    void partnerBalance()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, je, skje, skje2, yscd) values"
                " ('YS1', '02', '2025-12-01', 'K1', '客户甲', 1000, 0, 0, 0),"
                " ('XS1', '10', '2026-12-01', 'K1', '客户甲', 5000, 0, 2000, 0),"
                " ('XS2', '10', '2026-12-02', 'K1', '客户甲', 2000, 0, 1000, 0),"
                " ('XT1', '11', '2026-12-03', 'K1', '客户甲', 500, 0, 200, 0),"
                " ('XD1', '09', '2026-12-01', 'K1', '客户甲', 0, 800, 0, 0),"
                " ('SK1', '12', '2026-12-04', 'K1', '客户甲', 300, 0, 0, 300),"
                " ('QS1', '26', '2026-12-05', 'K1', '客户甲', 100, 0, 0, 0),"
                " ('XS3', '10', '2026-12-01', 'K2', 'O''Neil 车行', 9000, 0, 0, 0)");
        MessageRecorder messages;
        Tfrm_xsskd* w = collectionWindow();
        w->ToolButton1Click();
        w->commitField("wldw", "客户甲");
        w->RefreshPartnerBalance();
        QCOMPARE(w->config().header->field("yskye").asFloat(), 4100.0);
        QCOMPARE(w->config().header->field("yskye1").asFloat(), 500.0);
    }

    // Two workstations collect on one delivery of 1000 at once. This seat read it open for 1000;
    // the other seat's collection was stored meanwhile, or is still inside its transaction while
    // this one saves. The save counts it either way: past the delivery's total it is refused and
    // writes nothing, within the total both stand. The settled amount is always the sum of the
    // stored lines.
    void concurrentCollections_data()
    {
        QTest::addColumn<double>("theirs");
        QTest::addColumn<double>("mine");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("refused");
        QTest::newRow("stored meanwhile, beyond the total") << 600.0 << 600.0 << false << true;
        QTest::newRow("inside its transaction, beyond the total") << 600.0 << 600.0 << true << true;
        QTest::newRow("inside its transaction, within the total") << 600.0 << 400.0 << true << false;
    }
    void concurrentCollections()
    {
        QFETCH(double, theirs);
        QFETCH(double, mine);
        QFETCH(bool, held);
        QFETCH(bool, refused);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "10", "XS2026120001", 1000);
        MessageRecorder messages;
        Tfrm_xsskd* w = collectionWindow();
        newCollection(w, {{"XS2026120001", mine}}, QString::number(mine));
        QCOMPARE(lines(w), QString("XS2026120001:0:1000:%1").arg(mine));

        // The other seat's collection, written as its save writes it.
        OtherSeat other(set, [theirs](Database& o) {
            const QVariantMap x{{"x", theirs}};
            o.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, yhzhid, yhzh, skje, yscd, xszr, je) values"
                   " ('SK2026129999', '12', '2026-12-03', 'K1', '客户甲', '02', '工商银行', :x, 0, 0, :x)", x);
            o.exec("insert into ywmx (dh, djlx, djlxmc, xsdh, djlx1, je, skje) values"
                   " ('SK2026129999', '12', '销售收款单', 'XS2026120001', '销售出库单', 1000, :x)", x);
            o.scalar("select skje2 from ywhz where djlx = '10' and dh = 'XS2026120001'" + o.lockRows());
            o.exec("update ywhz set skje2 = :x where djlx = '10' and dh = 'XS2026120001'", x);
        });
        if (held)
            other.letGoWhenThisSeatBegins(300);
        else
            QCOMPARE(other.finish(), QString());
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(other.finish(), QString());

        if (refused) {
            QCOMPARE(messages.texts(), QStringList{"保存失败：单据状态已被其他工作站改变，请刷新后重试！"});
            QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        } else {
            QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        }
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '12'").toInt(), refused ? 1 : 2);
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '12'").toInt(), refused ? 1 : 2);
        const double stored =
            db.scalar("select coalesce(sum(skje), 0) from ywmx where djlx = '12' and xsdh = 'XS2026120001'").toDouble();
        QCOMPARE(stored, refused ? theirs : theirs + mine);
        QCOMPARE(settled(db, {"XS2026120001"}), QString::number(stored));
        QVERIFY(stored <= 1000);
    }

    // What the customer owes is one figure in the collection window and in both receivable reports.
    // Another receipt lowers it; the receipt a repair settlement writes for its work order is paid
    // for work billed with it, and leaves it as it is.
    void balanceAgreesWithReports()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "10", "XS2026120001", 1000);
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, yhzhid, yhzh, je, pjh, bz) values"
                " ('QS2026120001', '26', '2026-12-04', 'K1', '客户甲', '02', '工商银行', 50, '', ''),"
                " ('QS2026120002', '26', '2026-12-05', 'K1', '客户甲', '02', '工商银行', 760.62, 'WX2026120001',"
                " '维修结算单(WX2026120001)')");
        MessageRecorder messages;
        Tfrm_xsskd* w = collectionWindow();
        newCollection(w, {{"XS2026120001", 300}}, "300");
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        w->RefreshPartnerBalance();
        const double window = w->config().header->field("yskye").asFloat();
        QCOMPARE(window, 650.0);

        Query summary(&db);
        summary.open(ReceivableSummaryColumns());
        BuildReceivableSummary(&summary, "2026-12-01", "2026-12-31", "K1");
        QVERIFY(summary.locate("wlid", "K1"));
        QCOMPARE(summary.field("ysye").asFloat(), window);
        Query statement(&db);
        statement.open(ReceivableDetailColumns());
        BuildReceivableDetail(&statement, "2026-12-01", "2026-12-31", "K1");
        QVERIFY(statement.locate("jslb", "合计"));
        QCOMPARE(statement.field("ysye").asFloat(), window);
    }

    // The pick lists the documents of the customer's name that are not fully settled, a return's
    // total and open amount negative; a document already on the lines is not added twice.
    void deliveryPick()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        db.exec("insert into wldw (bh, mc, sx) values ('K9', '客户甲', '客户')");
        addDocument(db, "10", "XS2026120001", 100, 30, 30);
        addDocument(db, "11", "XT2026120001", 50, 20, 20);
        addDocument(db, "10", "XS2026120002", 500, 500, 500);                      // settled
        addDocument(db, "10", "XS2026120003", 200, 0, 0, "K9");                     // same name, other code
        addDocument(db, "10", "XS2026120004", 700, 0, 0, "K2", "O'Neil 车行");      // other customer
        addDocument(db, "10", "XS2026100001", 600, 0, 0, "K1", "客户甲", "2026-10-01");  // before the period
        MessageRecorder messages;
        Tfrm_xsskd* w = collectionWindow();
        w->ToolButton1Click();
        // The name is not unique: the customer is set as its picker would set it.
        w->config().header->setValue("wlid", "K1");
        w->config().header->setValue("wldw", "客户甲");
        QCOMPARE(pick(w, {"XS2026120001", "XT2026120001"}),
                 (QStringList{"XS2026120001:100:30:70", "XT2026120001:-50:20:-30", "XS2026120003:200:0:200"}));
        QCOMPARE(lines(w), QString("XS2026120001:30:70:0|XT2026120001:-20:-30:0"));
        QCOMPARE(w->config().lines->str("djlx1"), QString("销售退货单"));
        QCOMPARE(w->config().lines->field("je").asFloat(), -50.0);
        pick(w, {"XS2026120001", "XS2026120003"});
        QCOMPARE(lines(w), QString("XS2026120001:30:70:0|XT2026120001:-20:-30:0|XS2026120003:0:200:0"));

        // Without a customer there is nothing to pick from.
        w->commitField("wldw", "");
        messages.clear();
        w->ToolButton8Click();
        QCOMPARE(messages.texts(), QStringList{"请先选择客户！"});
    }

    // 自动分配 gives each line its open amount while the total lasts; with no total, every line its
    // open amount and the money received follows the lines.
    void autoAllocation_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("given");
        QTest::addColumn<double>("receivedAfter");
        QTest::newRow("100 over 80 and 50") << "100" << "80|20" << 100.0;
        QTest::newRow("no total") << "0" << "80|50" << 130.0;
    }
    void autoAllocation()
    {
        QFETCH(QString, received);
        QFETCH(QString, given);
        QFETCH(double, receivedAfter);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "10", "XS2026120001", 80);
        addDocument(db, "10", "XS2026120002", 50, 0, 0, "K1", "客户甲", "2026-12-03");
        MessageRecorder messages;
        Tfrm_xsskd* w = collectionWindow();
        w->ToolButton1Click();
        w->commitField("wldw", "客户甲");
        w->BitBtn15Click();
        QCOMPARE(messages.texts(), QStringList{"单据体信息不完整，请确认！"});
        pick(w, {"XS2026120001", "XS2026120002"});
        w->commitField("skje", received);
        w->BitBtn15Click();
        QStringList amounts;
        for (int r = 0; r < w->config().lines->recordCount(); ++r)
            amounts << QString::number(w->config().lines->valueAt(r, w->config().lines->fieldIndex("skje")).toDouble());
        QCOMPARE(amounts.join('|'), given);
        QCOMPARE(w->config().header->field("skje").asFloat(), receivedAfter);
        QCOMPARE(w->config().header->field("je").asFloat(), receivedAfter);
    }

    // A delivery of 1130 being changed (修改 pressed while nothing was collected on it) down to
    // 226, while another workstation collects 500 on it: stored before this save, or still inside
    // its transaction while this one saves. The save is refused, never leaving 500 collected on
    // 226; the window shows the delivery as stored.
    void deliveryChangedWhileCollected_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("collected meanwhile") << false;
        QTest::newRow("collecting while it is saved") << true;
    }
    void deliveryChangedWhileCollected()
    {
        QFETCH(bool, held);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 100);
        MessageRecorder messages;
        auto* d = WindowRegistry::instance<Tfrm_xsd>();
        d->ToolButton1Click();
        typeHeader(*d, "客户甲");
        typeLine(*d, "A1", 10, 100);
        d->ToolButton4Click();
        const QString number = d->config().header->str("dh");
        QCOMPARE(db.scalar("select je from ywhz where djlx = '10' and dh = :dh", {{"dh", number}}).toDouble(), 1130.0);
        d->ToolButton3Click();
        QCOMPARE(d->editState(), DocumentWindow::EditState::Edit);
        d->lineCellEdited("sl", "2");

        OtherSeat other(set, [number](Database& o) {
            o.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, yhzhid, yhzh, skje, yscd, xszr, je) values"
                   " ('SK2026129999', '12', '2026-12-03', 'K1', '客户甲', '02', '工商银行', 500, 0, 0, 500)");
            o.exec("insert into ywmx (dh, djlx, djlxmc, xsdh, djlx1, je, skje) values"
                   " ('SK2026129999', '12', '销售收款单', :dh, '销售出库单', 1130, 500)",
                   {{"dh", number}});
            o.scalar("select skje2 from ywhz where djlx = '10' and dh = :dh" + o.lockRows(), {{"dh", number}});
            o.exec("update ywhz set skje2 = 500 where djlx = '10' and dh = :dh", {{"dh", number}});
        });
        if (held)
            other.letGoWhenThisSeatBegins(300);
        else
            QCOMPARE(other.finish(), QString());
        messages.clear();
        d->ToolButton4Click();
        QCOMPARE(other.finish(), QString());

        QCOMPARE(messages.texts(), QStringList{"单据状态已被其他工作站改变，请刷新后重试！"});
        QCOMPARE(d->editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(d->config().header->str("dh"), number);
        QCOMPARE(d->config().header->field("je").asFloat(), 1130.0);
        QCOMPARE(d->config().header->field("skje2").asFloat(), 500.0);
        QCOMPARE(db.scalar("select je from ywhz where djlx = '10' and dh = :dh", {{"dh", number}}).toDouble(), 1130.0);
        QCOMPARE(db.scalar("select sum(sl) from ywmx where djlx = '10' and dh = :dh", {{"dh", number}}).toInt(), 10);
        QCOMPARE(settled(db, {number}), QString("500"));

        // Changed again from what is stored now, it is refused at once: a collection settles it.
        messages.clear();
        d->ToolButton3Click();
        QCOMPARE(messages.texts(), QStringList{"单据已被结算，不能修改！"});
        QCOMPARE(d->editState(), DocumentWindow::EditState::Browse);
    }

    // A delivery deleted from its list while another workstation's collection on it is still
    // inside its transaction: the delete waits for it and is refused; the delivery and the
    // collection both stand.
    void deliveryDeletedWhileCollected()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "10", "XS2026120001", 1000);
        MessageRecorder messages;
        auto* list = WindowRegistry::instance<Tfrm_xsdlb>();
        list->reload();
        QVERIFY(list->config().header->locate("dh", "XS2026120001"));
        OtherSeat other(set, [](Database& o) {
            o.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, yhzhid, yhzh, skje, yscd, xszr, je) values"
                   " ('SK2026129999', '12', '2026-12-03', 'K1', '客户甲', '02', '工商银行', 600, 0, 0, 600)");
            o.exec("insert into ywmx (dh, djlx, djlxmc, xsdh, djlx1, je, skje) values"
                   " ('SK2026129999', '12', '销售收款单', 'XS2026120001', '销售出库单', 1000, 600)");
            o.scalar("select skje2 from ywhz where djlx = '10' and dh = 'XS2026120001'" + o.lockRows());
            o.exec("update ywhz set skje2 = 600 where djlx = '10' and dh = 'XS2026120001'");
        });
        other.letGoWhenThisSeatBegins(300);
        messages.queue(Messages::Answer::Yes);
        list->ToolButton2Click();
        QCOMPARE(other.finish(), QString());
        QCOMPARE(messages.texts(), QStringList({"是否确认删除！", "单据状态已被其他工作站改变，请刷新后重试！"}));
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '10'").toInt(), 1);
        QCOMPARE(settled(db, {"XS2026120001"}), QString("600"));
        QVERIFY(list->config().header->locate("dh", "XS2026120001"));
        QCOMPARE(list->config().header->field("skje2").asFloat(), 600.0);
    }

    // A collection on two deliveries, one of which another workstation deletes: deleted before
    // this save, or being deleted while it saves. The save is refused and writes nothing; the
    // window keeps what was entered, and without that line the collection is saved.
    void collectionOnDeletedDelivery_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("deleted meanwhile") << false;
        QTest::newRow("being deleted while it is saved") << true;
    }
    void collectionOnDeletedDelivery()
    {
        QFETCH(bool, held);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "10", "XS2026120001", 1000);
        addDocument(db, "10", "XS2026120002", 500);
        MessageRecorder messages;
        Tfrm_xsskd* w = collectionWindow();
        newCollection(w, {{"XS2026120001", 600}, {"XS2026120002", 100}}, "700");
        OtherSeat other(set, [](Database& o) {
            o.scalar("select skje2 from ywhz where djlx = '10' and dh = 'XS2026120001'" + o.lockRows());
            o.exec("delete from ywmx where djlx = '10' and dh = 'XS2026120001'");
            o.exec("delete from ywhz where djlx = '10' and dh = 'XS2026120001'");
        });
        if (held)
            other.letGoWhenThisSeatBegins(300);
        else
            QCOMPARE(other.finish(), QString());
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(other.finish(), QString());

        QCOMPARE(messages.texts(), QStringList{RelatedRecordRefusal("销售出库单 XS2026120001", true).message()});
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(lines(w), QString("XS2026120001:0:1000:600|XS2026120002:0:500:100"));
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '12'").toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '12'").toInt(), 0);
        QCOMPARE(settled(db, {"XS2026120002"}), QString("0"));

        messages.clear();
        removeLine(w, "XS2026120001");
        w->commitField("skje", "100");
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(settled(db, {"XS2026120002"}), QString("100"));
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '12' and xsdh = 'XS2026120001'").toInt(), 0);
    }

    // The customer's advance of 400 offset by this collection while another workstation's
    // collection offsets it too: stored before this save (the window's own check refuses), or still
    // inside its transaction while this one saves (the save waits for it and is refused). The
    // advance is never offset twice.
    void advanceOffsetTwice_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("said");
        QTest::newRow("offset meanwhile") << false << "预收抵应收款不能大于预收款余额！";
        QTest::newRow("offsetting while it is saved") << true << "保存失败：预收抵应收款不能大于预收款余额！";
    }
    void advanceOffsetTwice()
    {
        QFETCH(bool, held);
        QFETCH(QString, said);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "10", "XS2026120001", 1000);
        addDocument(db, "10", "XS2026120002", 500);
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, skje, je) values ('XD2026120001', '09', '2026-12-01', 'K1',"
                " '客户甲', 400, 0)");
        MessageRecorder messages;
        Tfrm_xsskd* w = collectionWindow();
        newCollection(w, {{"XS2026120001", 1000}}, "600");
        w->commitField("yscd", "400");
        OtherSeat other(set, [](Database& o) {
            o.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, yhzhid, yhzh, skje, yscd, xszr, je) values"
                   " ('SK2026129999', '12', '2026-12-03', 'K1', '客户甲', '02', '工商银行', 0, 400, 0, 400)");
            o.exec("insert into ywmx (dh, djlx, djlxmc, xsdh, djlx1, je, skje) values"
                   " ('SK2026129999', '12', '销售收款单', 'XS2026120002', '销售出库单', 500, 400)");
            o.scalar("select skje2 from ywhz where djlx = '10' and dh = 'XS2026120002'" + o.lockRows());
            o.exec("update ywhz set skje2 = 400 where djlx = '10' and dh = 'XS2026120002'");
            PartnerRules::holdAdvance(o, "K1");
        });
        if (held)
            other.letGoWhenThisSeatBegins(300);
        else
            QCOMPARE(other.finish(), QString());
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(other.finish(), QString());
        QCOMPARE(messages.texts(), QStringList{said});
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '12'").toInt(), 1);
        QCOMPARE(db.scalar("select sum(yscd) from ywhz where djlx = '12'").toDouble(), 400.0);
        QCOMPARE(settled(db, {"XS2026120001", "XS2026120002"}), QString("0/400"));
    }

    // The order whose deposit makes the advance, deleted from its list while another
    // workstation's collection offsetting that advance is still inside its transaction: the delete
    // waits for it and finds the advance spent.
    void orderDeletedWhileItsAdvanceIsOffset()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "10", "XS2026120001", 1000);
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, skje, je, zdr, zdrid) values ('XD2026120001', '09',"
                " '2026-12-01', 'K1', '客户甲', 400, 0, :zdr, :zdrid)",
                {{"zdr", G.LoginUserName}, {"zdrid", G.LoginUserId}});
        MessageRecorder messages;
        auto* list = WindowRegistry::instance<Tfrm_xsddlb>();
        list->reload();
        QVERIFY(list->config().header->locate("dh", "XD2026120001"));
        OtherSeat other(set, [](Database& o) {
            o.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, yhzhid, yhzh, skje, yscd, xszr, je) values"
                   " ('SK2026129999', '12', '2026-12-03', 'K1', '客户甲', '02', '工商银行', 0, 400, 0, 400)");
            o.exec("insert into ywmx (dh, djlx, djlxmc, xsdh, djlx1, je, skje) values"
                   " ('SK2026129999', '12', '销售收款单', 'XS2026120001', '销售出库单', 1000, 400)");
            o.scalar("select skje2 from ywhz where djlx = '10' and dh = 'XS2026120001'" + o.lockRows());
            o.exec("update ywhz set skje2 = 400 where djlx = '10' and dh = 'XS2026120001'");
            PartnerRules::holdAdvance(o, "K1");
        });
        other.letGoWhenThisSeatBegins(300);
        messages.queue(Messages::Answer::Yes);
        list->ToolButton2Click();
        QCOMPARE(other.finish(), QString());
        QCOMPARE(messages.texts(), QStringList({"是否确认删除！", "预付款余额不足，不能删除！"}));
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '09'").toInt(), 1);
    }
};

LC_TEST(SalesCollectionTest)
#include "SalesCollectionTest.moc"
