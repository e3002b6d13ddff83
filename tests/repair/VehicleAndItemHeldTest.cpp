/*
 * Opens an editor from its list window, lets a second connection change a record the form already
 * points to, and only then saves. Each table row gives the SQL run in between, the refusal
 * expected and the text expected in the database; an empty refusal means the save must pass
 * without a message. The driver's callback types, runs the other connection's statement and saves
 * while the list button's click is still waiting on the modal dialog, so the driver has to exist
 * before that click. Messages and stored rows are compared after the click has returned.
 */
#include "DBControls.h"
#include "DataSource.h"
#include "Database.h"
#include "GlobalState.h"
#include "Query.h"
#include "RecordBinder.h"
#include "RecordLookupField.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_clda.h"
#include "Tfrm_clzl.h"
#include "Tfrm_wxxm.h"
#include "Tfrm_wxxmzl.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>

LC_BOTH_BACKENDS

// The vehicle file and the repair items name other records: the vehicle its owner (车主), its
// warranty unit (三包单位), its salesperson (业务员) and its car type (车型); the item its process
// (维修工艺). This workstation picks them in the editor; the other one, on its own connection,
// deletes or renames the record before 保存. Deleted: refused naming the record, nothing written.
// Renamed: saved with the name as stored.
namespace {

// P1 and P3 lie in the same partner table under different codes, so a refusal shows whether it was
// the owner or the warranty unit that was found gone. G2 is a process that the saved item does not
// use.
void addRecords(Database& db)
{
    db.exec("insert into wldw (bh, mc) values ('P1', '车主甲'), ('P3', '平安保险')");
    db.exec("insert into zyda (bh, xm) values ('E1', '李梅')");
    db.exec("insert into qclx (bh, mc) values ('T1', '朗逸')");
    db.exec("insert into wxgy (bh, mc) values ('G1', '钣金'), ('G2', '喷漆')");
}

// The whole sentence is compared, so a changed character in the program's message fails the rows.
// gone("职员 E1") puts "职员 E1" in front of the fixed text.
QString gone(const QString& record)
{
    return QStringLiteral("%1 已被其他工作站删除，记录没有保存。请去掉与它有关的内容后再保存！").arg(record);
}

} // namespace

class VehicleAndItemHeldTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    // Qt Test runs this after each table row, even when a failed QCOMPARE has left the test
    // function early, so a row cannot pass its windows, pick target or partner kind on to the
    // next.
    void cleanup()
    {
        WindowRegistry::destroyAll();
        G.PickTarget.clear();
        G.PartnerKind = 0;
    }

    void vehicle_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");  // owner, warranty unit, salesperson and type as saved
        QTest::newRow("owner deleted") << "delete from wldw where bh = 'P1'" << gone("往来单位 P1") << "";
        QTest::newRow("warranty unit deleted") << "delete from wldw where bh = 'P3'" << gone("往来单位 P3") << "";
        QTest::newRow("salesperson deleted") << "delete from zyda where bh = 'E1'" << gone("职员 E1") << "";
        QTest::newRow("car type deleted") << "delete from qclx where bh = 'T1'" << gone("汽车类型 T1") << "";
        QTest::newRow("owner renamed") << "update wldw set mc = '车主甲(新)' where bh = 'P1'" << ""
                                       << "P1车主甲(新)/P3平安保险/E1李梅/T1朗逸";
        // The statement changes nothing, so this row takes the same path through the second
        // connection and shows that a save with no interference keeps all four references.
        QTest::newRow("nothing meanwhile") << "select 1" << "" << "P1车主甲/P3平安保险/E1李梅/T1朗逸";
    }
    void vehicle()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        TestAccountSet set;
        Database& db = set.db();
        addRecords(db);
        auto other = set.openSecondConnection();
        MessageRecorder messages;
        G.PartnerKind = 3;
        auto* l = WindowRegistry::instance<Tfrm_clda>();
        l->show();
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_clzl*>(d);
            e->codeEdit->setText("C9");
            e->nameEdit->setText("沪E66");
            e->lcEdit->setText("1200");
            // Each record picked as leaving its edit picks it.
            for (const auto& [edit, text] : {std::pair{e->wldwEdit, "车主甲"}, std::pair{e->sbdwEdit, "平安保险"},
                                             std::pair{e->zyEdit, "李梅"}, std::pair{e->DBEditEh5, "朗逸"}}) {
                edit->setText(QString::fromUtf8(text));
                RecordLookupField::of(e, edit)->commit();
            }
            // The moment matters: before the picks, the lookups would already meet the changed
            // record; after the save there would be nothing left to refuse.
            other->exec(meanwhile);
            e->BitBtn1Click();
            // A refused save leaves the editor open. Closing it asks a question, so the answer is
            // queued first; once it is closed, the click on the list can return.
            if (e->isVisible()) {
                messages.queue(Messages::Answer::Yes);
                e->close();
            }
            return 0;
        });
        l->ToolButton1Click();
        // Code and name are joined without a separator, as in "P1车主甲". In SQL a null operand makes
        // the whole || result null, so one unset column is enough to fail the comparison.
        const QString written =
            db.scalar("select wlid || wldw || '/' || sbdwid || sbdw || '/' || zyid || zy || '/' || qclxid || qclx "
                      "from clda where bh = 'C9'")
                .toString();
        if (refusal.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList{});
            QCOMPARE(written, stored);
        } else {
            // value(0) gives an empty string when nothing was recorded, so a silent save fails
            // here instead of indexing past the end. Only the first message counts, since closing
            // the editor may add its own question.
            QCOMPARE(messages.texts().value(0), refusal);
            QCOMPARE(db.scalar("select count(*) from clda").toInt(), 0);
        }
    }

    void repairItem_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        QTest::newRow("process deleted") << "delete from wxgy where bh = 'G1'" << gone("维修工艺 G1") << "";
        QTest::newRow("process renamed") << "update wxgy set mc = '钣金修复' where bh = 'G1'" << ""
                                         << "G1钣金修复";
        // Deleting G2 must not disturb an item that names G1: the refusal depends on the record
        // referred to, not on any change in the process table.
        QTest::newRow("another process deleted") << "delete from wxgy where bh = 'G2'" << "" << "G1钣金";
    }
    void repairItem()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        TestAccountSet set;
        Database& db = set.db();
        addRecords(db);
        auto other = set.openSecondConnection();
        MessageRecorder messages;
        auto* l = WindowRegistry::instance<Tfrm_wxxm>();
        l->show();
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_wxxmzl*>(d);
            e->codeEdit->setText("X9");
            e->nameEdit->setText("车门整形");
            e->gsEdit->setText("2");
            e->gsdjEdit->setText("80");
            RecordBinder::setLookupCode(e->DBLookupComboboxEh1, "G1");
            other->exec(meanwhile);
            e->BitBtn1Click();
            if (e->isVisible()) {
                messages.queue(Messages::Answer::Yes);
                e->close();
            }
            return 0;
        });
        l->ToolButton1Click();
        if (refusal.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList{});
            QCOMPARE(db.scalar("select wxgyid || wxgymc from wxxm where bh = 'X9'").toString(), stored);
        } else {
            QCOMPARE(messages.texts().value(0), refusal);
            // No item is inserted beforehand, so a count of 0 over the whole table proves that the
            // refused save wrote nothing.
            QCOMPARE(db.scalar("select count(*) from wxxm").toInt(), 0);
        }
    }
};

LC_TEST(VehicleAndItemHeldTest)
#include "VehicleAndItemHeldTest.moc"
