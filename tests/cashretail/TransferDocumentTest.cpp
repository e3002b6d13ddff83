/*
 * Drives the transfer document window, its list and its query dialog through their button
 * handlers, then compares the messages shown, the rows stored and the globals filled in for
 * printing. The saving, auditing and printing tests start from one complete entry made by
 * enterComplete, which needs an open account set with its masters added. Windows come from
 * WindowRegistry and the settings live in G, so a test that leaves an entry unsaved puts the
 * window back to browsing and cancels the pending header. The query test skips the entry and
 * inserts its rows directly.
 */
#include "CashFixture.h"
#include "DocumentListWindow.h"
#include "DocumentOpeners.h"
#include "GlobalState.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_yhcqkd.h"
#include "Tfrm_yhcqkdcx.h"
#include "Tfrm_yhcqkdlb.h"
#include "WindowRegistry.h"

#include <QLineEdit>
#include <QToolButton>
#include <functional>

LC_BOTH_BACKENDS

using namespace CashFixture;

namespace {
using Breaker = std::function<void(DocumentWindow&, Database&)>;
// One refusal of the save: the label of its test row, the change that provokes it, and the exact
// message expected.
struct SaveCheck {
    QString name;
    Breaker breakIt;
    QString message;
};

// Writes straight into the header query rather than through commitField, so a breaker can put in a
// value such as a blank number or a zero amount.
void setHeader(DocumentWindow& w, const char* field, const QVariant& value)
{
    w.config().header->setValue(QLatin1String(field), value);
}

// The to-account is a code and a name in two header fields; both are set together so that they
// keep naming the same account.
void chooseTo(DocumentWindow& w, const QString& code, const QString& name)
{
    setHeader(w, "yhzhid1", code);
    setHeader(w, "yhzh1", name);
}

// The checks of 保存 in the order the window makes them; each breaker breaks its own.
QList<SaveCheck> saveChecks()
{
    return {
        {"browsing", [](DocumentWindow& w, Database&) { w.setEditState(DocumentWindow::EditState::Browse); },
         "请确认是否处于新增或修改状态！"},
        {"number taken",
         [](DocumentWindow& w, Database& db) {
             // The stored row makes the number a duplicate. It stays in ywhz after the refused
             // save, which is why checksInOrder leaves this number out of its count.
             db.exec("insert into ywhz (dh, djlx, rq) values ('CQ2026120009', '22', '2026-12-01')");
             setHeader(w, "dh", "CQ2026120009");
         },
         "单号已存在，请重新输入！"},
        {"before the opening date", [](DocumentWindow& w, Database&) { setHeader(w, "rq", "2025-12-31"); },
         "单据日期不能小于开帐日期！"},
        {"no number", [](DocumentWindow& w, Database&) { setHeader(w, "dh", "  "); }, "单号不能为空，请输入！"},
        {"department required", [](DocumentWindow&, Database&) { G.DepartmentRequired = true; }, "部门不能为空，请选择！"},
        {"handler required", [](DocumentWindow&, Database&) { G.HandlerRequired = true; }, "经办人不能为空，请选择！"},
        {"no from-account", [](DocumentWindow& w, Database&) { chooseAccount(w, "", ""); }, "转出帐户不能为空！"},
        {"no to-account", [](DocumentWindow& w, Database&) { chooseTo(w, "", ""); }, "转入帐户不能为空！"},
        {"no amount", [](DocumentWindow& w, Database&) { setHeader(w, "je", 0); }, "金额不能小于等于0，请输入！"},
        {"the same account twice", [](DocumentWindow& w, Database&) { chooseTo(w, "01", "现金"); },
         "转出帐户和转入帐户不能相同！"},
    };
}

// A new transfer that saves as it stands: 500 from the cash account into the bank.
Tfrm_yhcqkd* enterComplete()
{
    // The new document has to be started before the fields are filled, since the values go into
    // its header. The window is returned unsaved and still in entry.
    auto* w = WindowRegistry::instance<Tfrm_yhcqkd>();
    w->ToolButton1Click();
    chooseAccount(*w, "01", "现金");
    chooseTo(*w, "02", "工商银行");
    w->commitField("je", "500");
    w->commitField("pjh", "XJ-7");
    return w;
}

// Puts the stored transfer into one string for comparing: the listed fields in order, then the
// amount and the audit flag. Empty fields stay as empty places, so "系统管理员///500/0" reads as maker,
// no wlid, no auditor, 500, not audited. Any row count but one comes back as text such as "0
// rows", which then shows in the failed comparison.
QString stored(Database& db, const QString& number)
{
    Query h(&db);
    h.open("select * from ywhz where dh = :dh and djlx = '22'", {{"dh", number}});
    if (h.recordCount() != 1)
        return QString("%1 rows").arg(h.recordCount());
    QStringList v;
    for (const char* f : {"rq", "yhzhid", "yhzh", "yhzhid1", "yhzh1", "pjh", "zdr", "wlid", "shr"})
        v << h.str(f);
    v << QString::number(h.field("je").asFloat()) << QString::number(h.field("sh").asInteger());
    return v.join('/');
}
} // namespace

class TransferDocumentTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row as well, so a requirement switched on by one row's breaker can't
    // refuse the save of the next, even when that row failed before its own reset.
    void init()
    {
        LC_REQUIRE_BACKEND();
        G.DepartmentRequired = false;
        G.HandlerRequired = false;
    }

    // Each row breaks its check and every later one: the window names the first in its order and
    // writes nothing.
    void checksInOrder_data()
    {
        QTest::addColumn<int>("check");
        // The row carries an index, not the check itself, because the test also needs to know
        // which later checks to break.
        for (int i = 0; i < saveChecks().size(); ++i)
            QTest::newRow(qPrintable(saveChecks().at(i).name)) << i;
    }
    void checksInOrder()
    {
        QFETCH(int, check);
        TestAccountSet set;
        addMasters(set.db());
        MessageRecorder messages;
        DocumentWindow* w = enterComplete();
        QCOMPARE(messages.texts(), QStringList());
        const QList<SaveCheck> checks = saveChecks();
        // Goes from the last check down, because breakers share fields and the one run last wins.
        // For row 7 the to-account is first set to 01 by check 9, then emptied by check 7; going
        // upwards, 01 would stand and the empty to-account would never be met. In the same way the
        // taken number of check 1 replaces the blank of check 3.
        for (int i = checks.size() - 1; i >= check; --i)
            checks.at(i).breakIt(*w, set.db());
        // Browse for the first row and the entry state for the others; a refused save must leave
        // either as it was.
        const DocumentWindow::EditState broken = w->editState();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{checks.at(check).message});
        QCOMPARE(w->editState(), broken);
        QCOMPARE(set.db().scalar("select count(*) from ywhz where dh <> 'CQ2026120009'").toInt(), 0);
        w->setEditState(DocumentWindow::EditState::Browse);
        w->config().header->cancelBatch();
        G.DepartmentRequired = false;
        G.HandlerRequired = false;
    }

    // Saved under a number that another kind already uses; audited it can be neither changed nor
    // deleted; un-audited, the delete takes the transfer alone.
    void saveAuditDelete()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        // A document of kind 20 holds the number first. The transfer is still given CQ2026120001,
        // so its numbering looks at its own kind only.
        db.exec("insert into ywhz (dh, djlx, rq) values ('CQ2026120001', '20', '2026-12-01')");
        MessageRecorder messages;
        Tfrm_yhcqkd* w = enterComplete();
        QCOMPARE(w->config().header->str("dh"), QString("CQ2026120001"));
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(stored(db, "CQ2026120001"), QString("2026-12-15/01/现金/02/工商银行/XJ-7/系统管理员///500/0"));

        messages.clear();
        // The same handler audits and, pressed again further down, takes the audit back; the
        // caption of ToolButton8 shows which comes next.
        w->ToolButton9Click();
        QCOMPARE(w->findChild<QToolButton*>("ToolButton8")->text(), QString("反审"));
        w->ToolButton3Click();
        w->ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList({"审核完成！", "请先进行反审核！", "单据已审核，不能删除！"}));
        QCOMPARE(stored(db, "CQ2026120001"), QString("2026-12-15/01/现金/02/工商银行/XJ-7/系统管理员//系统管理员/500/1"));

        messages.clear();
        w->ToolButton9Click();
        // The answer must be queued before the click, as the delete asks its question inside the
        // handler.
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList({"反审核完成！", "是否确认删除！"}));
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '22'").toInt(), 0);
        // The one row left is the document of kind 20, so the delete matched the kind as well as
        // the number.
        QCOMPARE(db.scalar("select count(*) from ywhz where dh = 'CQ2026120001'").toInt(), 1);
    }

    // 打印 hands over the header and ten pairs, the remark last; the auditor is not among them.
    void print()
    {
        TestAccountSet set;
        addMasters(set.db());
        MessageRecorder messages;
        Tfrm_yhcqkd* w = enterComplete();
        w->commitField("bz", "存入备用金");
        ModalDriver printing([](QDialog*) { return 0; });
        w->ToolButton12Click();
        QStringList pairs;
        // Printing passes its values through two parallel lists in G, read here only up to
        // PrintVarCount. Fields left blank, such as the department, still take their place as
        // "部门=".
        for (int i = 0; i < G.PrintVarCount; ++i)
            pairs << G.PrintVarNames.at(i) + "=" + G.PrintVarValues.at(i);
        QCOMPARE(pairs, QStringList({"单据日期=2026-12-15", "单据编号=CQ2026120001", "部门=", "经办人=", "转出帐户=现金",
                                     "转入帐户=工商银行", "金额=500", "票据号=XJ-7", "制单人=系统管理员",
                                     "备注=存入备用金"}));
        QCOMPARE(G.PrintReportKey, QString("yhcqkd"));
        w->setEditState(DocumentWindow::EditState::Browse);
        w->config().header->cancelBatch();
    }

    // The list: 新增 opens a new transfer and logs it, 修改 opens it for a change; the kind opens
    // from a report row; 删除 takes the header.
    void list()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        db.exec("insert into ywhz (dh, djlx, rq, yhzhid, yhzh, yhzhid1, yhzh1, je, sh, zdr) values "
                "('CQ2026120001', '22', '2026-12-02', '01', '现金', '02', '工商银行', 80, 0, :zdr)",
                {{"zdr", G.LoginUserName}});
        auto* l = WindowRegistry::instance<Tfrm_yhcqkdlb>();
        l->show();
        MessageRecorder messages;
        QStringList seen;
        ModalDriver windows([&](QDialog* d) {
            // Notes each document window as its number and its edit state as an integer: 1 for the
            // new transfer, 2 for the one being changed, 0 for browsing. The new one gets
            // CQ2026120002 because CQ2026120001 is already stored.
            if (auto* w = qobject_cast<DocumentWindow*>(d))
                seen << QString("%1 %2").arg(w->config().header->str("dh")).arg(int(w->editState()));
            return 0;
        });
        l->ToolButton1Click();
        QCOMPARE(db.scalar("select title from sjlog order by id desc").toString(), QString("进入其他存取款单"));
        // The document window is reused by the next openings, so it is put back to browsing first.
        WindowRegistry::instance<Tfrm_yhcqkd>()->setEditState(DocumentWindow::EditState::Browse);
        l->reload();
        // The list's buttons act on the current row of its header query, so the row is located
        // again after each reload.
        QVERIFY(l->config().header->locate("dh", "CQ2026120001"));
        l->ToolButton3Click();
        WindowRegistry::instance<Tfrm_yhcqkd>()->setEditState(DocumentWindow::EditState::Browse);
        WindowRegistry::instance<Tfrm_yhcqkd>()->config().header->cancelBatch();
        // The account reports' drill-down shows the transfer for browsing.
        QVERIFY(DocumentOpeners::open("22", "CQ2026120001"));
        QCOMPARE(seen, QStringList({"CQ2026120002 1", "CQ2026120001 2", "CQ2026120001 0"}));
        l->reload();
        QVERIFY(l->config().header->locate("dh", "CQ2026120001"));
        messages.queue(Messages::Answer::Yes);
        l->ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList{"是否确认删除！"});
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '22'").toInt(), 0);
        l->hide();
    }

    // The query: the from- and to-account boxes filter their own columns.
    void queryDialog_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("found");
        QTest::newRow("all") << "" << "" << "CQ1 CQ2 CQ3";
        QTest::newRow("from the cash") << "现金" << "" << "CQ1 CQ2";
        QTest::newRow("into a bank") << "" << "银行" << "CQ1 CQ3";
        // The boxes match part of a name and must both hold: CQ1 goes into a bank but comes from
        // the cash, so only CQ3, from 建设银行 into 工商银行, is left.
        QTest::newRow("both boxes") << "银行" << "银行" << "CQ3";
    }
    void queryDialog()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, found);
        TestAccountSet set;
        // QS1 is of kind 20 but has a fitting date and from-account; it would turn up under "all"
        // and "from the cash" if the query did not keep to kind 22.
        set.db().exec("insert into ywhz (dh, djlx, rq, yhzh, yhzh1) values ('CQ1', '22', '2026-12-05', '现金', '工商银行'),"
                      " ('CQ2', '22', '2026-12-10', '现金', '备用金'), ('CQ3', '22', '2026-12-15', '建设银行', '工商银行'),"
                      " ('QS1', '20', '2026-12-10', '现金', '')");
        auto* dialog = WindowRegistry::instance<Tfrm_yhcqkdcx>();
        dialog->show();
        // December covers every inserted row, so the account boxes and the kind alone decide what
        // is found.
        dialog->DBDateTimeEditEh1->setDate(QDate(2026, 12, 1));
        dialog->DBDateTimeEditEh2->setDate(QDate(2026, 12, 31));
        dialog->findChild<QLineEdit*>("Edit2")->setText(from);
        dialog->findChild<QLineEdit*>("Edit3")->setText(to);
        dialog->BitBtn1Click();
        // The dialog leaves its result in this shared query of dm. The numbers are joined in the
        // query's own order, so that order is compared too.
        Query* h = dm->query("ado_yhcqkd");
        QStringList numbers;
        for (h->first(); !h->eof(); h->next())
            numbers << h->str("dh");
        QCOMPARE(numbers.join(' '), found);
    }
};

LC_TEST(TransferDocumentTest)
#include "TransferDocumentTest.moc"
