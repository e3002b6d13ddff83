/*
 * Checks the list windows of seven stock document kinds and the dialogs that filter them. Each
 * test fills a fresh account set through addDocuments with the same four headers under one kind,
 * then drives the windows that WindowRegistry returns. A ModalDriver works inside the dialog while
 * it is shown and leaves what it saw in local variables, which the test compares after the dialog
 * has closed. The results are read with numbersIn in row order, so the comparisons cover sorting
 * as well as filtering.
 */
#include "DocumentListWindow.h"
#include "DocumentQueryDialog.h"
#include "GlobalState.h"
#include "StockFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

LC_BOTH_BACKENDS

using namespace StockFixture;

namespace {
// One row per document kind: the registered class names, the kind's djlx code, the title expected
// in sjlog and the refusal expected when an audited document is deleted.
struct ListKind {
    QString list;
    QString dialog;
    QString kind;
    QString logTitle;
    QString auditedDelete;
};
// Six kinds share this refusal; the opening-stock list, kind 01, has a text of its own.
const QString audited = QStringLiteral("单据已审核，不能删除！");
const QList<ListKind> lists{{"Tfrm_qtrkdlb", "Tfrm_qtrkdcx", "14", "进入其他入库单", audited},
                            {"Tfrm_qtckdlb", "Tfrm_qtckdcx", "15", "进入其他出库单", audited},
                            {"Tfrm_spdbdlb", "Tfrm_spdbdcx", "16", "进入商品调拨单", audited},
                            {"Tfrm_sppddlb", "Tfrm_sppddcx", "17", "进入商品盘点单", audited},
                            {"Tfrm_pyrkdlb", "Tfrm_pyrkdcx", "18", "进入盘盈入库单", audited},
                            {"Tfrm_pkckdlb", "Tfrm_pkckdcx", "19", "进入盘亏出库单", audited},
                            {"Tfrm_kcqclb", "Tfrm_kcqccx", "01", "进入库存期初单", "请先进行反审核！"}};

// The cast gives null when the registered window is of another class, and the callers use the
// result without a check.
DocumentListWindow* listOf(const QString& className)
{
    return qobject_cast<DocumentListWindow*>(WindowRegistry::window(className));
}

// X1 mine in 一号库 (to 二号库), X2 mine and audited in 二号库, X3 mine in 一号库 from November,
// X4 from before the opening date.
void addDocuments(Database& db, const QString& kind)
{
    // Only headers are stored, without goods lines. X2 is the one audited row and the one with the
    // warehouses swapped, so a filter on either property picks it out alone.
    db.exec("insert into ywhz (dh, djlx, rq, zdr, sh, ckid, ck, ckid1, ck1) values"
            " ('X1-01', :k, '2026-12-01', '系统管理员', 0, 'C1', '一号库', 'C2', '二号库'),"
            " ('X2-02', :k, '2026-12-02', '系统管理员', 1, 'C2', '二号库', 'C1', '一号库'),"
            " ('X3-03', :k, '2026-11-20', '系统管理员', 0, 'C1', '一号库', 'C2', '二号库'),"
            " ('X4-04', :k, '2025-12-20', '系统管理员', 0, 'C1', '一号库', 'C2', '二号库')",
            {{"k", kind}});
}

// Reads by row index through valueAt instead of stepping the query.
QStringList numbersIn(Query* q)
{
    QStringList found;
    for (int r = 0; r < q->recordCount(); ++r)
        found << Query::valueToString(q->valueAt(r, q->fieldIndex("dh")));
    return found;
}
} // namespace

class StockListsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again for each of its data rows.
    void init() { LC_REQUIRE_BACKEND(); }

    // 新增 opens the document window on a new document of the kind and logs it; an audited
    // document is refused for deletion with the list's text.
    void newAndDelete_data()
    {
        // An index is passed because Qt Test can carry an int without a metatype for ListKind.
        QTest::addColumn<int>("index");
        for (int i = 0; i < lists.size(); ++i)
            QTest::newRow(qPrintable(lists.at(i).list)) << i;
    }
    void newAndDelete()
    {
        QFETCH(int, index);
        const ListKind& k = lists.at(index);
        TestAccountSet set;
        addDocuments(set.db(), k.kind);
        auto* list = listOf(k.list);
        list->reload();
        // Ascending by date, with X4 from before the opening date still in the list.
        QCOMPARE(numbersIn(list->config().header), (QStringList{"X4-04", "X3-03", "X1-01", "X2-02"}));
        QList<DocumentWindow::EditState> states;
        QString number;
        // The state and number are taken while the new document is on screen, since they are
        // compared only after the click has returned.
        ModalDriver driver([&](QDialog* d) {
            auto* w = qobject_cast<DocumentWindow*>(d);
            states << w->editState();
            number = w->config().header->str("dh");
            return 0;
        });
        MessageRecorder messages;
        list->ToolButton1Click();
        QCOMPARE(states, QList<DocumentWindow::EditState>{DocumentWindow::EditState::New});
        QCOMPARE(number.left(2), StockFixture::window(list->config().documentWindow)->config().prefix);
        // The query has no filter, so this log entry must be the one it reads first.
        QCOMPARE(set.db().scalar("select title from sjlog").toString(), k.logTitle);
        // The new document is left unsaved.
        DocumentWindow* w = StockFixture::window(list->config().documentWindow);
        // Header and lines are separate queries, so each has its own pending changes to drop.
        w->setEditState(DocumentWindow::EditState::Browse);
        w->config().header->cancelBatch();
        w->config().lines->cancelBatch();

        list->reload();
        // Deletion works on the current row, so the audited document has to be located after the
        // reload.
        list->config().header->locate("dh", "X2-02");
        messages.clear();
        list->ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList{k.auditedDelete});
        // Still four: the new document was not stored and the audited one was not deleted.
        QCOMPARE(count(set.db(), "select count(*) from ywhz where djlx = :k", {{"k", k.kind}}), 4);
    }

    // The query dialog narrows by date, warehouse (the transfer by either side) and audit state;
    // the opening-stock dialog takes its dates as typed.
    void queryByWarehouse_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("from");
        // One text per warehouse box, in the dialog's order. The length is also the expected
        // number of boxes: none for opening stock, two for the transfer, one for the others.
        QTest::addColumn<QStringList>("warehouses");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("this month") << "Tfrm_qtrkdcx" << "14" << "2026-12-01" << QStringList{""} << "" << QStringList{"X1-01", "X2-02"};
        // Part of a name is enough: 一号 finds 一号库. X2 lies in the other warehouse and X4 is too
        // early.
        QTest::newRow("warehouse") << "Tfrm_qtckdcx" << "15" << "2026-11-01" << QStringList{"一号"} << "" << QStringList{"X3-03", "X1-01"};
        QTest::newRow("audited") << "Tfrm_pyrkdcx" << "18" << "2026-11-01" << QStringList{""} << "已审核" << QStringList{"X2-02"};
        // The first box stays empty and the second asks for 一号 as receiver, which only X2 has.
        QTest::newRow("transfer, receiving side") << "Tfrm_spdbdcx" << "16" << "2026-11-01" << QStringList{"", "一号"} << ""
                                                  << QStringList{"X2-02"};
        // The driver always sets the end to 2026-12-15, so this start lies after it and nothing is
        // found.
        QTest::newRow("from after to") << "Tfrm_sppddcx" << "17" << "2026-12-31" << QStringList{""} << "" << QStringList{};
        QTest::newRow("before the opening date") << "Tfrm_kcqccx" << "01" << "2025-12-01" << QStringList{} << ""
                                                 << QStringList{"X4-04", "X3-03", "X1-01", "X2-02"};
    }
    void queryByWarehouse()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, kind);
        QFETCH(QString, from);
        QFETCH(QStringList, warehouses);
        QFETCH(QString, state);
        QFETCH(QStringList, found);
        TestAccountSet set;
        addDocuments(set.db(), kind);
        auto* d = qobject_cast<DocumentQueryDialog*>(WindowRegistry::window(dialog));
        // Starts at -1, so a dialog that was never driven fails the comparison even where no boxes
        // are expected.
        int boxes = -1;
        ModalDriver driver([&](QDialog*) {
            boxes = int(d->warehouseBoxes.size());
            d->DBDateTimeEditEh1->setDate(QDate::fromString(from, Qt::ISODate));
            d->DBDateTimeEditEh2->setDate(QDate(2026, 12, 15));
            for (int i = 0; i < warehouses.size(); ++i)
                d->warehouseBoxes.at(i)->setCurrentText(warehouses.at(i));
            // A row without a state leaves the audit filter as the dialog opened it.
            if (!state.isEmpty()) {
                d->ComboBox4->setCurrentText(state);
                d->ComboBox4Change();
            }
            d->BitBtn1Click();
            return 1;
        });
        d->showModal();
        QCOMPARE(boxes, int(warehouses.size()));
        QCOMPARE(numbersIn(d->config().header), found);
    }
};

LC_TEST(StockListsTest)
#include "StockListsTest.moc"
