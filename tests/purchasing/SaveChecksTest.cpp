/*
 * Checks what happens when purchasing documents are saved: which refusal comes first, what a good
 * document stores, and how a return is held against stock. The expected refusals are lists of
 * SaveCheck in the window's own order, each pairing a change that spoils the document with the
 * message it must bring. A test opens a window by name, fills it with enterComplete, applies the
 * breakers from the back of the list and presses save. The messages, the edit state and the stored
 * rows are then compared.
 */
#include "GlobalState.h"
#include "PurchaseFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cgd.h"
#include "Tfrm_cgdd.h"
#include "Tfrm_cgthd.h"
#include "Tfrm_qtfkd.h"
#include "Tfrm_yfqcd.h"
#include "WindowRegistry.h"

#include <functional>

LC_BOTH_BACKENDS

using namespace PurchaseFixture;

namespace {
using Breaker = std::function<void(DocumentWindow&, Database&)>;
// The position in the list is part of the expectation: it stands for the place of the check in the
// window's order. The name only labels the test row, while the message must match exactly.
struct SaveCheck {
    QString name;
    Breaker breakIt;
    QString message;
};

// Writes straight to the header data and not through commitField, which the return test uses to
// change the warehouse.
void setHeader(DocumentWindow& w, const char* field, const QVariant& value)
{
    w.config().header->setValue(QLatin1String(field), value);
}

// One breaker per check of the save, in the order the window checks them.
Breaker audited() { return [](DocumentWindow& w, Database&) { setHeader(w, "sh", 1); }; }
Breaker browsing() { return [](DocumentWindow& w, Database&) { w.setEditState(DocumentWindow::EditState::Browse); }; }
// The lambda keeps the bare pointer, so the argument must outlive it; the callers pass string
// literals.
Breaker dated(const char* date) { return [date](DocumentWindow& w, Database&) { setHeader(w, "rq", date); }; }
// Blanks instead of an empty string: a number made of spaces must be refused as empty too.
Breaker noNumber() { return [](DocumentWindow& w, Database&) { setHeader(w, "dh", "  "); }; }
Breaker cleared(const char* field) { return [field](DocumentWindow& w, Database&) { setHeader(w, field, ""); }; }
// Only the setting changes. The check can fire because the completed document has no department;
// filling one in enterComplete would break this row.
Breaker departmentRequired() { return [](DocumentWindow&, Database&) { G.DepartmentRequired = true; }; }
Breaker handlerRequired() { return [](DocumentWindow&, Database&) { G.HandlerRequired = true; }; }
// Writes the account as well as the amount, because amountWithout has already run when both apply.
// It left 50 with no account; this turns that into account 01 with no amount, so the first of the
// two messages is due.
Breaker accountWithout(const char* amount)
{
    return [amount](DocumentWindow& w, Database&) {
        setHeader(w, "yhzhid", "01");
        setHeader(w, "yhzh", "现金");
        setHeader(w, amount, QVariant());
    };
}
Breaker amountWithout(const char* amount)
{
    return [amount](DocumentWindow& w, Database&) {
        setHeader(w, "yhzhid", "");
        setHeader(w, "yhzh", "");
        setHeader(w, amount, 50);
    };
}
// Stores a header under the number before giving it to the document, for example CG2026120009 for
// a receipt. The fixed ending lets checksInOrder leave this row out of its count.
Breaker numberTaken()
{
    return [](DocumentWindow& w, Database& db) {
        const QString taken = w.config().prefix + "2026120009";
        db.exec("insert into ywhz (dh, djlx, rq) values (:dh, :kind, '2026-12-01')",
                {{"dh", taken}, {"kind", w.config().kind}});
        setHeader(w, "dh", taken);
    };
}
Breaker noLines()
{
    return [](DocumentWindow& w, Database&) {
        Query* l = w.config().lines;
        while (!l->isEmpty())
            l->remove();
    };
}
// Needs a line to spoil, so it has to run before noLines; applying the list backwards sees to
// that.
Breaker incompleteLine() { return [](DocumentWindow& w, Database&) { w.config().lines->last(); w.config().lines->setValue("sl", 0); }; }

const QString before = QStringLiteral("单据日期不能小于开帐日期！");

// For receipts, orders and returns. Only the return has a check for the browse state, and its
// account messages speak of money received where the others speak of money paid.
QList<SaveCheck> goodsDocumentChecks(const QString& kind)
{
    const bool isReturn = kind == "07";
    QList<SaveCheck> checks{{"audited", audited(), "请先进行反审核！"}};
    if (isReturn)
        checks << SaveCheck{"browsing", browsing(), "请确认是否处于新增或修改状态！"};
    checks << SaveCheck{"before the opening date", dated("2025-12-31"), before}
           << SaveCheck{"no number", noNumber(), "单号不能为空，请输入！"}
           << SaveCheck{"no supplier", cleared("wldw"), "供应商不能为空，请选择！"}
           << SaveCheck{"department required", departmentRequired(), "部门不能为空，请选择！"}
           << SaveCheck{"handler required", handlerRequired(), "经办人不能为空，请选择！"}
           << SaveCheck{"no warehouse", cleared("ck"), "仓库不能为空，请选择！"};
    if (isReturn)
        checks << SaveCheck{"account without refund", accountWithout("fkje"), "收款帐户已选，收款金额不能为空！"}
               << SaveCheck{"refund without account", amountWithout("fkje"), "收款金额已输入,请选择收款帐户！"};
    else
        checks << SaveCheck{"account without amount", accountWithout("fkje"), "付款帐户已选，付款金额不能为空！"}
               << SaveCheck{"amount without account", amountWithout("fkje"), "付款金额已输入,请选择付款帐户！"};
    checks << SaveCheck{"no lines", noLines(), "单据体不能为空，请输入！"}
           << SaveCheck{"number taken", numberTaken(), "单号已存在，请重新输入！"}
           << SaveCheck{"incomplete line", incompleteLine(), "单据体资料不完整，请确认！"};
    return checks;
}

// For kinds 27 and 03, which have no lines. Here the taken number is checked before the empty one,
// the reverse of the goods documents.
QList<SaveCheck> headerOnlyChecks(const QString& kind)
{
    const bool opening = kind == "03";
    QList<SaveCheck> checks{{"audited", audited(), "请先进行反审核！"},
                            {"browsing", browsing(), "请确认是否处于新增或修改状态！"}};
    // The opening date is 2026-01-01. An opening payable must lie before it, so that day itself is
    // refused; the other payment is refused on the day before, 2025-12-31.
    if (opening)
        checks << SaveCheck{"on the opening date", dated("2026-01-01"), "日期：[2026-01-01] 不能大于等于开帐日期：[2026-01-01]"};
    else
        checks << SaveCheck{"before the opening date", dated("2025-12-31"), before};
    checks << SaveCheck{"number taken", numberTaken(), "单号已存在，请重新输入！"}
           << SaveCheck{"no number", noNumber(), "单号不能为空，请输入！"}
           << SaveCheck{"no supplier", cleared("wldw"), "供应商不能为空，请选择！"}
           << SaveCheck{"department required", departmentRequired(), "部门不能为空，请选择！"}
           << SaveCheck{"handler required", handlerRequired(), "经办人不能为空，请选择！"};
    if (opening)
        checks << SaveCheck{"no amount", cleared("je"), "应付金额不能小于等于0，请输入！"};
    else
        checks << SaveCheck{"no account", cleared("yhzh"), "付款帐户不能为空，请选择！"}
               << SaveCheck{"no amount", cleared("je"), "付款金额不能小于等于0，请输入！"};
    return checks;
}

// The window name is looked up in WindowRegistry; the kind is the code stored in djlx, and it also
// selects the list of checks.
struct Kind {
    QString window;
    QString kind;
};
const QList<Kind> kinds{{"Tfrm_cgd", "06"}, {"Tfrm_cgthd", "07"}, {"Tfrm_cgdd", "05"}, {"Tfrm_qtfkd", "27"}, {"Tfrm_yfqcd", "03"}};

QList<SaveCheck> checksOf(const QString& kind)
{
    return kind == "27" || kind == "03" ? headerOnlyChecks(kind) : goodsDocumentChecks(kind);
}

// A new document that saves as it stands.
void enterComplete(DocumentWindow& w, const QString& kind)
{
    w.ToolButton1Click();
    typeHeader(w, "供货");
    if (kind == "27") {
        setHeader(w, "yhzhid", "02");
        setHeader(w, "yhzh", "工商银行");
        setHeader(w, "je", 300);
    } else if (kind == "03") {
        // The opening payable needs a date before the opening date, so 2025-12-31, refused for the
        // other kinds, is the valid one here.
        setHeader(w, "rq", "2025-12-31");
        setHeader(w, "je", 1000);
    } else {
        typeLine(w, "A1", 2, 25);
        typeLine(w, "A2", 1, 8);
    }
}
} // namespace

class SaveChecksTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // Each row breaks its check and every later one: the window names the first in its order and
    // writes nothing.
    void checksInOrder_data()
    {
        // The row carries an index rather than the check itself; the test rebuilds the same list
        // from the kind and picks the entry by that index.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("check");
        for (const Kind& k : kinds) {
            const QList<SaveCheck> checks = checksOf(k.kind);
            for (int i = 0; i < checks.size(); ++i)
                QTest::newRow(qPrintable(k.window + ": " + checks.at(i).name)) << k.window << k.kind << i;
        }
    }
    void checksInOrder()
    {
        QFETCH(QString, window);
        QFETCH(QString, kind);
        QFETCH(int, check);
        TestAccountSet set;
        addMasters(set.db());
        G.AllowNegativeStock = true;  // the return's lines go out of an empty warehouse
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        MessageRecorder messages;
        enterComplete(*w, kind);
        const QList<SaveCheck> checks = checksOf(kind);
        // Backwards, so that where two breakers write the same field the earlier check has the
        // last word. For kind 27 and "no account", the amount is emptied first and then the
        // account name, and the message must still be the one about the account.
        for (int i = checks.size() - 1; i >= check; --i)
            checks.at(i).breakIt(*w, set.db());
        // Taken after the breakers, since one of them switches to Browse itself; a refused save
        // must leave the state as it found it. The empty message list shows that the message
        // compared next comes from the save.
        const DocumentWindow::EditState broken = w->editState();
        QCOMPARE(messages.texts(), QStringList());
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{checks.at(check).message});
        QCOMPARE(w->editState(), broken);
        // The header planted by numberTaken is left out whatever its prefix. That breaker adds no
        // lines, so ywmx must be empty without exception.
        QCOMPARE(count(set.db(), "select count(*) from ywhz where dh not like '%2026120009'"), 0);
        QCOMPARE(count(set.db(), "select count(*) from ywmx"), 0);
    }

    // The complete documents save, with the kind's confirmation and amounts.
    void completeDocumentsSave_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("amounts");  // je/fkje2 of the stored header
        // 2 × 25 with 13% tax is 56.50 and 1 × 8 is 9.04, together 65.54. Nothing is paid, so the
        // part after the slash is 0; it stays blank for the kinds where fkje2 is not compared.
        QTest::newRow("receipt") << "Tfrm_cgd" << "06" << "存盘完成！" << "65.54/0";
        QTest::newRow("return") << "Tfrm_cgthd" << "07" << "存盘完成！" << "65.54/0";
        QTest::newRow("order") << "Tfrm_cgdd" << "05" << "存盘完成！" << "65.54/";
        QTest::newRow("other payment") << "Tfrm_qtfkd" << "27" << "保存成功！" << "300/";
        QTest::newRow("opening payable") << "Tfrm_yfqcd" << "03" << "保存成功！" << "1000/";
    }
    void completeDocumentsSave()
    {
        QFETCH(QString, window);
        QFETCH(QString, kind);
        QFETCH(QString, saved);
        QFETCH(QString, amounts);
        TestAccountSet set;
        addMasters(set.db());
        // An earlier receipt puts 20 of each goods into the warehouse, so the return has stock to
        // take its 2 and 1 from.
        set.db().exec("insert into ywhz (dh, djlx, rq, wlid, ckid) values ('CG2026110001', '06', '2026-11-01', 'G1', 'C1')");
        set.db().exec("insert into ywmx (dh, djlx, bh, sl) values ('CG2026110001', '06', 'A1', 20), ('CG2026110001', '06', 'A2', 20)");
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        MessageRecorder messages;
        enterComplete(*w, kind);
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{saved});
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        const QString number = w->config().header->str("dh");
        QCOMPARE(number, G.CurrentDocNo);
        QCOMPARE(set.db().scalar("select zdr from ywhz where dh = :dh and djlx = :kind", {{"dh", number}, {"kind", kind}}).toString(),
                 G.LoginUserName);
        // Header amount: the tax-inclusive sum of the lines (2 × 25 and 1 × 8 at 13%), each line
        // rounded on its own; fkje2 follows the amount paid.
        Query stored(dm->ADOConnection1);
        stored.open("select je, fkje2 from ywhz where dh = :dh and djlx = :kind", {{"dh", number}, {"kind", kind}});
        // QString::number drops trailing zeros, which is why the expected texts read 0, 300 and
        // 1000 without decimals.
        const QString fkje2 = kind == "06" || kind == "07" ? QString::number(stored.field("fkje2").asFloat()) : QString();
        QCOMPARE(QString::number(stored.field("je").asFloat()) + "/" + fkje2, amounts);
        // The lines pointer is null for the kinds with a header only, and no stored lines are
        // expected then. The number in the condition keeps the earlier receipt's lines out.
        QCOMPARE(count(set.db(), "select count(*) from ywmx where dh = :dh and djlx = :kind and djlxmc = :name",
                       {{"dh", number}, {"kind", kind}, {"name", w->config().kindName}}),
                 w->config().lines ? 2 : 0);
    }

    // 保存 of a return counts its lines against the stock as they stand at the save, with negative
    // stock forbidden: each quantity may have passed when it was typed.
    void returnCountsTheStockAtSave_data()
    {
        QTest::addColumn<QString>("warehouse");  // the header's warehouse at the save
        QTest::addColumn<QList<int>>("quantities");  // lines of 机油 (5 in 一号库)
        QTest::addColumn<int>("shortLine");       // -1: saved
        QTest::newRow("within the stock") << "一号库" << QList<int>{2, 3} << -1;
        QTest::newRow("two lines of one goods") << "一号库" << QList<int>{3, 3} << 1;
        QTest::newRow("warehouse changed after the lines") << "二号库" << QList<int>{5} << 0;
    }
    void returnCountsTheStockAtSave()
    {
        QFETCH(QString, warehouse);
        QFETCH(QList<int>, quantities);
        QFETCH(int, shortLine);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        db.exec("insert into ywhz (dh, djlx, rq, wlid, ckid) values ('CG2026110001', '06', '2026-11-01', 'G1', 'C1')");
        db.exec("insert into ywmx (dh, djlx, bh, sl) values ('CG2026110001', '06', 'A1', 5)");
        G.AllowNegativeStock = false;
        G.WarnSafeStock = false;
        auto* w = WindowRegistry::instance<Tfrm_cgthd>();
        MessageRecorder messages;
        w->ToolButton1Click();
        typeHeader(*w, "供货公司");
        for (int quantity : quantities)
            typeLine(*w, "A1", quantity);
        // Set after the lines on purpose: their quantities were entered against the earlier
        // warehouse.
        w->commitField("ck", warehouse);
        // Drops whatever came up while typing, so only the messages of the save are compared.
        messages.clear();
        w->ToolButton4Click();
        const int stored = count(db, "select count(*) from ywmx where djlx = '07'");
        if (shortLine < 0) {
            QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
            QCOMPARE(stored, int(quantities.size()));
            return;
        }
        QCOMPARE(messages.texts(), QStringList{"库存不足，不能出库 ！"});
        QCOMPARE(messages.boxes().last().caption, QString("提示"));
        // The refused save leaves the short line current, which shows the operator which one to
        // correct.
        QCOMPARE(w->config().lines->row(), shortLine);
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(stored, 0);
        // The header is counted as well as the lines, so a save that stopped halfway and left a
        // bare header would be noticed.
        QCOMPARE(count(db, "select count(*) from ywhz where djlx = '07'"), 0);
    }
};

LC_TEST(SaveChecksTest)
#include "SaveChecksTest.moc"
