/*
 * Checks the return window's save rules, its effect on stock and repair orders, its maximum stock
 * question, and the two document lists with their query dialog. Each test builds its own account
 * set, and the tests of the return window share one path: begin a document, type a line, then save
 * or look at the line. Messages are recorded instead of shown, so a test that expects a question
 * has to queue the answer before the step that asks it.
 */
#include "../stock/StockFixture.h"
#include "DocumentListWindow.h"
#include "DocumentQueryDialog.h"
#include "GlobalState.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QSqlQuery>
#include <functional>

LC_BOTH_BACKENDS

using namespace StockFixture;

// The return of workshop materials (a stock document of its own) and the lists of requisitions and
// returns.
class RequisitionReturnTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // The checks of 保存 in their order: opening date, warehouse, department and handler when the
    // settings require them; a return on the opening date is saved.
    void saveChecks_data()
    {
        // Each row carries a function that alters an otherwise complete return. It is only stored
        // here and runs later in saveChecks, once the window and its line exist.
        QTest::addColumn<std::function<void(DocumentWindow&)>>("given");
        QTest::addColumn<QString>("message");
        const auto header = [](const char* field, const char* value) {
            return std::function<void(DocumentWindow&)>(
                [=](DocumentWindow& w) { w.config().header->setValue(QLatin1String(field), QString::fromUtf8(value)); });
        };
        // The two date rows stand on either side of the limit: 2025-12-31 is refused, 2026-01-01
        // is accepted.
        QTest::newRow("before the opening date") << header("rq", "2025-12-31") << "单据日期不能小于开帐日期！";
        QTest::newRow("on the opening date") << header("rq", "2026-01-01") << "存盘完成！";
        QTest::newRow("no warehouse") << header("ck", "") << "仓库不能为空，请输入！";
        QTest::newRow("department required") << std::function<void(DocumentWindow&)>([](DocumentWindow&) {
            G.DepartmentRequired = true;
        }) << "部门不能为空，请选择！";
        // The department is filled in, so that the refusal can only come from the missing handler.
        QTest::newRow("handler required") << std::function<void(DocumentWindow&)>([](DocumentWindow& w) {
            G.HandlerRequired = true;
            w.commitField("bm", "仓储部");
        }) << "经办人不能为空，请选择！";
        // The counterpart of the required rows: with neither setting switched on by the row, an
        // empty department does not stop the save.
        QTest::newRow("without department") << std::function<void(DocumentWindow&)>([](DocumentWindow&) {}) << "存盘完成！";
    }
    void saveChecks()
    {
        QFETCH(std::function<void(DocumentWindow&)>, given);
        TestAccountSet set;
        addMasters(set.db());
        MessageRecorder messages;
        DocumentWindow* w = window("Tfrm_tld");
        begin(*w);
        typeLine(*w, "A1", 2, 12);
        given(*w);
        w->ToolButton4Click();
        // All messages are joined, so a second message beside the expected one fails the row too.
        QTEST(messages.texts().join('/'), "message");
        // A refused save must leave no header behind, and an accepted one exactly one.
        QCOMPARE(set.db().scalar("select count(*) from ywhz where djlx = '25'").toInt(), messages.last() == "存盘完成！" ? 1 : 0);
    }

    // A saved return takes the goods back into the warehouse under its own kind and names no repair
    // order, also after the requisition was opened for one; no order amount moves.
    void returnNamesNoOrder()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je) values ('QX2026120001', '99', '2026-12-10', '在修', 0, "
                "'2026-12-12', 80)");
        MessageRecorder messages;
        bool ok = false;
        // The requisition window takes up the order first, so that an order carried over from it
        // into the return would show in the stored line.
        QMetaObject::invokeMethod(window("Tfrm_lld"), "openForOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, ok),
                                  Q_ARG(QString, QStringLiteral("QX2026120001")));
        QVERIFY(ok);
        DocumentWindow* w = window("Tfrm_tld");
        begin(*w);
        typeLine(*w, "A1", 3, 12);
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        // coalesce turns a null into an empty text, so a line without an order gives two empty
        // fields whichever way it is stored. The amount is 3 × 12 = 36.
        QSqlQuery q = db.run("select djlx, djlxmc, coalesce(wxdjlx, ''), coalesce(wxdh, ''), sl, je from ywmx where djlx = '25'");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString() + "|" + q.value(3).toString()
                     + "|" + QString::number(q.value(4).toInt()) + "|" + QString::number(q.value(5).toDouble()),
                 QString("25|退料单|||3|36"));
        // No stock was added beforehand, so the 3 pieces come from the return alone.
        QCOMPARE(stock("A1", "C1"), 3);
        QCOMPARE(db.scalar("select je from wxhz").toDouble(), 80.0);
    }

    // A quantity that takes the stock above the goods' maximum asks first; No leaves the line at 0.
    void maximumStockQuestion()
    {
        TestAccountSet set;
        addMasters(set.db());  // A3: maximum 50
        addStock(set.db(), "C1", "A3", 45);
        G.WarnSafeStock = true;
        MessageRecorder messages;
        // Queued before the line is typed, because the question comes up during typing and not at
        // a save.
        messages.queue(Messages::Answer::No);
        DocumentWindow* w = window("Tfrm_tld");
        begin(*w);
        // 45 in stock and 6 returned make 51, one above the maximum of 50.
        typeLine(*w, "A3", 6, 10);
        QCOMPARE(messages.texts(), QStringList{"51大于最大库存：50是否继续？"});
        QCOMPARE(w->config().lines->field("sl").asInteger(), 0);
        QCOMPARE(w->config().lines->field("je").asFloat(), 0.0);
    }

    // Each list shows the documents of its kind; the query dialog narrows them by number and state.
    void listsOfTheirKind()
    {
        TestAccountSet set;
        Database& db = set.db();
        // Each entry is number, kind and audited flag. The document of kind 15 belongs to neither
        // list and must appear in neither.
        for (const char* row : {"LL2026120001|24|0", "LL2026120002|24|1", "TL2026120001|25|0", "QO2026120001|15|0"}) {
            const QStringList v = QString(row).split('|');
            db.exec("insert into ywhz (dh, djlx, rq, ck, sh, xz) values (:dh, :kind, '2026-12-05', '一号库', :sh, 0)",
                    {{"dh", v[0]}, {"kind", v[1]}, {"sh", v[2].toInt()}});
        }
        // Joins the numbers in row order, so the comparisons below check the order of the list as
        // well as its content.
        const auto numbers = [](const char* list) {
            auto* l = qobject_cast<DocumentListWindow*>(WindowRegistry::window(QLatin1String(list)));
            QStringList dh;
            for (int r = 0; r < l->config().header->recordCount(); ++r)
                dh << Query::valueToString(l->config().header->valueAt(r, l->config().header->fieldIndex("dh")));
            return dh.join('|');
        };
        qobject_cast<DocumentListWindow*>(WindowRegistry::window("Tfrm_lldlb"))->reload();
        qobject_cast<DocumentListWindow*>(WindowRegistry::window("Tfrm_tldlb"))->reload();
        QCOMPARE(numbers("Tfrm_lldlb"), QString("LL2026120001|LL2026120002"));
        QCOMPARE(numbers("Tfrm_tldlb"), QString("TL2026120001"));

        auto* d = qobject_cast<DocumentQueryDialog*>(WindowRegistry::window("Tfrm_lldcx"));
        // The driver has to be in place before showModal, which does not return until the dialog
        // is finished.
        ModalDriver driver([&](QDialog*) {
            // All the documents are dated 2026-12-05 and lie inside this range, so the dates drop
            // none of them; the audited state alone narrows the two requisitions to LL2026120002.
            d->DBDateTimeEditEh1->setDate(QDate(2026, 12, 1));
            d->DBDateTimeEditEh2->setDate(QDate(2026, 12, 15));
            d->ComboBox4->setCurrentText("已审核");
            d->ComboBox4Change();
            d->BitBtn1Click();
            return 1;
        });
        d->showModal();
        QCOMPARE(numbers("Tfrm_lldlb"), QString("LL2026120002"));
    }
};

LC_TEST(RequisitionReturnTest)
#include "RequisitionReturnTest.moc"
