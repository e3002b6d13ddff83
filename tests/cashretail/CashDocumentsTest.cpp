#include "CashFixture.h"
#include "DocumentListWindow.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Query.h"
#include "QuickSearchDialog.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_qtsrdcx.h"
#include "WindowRegistry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <functional>

LC_BOTH_BACKENDS

using namespace CashFixture;

namespace {
using Breaker = std::function<void(DocumentWindow&, Database&)>;
struct SaveCheck {
    QString name;
    Breaker breakIt;
    QString message;
};

void setHeader(DocumentWindow& w, const char* field, const QVariant& value)
{
    w.config().header->setValue(QLatin1String(field), value);
}

// The checks of 保存 in the order the window makes them; each breaker breaks its own.
QList<SaveCheck> saveChecks()
{
    return {
        {"audited", [](DocumentWindow& w, Database&) { setHeader(w, "sh", 1); }, "请先进行反审核！"},
        {"browsing", [](DocumentWindow& w, Database&) { w.setEditState(DocumentWindow::EditState::Browse); },
         "请确认是否处于新增或修改状态！"},
        {"before the opening date", [](DocumentWindow& w, Database&) { setHeader(w, "rq", "2025-12-31"); },
         "单据日期不能小于开帐日期！"},
        {"no number", [](DocumentWindow& w, Database&) { setHeader(w, "dh", "  "); }, "单号不能为空，请输入！"},
        {"department required", [](DocumentWindow&, Database&) { G.DepartmentRequired = true; }, "部门不能为空，请选择！"},
        {"handler required", [](DocumentWindow&, Database&) { G.HandlerRequired = true; }, "经办人不能为空，请选择！"},
        {"no account", [](DocumentWindow& w, Database&) { chooseAccount(w, "", ""); }, "收款帐户不能为空！"},
        {"no lines",
         [](DocumentWindow& w, Database&) {
             while (!w.config().lines->isEmpty())
                 w.config().lines->remove();
         },
         "单据体不能为空，请输入！"},
        {"number taken",
         [](DocumentWindow& w, Database& db) {
             const QString taken = w.config().prefix + "2026120009";
             db.exec("insert into ywhz (dh, djlx, rq) values (:dh, :kind, '2026-12-01')", {{"dh", taken}, {"kind", w.config().kind}});
             setHeader(w, "dh", taken);
         },
         "单号已存在，请重新输入！"},
        {"a line without amount",
         [](DocumentWindow& w, Database&) {
             w.config().lines->last();
             w.config().lines->setValue("je", 0);
         },
         "单据体资料不完整，请确认！"},
    };
}

// A new document that saves as it stands: an account and two item lines.
void enterComplete(DocumentWindow& w)
{
    w.ToolButton1Click();
    chooseAccount(w, "02", "工商银行");
    typeItem(w, "租金", "300");
    typeItem(w, "利息", "26.5");
}

DocumentWindow* window(const QString& name)
{
    return qobject_cast<DocumentWindow*>(WindowRegistry::window(name));
}

void kinds()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("kind");
    QTest::newRow("other income") << "Tfrm_qtsrd" << "20";
    QTest::newRow("other expense") << "Tfrm_qtzcd" << "21";
}
} // namespace

class CashDocumentsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // Each row breaks its check and every later one: the window names the first in its order and
    // writes nothing. Both kinds refuse an empty account with the same text.
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("check");
        for (const char* w : {"Tfrm_qtsrd", "Tfrm_qtzcd"})
            for (int i = 0; i < saveChecks().size(); ++i)
                QTest::newRow(qPrintable(QString(w) + ": " + saveChecks().at(i).name)) << QString(w) << i;
    }
    void checksInOrder()
    {
        QFETCH(QString, window);
        QFETCH(int, check);
        TestAccountSet set;
        addMasters(set.db());
        DocumentWindow* w = ::window(window);
        MessageRecorder messages;
        enterComplete(*w);
        QCOMPARE(messages.texts(), QStringList());
        const QList<SaveCheck> checks = saveChecks();
        for (int i = checks.size() - 1; i >= check; --i)
            checks.at(i).breakIt(*w, set.db());
        const DocumentWindow::EditState broken = w->editState();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{checks.at(check).message});
        QCOMPARE(w->editState(), broken);
        QCOMPARE(set.db().scalar("select count(*) from ywhz where dh not like '%2026120009'").toInt(), 0);
        QCOMPARE(set.db().scalar("select count(*) from ywmx").toInt(), 0);
    }

    // Saved: the header's amount is the sum of the lines that remain after a popup delete, the
    // lines carry the number, kind and kind name; a document of kind 26 with the same number
    // neither blocks the save nor goes with the delete.
    void saveAndDelete_data() { kinds(); }
    void saveAndDelete()
    {
        QFETCH(QString, window);
        QFETCH(QString, kind);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        DocumentWindow* w = ::window(window);
        const QString number = w->config().prefix + "2026120001";
        db.exec("insert into ywhz (dh, djlx, rq) values (:dh, '26', '2026-12-01')", {{"dh", number}});
        db.exec("insert into ywmx (dh, djlx, bh, mc) values (:dh, '26', 'X', '其他')", {{"dh", number}});
        MessageRecorder messages;
        enterComplete(*w);
        typeItem(*w, "房租", "1000");
        w->N2Click();  // the last line goes again
        QCOMPARE(w->config().header->str("dh"), number);
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(db.scalar("select je from ywhz where dh = :dh and djlx = :kind", {{"dh", number}, {"kind", kind}}).toDouble(), 326.5);
        QCOMPARE(storedLines(db, number, kind), QString("0101:租金收入:300|0102:利息收入:26.5"));
        QCOMPARE(db.scalar("select count(*) from ywmx where dh = :dh and djlx = :kind and djlxmc = :name",
                           {{"dh", number}, {"kind", kind}, {"name", w->config().kindName}})
                     .toInt(),
                 2);

        messages.clear();
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList{"是否确认删除！"});
        QCOMPARE(db.scalar("select count(*) from ywhz where dh = :dh", {{"dh", number}}).toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from ywmx where dh = :dh", {{"dh", number}}).toInt(), 1);
        QCOMPARE(db.scalar("select djlx from ywhz where dh = :dh", {{"dh", number}}).toString(), QString("26"));
    }

    // The amount cell of an item line holds six decimals: a figure finer than that is refused with
    // a message, however small, and the line keeps the amount that stood; six decimals, or trailing
    // zeros past them, are taken and stored as typed.
    void itemAmountDecimals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("stored");
        QTest::newRow("seven decimals") << "1.1234567" << "'1.1234567'的小数位数不能超过6位！" << 300.0;
        QTest::newRow("a ten-millionth") << "0.0000001" << "'0.0000001'的小数位数不能超过6位！" << 300.0;
        QTest::newRow("six decimals") << "1.123456" << "" << 1.123456;
        QTest::newRow("a hundred-thousandth") << "0.00001" << "" << 0.00001;
        QTest::newRow("trailing zeros") << "2.5000000" << "" << 2.5;
    }
    void itemAmountDecimals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, stored);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        DocumentWindow* w = ::window("Tfrm_qtsrd");
        MessageRecorder messages;
        enterComplete(*w);
        Query* l = w->config().lines;
        QueryModel* model = w->DBGridEh1->queryModel();
        const QModelIndex cell = model->index(0, w->DBGridEh1->columnIndex("je"));
        messages.clear();
        QCOMPARE(model->setData(cell, typed, Qt::EditRole), message.isEmpty());
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(l->valueAt(0, l->fieldIndex("je")).toDouble(), stored);

        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        const QString number = w->config().header->str("dh");
        QCOMPARE(db.scalar("select je from ywmx where dh = :dh and djlx = '20' and bh = '0101'", {{"dh", number}}).toDouble(),
                 stored);
        QCOMPARE(db.scalar("select je from ywhz where dh = :dh and djlx = '20'", {{"dh", number}}).toDouble(), stored + 26.5);
    }

    // A typed item text: exactly one match fills the line at once; none or several open the quick
    // search on that text, which fills the line or, left, gives the cell its text back.
    void itemEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("choice");   // the code chosen in the quick search; empty: 取消
        QTest::addColumn<QString>("listed");   // the codes it listed; empty: not opened
        QTest::addColumn<QString>("line");     // bh:mc:je of the line afterwards
        QTest::addColumn<QString>("message");
        QTest::newRow("one by name") << "租金" << "" << "" << "0101:租金收入:0" << "";
        QTest::newRow("one by code") << "0201" << "" << "" << "0201:房租:0" << "";
        QTest::newRow("several, chosen") << "收入" << "0102" << "01 0101 0102" << "0102:利息收入:0" << "";
        QTest::newRow("several, left") << "01" << "" << "01 0101 0102 0201" << ":原名:0" << "收支项目不能为空，请重选！";
        QTest::newRow("none, left") << "无此项" << "" << "" << ":原名:0" << "收支项目不能为空，请重选！";
        QTest::newRow("a quote is text") << "租'金" << "" << "" << ":原名:0" << "收支项目不能为空，请重选！";
    }
    void itemEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, choice);
        QFETCH(QString, listed);
        QFETCH(QString, line);
        QFETCH(QString, message);
        TestAccountSet set;
        addMasters(set.db());
        DocumentWindow* w = ::window("Tfrm_qtsrd");
        QStringList seen;
        QString searched;
        ModalDriver pickers([&](QDialog* d) {
            auto* picker = qobject_cast<QuickSearchDialog*>(d);
            if (!picker)
                return 0;
            searched = picker->Edit1->text();
            QStringList codes;
            for (int r = 0; r < picker->dataSet->recordCount(); ++r)
                codes << picker->dataSet->valueAt(r, picker->dataSet->fieldIndex("bm")).toString();
            codes.sort();
            seen << codes.join(' ');
            if (!choice.isEmpty() && picker->dataSet->locate("bm", choice))
                picker->BitBtn1Click();
            else
                picker->BitBtn2Click();
            return 0;
        });
        MessageRecorder messages;
        w->ToolButton1Click();
        G.PickTarget = "qtsrd";  // as the window sets it when shown
        w->N1Click();
        Query* l = w->config().lines;
        // An amount typed before the item stays 0.
        w->lineCellEdited("je", "50");
        QCOMPARE(l->field("je").asFloat(), 0.0);
        l->setValue("mc", "原名");
        w->lineCodeTyped(QString());  // what stood before: nothing
        l->setValue("mc", typed);
        w->lineCodeTyped("原名");
        w->lineEnterPressed();
        const QString listing = seen.join(',');
        if (!listed.isEmpty()) {
            QCOMPARE(listing, listed);
            QCOMPARE(searched, typed);
        } else if (line.startsWith(':')) {
            QCOMPARE(seen.size(), 1);  // the quick search opened on nothing found
        } else {
            QCOMPARE(listing, QString());
        }
        QCOMPARE(l->str("bh") + ":" + l->str("mc") + ":" + QString::number(l->field("je").asFloat()), line);
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!l->str("bh").isEmpty()) {
            // An amount after the item is kept; another item puts it back to 0.
            w->lineCellEdited("je", "12.345678");
            QCOMPARE(l->field("je").asFloat(), 12.345678);
            w->DBGridEh1->setCurrentIndex(w->DBGridEh1->model()->index(l->row(), 0));
            w->lineCodeTyped(l->str("mc"));
            l->setValue("mc", "房租");
            w->lineEnterPressed();
            QCOMPARE(l->str("bh") + ":" + QString::number(l->field("je").asFloat()), QString("0201:0"));
        }
        w->setEditState(DocumentWindow::EditState::Browse);
    }

    // The lists: 新增 opens a new document of the kind and logs it; 修改 of an audited document
    // says so and shows it for browsing with its lines; 删除 takes the lines and the header of the
    // kind and leaves a document of kind 26 under the same number.
    void lists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("log");
        QTest::newRow("other income") << "Tfrm_qtsrdlb" << "20" << "进入其他收入单";
        QTest::newRow("other expense") << "Tfrm_qtzcdlb" << "21" << "进入其他支出单";
    }
    void lists()
    {
        QFETCH(QString, list);
        QFETCH(QString, kind);
        QFETCH(QString, log);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        const QString prefix = kind == "20" ? "QS" : "QZ";
        for (const QString& k : {kind, QString("26")}) {
            db.exec("insert into ywhz (dh, djlx, rq, yhzhid, yhzh, je, sh, zdr) values (:dh, :k, '2026-12-02', '01', '现金', 80, 1, :zdr)",
                    {{"dh", prefix + "2026120001"}, {"k", k}, {"zdr", G.LoginUserName}});
            db.exec("insert into ywmx (dh, djlx, bh, mc, je) values (:dh, :k, '0201', '房租', 80)", {{"dh", prefix + "2026120001"}, {"k", k}});
        }
        auto* l = qobject_cast<DocumentListWindow*>(WindowRegistry::window(list));
        l->show();
        MessageRecorder messages;
        QStringList seen;
        ModalDriver windows([&](QDialog* d) {
            auto* w = qobject_cast<DocumentWindow*>(d);
            if (w)
                seen << QString("%1 %2 %3 %4").arg(w->config().kind, w->config().header->str("dh"))
                            .arg(int(w->editState())).arg(w->config().lines->recordCount());
            return 0;
        });
        l->ToolButton1Click();
        QCOMPARE(db.scalar("select title from sjlog order by id desc").toString(), log);
        ::window(kind == "20" ? "Tfrm_qtsrd" : "Tfrm_qtzcd")->setEditState(DocumentWindow::EditState::Browse);
        l->reload();
        QVERIFY(l->config().header->locate("dh", prefix + "2026120001"));
        l->ToolButton3Click();
        QCOMPARE(messages.texts(), QStringList{"单据已审核不能修改，请先取消审核！"});
        QCOMPARE(seen, QStringList({kind + " " + prefix + "2026120002 1 0", kind + " " + prefix + "2026120001 0 1"}));

        messages.clear();
        db.exec("update ywhz set sh = 0");
        l->reload();
        QVERIFY(l->config().header->locate("dh", prefix + "2026120001"));
        messages.queue(Messages::Answer::Yes);
        l->ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList{"是否确认删除！"});
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = :k", {{"k", kind}}).toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = :k", {{"k", kind}}).toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '26'").toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '26'").toInt(), 1);
        l->hide();
    }

    // The list's query: each filled box narrows by its text anywhere in its column (a quote or a
    // "%" typed is matched as the operator typed it), a from-date after the to-date becomes the
    // to-date, and only documents of the list's kind come back.
    void queryDialog_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("voucher");
        QTest::addColumn<QString>("found");
        QTest::newRow("the whole period") << "2026-12-01" << "2026-12-31" << "" << "" << "QS1 QS2 QS3";
        QTest::newRow("by account") << "2026-12-01" << "2026-12-31" << "银行" << "" << "QS2 QS3";
        QTest::newRow("by voucher with a quote") << "2026-12-01" << "2026-12-31" << "" << "O'B" << "QS2";
        QTest::newRow("from after to") << "2026-12-20" << "2026-12-10" << "" << "" << "QS2";
    }
    void queryDialog()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, account);
        QFETCH(QString, voucher);
        QFETCH(QString, found);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ywhz (dh, djlx, rq, yhzh, pjh) values ('QS1', '20', '2026-12-05', '现金', 'A1'),"
                " ('QS2', '20', '2026-12-10', '工商银行', 'O''B2'), ('QS3', '20', '2026-12-15', '建设银行', 'C3'),"
                " ('QZ1', '21', '2026-12-10', '工商银行', 'O''B2')");
        auto* dialog = WindowRegistry::instance<Tfrm_qtsrdcx>();
        dialog->show();
        dialog->DBDateTimeEditEh1->setDate(QDate::fromString(from, Qt::ISODate));
        dialog->DBDateTimeEditEh2->setDate(QDate::fromString(to, Qt::ISODate));
        dialog->findChild<QLineEdit*>("Edit2")->setText(account);
        dialog->findChild<QLineEdit*>("Edit3")->setText(voucher);
        dialog->BitBtn1Click();
        Query* h = dm->query("ado_qtsrd");
        QStringList numbers;
        for (h->first(); !h->eof(); h->next())
            numbers << h->str("dh");
        QCOMPARE(numbers.join(' '), found);
    }
};

LC_TEST(CashDocumentsTest)
#include "CashDocumentsTest.moc"
