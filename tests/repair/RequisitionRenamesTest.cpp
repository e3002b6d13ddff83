#include "../stock/StockFixture.h"
#include "RepairFixture.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <functional>

LC_BOTH_BACKENDS

using namespace StockFixture;

using RepairFixture::rows;
using RepairFixture::state;

// A requisition or a return of workshop materials open in the window, while the other workstation
// renames a record its lines copy (the goods file's or the category tree's save carries the new
// value onto every line that still reads the old one), or renames it and back: the clerk's change
// is saved with no other message, and the lines hold the record's value. A real change of a line by
// the other workstation still refuses the save, with or without a rename beside it.
namespace {

const QString kOrder = QStringLiteral("QX2026120001");

// A repair order in the workshop with one unissued material line of 2 A1 at 30, the line's copies
// of the goods as the goods file holds them.
void addOrderWithMaterial(Database& db)
{
    db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je) values (:dh, '99', '2026-12-10', '在修', 0, '2026-12-12', 60)",
            {{"dh", kOrder}});
    db.exec("insert into ywmx (dh, djlx, wxdjlx, wxdh, bh, mc, gg, lxbm, lxmc, sl, dj, zk, spsl, je) "
            "select '', '', '99', :order, bh, spmc, gg, lxbm, lxmc, 2, 30, 100, 0, 60 from spda where bh = 'A1'",
            {{"order", kOrder}});
    RepairFixture::copyGoodsUnitsOntoLines(db);
}

// A master record's save on the other workstation's connection, as its editor writes it: one value
// of the record changed, carried onto the rows that copy it.
void saveRecord(Database& other, const QString& table, const QString& key, const QString& code, const QString& column,
                const QString& value)
{
    Query record(&other);
    record.open(QStringLiteral("select * from %1 where %2 = :code").arg(table, key), {{"code", code}});
    QVERIFY(!record.isEmpty());
    record.setValue(column, value);
    record.updateBatch();
}

bool openForOrder(DocumentWindow* w)
{
    bool ok = false;
    QMetaObject::invokeMethod(w, "openForOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, ok), Q_ARG(QString, kOrder));
    return ok;
}

// How the window holds its document when the other workstation acts.
enum class Held {
    RequisitionInChange,  // a stored requisition of the order, opened again for it, a quantity typed
    RequisitionDrawn,     // a new requisition of the order, its line drawn from the order
    ReturnInChange,       // a stored return in 修改, a quantity typed
};

// What the other workstation does meanwhile.
using Meanwhile = std::function<void(Database& other)>;

} // namespace

Q_DECLARE_METATYPE(Held)
Q_DECLARE_METATYPE(Meanwhile)

class RequisitionRenamesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void savedOverRenamesOnly_data()
    {
        QTest::addColumn<Held>("held");
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("line");  // the stored line: name/spec/barcode/category/quantity
        const Meanwhile name = [](Database& o) { saveRecord(o, "spda", "bh", "A1", "spmc", "机油(新)"); };
        const Meanwhile spec = [](Database& o) { saveRecord(o, "spda", "bh", "A1", "gg", "4L"); };
        const Meanwhile barcode = [](Database& o) { saveRecord(o, "spda", "bh", "A1", "txm", "6901"); };
        const Meanwhile category = [](Database& o) { saveRecord(o, "spfl", "bm", "01", "flmc", "润滑油"); };
        const Meanwhile quantity = [](Database& o) { o.exec("update ywmx set sl = 7 where bh = 'A1' and djlx in ('', '24', '25')"); };
        const Meanwhile both = [=](Database& o) {
            name(o);
            quantity(o);
        };
        const Meanwhile nameBack = [=](Database& o) {
            name(o);
            saveRecord(o, "spda", "bh", "A1", "spmc", "机油");
        };
        const Meanwhile backAndQuantity = [=](Database& o) {
            nameBack(o);
            quantity(o);
        };
        const struct {
            const char* name;
            Held held;
        } holds[] = {{"requisition in change", Held::RequisitionInChange},
                     {"requisition drawn from the order", Held::RequisitionDrawn},
                     {"return in change", Held::ReturnInChange}};
        for (const auto& h : holds) {
            // A drawn line keeps the order's quantity; a line in 修改 takes the typed 4.
            const QString typed = h.held == Held::RequisitionDrawn ? "2" : "4";
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(QString::fromUtf8(h.name) + ", " + QString::fromUtf8(what)));
            };
            row("goods renamed") << h.held << name << true << "机油(新)/5L//油品/" + typed;
            row("spec changed") << h.held << spec << true << "机油/4L//油品/" + typed;
            row("barcode given") << h.held << barcode << true << "机油/5L/6901/油品/" + typed;
            row("category renamed") << h.held << category << true << "机油/5L//润滑油/" + typed;
            row("goods renamed and renamed back") << h.held << nameBack << true << "机油/5L//油品/" + typed;
            row("quantity changed") << h.held << quantity << false << QString();
            row("renamed and quantity changed") << h.held << both << false << QString();
            row("renamed back and quantity changed") << h.held << backAndQuantity << false << QString();
        }
    }
    void savedOverRenamesOnly()
    {
        QFETCH(Held, held);
        QFETCH(Meanwhile, meanwhile);
        QFETCH(bool, saved);
        TestAccountSet set;
        Database& db = set.db();
        auto other = set.openSecondConnection();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        MessageRecorder messages;
        const bool requisition = held != Held::ReturnInChange;
        DocumentWindow* w = window(requisition ? "Tfrm_lld" : "Tfrm_tld");
        if (requisition) {
            addOrderWithMaterial(db);
            QVERIFY(openForOrder(w));
            w->commitField("ck", "一号库");
            if (held == Held::RequisitionInChange) {
                w->ToolButton4Click();
                QVERIFY(openForOrder(w));
                QCOMPARE(state(w), QString("change"));
            }
        } else {
            begin(*w);
            typeLine(*w, "A1", 2, 30);
            w->ToolButton4Click();
            w->ToolButton3Click();
            QCOMPARE(state(w), QString("change"));
        }
        if (held != Held::RequisitionDrawn) {
            QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
            w->config().lines->first();
            w->lineCellEdited("sl", "4");
        }
        messages.clear();
        const QString number = w->config().header->str("dh");
        const QString kind = requisition ? "24" : "25";
        const auto stored = [&] {
            return rows(db, "select coalesce(mc, '') || '/' || coalesce(gg, '') || '/' || coalesce(txm, '') || '/' || "
                            "coalesce(lxmc, '') || '/' || sl from ywmx where djlx = :kind and dh = :dh",
                        {{"kind", kind}, {"dh", number}});
        };
        const QStringList before = held == Held::RequisitionDrawn ? QStringList() : stored();

        meanwhile(*other);
        const QStringList after = stored();
        w->ToolButton4Click();

        if (saved) {
            QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
            QTEST(stored().join('|'), "line");
            QCOMPARE(state(w), QString("browse"));
            return;
        }
        // Refused as changed by another workstation: nothing of the clerk's change is stored, the
        // window shows the document as stored.
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(messages.last(), DocumentStateChangedMessage());
        QCOMPARE(stored(), after);
        if (held == Held::RequisitionDrawn)
            QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '24'").toInt(), 0);
        else
            QVERIFY(after != before);
    }
};

LC_TEST(RequisitionRenamesTest)
#include "RequisitionRenamesTest.moc"
