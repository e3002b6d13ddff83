/*
 * Drives the header pickers of the reception window with real mouse clicks and key presses, then
 * saves the order and compares the stored row. For each data row the test first opens one picker
 * and closes it without a choice, then makes five picks. Two lists tie the test body to the
 * ModalDriver callback that handles each dialog: the body queues an action before it opens a
 * picker, and the callback takes that action and notes the dialog's class. An action has to be
 * queued before its picker opens, because the dialog is dealt with while the opening click or key
 * press is still running.
 */
#include "Grid.h"
#include "KeyScript.h"
#include "Query.h"
#include "QuickSearchDialog.h"
#include "RepairFixture.h"
#include "RepairOrderLines.h"
#include "SimpleMasterList.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_jcd.h"
#include "Lookup.h"
#include "WindowRegistry.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QToolButton>

using namespace KeyScript;

// The pickers of the reception's header, used as a clerk uses them: one is closed without a pick,
// then each is opened again and a record chosen with Enter. Every choice reaches the field that
// opened its picker, and the order is saved with them.
namespace {
void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    // Lets events posted by the click run before the caller looks at the result.
    QCoreApplication::processEvents();
}

void enterIn(QWidget* w, const char* field)
{
    QWidget* edit = w->findChild<QWidget*>(QLatin1String(field));
    QVERIFY(edit);
    // The key press goes to whatever holds the focus, so the field has to have it first.
    edit->setFocus();
    press(Qt::Key_Return);
}

// Opens a picker of the reception: the browse button, or Enter in an empty lookup field.
void open(Tfrm_jcd* w, const QString& opener)
{
    QVERIFY(activate(w));  // back on the reception once the picker before has closed
    if (opener.startsWith(QLatin1String("BitBtn")))
        click(w->findChild<QToolButton*>(opener));
    else
        enterIn(w, opener.toLatin1().constData());
}
} // namespace

class ReceptionPickersOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void everyPickReachesItsField_data()
    {
        // The cancelled pass opens the repair type and department lists by their browse buttons,
        // while the picks later reach the same two header fields by Enter in DBEditEh17 and
        // DBEditEh18, so both ways in are used.
        QTest::addColumn<QString>("cancelled");  // the opener of the picker closed without a pick
        QTest::addColumn<QString>("picker");     // the class shown by it
        QTest::newRow("vehicle list") << "BitBtn2" << "Tfrm_clda";
        QTest::newRow("handler quick search") << "DBEditEh2" << "Tfrm_zycx";
        QTest::newRow("repair type list") << "BitBtn3" << "Tfrm_wxlx";
        QTest::newRow("department list") << "BitBtn4" << "Tfrm_bmda";
        QTest::newRow("engineer quick search") << "DBEditEh19" << "Tfrm_zycx";
    }
    void everyPickReachesItsField()
    {
        QFETCH(QString, cancelled);
        QFETCH(QString, picker);
        TestAccountSet set;
        Database& db = set.db();
        RepairFixture::addDemoMasters(db, RepairFixture::WithSettings | RepairFixture::WithCatalogues);
        db.exec("insert into clda (bh, cph, wlid, wldw, lxr, dh, qcmc, lc) values ('CL001', '沪A12345', 'KH001',"
                " '上海顺达物流有限公司', '王先生', '13800000000', '帕萨特', 52000)");
        db.exec("insert into wxgz (bh, mc) values ('GZ01', '发动机异响')");
        db.exec("insert into wxxm (bh, mc, gs, gsdj) values ('XM01', '更换机油', 1.5, 80)");
        MessageRecorder messages;

        // What each picker shown does, in turn: "" closes it without a pick, a code picks that record.
        QStringList actions;
        QStringList shown;
        ModalDriver driver([&](QDialog* d) {
            shown << d->metaObject()->className();
            // An empty queue reads as an empty action too, so a dialog that nobody planned for is
            // closed without a pick, and its class still lands in the list of shown dialogs.
            const QString action = actions.isEmpty() ? QString() : actions.takeFirst();
            if (!activate(d))
                return 0;
            // Quick searches and master lists share no handling here, so each is reduced to its
            // dataset, grid and cancel button. These stay null for any other dialog, which is then
            // left alone.
            Query* records = nullptr;
            Grid* grid = nullptr;
            QAbstractButton* cancel = nullptr;
            if (auto* quick = qobject_cast<QuickSearchDialog*>(d)) {
                records = quick->dataSet;
                grid = quick->DBGridEh1;
                cancel = quick->BitBtn2;
            } else if (auto* list = qobject_cast<SimpleMasterList*>(d)) {
                records = list->dataSet;
                grid = list->DBGridEh1;
                cancel = list->ToolButton6;
            }
            if (!records)
                return 0;
            if (action.isEmpty()) {
                click(cancel);
                return 0;
            }
            // Enter in the grid takes the current record, so the dataset is moved to the wanted
            // code first.
            if (!records->locate("bh", action))
                return 0;
            grid->setFocus();
            press(Qt::Key_Return);
            return 0;
        });

        auto* w = WindowRegistry::instance<Tfrm_jcd>();
        QVERIFY(w->startNewOrder());
        w->show();
        QVERIFY(activate(w));
        Query* h = w->config().header;

        // The empty string stands for closing without a pick.
        actions << QString();
        open(w, cancelled);
        QCOMPARE(shown, QStringList{picker});

        const QList<std::pair<QString, QString>> picks = {
            {"BitBtn2", "CL001"}, {"DBEditEh2", "008"}, {"DBEditEh17", "01"}, {"DBEditEh18", "02"}, {"DBEditEh19", "003"}};
        for (const auto& [opener, code] : picks) {
            actions << code;
            open(w, opener);
        }
        // One cancelled picker and five picks make six dialogs. A larger number would mean that a
        // picker opened again after its choice.
        QCOMPARE(shown.size(), 6);
        QCOMPARE(h->str("cph") + '|' + h->str("jbrid") + '|' + h->str("jbr") + '|' + h->str("wxlxid") + '|'
                     + h->str("wxlx") + '|' + h->str("bmid") + '|' + h->str("bm") + '|' + h->str("gcsid") + '|'
                     + h->str("gcs"),
                 QString("沪A12345|008|周杰|01|常规保养|02|前台接待部|003|张伟"));
        // The pick was made by code 003, but the field has to show the name that belongs to it.
        QCOMPARE(w->findChild<QLineEdit*>("DBEditEh19")->text(), QString("张伟"));

        // The save refuses an order with no sender, no fault, or neither labour nor material, so
        // these are filled in before saving.
        h->setValue("sxr", "张三");
        for (const auto& [list, code] :
             {std::pair{RepairLineList::Faults, "GZ01"}, std::pair{RepairLineList::Labour, "XM01"}}) {
            w->appendLineSetLine(int(list));
            // The lookup has to come before the fill, because FillRepairLine takes the line's
            // values from dm->ado_xmcx.
            QVERIFY(QuickLookup(RepairLineCatalogueOf(list).lookupKind, code, code));
            FillRepairLine(list, *w->config().lineSets.at(int(list)).lines, *dm->ado_xmcx, h->str("dh"));
        }
        QVERIFY(activate(w));
        click(w->ToolButton4);  // 保存
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        // The stored row is compared as well as the dataset, so a pick that reached the screen but
        // was not saved would show here.
        QCOMPARE(db.scalar("select bh || '|' || jbrid || '|' || jbr || '|' || wxlxid || '|' || wxlx || '|' || bmid"
                           " || '|' || bm || '|' || gcsid || '|' || gcs from wxhz")
                     .toString(),
                 QString("CL001|008|周杰|01|常规保养|02|前台接待部|003|张伟"));
        w->hide();
    }
};

LC_TEST(ReceptionPickersOnScreenTest)
#include "ReceptionPickersOnScreenTest.moc"
