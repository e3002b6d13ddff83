#include "DataSource.h"
#include "DBControls.h"
#include "Database.h"
#include "DocumentWindow.h"
#include "ForeignText.h"
#include "Grid.h"
#include "KeyScript.h"
#include "Query.h"
#include "SimpleMasterEditor.h"
#include "SimpleMasterList.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_qtfyzl.h"
#include "Tfrm_spzl.h"
#include "Tfrm_szzhqc.h"
#include "Tfrm_szzhqclb.h"
#include "Tfrm_wlzl.h"
#include "Tfrm_wxjs.h"
#include "WindowRegistry.h"

#include <QLineEdit>
#include <QToolButton>

// The number fields of the program, whatever window they stand in, take only what their keys
// take. A key that is no part of the number is said with "请输入数字！" and dropped; the field then
// keeps what stood, or is emptied or set to 0 where that field's rule says so. A paste or a drop
// that is no number is refused whole: nothing is ever filtered down to its digits. What the field
// shows is what is stored.
namespace {
struct Outcome {
    QString shown;     // the field's text after the entry
    QStringList said;  // the messages of the entry
    QString stored;    // what the window then stores ("" where the row checks the field alone)
};

// Puts the text over the field the way given, after the text that stood was set.
QStringList enter(QLineEdit* edit, const QString& before, const QString& how, const QString& text,
                  MessageRecorder& messages)
{
    edit->setText(before);
    messages.clear();
    ForeignText::putOver(edit, ForeignText::wayNamed(how), text);
    return messages.texts();
}

QString figure(const QVariant& value)
{
    return QString::number(value.toDouble());
}

// 帐户期初: an account's opening balance, stored by 确定.
Outcome accountOpening(Database& db, const QString& before, const QString& how, const QString& text)
{
    db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
    MessageRecorder messages;
    auto* list = WindowRegistry::instance<Tfrm_szzhqclb>();
    list->show();
    Outcome out;
    ModalDriver editor([&](QDialog* d) {
        auto* e = qobject_cast<Tfrm_szzhqc*>(d);
        if (!e || !KeyScript::activate(e))
            return 0;
        e->DBLookupComboboxEh1->setCurrentIndex(e->DBLookupComboboxEh1->findText("现金"));
        out.said = enter(e->DBEditEh1, before, how, text, messages);
        out.shown = e->DBEditEh1->text();
        e->BitBtn1Click();
        return 0;
    });
    list->ToolButton1Click();
    out.stored = figure(db.scalar("select je from ywhz where yhzhid = '01'"));
    return out;
}

// 其他费用资料: a fee's amount in the repair catalogue, stored by 保存.
Outcome feeCatalogue(Database& db, const QString& before, const QString& how, const QString& text)
{
    db.exec("insert into qtfy (bh, mc, je) values ('x1', '拖车费', 50)");
    MessageRecorder messages;
    auto* l = qobject_cast<SimpleMasterList*>(WindowRegistry::window("Tfrm_qtfy"));
    l->show();
    l->dataSet->open("select * from qtfy order by bh");
    Outcome out;
    ModalDriver editor([&](QDialog* d) {
        auto* e = qobject_cast<Tfrm_qtfyzl*>(d);
        if (!e || !KeyScript::activate(e))
            return 0;
        out.said = enter(e->jeEdit, before, how, text, messages);
        out.shown = e->jeEdit->text();
        e->BitBtn1Click();
        return 0;
    });
    l->ToolButton3Click();
    out.stored = figure(db.scalar("select je from qtfy where bh = 'x1'"));
    return out;
}

// A document's header amount: 付款金额 of an other payment (a refused key leaves 0), 金额 of a
// bank transfer (a refused key empties it). What is stored is the amount of the header.
Outcome headerAmount(const QString& window, const QString& field, const QString& before, const QString& how,
                     const QString& text)
{
    MessageRecorder messages;
    ModalDriver pickers([](QDialog*) { return 0; });
    auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
    w->show();
    Outcome out;
    if (!KeyScript::activate(w))
        return out;
    w->ToolButton1->click();  // 新增
    auto* edit = w->editorOf(field);
    out.said = enter(edit, before, how, text, messages);
    out.shown = edit->text();
    emit edit->editingFinished();
    out.stored = figure(w->config().header->value(field));
    return out;
}

// A field of the counter's dialogs: the tender (Tfrm_lssk) and the row to delete (Tfrm_deljl).
Outcome counterField(const QString& dialog, const QString& before, const QString& how, const QString& text)
{
    MessageRecorder messages;
    QWidget* w = WindowRegistry::window(dialog);
    w->show();
    Outcome out;
    if (!KeyScript::activate(w))
        return out;
    auto* edit = w->findChild<QLineEdit*>("Edit1");
    out.said = enter(edit, before, how, text, messages);
    out.shown = edit->text();
    w->hide();
    return out;
}

// A field of an editor shown on its own, whose keys alone are checked: the goods file's cost price
// and highest stock, the partner file's credit limit, the settlement's discount.
Outcome editorField(const QString& field, const QString& before, const QString& how, const QString& text)
{
    MessageRecorder messages;
    QWidget* w = nullptr;
    QLineEdit* edit = nullptr;
    if (field == "cbdj" || field == "maxkc") {
        auto* e = WindowRegistry::instance<Tfrm_spzl>();
        w = e;
        edit = field == "cbdj" ? e->cbdjEdit : e->maxkcEdit;
    } else if (field == "xyed") {
        auto* e = WindowRegistry::instance<Tfrm_wlzl>();
        w = e;
        edit = e->xyedEdit;
    } else {
        auto* e = WindowRegistry::instance<Tfrm_wxjs>();
        w = e;
        edit = e->Edit4;
    }
    w->show();
    Outcome out;
    if (!KeyScript::activate(w))
        return out;
    edit->setEnabled(true);
    out.said = enter(edit, before, how, text, messages);
    out.shown = edit->text();
    w->hide();
    return out;
}
} // namespace

class NumberFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void fieldsTakeNumbersOnly_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("before");  // the text that stood
        QTest::addColumn<QString>("how");     // "typed", "Ctrl+V", "Shift+Insert", "drop"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("stored");
        const QString no = QStringLiteral("请输入数字！");
        const auto times = [&no](int n) { return QStringList(n, no); };

        // 帐户期初: each refused key is said and empties the amount; the keys after it are typed.
        QTest::newRow("opening balance typed -5abc1e20") << "szzhqc" << "" << "typed" << "-5abc1e20" << "20" << times(5) << "20";
        QTest::newRow("opening balance typed 12a") << "szzhqc" << "7" << "typed" << "12a" << "" << times(1) << "0";
        QTest::newRow("opening balance pasted -5abc1e20") << "szzhqc" << "7" << "Ctrl+V" << "-5abc1e20" << "7" << times(1) << "7";
        QTest::newRow("opening balance dropped 1e20") << "szzhqc" << "7" << "drop" << "1e20" << "7" << times(1) << "7";
        QTest::newRow("opening balance beyond 1e12") << "szzhqc" << "7" << "Shift+Insert" << "99999999999999"
                                                      << "7" << QStringList{"金额超出范围！"} << "7";
        QTest::newRow("opening balance pasted") << "szzhqc" << "7" << "Ctrl+V" << "1200.5" << "1200.5" << times(0) << "1200.5";
        QTest::newRow("opening balance typed") << "szzhqc" << "" << "typed" << "1200.5" << "1200.5" << times(0) << "1200.5";

        // The fee catalogue: a refused key is said and the amount keeps what stood.
        QTest::newRow("fee typed abc") << "qtfy" << "50" << "typed" << "abc" << "50" << times(3) << "50";
        QTest::newRow("fee typed 8abc") << "qtfy" << "50" << "typed" << "8abc" << "8" << times(3) << "8";
        QTest::newRow("fee pasted abc") << "qtfy" << "50" << "Ctrl+V" << "abc" << "50" << times(1) << "50";
        QTest::newRow("fee pasted -5abc1e20") << "qtfy" << "50" << "Shift+Insert" << "-5abc1e20" << "50" << times(1) << "50";
        QTest::newRow("fee pasted 60") << "qtfy" << "50" << "Ctrl+V" << "60" << "60" << times(0) << "60";

        // The master files keep what stood; the settlement's discount is emptied.
        QTest::newRow("goods cost price typed -5abc") << "cbdj" << "" << "typed" << "-5abc" << "5" << times(4) << "";
        QTest::newRow("goods cost price pasted 1,000") << "cbdj" << "9" << "Ctrl+V" << "1,000" << "9" << times(1) << "";
        QTest::newRow("goods highest stock typed 2.5") << "maxkc" << "" << "typed" << "2.5" << "25" << times(1) << "";
        QTest::newRow("partner credit pasted 5e3") << "xyed" << "100" << "Ctrl+V" << "5e3" << "100" << times(1) << "";
        QTest::newRow("partner credit typed 5000") << "xyed" << "" << "typed" << "5000" << "5000" << times(0) << "";
        QTest::newRow("discount typed 5a") << "discount" << "" << "typed" << "5a" << "" << times(1) << "";
        QTest::newRow("discount typed 1-2") << "discount" << "" << "typed" << "1-2" << "2" << times(1) << "";

        // Header amounts: 付款金额 is set to 0 by a refused key, a transfer's 金额 emptied.
        QTest::newRow("other payment typed 12x") << "qtfkd" << "" << "typed" << "12x" << "0" << times(1) << "0";
        QTest::newRow("other payment pasted 4x5") << "qtfkd" << "45" << "Ctrl+V" << "4x5" << "45" << times(1) << "45";
        QTest::newRow("other payment typed 45") << "qtfkd" << "" << "typed" << "45" << "45" << times(0) << "45";
        QTest::newRow("transfer typed -5") << "yhcqkd" << "" << "typed" << "-5" << "5" << times(1) << "5";
        QTest::newRow("transfer typed 9a") << "yhcqkd" << "" << "typed" << "9a" << "" << times(1) << "0";
        QTest::newRow("transfer dropped 1a2") << "yhcqkd" << "30" << "drop" << "1a2" << "30" << times(1) << "30";

        // The counter: the tender and the row number.
        QTest::newRow("tender typed 5a1") << "lssk" << "" << "typed" << "5a1" << "1" << times(1) << "";
        QTest::newRow("tender pasted 5a1") << "lssk" << "3" << "Ctrl+V" << "5a1" << "3" << times(1) << "";
        QTest::newRow("row typed 2.") << "deljl" << "" << "typed" << "2." << "" << times(1) << "";
        QTest::newRow("row typed 12") << "deljl" << "" << "typed" << "12" << "12" << times(0) << "";
    }
    void fieldsTakeNumbersOnly()
    {
        QFETCH(QString, window);
        QFETCH(QString, before);
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QStringList, said);
        QFETCH(QString, stored);
        TestAccountSet set;
        Outcome out;
        if (window == "szzhqc")
            out = accountOpening(set.db(), before, how, text);
        else if (window == "qtfy")
            out = feeCatalogue(set.db(), before, how, text);
        else if (window == "qtfkd")
            out = headerAmount("Tfrm_qtfkd", "je", before, how, text);
        else if (window == "yhcqkd")
            out = headerAmount("Tfrm_yhcqkd", "je", before, how, text);
        else if (window == "cbdj" || window == "maxkc" || window == "xyed" || window == "discount")
            out = editorField(window, before, how, text);
        else
            out = counterField(window == "lssk" ? "Tfrm_lssk" : "Tfrm_deljl", before, how, text);
        QCOMPARE(out.shown, shown);
        QCOMPARE(out.said, said);
        QCOMPARE(out.stored, stored);
    }

    // A number cell of a grid whose window checks nothing of it refuses a text that is no number
    // with the same message, and keeps its figure: "abc" does not vanish without a word.
    void numberCellSaysRefusal()
    {
        TestAccountSet set;
        set.db().exec("insert into qtfy (bh, mc, je) values ('x1', '拖车费', 50)");
        Query fees(&set.db());
        fees.open("select * from qtfy");
        DataSource source(&fees);
        Grid grid;
        grid.addColumn("je", "金额");
        grid.setDataSource(&source);
        grid.applyColumns();
        MessageRecorder messages;
        QueryModel* model = grid.queryModel();
        const QModelIndex cell = model->index(0, grid.columnIndex("je"));
        for (const char* text : {"abc", "inf", "5a"}) {
            messages.clear();
            QVERIFY(!model->setData(cell, QString(text), Qt::EditRole));
            QCOMPARE(messages.texts(), QStringList{"请输入数字！"});
            QCOMPARE(fees.field("je").asFloat(), 50.0);
        }
        messages.clear();
        QVERIFY(model->setData(cell, QString("60"), Qt::EditRole));
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(fees.field("je").asFloat(), 60.0);
    }
};

LC_TEST(NumberFieldsTest)
#include "NumberFieldsTest.moc"
