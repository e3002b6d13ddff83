#include "AllocationLines.h"
#include "DBControls.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "OtherSeat.h"
#include "Grid.h"
#include "PurchaseFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cgd.h"
#include "Tfrm_cgdxz.h"
#include "Tfrm_cgfkd.h"
#include "Tfrm_cgfkdlb.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

LC_BOTH_BACKENDS

using namespace PurchaseFixture;

namespace {
// A stored receipt (06) or return (07) of supplier G1, with what is settled on it, of which `own`
// was paid or refunded with it.
void addDocument(Database& db, const QString& kind, const QString& number, double total, double settled = 0,
                 double own = 0, const QString& supplier = QStringLiteral("G1"),
                 const QString& name = QStringLiteral("供货公司"), const QString& date = QStringLiteral("2026-12-02"))
{
    db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, bm, jbr, je, fkje, fkje2, zdr, zdrid) values"
            " (:dh, :kind, :rq, :wlid, :wldw, '采购部', '王采购', :je, :own, :settled, :zdr, :zdrid)",
            {{"dh", number}, {"kind", kind}, {"rq", date}, {"wlid", supplier}, {"wldw", name}, {"je", total},
             {"own", own}, {"settled", settled}, {"zdr", G.LoginUserName}, {"zdrid", G.LoginUserId}});
}

// The settled amounts of these documents, as "500/700/100".
QString settled(Database& db, const QStringList& numbers)
{
    QStringList values;
    for (const QString& n : numbers)
        values << QString::number(db.scalar("select fkje2 from ywhz where dh = :dh", {{"dh", n}}).toDouble());
    return values.join('/');
}

Tfrm_cgfkd* paymentWindow()
{
    return WindowRegistry::instance<Tfrm_cgfkd>();
}

// 选单: the documents the pick lists for the payment's supplier as "number:total:settled:open", then
// those named ticked and 确定.
QStringList pick(Tfrm_cgfkd* w, const QStringList& numbers)
{
    auto* dialog = WindowRegistry::instance<Tfrm_cgdxz>();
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

// The lines of the window as "number:settled before:open:this payment".
QString lines(Tfrm_cgfkd* w)
{
    Query* l = w->config().lines;
    QStringList list;
    for (int r = 0; r < l->recordCount(); ++r) {
        l->setRow(r);
        list << QStringLiteral("%1:%2:%3:%4")
                    .arg(l->str("cgdh"))
                    .arg(l->field("jsje").asFloat())
                    .arg(l->field("wfkje").asFloat())
                    .arg(l->field("fkje").asFloat());
    }
    return list.join('|');
}

void setLine(Tfrm_cgfkd* w, const QString& number, double amount)
{
    Query* l = w->config().lines;
    QVERIFY(l->locate("cgdh", number));
    l->setValue("fkje", amount);
}

void removeLine(Tfrm_cgfkd* w, const QString& number)
{
    QVERIFY(w->config().lines->locate("cgdh", number));
    w->N2Click();
}

void chooseAccount(Tfrm_cgfkd* w, const QString& code = QStringLiteral("02"), const QString& name = QStringLiteral("工商银行"))
{
    w->config().header->setValue("yhzhid", code);
    w->config().header->setValue("yhzh", name);
}

// A new payment to 供货公司 from 工商银行 of the documents named, with the amounts given to them.
QString newPayment(Tfrm_cgfkd* w, const QList<QPair<QString, double>>& amounts, const QString& paid)
{
    w->ToolButton1Click();
    w->commitField("wldw", "供货公司");
    chooseAccount(w);
    QStringList numbers;
    for (const auto& a : amounts)
        numbers << a.first;
    pick(w, numbers);
    for (const auto& [number, amount] : amounts)
        setLine(w, number, amount);
    w->commitField("fkje", paid);
    return w->config().header->str("dh");
}
} // namespace

class PurchasePaymentTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // Two receipts and a return settled by one payment, the payment changed, a change abandoned,
    // a second payment, then both deleted (in the window and from the list): each time the
    // documents' settled amounts are what they paid with them plus what the stored payments give.
    void settlementFollowsEveryPayment()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "06", "CG2026120001", 1000, 100, 100);
        addDocument(db, "06", "CG2026120002", 2000);
        addDocument(db, "07", "CT2026120001", 300);
        const QStringList docs{"CG2026120001", "CG2026120002", "CT2026120001"};
        MessageRecorder messages;
        Tfrm_cgfkd* w = paymentWindow();

        const QString first = newPayment(w, {{"CG2026120001", 400}, {"CG2026120002", 700}, {"CT2026120001", -100}}, "1000");
        QCOMPARE(w->config().header->field("je").asFloat(), 1000.0);
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(settled(db, docs), QString("500/700/100"));
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '08' and dh = :dh", {{"dh", first}}).toInt(), 3);

        // 修改: each line shows what was settled without this payment.
        w->ToolButton3Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        QCOMPARE(lines(w), QString("CG2026120001:100:900:400|CG2026120002:0:2000:700|CT2026120001:0:-300:-100"));
        // A line taken off is released in the window only: the pick offers it again, the stored
        // receipt keeps its settlement until the change is saved.
        removeLine(w, "CG2026120002");
        setLine(w, "CG2026120001", 300);
        QCOMPARE(settled(db, docs), QString("500/700/100"));
        auto* dialog = WindowRegistry::instance<Tfrm_cgdxz>();
        dialog->setAllocations(w->allocations());
        dialog->prepare();
        dialog->BitBtn1Click();
        QVERIFY(dialog->ado_pick->locate("dh", "CG2026120002"));
        QCOMPARE(dialog->ado_pick->field("fkje").asFloat(), 0.0);
        QCOMPARE(dialog->ado_pick->field("wfkje").asFloat(), 2000.0);
        // Abandoned: nothing of the change stays.
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        QVERIFY(w->close());
        QCOMPARE(messages.texts(), QStringList{"是否中止修改并退出！"});
        QCOMPARE(settled(db, docs), QString("500/700/100"));

        // The change saved: the receipt taken off loses this payment's share, the other keeps its new one.
        QVERIFY(w->config().header->locate("dh", first));
        w->ToolButton3Click();
        removeLine(w, "CG2026120002");
        setLine(w, "CG2026120001", 300);
        w->commitField("fkje", "200");
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(settled(db, docs), QString("400/0/100"));

        // A second payment on the first receipt; the first payment deleted in its window.
        const QString second = newPayment(w, {{"CG2026120001", 250}}, "250");
        w->ToolButton4Click();
        QCOMPARE(settled(db, docs), QString("650/0/100"));
        QVERIFY(w->config().header->locate("dh", first));
        w->ReloadDocument();
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList{"是否确认删除！"});
        QCOMPARE(settled(db, docs), QString("350/0/0"));

        // The second deleted from the list.
        auto* list = WindowRegistry::instance<Tfrm_cgfkdlb>();
        list->reload();
        QVERIFY(list->config().header->locate("dh", second));
        messages.queue(Messages::Answer::Yes);
        list->ToolButton2Click();
        QCOMPARE(settled(db, docs), QString("100/0/0"));
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '08'").toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '08'").toInt(), 0);
    }

    // The checks of 保存 in their order: the first that fails is said and nothing is written.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("audited") << "sh" << "请先进行反审核！";
        QTest::newRow("before the opening date") << "rq" << "单据日期不能小于开帐日期！";
        QTest::newRow("no number") << "dh" << "单号不能为空，请输入！";
        QTest::newRow("no supplier") << "wldw" << "供应商不能为空，请选择！";
        QTest::newRow("no department") << "bm" << "部门不能为空，请选择！";
        QTest::newRow("no handler") << "jbr" << "经办人不能为空，请选择！";
        QTest::newRow("no lines") << "lines" << "单据体不能为空，请选择应付款采购单！";
        QTest::newRow("offset without money paid") << "offset only" << "请输入付款金额！";
        QTest::newRow("discount without an account") << "no account, discount" << "付款帐户不能为空，请选择！";
        QTest::newRow("no account") << "no account" << "付款帐户不能为空，请选择！";
        QTest::newRow("offset beyond the prepayments") << "offset" << "预付抵应付款不能大于预付款余额！";
        QTest::newRow("number taken") << "taken" << "单号已存在，请重新输入！";
        QTest::newRow("receipt beyond its open amount") << "receipt" << "本次付款金额大于未付款金额或者小于0：[900]";
        QTest::newRow("receipt below 0") << "negative receipt" << "本次付款金额大于未付款金额或者小于0：[900]";
        QTest::newRow("return beyond its open amount") << "return" << "本次付款金额：[-400] 不能小于未付款金额或大于0";
        QTest::newRow("lines short of the total") << "total" << "付款合计：[1000] 不等于本次付款合计：[800]";
    }
    void saveChecks()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "06", "CG2026120001", 1000, 100, 100);
        addDocument(db, "07", "CT2026120001", 300);
        // Prepayments of 800, of which 300 offset before: 500 left.
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, fkje, je) values ('CD2026120001', '05', '2026-12-01', 'G1',"
                " '供货公司', 800, 0), ('FK2026110001', '08', '2026-11-20', 'G1', '供货公司', 0, 300)");
        db.exec("update ywhz set yfcd = 300 where dh = 'FK2026110001'");
        MessageRecorder messages;
        Tfrm_cgfkd* w = paymentWindow();
        newPayment(w, {{"CG2026120001", 550}, {"CT2026120001", -100}}, "450");
        w->commitField("bm", "采购部");
        w->commitField("jbr", "王采购");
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
            w->commitField("fkje", "0");
            w->commitField("yfcd", "450");
        } else if (fault.startsWith("no account")) {
            chooseAccount(w, QString(), QString());
            if (fault.endsWith("discount")) {
                w->commitField("fkje", "0");
                w->commitField("cgzr", "450");
            }
        } else if (fault == "offset") {
            w->commitField("fkje", "0.01");
            w->commitField("yfcd", "500.01");
            setLine(w, "CG2026120001", 600.02);
        } else if (fault == "taken")
            w->commitField("dh", "FK2026110001");
        else if (fault == "receipt")
            setLine(w, "CG2026120001", 1000);
        else if (fault == "negative receipt")
            setLine(w, "CG2026120001", -1);
        else if (fault == "return")
            setLine(w, "CT2026120001", -400);
        else if (fault == "total") {
            w->commitField("fkje", "1000");
            setLine(w, "CG2026120001", 900);
        }
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '08'").toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '08'").toInt(), 0);
        QCOMPARE(settled(db, {"CG2026120001", "CT2026120001"}), QString("100/0"));
        G.DepartmentRequired = G.HandlerRequired = false;

        // Put right, the same payment saves: at most what is left of the prepayments is offset,
        // and the lines left at 0 go.
        if (fault == "offset") {
            w->commitField("yfcd", "500");
            setLine(w, "CG2026120001", 600.01);
            messages.clear();
            w->ToolButton4Click();
            QCOMPARE(messages.texts(), QStringList{"保存成功！"});
            QCOMPARE(settled(db, {"CG2026120001", "CT2026120001"}), QString("700.01/100"));
        }
        if (fault == "total") {
            setLine(w, "CG2026120001", 900);
            setLine(w, "CT2026120001", 0);
            w->commitField("fkje", "900");
            messages.clear();
            w->ToolButton4Click();
            QCOMPARE(messages.texts(), QStringList{"保存成功！"});
            QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '08'").toInt(), 1);
            QCOMPARE(settled(db, {"CG2026120001", "CT2026120001"}), QString("1000/0"));
        }
    }

    // The supplier's balances from every stored document: the payable, and the prepayments less
    // what payments have offset.
    void partnerBalance()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, je, fkje, fkje2, yfcd) values"
                " ('QC1', '03', '2025-12-01', 'G1', '供货公司', 1000, 0, 0, 0),"
                " ('CG1', '06', '2026-12-01', 'G1', '供货公司', 5000, 0, 2000, 0),"
                " ('CG2', '06', '2026-12-02', 'G1', '供货公司', 2000, 0, 1000, 0),"
                " ('CT1', '07', '2026-12-03', 'G1', '供货公司', 500, 0, 200, 0),"
                " ('CD1', '05', '2026-12-01', 'G1', '供货公司', 0, 800, 0, 0),"
                " ('FK1', '08', '2026-12-04', 'G1', '供货公司', 300, 0, 0, 300),"
                " ('QF1', '27', '2026-12-05', 'G1', '供货公司', 100, 0, 0, 0),"
                " ('CG3', '06', '2026-12-01', 'G2', 'O''Brien 配件行', 9000, 0, 0, 0)");
        MessageRecorder messages;
        Tfrm_cgfkd* w = paymentWindow();
        w->ToolButton1Click();
        w->commitField("wldw", "供货公司");
        w->RefreshPartnerBalance();
        QCOMPARE(w->config().header->field("yfkye").asFloat(), 4100.0);
        QCOMPARE(w->config().header->field("yfkye1").asFloat(), 500.0);
    }

    // The pick lists the documents of the supplier's name that are not fully settled, a return's
    // total and open amount negative; a document already on the lines is not added twice.
    void receiptPick()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        db.exec("insert into wldw (bh, mc, sx) values ('G9', '供货公司', '供应商')");
        addDocument(db, "06", "CG2026120001", 1000, 400, 400);
        addDocument(db, "07", "CT2026120001", 300, 100, 100);
        addDocument(db, "06", "CG2026120002", 500, 500, 500);                    // settled
        addDocument(db, "06", "CG2026120003", 200, 0, 0, "G9");                   // same name, other code
        addDocument(db, "06", "CG2026120004", 700, 0, 0, "G2", "O'Brien 配件行");  // other supplier
        addDocument(db, "06", "CG2026100001", 600, 0, 0, "G1", "供货公司", "2026-10-01");  // before the period
        MessageRecorder messages;
        Tfrm_cgfkd* w = paymentWindow();
        w->ToolButton1Click();
        // The name is not unique: the supplier is set as its picker would set it.
        w->config().header->setValue("wlid", "G1");
        w->config().header->setValue("wldw", "供货公司");
        QCOMPARE(pick(w, {"CG2026120001", "CT2026120001"}),
                 (QStringList{"CG2026120001:1000:400:600", "CT2026120001:-300:100:-200", "CG2026120003:200:0:200"}));
        QCOMPARE(lines(w), QString("CG2026120001:400:600:0|CT2026120001:-100:-200:0"));
        QCOMPARE(w->config().lines->str("djlx1"), QString("采购退货单"));
        pick(w, {"CG2026120001", "CG2026120003"});
        QCOMPARE(lines(w), QString("CG2026120001:400:600:0|CT2026120001:-100:-200:0|CG2026120003:0:200:0"));

        // Without a supplier there is nothing to pick from.
        w->commitField("wldw", "");
        messages.clear();
        w->ToolButton8Click();
        QCOMPARE(messages.texts(), QStringList{"请先选择供应商！"});
    }

    // 自动分配 gives each line its open amount while the total lasts; with no total, every line its
    // open amount and the money paid follows the lines.
    void autoAllocation_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("given");
        QTest::addColumn<double>("paidAfter");
        QTest::newRow("1000 over 600 and 700") << "1000" << "600|-200|600" << 1000.0;
        QTest::newRow("no total") << "0" << "600|-200|700" << 1100.0;
        QTest::newRow("less than the first") << "500" << "500|-200|200" << 500.0;
    }
    void autoAllocation()
    {
        QFETCH(QString, paid);
        QFETCH(QString, given);
        QFETCH(double, paidAfter);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "06", "CG2026120001", 1000, 400, 400);
        addDocument(db, "07", "CT2026120001", 200);
        addDocument(db, "06", "CG2026120002", 700, 0, 0, "G1", "供货公司", "2026-12-03");
        MessageRecorder messages;
        Tfrm_cgfkd* w = paymentWindow();
        w->ToolButton1Click();
        w->commitField("wldw", "供货公司");
        w->BitBtn15Click();
        QCOMPARE(messages.texts(), QStringList{"单据体信息不完整，请确认！"});
        pick(w, {"CG2026120001", "CT2026120001", "CG2026120002"});
        w->commitField("fkje", paid);
        w->BitBtn15Click();
        QStringList amounts;
        for (int r = 0; r < w->config().lines->recordCount(); ++r)
            amounts << QString::number(w->config().lines->valueAt(r, w->config().lines->fieldIndex("fkje")).toDouble());
        QCOMPARE(amounts.join('|'), given);
        QCOMPARE(w->config().header->field("fkje").asFloat(), paidAfter);
        QCOMPARE(w->config().header->field("je").asFloat(), paidAfter);
    }

    // Another workstation settled the receipt while the payment was entered: the save would settle
    // it beyond its total, so it is refused and nothing is written.
    void settledMeanwhile()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "06", "CG2026120001", 1000, 100, 100);
        MessageRecorder messages;
        Tfrm_cgfkd* w = paymentWindow();
        newPayment(w, {{"CG2026120001", 900}}, "900");
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, fkje, je) values ('FK2026120099', '08', '2026-12-03', 'G1',"
                " '供货公司', 500, 500)");
        db.exec("insert into ywmx (dh, djlx, cgdh, djlx1, fkje) values ('FK2026120099', '08', 'CG2026120001', '采购入库单', 500)");
        db.exec("update ywhz set fkje2 = 600 where dh = 'CG2026120001'");
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存失败：单据状态已被其他工作站改变，请刷新后重试！"});
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(settled(db, {"CG2026120001"}), QString("600"));
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '08'").toInt(), 1);
    }

    // Another workstation's payment of the receipt is still inside its transaction while this
    // one saves: the save waits for it, counts it, and is refused past the receipt's total.
    void paidAtOnceElsewhere()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "06", "CG2026120001", 1000);
        MessageRecorder messages;
        Tfrm_cgfkd* w = paymentWindow();
        newPayment(w, {{"CG2026120001", 600}}, "600");
        OtherSeat other(set, [](Database& o) {
            o.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, fkje, je) values ('FK2026129999', '08', '2026-12-03', 'G1',"
                   " '供货公司', 600, 600)");
            o.exec("insert into ywmx (dh, djlx, cgdh, djlx1, fkje) values ('FK2026129999', '08', 'CG2026120001',"
                   " '采购入库单', 600)");
            o.scalar("select fkje2 from ywhz where djlx = '06' and dh = 'CG2026120001'" + o.lockRows());
            o.exec("update ywhz set fkje2 = 600 where djlx = '06' and dh = 'CG2026120001'");
        });
        other.letGoWhenThisSeatBegins(300);
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(other.finish(), QString());
        QCOMPARE(messages.texts(), QStringList{"保存失败：单据状态已被其他工作站改变，请刷新后重试！"});
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '08'").toInt(), 1);
        QCOMPARE(db.scalar("select sum(fkje) from ywmx where djlx = '08' and cgdh = 'CG2026120001'").toDouble(), 600.0);
        QCOMPARE(settled(db, {"CG2026120001"}), QString("600"));
    }

    // The list's delete takes each allocation back, two decimals at most; another operator's
    // payment is neither changed nor deleted, an audited one opens read-only.
    void listRules()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "06", "CG-A", 1000, 500.0, 200);
        addDocument(db, "07", "CT-B", 300, 80, 30);
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, fkje, je, zdr, zdrid) values"
                " ('FK2026120001', '08', '2026-12-05', 'G1', '供货公司', 250, 250, :zdr, :zdrid),"
                " ('FK2026120002', '08', '2026-12-06', 'G1', '供货公司', 12.3456, 12.3456, :zdr, :zdrid),"
                " ('FK2026120003', '08', '2026-12-07', 'G1', '供货公司', 1, 1, '别人', '009')",
                {{"zdr", G.LoginUserName}, {"zdrid", G.LoginUserId}});
        db.exec("insert into ywmx (dh, djlx, cgdh, djlx1, fkje) values ('FK2026120001', '08', 'CG-A', '采购入库单', 287.6544),"
                " ('FK2026120001', '08', 'CT-B', '采购退货单', -50), ('FK2026120002', '08', 'CG-A', '采购入库单', 12.3456)");
        MessageRecorder messages;
        auto* list = WindowRegistry::instance<Tfrm_cgfkdlb>();
        list->reload();
        QCOMPARE(list->config().header->recordCount(), 3);

        QVERIFY(list->config().header->locate("dh", "FK2026120003"));
        list->ToolButton3Click();
        list->ToolButton2Click();
        QCOMPARE(messages.texts(), (QStringList{"不能修改别人填制的单据！", "不能删除别人填制的单据！"}));

        QVERIFY(list->config().header->locate("dh", "FK2026120001"));
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        list->ToolButton2Click();
        // What is left settled is stored as its amounts make it (200 + 12.3456), not rounded per document.
        QCOMPARE(settled(db, {"CG-A", "CT-B"}), QString("212.346/30"));
        QVERIFY(list->config().header->locate("dh", "FK2026120002"));
        messages.queue(Messages::Answer::Yes);
        list->ToolButton2Click();
        QCOMPARE(settled(db, {"CG-A", "CT-B"}), QString("200/30"));
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '08'").toInt(), 0);

        // Audited: 修改 says so and shows it for browsing; 删除 refuses.
        db.exec("update ywhz set sh = 1, zdr = :zdr where dh = 'FK2026120003'", {{"zdr", G.LoginUserName}});
        list->reload();
        QVERIFY(list->config().header->locate("dh", "FK2026120003"));
        messages.clear();
        ModalDriver shown([](QDialog*) { return 0; });
        list->ToolButton3Click();
        list->ToolButton2Click();
        QCOMPARE(messages.texts(), (QStringList{"单据已审核不能修改，请先取消审核！", "单据已审核，不能删除！"}));
        QCOMPARE(shown.shown(), QStringList{"Tfrm_cgfkd"});
        QCOMPARE(paymentWindow()->editState(), DocumentWindow::EditState::Browse);
    }

    // The prepayment offset and the discount are never typed negative: the minus key says so and
    // leaves 0; the total follows the three amounts.
    void amountsNeverNegative()
    {
        TestAccountSet set;
        addMasters(set.db());
        MessageRecorder messages;
        Tfrm_cgfkd* w = paymentWindow();
        w->ToolButton1Click();
        w->commitField("fkje", "300");
        for (const char* field : {"yfcd", "cgzr"}) {
            QLineEdit* edit = w->editorOf(field);
            edit->setText("12");
            QTest::keyClick(edit, Qt::Key_Minus);
            QCOMPARE(edit->text(), QString("0"));
            QCOMPARE(w->config().header->field(field).asFloat(), 0.0);
        }
        QCOMPARE(messages.texts(), (QStringList{"不能输入负数！", "不能输入负数！"}));
        w->commitField("cgzr", "20");
        QCOMPARE(w->config().header->field("je").asFloat(), 320.0);
    }

    // The list's query: the state takes effect as its text changes, typed or chosen.
    void queryByState()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, je, sh) values"
                " ('FK2026120001', '08', '2026-12-05', 'G1', '供货公司', 100, 1),"
                " ('FK2026120002', '08', '2026-12-06', 'G1', '供货公司', 200, 0)");
        auto* list = WindowRegistry::instance<Tfrm_cgfkdlb>();
        list->reload();
        ModalDriver driver([](QDialog* d) {
            auto* state = d->findChild<QComboBox*>("ComboBox4");
            state->setEditText("未审核");
            d->findChild<QPushButton*>("BitBtn1")->click();
            return 1;
        });
        list->ToolButton4Click();
        QCOMPARE(driver.shown(), QStringList{"Tfrm_cgfkdcx"});
        QCOMPARE(list->config().header->recordCount(), 1);
        QCOMPARE(list->config().header->str("dh"), QString("FK2026120002"));
    }

    // A receipt of 1130 being changed (修改 pressed while nothing was paid on it) down to 226,
    // while another workstation's payment of 500 on it is still inside its transaction: the save
    // waits for it and is refused, never leaving 500 paid on 226.
    void receiptChangedWhilePaid()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        auto* r = WindowRegistry::instance<Tfrm_cgd>();
        r->ToolButton1Click();
        typeHeader(*r, "供货公司");
        typeLine(*r, "A1", 10, 100);
        r->ToolButton4Click();
        const QString number = r->config().header->str("dh");
        r->ToolButton3Click();
        QCOMPARE(r->editState(), DocumentWindow::EditState::Edit);
        r->lineCellEdited("sl", "2");
        OtherSeat other(set, [number](Database& o) {
            o.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, fkje, je) values ('FK2026129999', '08', '2026-12-03', 'G1',"
                   " '供货公司', 500, 500)");
            o.exec("insert into ywmx (dh, djlx, cgdh, djlx1, fkje) values ('FK2026129999', '08', :dh, '采购入库单', 500)",
                   {{"dh", number}});
            o.scalar("select fkje2 from ywhz where djlx = '06' and dh = :dh" + o.lockRows(), {{"dh", number}});
            o.exec("update ywhz set fkje2 = 500 where djlx = '06' and dh = :dh", {{"dh", number}});
        });
        other.letGoWhenThisSeatBegins(300);
        messages.clear();
        r->ToolButton4Click();
        QCOMPARE(other.finish(), QString());
        QCOMPARE(messages.texts(), QStringList{"单据状态已被其他工作站改变，请刷新后重试！"});
        QCOMPARE(r->editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(r->config().header->field("je").asFloat(), 1130.0);
        QCOMPARE(db.scalar("select je from ywhz where djlx = '06' and dh = :dh", {{"dh", number}}).toDouble(), 1130.0);
        QCOMPARE(settled(db, {number}), QString("500"));
    }

    // A payment of a receipt that another workstation deleted after it was picked: refused,
    // nothing written, the input kept.
    void paymentOnDeletedReceipt()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocument(db, "06", "CG2026120001", 1000);
        MessageRecorder messages;
        Tfrm_cgfkd* w = paymentWindow();
        newPayment(w, {{"CG2026120001", 600}}, "600");
        db.exec("delete from ywhz where djlx = '06' and dh = 'CG2026120001'");
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{RelatedRecordRefusal("采购入库单 CG2026120001", true).message()});
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(lines(w), QString("CG2026120001:0:1000:600"));
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '08'").toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '08'").toInt(), 0);
    }
};

LC_TEST(PurchasePaymentTest)
#include "PurchasePaymentTest.moc"
