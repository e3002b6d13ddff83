/*
 * Checks what saving a stock document refuses and what it stores, for the seven windows listed in
 * kinds. checksOf builds a kind's list of checks in the order the window is expected to make them,
 * each pairing a breaker, which spoils an otherwise complete document, with the message it must
 * raise. checksInOrder fills in a complete document through enterComplete, applies breakers from
 * the end of the list back to the row's own, then saves and looks at message, edit state and
 * tables. completeDocumentsSave saves the same document unspoiled and reads the stored lines and
 * header back.
 */
#include "GlobalState.h"
#include "StockFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <functional>

LC_BOTH_BACKENDS

using namespace StockFixture;

namespace {
using Breaker = std::function<void(DocumentWindow&, Database&)>;
// One reason to refuse a save. Its place in the list returned by checksOf matters as much as its
// content, since that order is what the test asserts.
struct SaveCheck {
    QString name;
    Breaker breakIt;
    QString message;
};

void setHeader(DocumentWindow& w, const char* field, const QVariant& value)
{
    w.config().header->setValue(QLatin1String(field), value);
}

Breaker audited() { return [](DocumentWindow& w, Database&) { setHeader(w, "sh", 1); }; }
Breaker browsing() { return [](DocumentWindow& w, Database&) { w.setEditState(DocumentWindow::EditState::Browse); }; }
Breaker dated(const char* date) { return [date](DocumentWindow& w, Database&) { setHeader(w, "rq", date); }; }
// Two blanks rather than an empty text, so a number of spaces alone must count as missing.
Breaker noNumber() { return [](DocumentWindow& w, Database&) { setHeader(w, "dh", "  "); }; }
// The lambda keeps the pointer, not a copy of the text, and runs after this function has returned,
// so pass string literals only.
Breaker cleared(const char* field) { return [field](DocumentWindow& w, Database&) { setHeader(w, field, ""); }; }
Breaker departmentRequired() { return [](DocumentWindow&, Database&) { G.DepartmentRequired = true; }; }
Breaker handlerRequired() { return [](DocumentWindow&, Database&) { G.HandlerRequired = true; }; }
// The receiving warehouse another warehouse of the sending one's name.
Breaker sameWarehouse()
{
    return [](DocumentWindow& w, Database& db) {
        // The new warehouse has a code of its own and shares only the name, so the refusal has to
        // come from comparing names.
        db.exec("insert into ckda (bh, mc) values ('C3', '一号库')");
        setHeader(w, "ckid1", "C3");
        setHeader(w, "ck1", "一号库");
    };
}
Breaker numberTaken()
{
    return [](DocumentWindow& w, Database& db) {
        const QString taken = w.config().prefix + "2026120009";
        // Takes the number under the window's own kind and adds a header without lines, so the
        // count of ywmx rows is unaffected.
        db.exec("insert into ywhz (dh, djlx, rq) values (:dh, :kind, '2026-12-01')", {{"dh", taken}, {"kind", w.config().kind}});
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
// The last line without goods name (the sheet) or quantity (every other kind).
Breaker incompleteLine(const char* field)
{
    return [field](DocumentWindow& w, Database&) {
        // Spoils the last line and leaves the first complete, so a save that looked only at the
        // first line would fail the test.
        w.config().lines->last();
        // Wrapping the literal in QByteArray compares the characters; two const char pointers
        // would compare addresses.
        w.config().lines->setValue(QLatin1String(field), field == QByteArray("sl") ? QVariant(0) : QVariant(""));
    };
}

struct Kind {
    QString window;
    QString kind;
};
const QList<Kind> kinds{{"Tfrm_qtrkd", "14"}, {"Tfrm_qtckd", "15"}, {"Tfrm_spdbd", "16"}, {"Tfrm_sppdd", "17"},
                        {"Tfrm_pyrkd", "18"}, {"Tfrm_pkckd", "19"}, {"Tfrm_kcqc", "01"}};

QList<SaveCheck> checksOf(const QString& kind)
{
    QList<SaveCheck> checks{{"audited", audited(), "请先进行反审核！"},
                            {"browsing", browsing(), "请确认是否处于新增或修改状态！"}};
    // The opening date itself is already too late for kind 01, whereas the other kinds are refused
    // for the day before it.
    if (kind == "01")
        checks << SaveCheck{"on the opening date", dated("2026-01-01"), "日期：[2026-01-01] 不能大于等于开帐日期：[2026-01-01]"};
    else
        checks << SaveCheck{"before the opening date", dated("2025-12-31"), "单据日期不能小于开帐日期！"};
    checks << SaveCheck{"no number", noNumber(), "单号不能为空，请输入！"};
    // A transfer has three warehouse checks where the others have one, which makes its list twelve
    // long instead of ten and moves the later checks by two.
    if (kind == "16")
        checks << SaveCheck{"no sending warehouse", cleared("ck"), "发出仓不能为空，请输入！"}
               << SaveCheck{"no receiving warehouse", cleared("ck1"), "转入仓不能为空，请输入！"}
               << SaveCheck{"one warehouse on both sides", sameWarehouse(), "转入、转出仓不能相同！"};
    else
        checks << SaveCheck{"no warehouse", cleared("ck"), "仓库不能为空，请输入！"};
    checks << SaveCheck{"department required", departmentRequired(), "部门不能为空，请选择！"}
           << SaveCheck{"handler required", handlerRequired(), "经办人不能为空，请选择！"}
           << SaveCheck{"no lines", noLines(), "单据体不能为空，请输入！"}
           << SaveCheck{"number taken", numberTaken(), "单号已存在，请重新输入！"}
           << SaveCheck{"incomplete line", incompleteLine(kind == "17" ? "mc" : "sl"), "单据体资料不完整，请确认！"};
    return checks;
}

// A new document that saves as it stands: two goods lines (on the sheet, two counts).
void enterComplete(DocumentWindow& w, const QString& kind)
{
    begin(w, QStringLiteral("一号库"), kind == "16" ? QStringLiteral("二号库") : QString());
    if (kind == "01")
        setHeader(w, "rq", "2025-12-31");
    // On the sheet the typed figure is the count in sl2; sl is worked out from it, so a count of 3
    // against a book of 10 gives -7.
    const QString quantity = kind == "17" ? QStringLiteral("sl2") : QStringLiteral("sl");
    typeLine(w, "A1", 3, 2.5, quantity);
    typeLine(w, "A2", 2, 1.25, quantity);
}
} // namespace

class StockSaveChecksTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // Each row breaks its check and every later one: the window names the first in its order and
    // writes nothing.
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("check");
        for (const Kind& k : kinds) {
            const QList<SaveCheck> checks = checksOf(k.kind);
            // The row carries only the index; the test calls checksOf again to find the breaker
            // and message, so both calls must return the same order.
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
        addStock(set.db(), "C1", "A1", 10);
        addStock(set.db(), "C1", "A2", 10);
        auto* w = StockFixture::window(window);
        MessageRecorder messages;
        enterComplete(*w, kind);
        const int headers = count(set.db(), "select count(*) from ywhz");
        const QList<SaveCheck> checks = checksOf(kind);
        // Runs backwards so that an earlier check's breaker has the last word on a shared field:
        // the taken number is written to dh first, then blanked when the row tests the missing
        // number.
        for (int i = checks.size() - 1; i >= check; --i)
            checks.at(i).breakIt(*w, set.db());
        const DocumentWindow::EditState broken = w->editState();
        // Shows that neither typing nor the breakers raised a message, so the one compared after
        // the click comes from the save.
        QCOMPARE(messages.texts(), QStringList());
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{checks.at(check).message});
        QCOMPARE(w->editState(), broken);
        // The number-taken breaker stores the document whose number it takes.
        int takenAt = 0;
        // The position differs between kinds, so it is searched by name; the loop ends only
        // because each list holds that name.
        while (checks.at(takenAt).name != "number taken")
            ++takenAt;
        // With ten checks the number-taken one is at index 8: rows 0 to 8 run its breaker and
        // expect one more header, row 9 does not.
        const int taken = check <= takenAt ? 1 : 0;
        QCOMPARE(count(set.db(), "select count(*) from ywhz"), headers + taken);
        QCOMPARE(count(set.db(), "select count(*) from ywmx where dh not like 'QI202611%'"), 0);
    }

    // The complete documents save: the lines stamped with the kind, the header's amount their sum
    // (3 at 2.50 and 2 at 1.25 make 10.00); the sheet stores its counts and differences.
    void completeDocumentsSave_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("lineName");
        QTest::addColumn<QString>("lines");  // bh:sl:je of the stored lines
        QTest::addColumn<double>("amount");
        QTest::newRow("other receipt") << "Tfrm_qtrkd" << "14" << "其他入库单" << "A1:3:7.5|A2:2:2.5" << 10.0;
        QTest::newRow("other issue") << "Tfrm_qtckd" << "15" << "其他出库单" << "A1:3:7.5|A2:2:2.5" << 10.0;
        QTest::newRow("transfer") << "Tfrm_spdbd" << "16" << "商品调拨单" << "A1:3:7.5|A2:2:2.5" << 10.0;
        QTest::newRow("stock gain") << "Tfrm_pyrkd" << "18" << "盘盈入库单" << "A1:3:7.5|A2:2:2.5" << 10.0;
        QTest::newRow("stock loss") << "Tfrm_pkckd" << "19" << "盘亏出库单" << "A1:3:7.5|A2:2:2.5" << 10.0;
        QTest::newRow("opening stock") << "Tfrm_kcqc" << "01" << "库存期初单" << "A1:3:7.5|A2:2:2.5" << 10.0;
        // Book 10 of each: counted 3 and 2 make losses of 7 and 8.
        QTest::newRow("stock-taking sheet") << "Tfrm_sppdd" << "17" << "商品盘点单" << "A1:-7:-17.5|A2:-8:-10" << -27.5;
    }
    void completeDocumentsSave()
    {
        QFETCH(QString, window);
        QFETCH(QString, kind);
        QFETCH(QString, lineName);
        QFETCH(QString, lines);
        QFETCH(double, amount);
        TestAccountSet set;
        addMasters(set.db());
        addStock(set.db(), "C1", "A1", 10);
        addStock(set.db(), "C1", "A2", 10);
        auto* w = StockFixture::window(window);
        MessageRecorder messages;
        enterComplete(*w, kind);
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        const QString number = w->config().header->str("dh");
        // Holds for the opening stock too, although its date was set back to 2025-12-31 after the
        // document was begun.
        QVERIFY(number.startsWith(w->config().prefix + "202612"));
        Query stored(dm->ADOConnection1);
        // Sorting by id keeps the lines in the order they were written, which the joined text
        // relies on.
        stored.open("select bh, sl, je, djlxmc from ywmx where dh = :dh and djlx = :kind order by id",
                    {{"dh", number}, {"kind", kind}});
        QStringList found;
        for (stored.first(); !stored.eof(); stored.next()) {
            QCOMPARE(stored.str("djlxmc"), lineName);
            found << stored.str("bh") + ":" + QString::number(stored.field("sl").asInteger()) + ":"
                    + QString::number(stored.field("je").asFloat());
        }
        // For the sheet, -7 at 2.5 gives -17.5 and -8 at 1.25 gives -10, which add up to the
        // header's -27.5.
        QCOMPARE(found.join('|'), lines);
        QCOMPARE(set.db().scalar("select je from ywhz where dh = :dh and djlx = :kind", {{"dh", number}, {"kind", kind}}).toDouble(),
                 amount);
    }
};

LC_TEST(StockSaveChecksTest)
#include "StockSaveChecksTest.moc"
