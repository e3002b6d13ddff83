#include "DataSource.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Query.h"
#include "QuickSearchDialog.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

LC_BOTH_BACKENDS

namespace {
// A transfer-like sheet configured on the base as data only: two warehouses (the receiving one
// picked under a key of its own), two accounts with the amount checked against the second, a
// button of its own (盈亏, right "07", for browsing) and no 删除; 保存 asks the right `saveRight`.
class DeclaredSheet : public DocumentWindow {
public:
    explicit DeclaredSheet(const QString& saveRight = "04")
    {
        using F = DocumentField;
        using A = DocumentAction;
        DocumentConfig c;
        c.kind = "13";
        c.kindName = "商品调拨单";
        c.prefix = "DB";
        c.rightStem = "0102";
        c.key = "spdbd";
        c.caption = "商品调拨单";
        c.header = dm->query("ado_spdbd");
        c.headerSource = new DataSource(c.header, this);
        c.headerFields = {
            {"DBEditEh1", "单号：", "dh"},
            {"DBDateTimeEditEh1", "日期：", "rq", F::Type::Date},
            {"DBEditEh2", "调出仓库：", "ck", F::Type::Lookup, "ckid", "ckda", "Tfrm_ckcx", "", "", F::Required::Always,
             "调出仓库不能为空，请选择！"},
            {"DBEditEh3", "调入仓库：", "ck1", F::Type::Lookup, "ckid1", "ckda", "Tfrm_ckcx", "", "", F::Required::Always,
             "调入仓库不能为空，请选择！", "spdbd1"},
            {"DBLookupComboboxEh1", "转出帐户：", "yhzh", F::Type::Account, "yhzhid"},
            {"DBLookupComboboxEh2", "转入帐户：", "yhzh1", F::Type::Account, "yhzhid1"},
            {"DBEditEh4", "金额：", "je", F::Type::Money},
        };
        DocumentButton gains{"ToolButton14", "盈亏", "07", DocumentButton::Browse};
        gains.handler = [this] { ++gainsRuns; };
        DocumentButton save = button(A::Save, "ToolButton4");
        save.right = saveRight;
        c.buttons = {button(A::New, "ToolButton1"), button(A::Change, "ToolButton3"), save, separator(),
                     button(A::Audit, "ToolButton9"), gains, separator(), button(A::Exit, "ToolButton13")};
        c.saveChecks = {DocumentCheck::numberEmpty(), DocumentCheck::requiredFields(),
                        DocumentCheck::accountAndAmount("je", "yhzhid1", "转入帐户已选，金额不能为空！", "金额已输入,请选择转入帐户！")};
        setupDocument(c);
    }
    int gainsRuns = 0;
};

// A new sheet that saves as it stands.
void fillNew(DeclaredSheet& w)
{
    QVERIFY(w.startNewDocument());
    w.ApplyEditState();
    Query* h = w.config().header;
    // The warehouses and accounts the sheet may name are stored.
    Database& db = *h->database();
    StoreRecord(db, "ckda", "bh", {{"bh", "C1"}, {"mc", "一号库"}});
    StoreRecord(db, "ckda", "bh", {{"bh", "C2"}, {"mc", "二号库"}});
    StoreRecord(db, "yhzh", "bh", {{"bh", "01"}, {"mc", "现金"}});
    StoreRecord(db, "yhzh", "bh", {{"bh", "02"}, {"mc", "银行"}});
    h->setValue("ckid", "C1");
    h->setValue("ck", "一号库");
    h->setValue("ckid1", "C2");
    h->setValue("ck1", "二号库");
    h->setValue("je", 0);
}

void grant(Database& db, const QString& code)
{
    db.exec("insert into qxfp (id, xmid, qxmx, xz) values (:id, :user, '测试', 1)", {{"id", code}, {"user", G.LoginUserId}});
}

QToolButton* buttonNamed(QWidget& w, const QString& name)
{
    return w.findChild<QToolBar*>("ToolBar1")->findChild<QToolButton*>(name);
}

QString shownItems(QWidget& w)
{
    auto* bar = w.findChild<QToolBar*>("ToolBar1");
    QStringList items;
    for (QAction* action : bar->actions())
        items << (action->isSeparator() ? QString("|") : bar->widgetForAction(action)->objectName());
    return items.join(' ');
}
} // namespace

class DocumentDeclarationsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // A window's own button takes its place, name, states and right from its declaration alone;
    // a base action the window does not declare is not there and does nothing.
    void ownButtonsAreDeclared()
    {
        TestAccountSet set;
        DeclaredSheet w;
        MessageRecorder messages;
        QCOMPARE(shownItems(w), QString("ToolButton1 ToolButton3 ToolButton4 | ToolButton9 ToolButton14 | ToolButton13"));
        QVERIFY(!w.ToolButton2 && !w.ToolButton6 && !w.ToolButton11);
        QToolButton* gains = buttonNamed(w, "ToolButton14");
        QCOMPARE(gains->text(), QString("盈亏"));
        QVERIFY(gains->isEnabled());

        gains->click();  // no right 010207 yet
        QCOMPARE(w.gainsRuns, 0);
        grant(set.db(), "010207");
        gains->click();
        QCOMPARE(w.gainsRuns, 1);

        fillNew(w);
        QVERIFY(!gains->isEnabled());
        QVERIFY(!w.ToolButton1->isEnabled() && w.ToolButton3->isEnabled() && w.ToolButton4->isEnabled());
        w.ToolButton2Click();  // no 删除 on this sheet
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(w.editState(), DocumentWindow::EditState::New);
        w.ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QVERIFY(gains->isEnabled() && !w.ToolButton4->isEnabled());
    }

    // The base's handlers ask the right declared for their button: without it 保存 does nothing.
    void baseActionsAskTheirDeclaredRights()
    {
        TestAccountSet set;
        DeclaredSheet w("09");
        MessageRecorder messages;
        fillNew(w);
        w.ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(w.editState(), DocumentWindow::EditState::New);
        grant(set.db(), "010209");
        w.ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(set.db().scalar("select ckid || ckid1 from ywhz where djlx = '13'").toString(), QString("C1C2"));
    }

    // A field's pickers work under its own key while they are open: the receiving warehouse is
    // picked into ckid1/ck1, the sending one into ckid/ck; the window's key is back afterwards.
    void fieldsNameTheirPickerKeys()
    {
        TestAccountSet set;
        set.db().exec("insert into ckda (bh, mc) values ('C1', '一号库'), ('C2', '二号库'), ('C3', '三号库')");
        DeclaredSheet w;
        w.show();
        QVERIFY(w.startNewDocument());
        w.ApplyEditState();
        QCOMPARE(G.PickTarget, QString("spdbd"));
        QStringList keys;
        QString choice;
        ModalDriver driver([&](QDialog* d) {
            keys << G.PickTarget;
            auto* picker = qobject_cast<QuickSearchDialog*>(d);
            picker->dataSet->locate("bh", choice);
            picker->BitBtn1Click();
            return 0;
        });
        choice = "C3";
        w.commitField("ck1", "库");
        choice = "C2";
        w.commitField("ck", "库");
        QCOMPARE(keys, QStringList({"spdbd1", "spdbd"}));
        QCOMPARE(G.PickTarget, QString("spdbd"));
        Query* h = w.config().header;
        QCOMPARE(h->str("ckid") + h->str("ck") + "/" + h->str("ckid1") + h->str("ck1"), QString("C2二号库/C3三号库"));
        w.hide();
    }

    // The account check reads the account column it is given: here the second account.
    void accountCheckTakesItsCodeColumn_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("second account, no amount") << "" << "02" << 0.0 << "转入帐户已选，金额不能为空！";
        QTest::newRow("amount, only the first account") << "01" << "" << 50.0 << "金额已输入,请选择转入帐户！";
        QTest::newRow("amount and second account") << "" << "02" << 50.0 << "存盘完成！";
    }
    void accountCheckTakesItsCodeColumn()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(double, amount);
        QFETCH(QString, message);
        TestAccountSet set;
        DeclaredSheet w;
        MessageRecorder messages;
        fillNew(w);
        Query* h = w.config().header;
        h->setValue("yhzhid", first);
        h->setValue("yhzhid1", second);
        h->setValue("je", amount);
        w.ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{message});
    }
};

LC_TEST(DocumentDeclarationsTest)
#include "DocumentDeclarationsTest.moc"
