#include "Database.h"
#include "DocumentStore.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Grid.h"
#include "GridCells.h"
#include "KeyScript.h"
#include "PrintService.h"
#include "Messages.h"
#include "Query.h"
#include "RepairOrders.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

LC_BOTH_BACKENDS

// What a document copies from the records it names (a goods item's name, a vehicle's phone), while
// the other workstation writes those records: the copies follow the record and never make the
// clerk's save fail; a refusal over a record is mended as its message says, by taking the record
// again.
namespace {

// Supplier G1, customer K1, warehouse C1, goods A1 (the barrel, 6 to the case), vehicle C9001 of
// K1 with phone 139.
void addMasters(Database& db)
{
    db.exec("insert into wldw (bh, mc, sx) values ('G1', '供货公司', '供应商'), ('K1', '客户甲', '客户')");
    db.exec("insert into ckda (bh, mc) values ('C1', '一号库')");
    db.exec("insert into spda (bh, spmc, gg, dw, bdw, bbz) values ('A1', '机油', '5L', '桶', '箱', 6)");
    db.exec("insert into clda (bh, cph, wlid, wldw, dh, lc) values ('C9001', '沪A9001', 'K1', '客户甲', '139', 1000)");
}

DocumentWindow* documentWindow(const QString& name)
{
    return qobject_cast<DocumentWindow*>(WindowRegistry::window(name));
}

// A line of 2 of the goods at 10, entered as the quick lookup fills it.
void addLine(DocumentWindow* w, const QString& goods)
{
    w->N1Click();
    w->config().lines->setValue("bh", goods);
    w->lineCodeTyped(QString());
    w->lineEnterPressed();
    w->lineCellEdited("sl", "2");
    w->lineCellEdited("dj", "10");
}

// A new document of the window with one line of 2 A1 at 10.
void enterLine(DocumentWindow* w, const QString& partner)
{
    w->ToolButton1Click();
    if (!partner.isEmpty())
        w->commitField("wldw", partner);
    w->commitField("ck", "一号库");
    addLine(w, "A1");
}

// A sales delivery of customer K1 with a line of A1 (and a line of A2 when `second`), saved, and
// opened for 修改 with the first line's quantity typed as 5.
DocumentWindow* deliveryInChange(Database& db, bool second)
{
    db.exec("insert into spda (bh, spmc, gg, dw) values ('A2', '滤芯', 'F1', '个')");
    LoadSystemSettings();
    G.AllowNegativeStock = true;
    DocumentWindow* w = documentWindow("Tfrm_xsd");
    MessageRecorder messages;
    enterLine(w, "客户甲");
    if (second)
        addLine(w, "A2");
    w->ToolButton4Click();
    w->ToolButton3Click();
    w->config().lines->first();
    w->lineCellEdited("sl", "5");
    if (messages.texts() != QStringList{w->config().savedMessage} || w->editState() != DocumentWindow::EditState::Edit)
        return nullptr;
    return w;
}

QString refusedAsChanged(const QString& record)
{
    return RelatedRecordRefusal(record, false).message();
}
} // namespace

class StoredCopiesTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        G.AllowNegativeStock = true;
    }
    void cleanup() { WindowRegistry::destroyAll(); }

    // The other seat changes the goods' pack units after the clerk put them on a line: the save is
    // refused naming them. The clerk types the same code into the line again and presses Enter,
    // with real keys: the line takes the goods as stored now, and the save passes.
    void codeTypedAgainTakesTheGoodsAsStored_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("partner");
        QTest::newRow("purchase receipt") << "Tfrm_cgd" << "供货公司";
        QTest::newRow("sales order") << "Tfrm_xsdd" << "客户甲";
        QTest::newRow("other receipt") << "Tfrm_qtrkd" << "";
    }
    void codeTypedAgainTakesTheGoodsAsStored()
    {
        QFETCH(QString, window);
        QFETCH(QString, partner);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        LoadSystemSettings();
        G.AllowNegativeStock = true;
        auto other = set.openSecondConnection();
        DocumentWindow* w = documentWindow(window);
        w->show();
        QVERIFY(KeyScript::activate(w));
        enterLine(w, partner);
        const QString number = w->config().header->str("dh");
        other->exec("update spda set bbz = 12 where bh = 'A1'");

        MessageRecorder messages;
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{refusedAsChanged("商品 A1")});

        messages.clear();
        Grid* grid = w->DBGridEh1;
        GridCells::click(grid, 0, "bh");
        KeyScript::type("A1");
        KeyScript::press(Qt::Key_Return);
        QCOMPARE(w->config().lines->field("bbz1").asInteger(), 12);
        w->lineCellEdited("sl", "2");
        w->lineCellEdited("dj", "10");
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{w->config().savedMessage});
        QCOMPARE(db.scalar("select bbz1 || '/' || sl from ywmx where dh = :dh", {{"dh", number}}).toString(),
                 QString("12/2"));
    }

    // A stored document in 修改 while the other seat renames the goods of one of its lines (the
    // goods file's save writes the new name onto every line of them): the clerk's change is saved,
    // and the lines hold the name as stored, or as the clerk typed it where the window leaves it
    // open.
    void documentInChangeWhileGoodsRenamed_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("typedName");  // typed over the line's name, or nothing
        QTest::addColumn<QString>("stored");
        QTest::newRow("sales delivery") << "Tfrm_xsd" << "客户甲" << "" << "机油(新)/5";
        QTest::newRow("sales delivery, name typed") << "Tfrm_xsd" << "客户甲" << "机油(散)" << "机油(散)/5";
        QTest::newRow("purchase order") << "Tfrm_cgdd" << "供货公司" << "" << "机油(新)/5";
    }
    void documentInChangeWhileGoodsRenamed()
    {
        QFETCH(QString, window);
        QFETCH(QString, partner);
        QFETCH(QString, typedName);
        QFETCH(QString, stored);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        LoadSystemSettings();
        G.AllowNegativeStock = true;
        auto other = set.openSecondConnection();
        DocumentWindow* w = documentWindow(window);
        MessageRecorder messages;
        enterLine(w, partner);
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{w->config().savedMessage});
        const QString number = w->config().header->str("dh");

        messages.clear();
        w->ToolButton3Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        w->config().lines->first();
        w->lineCellEdited("sl", "5");
        if (!typedName.isEmpty())
            w->config().lines->setTypedValue("mc", typedName);
        other->exec("update spda set spmc = '机油(新)' where bh = 'A1'");
        other->exec("update ywmx set mc = '机油(新)' where bh = 'A1'");
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{w->config().savedMessage});
        QCOMPARE(db.scalar("select mc || '/' || sl from ywmx where dh = :dh", {{"dh", number}}).toString(), stored);
    }

    // A stored sales delivery in 修改 while the other seat renames a record it names and renames
    // it back (each save carries its name onto the delivery): every value stands as the clerk
    // read it, and the clerk's change is saved with no other message. A write of the line itself
    // meanwhile still refuses it.
    void documentInChangeAfterRenameAndBack_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("lineWritten");  // the other seat also writes the line's quantity
        QTest::newRow("customer") << "wldw" << "K1" << "mc" << "客户甲" << false;
        QTest::newRow("warehouse") << "ckda" << "C1" << "mc" << "一号库" << false;
        QTest::newRow("goods") << "spda" << "A1" << "spmc" << "机油" << false;
        QTest::newRow("goods, and the line written") << "spda" << "A1" << "spmc" << "机油" << true;
    }
    void documentInChangeAfterRenameAndBack()
    {
        QFETCH(QString, table);
        QFETCH(QString, code);
        QFETCH(QString, column);
        QFETCH(QString, name);
        QFETCH(bool, lineWritten);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        auto other = set.openSecondConnection();
        DocumentWindow* w = deliveryInChange(db, false);
        QVERIFY(w);
        const QString number = w->config().header->str("dh");
        SaveRecordChange(*other, table, "bh", code, {{column, name + "(新)"}});
        SaveRecordChange(*other, table, "bh", code, {{column, name}});
        if (lineWritten)
            other->exec("update ywmx set sl = 7 where dh = :dh", {{"dh", number}});

        MessageRecorder messages;
        w->ToolButton4Click();
        const QString stored = "select h.wldw || '/' || h.ck || '/' || l.mc || '/' || l.sl from ywhz h join ywmx l "
                               "on l.dh = h.dh and l.djlx = h.djlx where h.dh = :dh";
        if (lineWritten) {
            QCOMPARE(messages.texts(), QStringList{DocumentStateChangedMessage()});
            QCOMPARE(db.scalar(stored, {{"dh", number}}).toString(), QString("客户甲/一号库/机油/7"));
            return;
        }
        QCOMPARE(messages.texts(), QStringList{w->config().savedMessage});
        QCOMPARE(db.scalar(stored, {{"dh", number}}).toString(), QString("客户甲/一号库/机油/5"));
    }

    // A stored sales delivery in 修改 while the other seat renames a record it names that the
    // clerk does not change (the goods of the second line, the warehouse): the save stores the
    // clerk's change beside the new name, and the window then shows the document as stored, on
    // the line the clerk stands on, and prints that.
    void savedWindowShowsAndPrintsAsStored_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("goods of the untouched line") << "spda" << "A2" << "spmc" << "滤芯(新)";
        QTest::newRow("warehouse") << "ckda" << "C1" << "mc" << "一号库(新)";
    }
    void savedWindowShowsAndPrintsAsStored()
    {
        QFETCH(QString, table);
        QFETCH(QString, code);
        QFETCH(QString, column);
        QFETCH(QString, renamed);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        auto other = set.openSecondConnection();
        DocumentWindow* w = deliveryInChange(db, true);
        QVERIFY(w);
        const QString number = w->config().header->str("dh");
        SaveRecordChange(*other, table, "bh", code, {{column, renamed}});
        // The clerk stands on the second line when saving.
        w->config().lines->last();

        MessageRecorder messages;
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{w->config().savedMessage});
        // The warehouse and the lines' names, as stored and as the window holds them.
        QStringList stored{db.scalar("select ck from ywhz where dh = :dh", {{"dh", number}}).toString()};
        Query lines(&db);
        lines.open("select mc from ywmx where dh = :dh order by id", {{"dh", number}});
        for (bool more = lines.first(); more; more = lines.next())
            stored << lines.str("mc");
        QVERIFY(stored.contains(renamed));
        const auto held = [](Query& header, Query& l) {
            QStringList names{header.str("ck")};
            for (int r = 0; r < l.recordCount(); ++r)
                names << Query::valueToString(l.valueAt(r, l.fieldIndex("mc")));
            return names;
        };
        Query* l = w->config().lines;
        QCOMPARE(held(*w->config().header, *l), stored);
        QCOMPARE(l->row(), 1);

        ModalDriver printing([](QDialog*) { return 0; });
        w->ToolButton12Click();
        QCOMPARE(printing.shown(), QStringList{"Tfrm_printform"});
        QCOMPARE(PrintDataSet(1), l);
        QCOMPARE(held(*w->config().header, *PrintDataSet(1)), stored);
        QString warehouse;
        for (int i = 0; i < G.PrintVarCount; ++i)
            if (G.PrintVarNames.at(i) == "仓库")
                warehouse = G.PrintVarValues.at(i);
        QCOMPARE(warehouse, stored.front());
    }

    // A line's copy of its goods or income item is taken from the record at the commit, except in
    // the cell the clerk typed: the other seat renames the record between the pick and the save
    // (its save carries the name onto stored lines, not onto this unsaved one). Picked, the line is
    // stored under the new name; its name typed over with real keys, as typed. A later rename
    // reaches the line only where it still reads the name replaced, and a later save of the
    // document in 修改 leaves a typed name as stored.
    void lineCopyTakenUnlessTyped_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("typed");  // typed into the line's name, or nothing
        QTest::addColumn<QString>("saved");  // the line's name as saved
        QTest::addColumn<QString>("later");  // after the next rename and a save in 修改
        QTest::newRow("sales delivery, goods picked") << "Tfrm_xsd" << "" << "机油(新)" << "机油(特)";
        QTest::newRow("sales delivery, name typed") << "Tfrm_xsd" << "机油(散装)" << "机油(散装)" << "机油(散装)";
        QTest::newRow("other income, item picked") << "Tfrm_qtsrd" << "" << "房屋租金" << "门店租金";
        QTest::newRow("other income, name typed") << "Tfrm_qtsrd" << "仓库租金" << "仓库租金" << "仓库租金";
    }
    void lineCopyTakenUnlessTyped()
    {
        QFETCH(QString, window);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(QString, later);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
        db.exec("insert into szfl (bm, bjbm, sjbm, flmc) values ('02', '02', '0', '其他收入'), ('0201', '01', '02', '房租')");
        LoadSystemSettings();
        G.AllowNegativeStock = true;
        auto other = set.openSecondConnection();
        DocumentWindow* w = documentWindow(window);
        w->show();
        QVERIFY(KeyScript::activate(w));
        MessageRecorder messages;
        Query* l = w->config().lines;
        const bool items = w->config().lineRules.items;
        // The record, and its names in turn.
        const QString table = items ? "szfl" : "spda";
        const QString key = items ? "bm" : "bh";
        const QString code = items ? "0201" : "A1";
        const QString name = items ? "flmc" : "spmc";
        const QStringList renames = items ? QStringList{"房屋租金", "门店租金"} : QStringList{"机油(新)", "机油(特)"};
        if (items) {
            w->ToolButton1Click();
            w->config().header->setValue("yhzhid", "01");
            w->config().header->setValue("yhzh", "现金");
            w->N1Click();
            l->setValue("mc", "房租");
            w->lineCodeTyped(QString());
            w->lineEnterPressed();
            w->lineCellEdited("je", "300");
        } else {
            enterLine(w, "客户甲");
        }
        QCOMPARE(l->str("bh"), code);
        if (!typed.isEmpty()) {
            GridCells::click(w->DBGridEh1, 0, "mc");
            KeyScript::type(typed);
            KeyScript::press(Qt::Key_Tab);
            QCOMPARE(l->str("mc"), typed);
        }
        const QString number = w->config().header->str("dh");
        SaveRecordChange(*other, table, key, code, {{name, renames.at(0)}});
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{w->config().savedMessage});
        const QString line = "select bh || '/' || mc from ywmx where dh = :dh";
        QCOMPARE(db.scalar(line, {{"dh", number}}).toString(), code + "/" + saved);

        messages.clear();
        SaveRecordChange(*other, table, key, code, {{name, renames.at(1)}});
        w->ToolButton3Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        l->first();
        w->lineCellEdited(items ? "je" : "sl", items ? "400" : "5");
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{w->config().savedMessage});
        QCOMPARE(db.scalar(line, {{"dh", number}}).toString(), code + "/" + later);
        QCOMPARE(db.scalar("select count(*) from ywmx where dh = :dh", {{"dh", number}}).toInt(), 1);
    }

    // A stored other issue in 修改, its quantity changed, while the other seat saves the goods with
    // another base unit (which carries the unit onto the stored lines): the line's quantity was
    // typed against the old unit, so the save is refused naming the goods, as a new line would be,
    // and nothing is written. A change of the goods that says nothing of the line's figures (the
    // price) lets the save through.
    void storedLinesComparedWithTheirGoods_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("base unit changed") << "dw" << "瓶" << true;
        QTest::newRow("price changed") << "xsdj" << "66" << false;
    }
    void storedLinesComparedWithTheirGoods()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(bool, refused);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        LoadSystemSettings();
        G.AllowNegativeStock = true;
        auto other = set.openSecondConnection();
        DocumentWindow* w = documentWindow("Tfrm_qtckd");
        MessageRecorder messages;
        enterLine(w, QString());
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{w->config().savedMessage});
        const QString number = w->config().header->str("dh");

        messages.clear();
        w->ToolButton3Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        w->config().lines->first();
        w->lineCellEdited("sl", "1");
        SaveRecordChange(*other, "spda", "bh", "A1", {{column, value}});
        w->ToolButton4Click();
        const QString line = "select sl || '/' || dw from ywmx where dh = :dh";
        if (refused) {
            QCOMPARE(messages.texts(), QStringList{refusedAsChanged("商品 A1")});
            QCOMPARE(db.scalar(line, {{"dh", number}}).toString(), QString("2/瓶"));
        } else {
            QCOMPARE(messages.texts(), QStringList{w->config().savedMessage});
            QCOMPARE(db.scalar(line, {{"dh", number}}).toString(), QString("1/桶"));
        }
    }

    // A waiting work order in 修改 here, its remark typed, while the other seat changes the
    // vehicle's phone (the vehicle file's save writes it onto every open order): saved with the
    // remark typed here and the phone as stored.
    void receptionInChangeWhileVehicleChanges()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        auto other = set.openSecondConnection();
        db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, bh, cph, wlid, wldw, tel, lc, je) values ('QX2026120001', "
                "'99', '2026-12-13', '待修', 0, '2026-12-14', 'C9001', '沪A9001', 'K1', '客户甲', '139', 1000, 0)");
        RepairOrderSets sets(&db);
        sets.header.open("select * from wxhz where dh = 'QX2026120001'");
        LoadRepairOrderLines(sets, "QX2026120001");
        sets.header.edit();
        sets.header.setValue("bz", "客户自带机油");

        other->exec("update clda set dh = '138' where bh = 'C9001'");
        other->exec("update wxhz set tel = '138' where bh = 'C9001' and coalesce(zt, '') not in ('已结算', '已出厂')");
        MessageRecorder messages;
        QVERIFY(SaveRepairOrder(sets, "QX2026120001", "待修"));
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(db.scalar("select bz || '/' || tel from wxhz where dh = 'QX2026120001'").toString(),
                 QString("客户自带机油/138"));
        QCOMPARE(sets.header.str("tel"), QString("138"));

        // A write of the order itself meanwhile (its state moved on) is still refused.
        sets.header.edit();
        sets.header.setValue("bz", "再改");
        other->exec("update wxhz set zt = '在修' where dh = 'QX2026120001'");
        QVERIFY(!SaveRepairOrder(sets, "QX2026120001", "待修"));
        QCOMPARE(db.scalar("select bz from wxhz where dh = 'QX2026120001'").toString(), QString("客户自带机油"));
    }
};

LC_TEST(StoredCopiesTest)
#include "StoredCopiesTest.moc"
