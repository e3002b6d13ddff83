/*
 * Drives the save of five sales document windows through the window registry, checking both its
 * refusals and its success. Small factories return functions that each spoil an otherwise complete
 * document in one way; ordered lists pair each of them with the message the save must then give.
 * One test enters a complete document, spoils it from the end of its list back to the chosen check
 * and expects that check's message alone and nothing stored. The other saves the document
 * unspoiled and reads the stored rows back. List order is therefore test data: a breaker moved to
 * another position changes what is asserted.
 */
#include "GlobalState.h"
#include "SalesFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <functional>

LC_BOTH_BACKENDS

using namespace SalesFixture;

namespace {
using Breaker = std::function<void(DocumentWindow&, Database&)>;
struct SaveCheck {
    QString name;
    Breaker breakIt;
    QString message;
};

void setHeader(DocumentWindow& w, const char* field, const QVariant& value)
{
    // Writes the header row directly instead of going through commitField, so a breaker can leave
    // values that contradict each other.
    w.config().header->setValue(QLatin1String(field), value);
}

// One breaker per check of the save, in the order the window checks them.
Breaker audited() { return [](DocumentWindow& w, Database&) { setHeader(w, "sh", 1); }; }
Breaker browsing() { return [](DocumentWindow& w, Database&) { w.setEditState(DocumentWindow::EditState::Browse); }; }
// The lambda outlives this call and keeps only the pointer, so pass a string literal or something
// that lives as long.
Breaker dated(const char* date) { return [date](DocumentWindow& w, Database&) { setHeader(w, "rq", date); }; }
// Blanks rather than an empty string: the save has to treat a number of spaces as missing.
Breaker noNumber() { return [](DocumentWindow& w, Database&) { setHeader(w, "dh", "  "); }; }
Breaker cleared(const char* field) { return [field](DocumentWindow& w, Database&) { setHeader(w, field, ""); }; }
// Touches no field, so it only breaks the document while enterComplete leaves the department
// empty; the same goes for the handler below.
Breaker departmentRequired() { return [](DocumentWindow&, Database&) { G.DepartmentRequired = true; }; }
Breaker handlerRequired() { return [](DocumentWindow&, Database&) { G.HandlerRequired = true; }; }
Breaker accountWithoutAmount()
{
    return [](DocumentWindow& w, Database&) {
        setHeader(w, "yhzhid", "01");
        setHeader(w, "yhzh", "现金");
        setHeader(w, "skje", QVariant());
    };
}
Breaker amountWithoutAccount()
{
    return [](DocumentWindow& w, Database&) {
        setHeader(w, "yhzhid", "");
        setHeader(w, "yhzh", "");
        setHeader(w, "skje", 50);
    };
}
Breaker numberTaken()
{
    return [](DocumentWindow& w, Database& db) {
        // Built from the window's own prefix and stored under its own kind, so the clash is with a
        // document of the same kind. checksInOrder excludes this ending from its count of stored
        // headers.
        const QString taken = w.config().prefix + "2026120009";
        db.exec("insert into ywhz (dh, djlx, rq) values (:dh, :kind, '2026-12-01')",
                {{"dh", taken}, {"kind", w.config().kind}});
        setHeader(w, "dh", taken);
    };
}
Breaker noLines()
{
    return [](DocumentWindow& w, Database&) {
        // For goods documents only: config().lines can be null for a kind without lines, and this
        // dereferences it.
        Query* l = w.config().lines;
        while (!l->isEmpty())
            l->remove();
    };
}
// Needs a line to spoil, so it has to run before noLines empties the document; the backwards loop
// in checksInOrder sees to that.
Breaker incompleteLine() { return [](DocumentWindow& w, Database&) { w.config().lines->last(); w.config().lines->setValue("sl", 0); }; }

const QString before = QStringLiteral("单据日期不能小于开帐日期！");

QList<SaveCheck> goodsDocumentChecks(const QString& kind)
{
    // A return pays money out, so kind 11 expects "付款帐户已选，付款金额不能为空！" where 10 and 09 expect the
    // same sentence with 收款.
    const QString money = kind == "11" ? QStringLiteral("付款") : QStringLiteral("收款");
    // The taken number comes after the check for lines here, whereas headerOnlyChecks expects it
    // ahead of the empty number.
    return {{"audited", audited(), "请先进行反审核！"},
            {"before the opening date", dated("2025-12-31"), before},
            {"no number", noNumber(), "单号不能为空，请输入！"},
            {"no customer", cleared("wldw"), "客户不能为空，请选择！"},
            {"department required", departmentRequired(), "部门不能为空，请选择！"},
            {"handler required", handlerRequired(), "经办人不能为空，请选择！"},
            {"no warehouse", cleared("ck"), "仓库不能为空，请选择！"},
            {"account without amount", accountWithoutAmount(), money + "帐户已选，" + money + "金额不能为空！"},
            {"amount without account", amountWithoutAccount(), money + "金额已输入,请选择" + money + "帐户！"},
            {"no lines", noLines(), "单据体不能为空，请输入！"},
            {"number taken", numberTaken(), "单号已存在，请重新输入！"},
            {"incomplete line", incompleteLine(), "单据体资料不完整，请确认！"}};
}

QList<SaveCheck> headerOnlyChecks(const QString& kind)
{
    const bool opening = kind == "02";
    QList<SaveCheck> checks{{"audited", audited(), "请先进行反审核！"},
                            {"browsing", browsing(), "请确认是否处于新增或修改状态！"}};
    // The date rule is reversed for kind 02: the opening date itself is already too late, while
    // the other kinds refuse the day before it.
    if (opening)
        checks << SaveCheck{"on the opening date", dated("2026-01-01"), "日期：[2026-01-01] 不能大于等于开帐日期：[2026-01-01]"};
    else
        checks << SaveCheck{"before the opening date", dated("2025-12-31"), before};
    checks << SaveCheck{"number taken", numberTaken(), "单号已存在，请重新输入！"}
           << SaveCheck{"no number", noNumber(), "单号不能为空，请输入！"}
           << SaveCheck{"no customer", cleared("wldw"), "客户不能为空，请选择！"}
           << SaveCheck{"department required", departmentRequired(), "部门不能为空，请选择！"}
           << SaveCheck{"handler required", handlerRequired(), "经办人不能为空，请选择！"};
    if (opening)
        checks << SaveCheck{"no amount", cleared("je"), "应收金额不能小于等于0，请输入！"};
    else
        checks << SaveCheck{"no account", cleared("yhzh"), "收款帐户不能为空，请选择！"}
               << SaveCheck{"no amount", cleared("je"), "收款金额不能小于等于0，请输入！"};
    return checks;
}

struct Kind {
    QString window;
    QString kind;
};
const QList<Kind> kinds{{"Tfrm_xsd", "10"}, {"Tfrm_xsthd", "11"}, {"Tfrm_xsdd", "09"}, {"Tfrm_qtskd", "26"}, {"Tfrm_ysqcd", "02"}};

QList<SaveCheck> checksOf(const QString& kind)
{
    // Has to agree with enterComplete, which types goods lines for exactly the kinds that get the
    // goods checks.
    return kind == "26" || kind == "02" ? headerOnlyChecks(kind) : goodsDocumentChecks(kind);
}

// A new document that saves as it stands.
void enterComplete(DocumentWindow& w, const QString& kind)
{
    w.ToolButton1Click();
    typeHeader(w, "客户甲");
    if (kind == "26") {
        setHeader(w, "yhzhid", "02");
        setHeader(w, "yhzh", "工商银行");
        setHeader(w, "je", 300);
    } else if (kind == "02") {
        // The last day that passes for this kind, since 2026-01-01 is refused.
        setHeader(w, "rq", "2025-12-31");
        setHeader(w, "je", 1000);
    } else {
        typeLine(w, "A1", 2, 25);
        typeLine(w, "A2", 1, 8);
    }
}
} // namespace

class SalesSaveChecksTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // Each row breaks its check and every later one: the window names the first in its order and
    // writes nothing.
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kind");
        // Only the position is stored; the test rebuilds the list with checksOf, so both must see
        // the same order. Three goods kinds with 12 checks, 10 for kind 26 and 9 for kind 02 give
        // 55 rows.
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
        // 20 of each covers the 2 and 1 typed, so no stock message mixes with the expected ones.
        addStock(set.db(), "C1", "A1", 20);
        addStock(set.db(), "C1", "A2", 20);
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        MessageRecorder messages;
        enterComplete(*w, kind);
        const QList<SaveCheck> checks = checksOf(kind);
        // Runs backwards because breakers share fields and the last write wins. For "no number" on
        // a delivery, numberTaken first puts a used number into dh, then noNumber blanks it;
        // forwards, the used number would remain and the expected check would pass.
        for (int i = checks.size() - 1; i >= check; --i)
            checks.at(i).breakIt(*w, set.db());
        // Taken after the breakers, because browsing() itself changes the state; a refused save
        // must leave whatever state it found.
        const DocumentWindow::EditState broken = w->editState();
        // Entry and breakers must have been silent, so that the one message compared below can
        // only come from the save.
        QCOMPARE(messages.texts(), QStringList());
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{checks.at(check).message});
        QCOMPARE(w->editState(), broken);
        QCOMPARE(count(set.db(), "select count(*) from ywhz where djlx <> '06' and dh not like '%2026120009'"), 0);
        QCOMPARE(count(set.db(), "select count(*) from ywmx where djlx <> '06'"), 0);
    }

    // The complete documents save with the kind's confirmation, their totals and the settled
    // amount of a delivery or return set to what was received or refunded with it.
    void completeDocumentsSave_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("amounts");  // je/skje/skje2 of the stored header
        // 2 × 25 plus 13% is 56.50 and 1 × 8 plus 13% is 9.04, together 65.54; the 40 received
        // shows up as both skje and skje2.
        QTest::newRow("delivery") << "Tfrm_xsd" << "10" << "存盘完成！" << "65.54/40/40";
        QTest::newRow("return") << "Tfrm_xsthd" << "11" << "存盘完成！" << "65.54/40/40";
        // An order keeps the 40 in skje but settles nothing, so skje2 stays 0.
        QTest::newRow("order") << "Tfrm_xsdd" << "09" << "存盘完成！" << "65.54/40/0";
        QTest::newRow("other receipt") << "Tfrm_qtskd" << "26" << "保存成功！" << "300/0/0";
        QTest::newRow("opening receivable") << "Tfrm_ysqcd" << "02" << "保存成功！" << "1000/0/0";
    }
    void completeDocumentsSave()
    {
        QFETCH(QString, window);
        QFETCH(QString, kind);
        QFETCH(QString, saved);
        QFETCH(QString, amounts);
        TestAccountSet set;
        addMasters(set.db());
        addStock(set.db(), "C1", "A1", 20);
        addStock(set.db(), "C1", "A2", 20);
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        MessageRecorder messages;
        enterComplete(*w, kind);
        // Account and amount go in together, as either alone is refused. Kinds without lines
        // already got their account or amount in enterComplete.
        if (w->config().lines) {
            setHeader(*w, "yhzhid", "01");
            setHeader(*w, "yhzh", "现金");
            w->commitField("skje", "40");
        }
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{saved});
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        const QString number = w->config().header->str("dh");
        QCOMPARE(number, G.CurrentDocNo);
        QCOMPARE(number.left(2), w->config().prefix);
        // Reads the row back from the database, since the window's header would show the typed
        // values even if they were not stored.
        Query stored(dm->ADOConnection1);
        stored.open("select je, skje, skje2, zdr from ywhz where dh = :dh and djlx = :kind", {{"dh", number}, {"kind", kind}});
        QCOMPARE(stored.str("zdr"), G.LoginUserName);
        // 2 × 25 and 1 × 8 at 13%, each line rounded on its own.
        QCOMPARE(QStringList({QString::number(stored.field("je").asFloat()), QString::number(stored.field("skje").asFloat()),
                              QString::number(stored.field("skje2").asFloat())})
                     .join('/'),
                 amounts);
        QCOMPARE(count(set.db(), "select count(*) from ywmx where dh = :dh and djlx = :kind and djlxmc = :name",
                       {{"dh", number}, {"kind", kind}, {"name", w->config().kindName}}),
                 w->config().lines ? 2 : 0);
    }
};

LC_TEST(SalesSaveChecksTest)
#include "SalesSaveChecksTest.moc"
