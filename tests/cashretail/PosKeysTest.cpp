/*
 * Checks what each key does in the counter's code box, and what the settings dialog stores.
 * keyCases() is the table: for each key it holds the state to set up, the message boxes and
 * dialogs expected, and a closing check on the window. keys_data() hands out positions in that
 * table, and keys() builds the sale, calls the key handler once and compares the three results.
 * settingsDialog() stands apart and goes from the dialog to the stored row and to the copies in G.
 */
#include "DBControls.h"
#include "GlobalState.h"
#include "PosFixture.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_lsd.h"
#include "Tfrm_pospz.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace {
// One key press and its expected outcome. The initialisers in keyCases() go by position, so a
// field added or moved here changes the meaning of every row.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* typed;    // in the code box when the key is pressed
    bool withLine;        // the sale has a line of A1
    std::function<void()> before;  // a setting or header change
    QStringList said;     // message boxes, in order
    QStringList opened;   // dialogs shown
    std::function<void(Tfrm_lsd&)> check;
};

// Fillers for rows without a setup or a check: keys() calls both functions unconditionally, and an
// empty std::function would throw.
const auto none = [] {};
const auto nothing = [](Tfrm_lsd&) {};

// The goods are those of PosFixture: 6902 is the barcode of A2, and A3 has no stock, so Enter on
// it is refused and the code stays in the box. A refused price differs: "abc" is cleared. The rows
// that expect F12, F7 or F8 to go through count on the recorded question being answered with
// consent.
QList<KeyCase> keyCases()
{
    const QString noRight = QStringLiteral("您没有该权限，请先获取授权！");
    return {
        {"F7 without lines", Qt::Key_F7, {}, "", false, none, {}, {}, nothing},
        {"F8 without lines", Qt::Key_F8, {}, "", false, none, {}, {}, nothing},
        {"Delete without lines", Qt::Key_Delete, {}, "", false, none, {}, {}, nothing},
        {"F12 with lines", Qt::Key_F12, {}, "", true, none, {}, {}, nothing},
        {"F12 without the right", Qt::Key_F12, {}, "", false, [] { G.PosAllowReturn = false; }, {noRight}, {}, nothing},
        {"F12 to returns", Qt::Key_F12, {}, "", false, none, {"转换为退货单？"}, {},
         [](Tfrm_lsd& w) {
             // Returns are numbered apart from sales: the first return is LT2026120001, the first
             // sale LS2026120001.
             QCOMPARE(w.Label1->text(), QString("零售退货单"));
             QCOMPARE(w.DBEditEh1->text(), QString("LT2026120001"));
         }},
        {"F7 drops the lines", Qt::Key_F7, {}, "", true, none, {"撤消本单？"}, {},
         [](Tfrm_lsd& w) { QCOMPARE(w.session().lineCount(), 0); }},
        {"F8 suspends", Qt::Key_F8, {}, "", true, none, {"是否挂单？"}, {},
         [](Tfrm_lsd& w) {
             // The counter goes on with an empty sale under the next number, while the suspended
             // one stays stored under LS2026120001 with gb = 1.
             QCOMPARE(w.session().lineCount(), 0);
             QCOMPARE(w.DBEditEh1->text(), QString("LS2026120002"));
             QCOMPARE(dm->ADOConnection1->scalar("select gb from ywhz where dh = 'LS2026120001'").toInt(), 1);
         }},
        {"Delete opens the line dialog", Qt::Key_Delete, {}, "", true, none, {}, {"Tfrm_deljl"}, nothing},
        {"F9 opens the suspended sales", Qt::Key_F9, {}, "", false, none, {}, {"Tfrm_gqd"}, nothing},
        {"F6 locks", Qt::Key_F6, {}, "", false, none, {}, {"Tfrm_lw"}, nothing},
        {"F3 pays", Qt::Key_F3, {}, "", true, none, {}, {"Tfrm_lssk"}, nothing},
        {"keypad + pays", Qt::Key_Plus, Qt::KeypadModifier, "", true, none, {}, {"Tfrm_lssk"}, nothing},
        {"main keyboard + is typed", Qt::Key_Plus, {}, "", true, none, {}, {}, nothing},
        {"Home picks goods", Qt::Key_Home, {}, "机", false, none, {}, {"Tfrm_spcx"}, nothing},
        {"End sets the price", Qt::Key_End, {}, "9.5", false, none, {}, {},
         [](Tfrm_lsd& w) {
             // The number moves from the code box to the price box, which leaves the code box
             // empty for the goods.
             QCOMPARE(w.DBEditEh8->text(), QString("9.5"));
             QCOMPARE(w.DBEditEh5->text(), QString());
         }},
        {"End with no number", Qt::Key_End, {}, "abc", false, none, {"请输入正确的单价！"}, {},
         [](Tfrm_lsd& w) { QCOMPARE(w.DBEditEh5->text(), QString()); }},
        {"End without the right", Qt::Key_End, {}, "9", false, [] { G.PosAllowPriceChange = false; }, {noRight}, {}, nothing},
        {"F2 sets the quantity", Qt::Key_F2, {}, "3", false, none, {}, {},
         [](Tfrm_lsd& w) { QCOMPARE(w.DBEditEh6->text(), QString("3")); }},
        {"keypad * sets the quantity", Qt::Key_Asterisk, Qt::KeypadModifier, "4", false, none, {}, {},
         [](Tfrm_lsd& w) { QCOMPARE(w.DBEditEh6->text(), QString("4")); }},
        {"/ with 0", Qt::Key_Slash, {}, "0", false, none, {"请输入正确的折扣！"}, {},
         [](Tfrm_lsd& w) { QCOMPARE(w.DBEditEh7->text(), QString("100")); }},
        {"keypad / with 85", Qt::Key_Slash, Qt::KeypadModifier, "85", false, none, {}, {},
         [](Tfrm_lsd& w) { QCOMPARE(w.DBEditEh7->text(), QString("85")); }},
        {"Enter adds the line", Qt::Key_Return, {}, "6902", false, none, {}, {},
         [](Tfrm_lsd& w) { QCOMPARE(w.session().lineCount(), 1); }},
        {"Enter with more than the stock", Qt::Key_Return, {}, "A3", false, none, {"库存不足，不能出库 ！"}, {},
         [](Tfrm_lsd& w) { QCOMPARE(w.DBEditEh5->text(), QString("A3")); }},
        {"no customer: every key is refused", Qt::Key_F5, {}, "A1", false,
         [] { dm->query("ado_lsd")->setValue("wlid", ""); }, {"单位不能为空！"}, {},
         [](Tfrm_lsd& w) { QCOMPARE(w.DBEditEh5->text(), QString()); }},
        {"no account: even a digit", Qt::Key_1, {}, "", false, [] { dm->query("ado_lsd")->setValue("yhzhid", ""); },
         {"收款帐户不能为空！"}, {}, nothing},
        {"Esc with lines stays", Qt::Key_Escape, {}, "", true, none, {"当前还有未收银记录！"}, {},
         [](Tfrm_lsd& w) { QVERIFY(w.isVisible()); }},
    };
}
} // namespace

// The counter's keys in its code box: each with its right, with and without lines.
class PosKeysTest : public QObject {
    Q_OBJECT
private slots:
    void keys_data()
    {
        // Only the position travels through the test data; keys() builds the table again, so
        // keyCases() must give the same order on every call.
        QTest::addColumn<int>("index");
        const QList<KeyCase> cases = keyCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases.at(i).name) << i;
    }
    void keys()
    {
        QFETCH(int, index);
        // A copy, not a reference: the list is a temporary, and at() refers into it only until the
        // end of this statement.
        const KeyCase c = keyCases().at(index);
        TestAccountSet set;
        PosFixture::addMasters(set.db());
        dm->query("ado_yhzh2")->open("select * from yhzh");
        auto* w = WindowRegistry::instance<Tfrm_lsd>();
        QVERIFY(w->session().startSale());
        w->show();
        if (c.withLine)
            QVERIFY(w->session().addGoods("A1").ok);
        // Runs once the sale and its line exist, because some rows clear a field in the header of
        // the running sale.
        c.before();
        w->DBEditEh5->setText(QString::fromUtf8(c.typed));
        // Created after the setup, so that only what the key itself brings up is compared with
        // said.
        MessageRecorder messages;
        QStringList opened;
        {
            // Each dialog is noted by class name and dismissed with 0 (QDialog::Rejected); F3 thus
            // shows the payment dialog without a sale being paid.
            ModalDriver driver([&](QDialog* d) {
                opened << d->metaObject()->className();
                return 0;
            });
            // The handler is called directly, so focus plays no part; the modifiers alone tell the
            // keypad's + (pays) from the main keyboard's.
            w->DBEditEh5KeyDown(c.key, c.modifiers);
        }
        QCOMPARE(messages.texts(), c.said);
        QCOMPARE(opened, c.opened);
        // A QCOMPARE that fails inside check returns from the lambda only, so the lines are still
        // dropped and the window hidden; one that fails above leaves keys() at once.
        c.check(*w);
        w->session().cancelLines();
        w->hide();
    }

    // POS配置: a cleared customer name clears its code; the flags are stored 0/1; the dialog stays
    // open and the counter's copies follow.
    void settingsDialog()
    {
        TestAccountSet set;
        PosFixture::addMasters(set.db());
        auto* d = WindowRegistry::instance<Tfrm_pospz>();
        d->show();
        QCOMPARE(d->DBEditEh1->text(), QString("零售客户"));
        QCOMPARE(d->DBComboBoxEh1->currentText(), QString("现金"));
        // This box is the right to take returns: thxg is expected as 0 below, while the untouched
        // slxg stays 1.
        d->DBCheckBoxEh6->setChecked(false);
        d->DBEditEh1->setText("");
        MessageRecorder messages;
        d->BitBtn1Click();
        QCOMPARE(messages.texts(), QStringList{"存盘成功！"});
        QVERIFY(d->isVisible());
        // Reads as empty wlid, empty wldw, C1, 01, 0, 1. In SQL a null operand makes the whole ||
        // chain null, so the match also proves that the cleared customer is stored as empty
        // strings.
        QCOMPARE(set.db().scalar("select wlid || '|' || wldw || '|' || ckid || '|' || yhzhid || '|' || thxg || '|' || slxg"
                                 " from pospz").toString(),
                 QString("||C1|01|0|1"));
        QVERIFY(G.PosCustomerId.isEmpty() && !G.PosAllowReturn && G.PosAllowQtyChange);
        d->close();
    }
};

LC_TEST(PosKeysTest)
#include "PosKeysTest.moc"
