#include "Database.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "OtherSeat.h"
#include "Messages.h"
#include "PosSession.h"
#include "Query.h"
#include "RepairOrderLines.h"
#include "RepairOrders.h"
#include "RepairSettlement.h"
#include "Settings.h"
#include "SimpleMasterList.h"
#include "StoredMasters.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tdm.h"
#include "Tfrm_yhgl.h"
#include "Tfrm_wldwzl.h"
#include "WindowRegistry.h"

#include <QSqlQuery>

#include <functional>
#include <memory>

LC_BOTH_BACKENDS

// Every code a save stores names a record stored at the commit. This workstation (A) puts a
// record on a document; the other one (B), on a connection of its own, then deletes the record or
// changes what the document copied from it, and A saves: refused with a message naming the
// record, nothing written. Where B only read the record, or changed what the document copies
// nothing from, the save goes through; an open work order takes its vehicle's copies as stored.
namespace {

const QString kNumber = QStringLiteral("MC2026120001");

// Supplier G1, customer K1, warehouses C1 and C2, account 01, goods A1 (the barrel, 6 to the
// case), item 0201 房租, vehicle C9001 of K1, labour item X901; the counter's defaults.
void addMasters(Database& db)
{
    db.exec("insert into wldw (bh, mc, sx) values ('G1', '供货公司', '供应商'), ('K1', '客户甲', '客户')");
    db.exec("insert into ckda (bh, mc) values ('C1', '一号库'), ('C2', '二号库')");
    db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
    db.exec("insert into spda (bh, spmc, gg, dw, bdw, bbz, xsdj) values ('A1', '机油', '5L', '桶', '箱', 6, 50)");
    db.exec("insert into szfl (bm, bjbm, sjbm, flmc) values ('02', '02', '0', '管理费用'), ('0201', '01', '02', '房租')");
    db.exec("insert into clda (bh, cph, wlid, wldw, dh, lc) values ('C9001', '沪A9001', 'K1', '客户甲', '139', 1000)");
    db.exec("insert into wxxm (bh, mc, gs, gsdj) values ('X901', '换机油', 1, 40)");
    PosSettings s;
    s.customerId = "K1";
    s.customerName = "客户甲";
    s.warehouseId = "C1";
    s.warehouseName = "一号库";
    s.accountId = "01";
    s.accountName = "现金";
    s.allowQtyChange = true;
    PosSettings::save(db, s);
}

// What B does meanwhile, on its own connection: the record deleted, a copied field changed, a
// field nothing copies changed, or the record only read.
void meanwhile(Database& other, const QString& record, const QString& what)
{
    struct Row {
        const char* table;
        const char* key;
        const char* code;
        const char* copied;   // a change of a field the document copies
        const char* other;    // a change of a field it copies nothing from
    };
    static const QHash<QString, Row> records = {
        {"goods", {"spda", "bh", "A1", "bbz = 12", "xsdj = 60"}},
        {"goods name", {"spda", "bh", "A1", "spmc = '机油(新)'", "xsdj = 60"}},
        {"customer", {"wldw", "bh", "K1", "mc = '客户甲'", "tel = '1'"}},
        {"supplier", {"wldw", "bh", "G1", "mc = '供货公司'", "tel = '1'"}},
        {"warehouse", {"ckda", "bh", "C1", "mc = '一号库'", "bz = '1'"}},
        {"item", {"szfl", "bm", "0201", "flmc = '房屋租金'", "bjbm = '09'"}},
        {"vehicle", {"clda", "bh", "C9001", "dh = '138'", "bz = '1'"}},
        {"labour", {"wxxm", "bh", "X901", "mc = '更换机油'", "gsdj = 45"}},
        {"account", {"yhzh", "bh", "01", "mc = '现金'", "bz = '1'"}},
        {"maker", {"users", "bm", "001", "name = '系统管理员'", "name = '系统管理员'"}},
    };
    const Row row = records.value(record);
    const QString where = QStringLiteral(" where %1 = '%2'").arg(row.key, row.code);
    if (what == "deleted")
        other.exec(QStringLiteral("delete from %1").arg(row.table) + where);
    else if (what == "copied")
        other.exec(QStringLiteral("update %1 set %2").arg(row.table, row.copied) + where);
    else if (what == "other")
        other.exec(QStringLiteral("update %1 set %2").arg(row.table, row.other) + where);
    else
        other.scalar(QStringLiteral("select count(*) from %1").arg(row.table) + where);
}

DocumentWindow* documentWindow(const QString& name)
{
    return qobject_cast<DocumentWindow*>(WindowRegistry::window(name));
}

// A new document of a window: its partner where it has one, 一号库 (and 二号库 to receive a
// transfer), one line of 2 A1 or an item line of 房租; left unsaved. Empty when it stands as typed.
QString enterDocument(DocumentWindow* w, const QString& partner)
{
    MessageRecorder messages;
    w->ToolButton1Click();
    w->commitField("dh", kNumber);
    if (!partner.isEmpty())
        w->commitField("wldw", partner);
    if (w->config().lineRules.items) {
        w->config().header->setValue("yhzhid", "01");
        w->config().header->setValue("yhzh", "现金");
        w->N1Click();
        w->config().lines->setValue("mc", "房租");
        w->lineCodeTyped(QString());
        w->lineEnterPressed();
        w->config().lines->setValue("je", "300");
        w->lineCellEdited("je", "300");
        return w->config().lines->str("bh") == "0201" ? messages.texts().join('|') : QStringLiteral("no item line");
    }
    // Opening stock is dated before the set was opened.
    if (w->config().kind == "01")
        w->config().header->setValue("rq", "2025-12-31");
    w->commitField("ck", "一号库");
    if (w->config().kind == "16")
        w->commitField("ck1", "二号库");
    w->N1Click();
    w->config().lines->setValue("bh", "A1");
    w->lineCodeTyped(QString());
    w->lineEnterPressed();
    // The stock-taking sheet is typed as counted (its difference, 2, is the line's quantity).
    w->lineCellEdited(w->config().lineRules.quantityField, "2");
    w->lineCellEdited("dj", "10");
    if (w->config().lines->field("bbz1").asInteger() != 6 || w->config().lines->field("sl").asInteger() != 2)
        return QStringLiteral("not entered: %1").arg(messages.texts().join('|'));
    return messages.texts().join('|');
}

// Copies the vehicle onto a new order's header as the reception's vehicle pick does.
void takeVehicle(Query& header, Database& db, const QString& code)
{
    QSqlQuery v = db.run("select * from clda where bh = :bh", {{"bh", code}});
    QVERIFY(v.next());
    for (const char* f : {"bh", "cph", "wlid", "wldw", "lxrid", "lxr", "dz", "qcmc", "qclxid", "qclx", "fdjh", "cjh",
                          "dph", "vin", "ys"})
        header.setValue(QLatin1String(f), Query::valueToString(v.value(QLatin1String(f))));
    header.setValue("tel", Query::valueToString(v.value("dh")));
    header.setValue("lc", v.value("lc").toDouble());
}

QString refusal(const QString& record, bool deleted)
{
    return RelatedRecordRefusal(record, deleted).message();
}
} // namespace

class MasterCodesHeldTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        G.AllowNegativeStock = true;
    }
    void cleanup() { WindowRegistry::destroyAll(); }

    void savedOnlyNamingStoredRecords_data()
    {
        QTest::addColumn<QString>("document");  // a document window, "counter", "reception" or "settlement"
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refused");   // the message, or empty when saved

        const QString goodsGone = refusal("商品 A1", true);
        const QString goodsChanged = refusal("商品 A1", false);
        const struct {
            const char* window;
            const char* name;
        } goodsDocuments[] = {
            {"Tfrm_qtrkd", "other receipt"},    {"Tfrm_qtckd", "other issue"},     {"Tfrm_spdbd", "transfer"},
            {"Tfrm_cgdd", "purchase order"},    {"Tfrm_cgd", "purchase receipt"},  {"Tfrm_cgthd", "purchase return"},
            {"Tfrm_xsdd", "sales order"},       {"Tfrm_xsd", "sales delivery"},    {"Tfrm_xsthd", "sales return"},
            {"counter", "counter sale"},        {"Tfrm_kcqc", "opening stock"},    {"Tfrm_sppdd", "stock-taking sheet"},
            {"Tfrm_pyrkd", "stock gain"},       {"Tfrm_pkckd", "stock loss"},
        };
        for (const auto& d : goodsDocuments) {
            QTest::newRow(qPrintable(QString(d.name) + ", goods deleted")) << d.window << "goods" << "deleted" << goodsGone;
            QTest::newRow(qPrintable(QString(d.name) + ", pack units changed"))
                << d.window << "goods" << "copied" << goodsChanged;
        }
        // A name is no figure: where the clerk typed it, it is the clerk's; elsewhere it is taken
        // as the goods file holds it (checked by typedCopiesStoredAsTyped).
        QTest::newRow("sales delivery, goods renamed") << "Tfrm_xsd" << "goods name" << "copied" << QString();
        QTest::newRow("sales order, goods renamed") << "Tfrm_xsdd" << "goods name" << "copied" << QString();
        QTest::newRow("sales delivery, goods opened") << "Tfrm_xsd" << "goods" << "opened" << QString();
        QTest::newRow("sales delivery, goods' price changed") << "Tfrm_xsd" << "goods" << "other" << QString();
        for (const auto& [window, name] : {std::pair{"Tfrm_kcqc", "opening stock"}, {"Tfrm_sppdd", "stock-taking sheet"},
                                           {"Tfrm_pyrkd", "stock gain"}, {"Tfrm_pkckd", "stock loss"}})
            QTest::newRow(qPrintable(QString(name) + ", goods' price changed")) << window << "goods" << "other" << QString();
        QTest::newRow("sales delivery, customer deleted")
            << "Tfrm_xsd" << "customer" << "deleted" << refusal("往来单位 K1", true);
        QTest::newRow("purchase receipt, supplier deleted")
            << "Tfrm_cgd" << "supplier" << "deleted" << refusal("往来单位 G1", true);
        QTest::newRow("purchase receipt, supplier's phone changed") << "Tfrm_cgd" << "supplier" << "other" << QString();
        QTest::newRow("other receipt, its maker deleted")
            << "Tfrm_qtrkd" << "maker" << "deleted" << refusal("用户 001", true);
        QTest::newRow("other receipt, warehouse deleted")
            << "Tfrm_qtrkd" << "warehouse" << "deleted" << refusal("仓库 C1", true);
        QTest::newRow("counter sale, warehouse deleted")
            << "counter" << "warehouse" << "deleted" << refusal("仓库 C1", true);
        QTest::newRow("counter sale, goods opened") << "counter" << "goods" << "opened" << QString();

        for (const char* w : {"Tfrm_qtzcd", "Tfrm_qtsrd"}) {
            const QString name = QString(w) == "Tfrm_qtzcd" ? "other expense" : "other income";
            QTest::newRow(qPrintable(name + ", item deleted")) << w << "item" << "deleted" << refusal("收支项目 0201", true);
            // The item's name is taken as the item holds it at the commit.
            QTest::newRow(qPrintable(name + ", item renamed")) << w << "item" << "copied" << QString();
            QTest::newRow(qPrintable(name + ", item opened")) << w << "item" << "opened" << QString();
        }

        QTest::newRow("reception, vehicle deleted") << "reception" << "vehicle" << "deleted" << refusal("车辆 C9001", true);
        QTest::newRow("reception, labour item deleted")
            << "reception" << "labour" << "deleted" << refusal("维修项目 X901", true);
        // The labour line's name is taken as the item holds it at the commit.
        QTest::newRow("reception, labour item renamed") << "reception" << "labour" << "copied" << QString();
        QTest::newRow("reception, labour item's price changed") << "reception" << "labour" << "other" << QString();
        QTest::newRow("reception, vehicle opened") << "reception" << "vehicle" << "opened" << QString();
        // The vehicle's phone changed: an open order takes the vehicle as it now is.
        QTest::newRow("reception, vehicle's phone changed") << "reception" << "vehicle" << "copied" << QString();
        QTest::newRow("reception, vehicle's remark changed") << "reception" << "vehicle" << "other" << QString();
        QTest::newRow("reception, customer deleted")
            << "reception" << "customer" << "deleted" << refusal("往来单位 K1", true);

        // The settlement's receipt names the order's customer and the account chosen by name.
        QTest::newRow("settlement, account deleted") << "settlement" << "account" << "deleted" << refusal("银行帐户 01", true);
        QTest::newRow("settlement, customer deleted")
            << "settlement" << "customer" << "deleted" << refusal("往来单位 K1", true);
        QTest::newRow("settlement, customer opened") << "settlement" << "customer" << "opened" << QString();

        // A requisition issues the material lines of a work order: the goods they name are held
        // as any document's lines are, also those the order put on its lines before.
        QTest::newRow("requisition, goods deleted") << "requisition" << "goods" << "deleted" << goodsGone;
        QTest::newRow("requisition, pack units changed") << "requisition" << "goods" << "copied" << goodsChanged;
        QTest::newRow("requisition, goods renamed") << "requisition" << "goods name" << "copied" << QString();
        QTest::newRow("requisition, goods opened") << "requisition" << "goods" << "opened" << QString();
    }
    void savedOnlyNamingStoredRecords()
    {
        QFETCH(QString, document);
        QFETCH(QString, record);
        QFETCH(QString, meanwhile);
        QFETCH(QString, refused);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        LoadSystemSettings();
        G.AllowNegativeStock = true;
        auto other = set.openSecondConnection();
        QStringList said;
        int stored = 0;

        if (document == "counter") {
            Query header(&db), lines(&db);
            PosSession session(&header, &lines);
            session.startSale();
            QVERIFY(session.setQuantity("2").ok);
            QVERIFY(session.addGoods("A1").ok);
            ::meanwhile(*other, record, meanwhile);
            try {
                QVERIFY(session.pay("1000"));
            } catch (const DbError& e) {
                said << e.message();
            }
            stored = db.scalar("select count(*) from ywhz where djlx = '13'").toInt()
                + db.scalar("select count(*) from ywmx where djlx = '13'").toInt();
        } else if (document == "reception") {
            RepairOrderSets sets(&db);
            sets.header.open("select * from wxhz where 1 = 0");
            LoadRepairOrderLines(sets, {});
            sets.header.append();
            for (const auto& [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                     {"dh", "QX2026120001"}, {"djlx", "99"}, {"rq", "2026-12-13"}, {"wgrq", "2026-12-14"},
                     {"zt", "待修"}, {"fx", 0}, {"sxr", "王师傅"}})
                sets.header.setValue(f, v);
            takeVehicle(sets.header, db, "C9001");
            Query item(&db);
            item.open("select * from wxxm where bh = 'X901'");
            sets.labour.append();
            FillRepairLine(RepairLineList::Labour, sets.labour, item, "QX2026120001");
            ::meanwhile(*other, record, meanwhile);
            MessageRecorder messages;
            const bool saved = SaveRepairOrder(sets, {}, "待修");
            said = messages.texts();
            QCOMPARE(saved, refused.isEmpty());
            stored = db.scalar("select count(*) from wxhz").toInt() + db.scalar("select count(*) from wxxmmx").toInt();
            if (saved) {
                // The order holds the vehicle as stored at the commit.
                QCOMPARE(db.scalar("select tel from wxhz").toString(),
                         db.scalar("select dh from clda where bh = 'C9001'").toString());
            }
        } else if (document == "requisition") {
            // A work order in the workshop with a material line of 2 A1 put on it when the goods
            // were written otherwise (another name, no pack units); the requisition draws it.
            db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, bh, cph, wlid, wldw, je) values ('QX2026120001', "
                    "'99', '2026-12-13', '在修', 0, '2026-12-14', 'C9001', '沪A9001', 'K1', '客户甲', 100)");
            db.exec("insert into ywmx (dh, djlx, wxdjlx, wxdh, bh, mc, dw, sl, dj, zk, spsl, je) values "
                    "('', '', '99', 'QX2026120001', 'A1', '机油(旧)', '桶', 2, 50, 100, 0, 100)");
            auto* w = documentWindow("Tfrm_lld");
            QVERIFY(w);
            bool opened = false;
            QMetaObject::invokeMethod(w, "openForOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, opened),
                                      Q_ARG(QString, QStringLiteral("QX2026120001")));
            QVERIFY(opened);
            w->commitField("ck", "一号库");
            // Drawn as the goods are now.
            QCOMPARE(w->config().lines->str("mc") + w->config().lines->str("bbz1"), QString("机油6"));
            ::meanwhile(*other, record, meanwhile);
            MessageRecorder messages;
            w->ToolButton4Click();
            for (const QString& text : messages.texts())
                if (text.contains("其他工作站"))
                    said << text;
            stored = db.scalar("select count(*) from ywhz where djlx = '24'").toInt()
                + db.scalar("select count(*) from ywmx where djlx = '24'").toInt();
            if (refused.isEmpty())
                QCOMPARE(db.scalar("select mc from ywmx where djlx = '24'").toString(),
                         db.scalar("select spmc from spda where bh = 'A1'").toString());
        } else if (document == "settlement") {
            // A finished order of K1's vehicle with one labour line. B's change is made inside a
            // transaction of its own that commits only once the settlement's has begun, after
            // the settlement found the account by its name.
            db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, bh, cph, wlid, wldw, je) values ('QX2026120001', "
                    "'99', '2026-12-13', '已完工', 0, '2026-12-14', 'C9001', '沪A9001', 'K1', '客户甲', 40)");
            db.exec("insert into wxxmmx (dh, bh, mc, gs, dj, je, wgrq) values ('QX2026120001', 'X901', '换机油', 1, 40, "
                    "40, '2026-12-14')");
            OtherSeat b(set, [record, meanwhile](Database& o) { ::meanwhile(o, record, meanwhile); });
            b.letGoWhenThisSeatBegins(300);
            MessageRecorder messages;
            const bool settled = SettleRepairOrder(db, "QX2026120001", "现金", "0");
            QCOMPARE(b.finish(), QString());
            said = messages.texts();
            QCOMPARE(settled, refused.isEmpty());
            stored = db.scalar("select count(*) from ywhz where djlx = '26' and pjh = 'QX2026120001'").toInt()
                + db.scalar("select count(*) from wxhz where zt = '已结算'").toInt();
        } else {
            DocumentWindow* w = documentWindow(document);
            QVERIFY(w);
            const QString kind = w->config().kind;
            const QString partner = kind == "05" || kind == "06" || kind == "07" ? "供货公司"
                : kind == "09" || kind == "10" || kind == "11"                   ? "客户甲"
                                                                                 : QString();
            QCOMPARE(enterDocument(w, partner), QString());
            ::meanwhile(*other, record, meanwhile);
            MessageRecorder messages;
            w->ToolButton4Click();
            for (const QString& text : messages.texts())
                if (text.contains("其他工作站"))
                    said << text;
            if (refused.isEmpty())
                QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
            stored = db.scalar("select count(*) from ywhz where dh = :dh", {{"dh", kNumber}}).toInt()
                + db.scalar("select count(*) from ywmx where dh = :dh", {{"dh", kNumber}}).toInt();
        }

        QCOMPARE(said, refused.isEmpty() ? QStringList{} : QStringList{refused});
        // Refused: nothing written. Saved: the header and its one line (the settlement: its
        // receipt and the order settled).
        QCOMPARE(stored, refused.isEmpty() ? 2 : 0);
    }

    // Every document window whose goods lines leave 商品名称 or 规格 open to typing: what the
    // clerk typed there is stored as typed, also when the other seat renamed the goods and changed
    // their 规格 meanwhile, and nothing is refused; a copy the clerk cannot type is taken as the
    // goods file holds it at the commit.
    void typedCopiesStoredAsTyped_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("renamed");
        TestAccountSet set;
        QStringList typing;
        for (const QString& name : WindowRegistry::registeredNames()) {
            auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(name));
            if (!w || !w->config().lines || !w->config().lineRules.goods)
                continue;
            for (const DocumentColumn& c : w->config().lineColumns)
                if ((c.field == "mc" || c.field == "gg") && !c.readOnly && !typing.contains(name))
                    typing << name;
        }
        WindowRegistry::destroyAll();
        // The purchase receipt and the sales delivery at least.
        QVERIFY(typing.contains("Tfrm_cgd") && typing.contains("Tfrm_xsd"));
        for (const QString& name : typing) {
            QTest::newRow(qPrintable(name + ", as typed")) << name << false;
            QTest::newRow(qPrintable(name + ", goods renamed meanwhile")) << name << true;
        }
    }
    void typedCopiesStoredAsTyped()
    {
        QFETCH(QString, window);
        QFETCH(bool, renamed);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        LoadSystemSettings();
        G.AllowNegativeStock = true;
        db.exec("update spda set txm = '690001' where bh = 'A1'");
        auto other = set.openSecondConnection();
        DocumentWindow* w = documentWindow(window);
        QVERIFY(w);
        const QString kind = w->config().kind;
        const QString partner = kind == "05" || kind == "06" || kind == "07" ? "供货公司"
            : kind == "09" || kind == "10" || kind == "11"                   ? "客户甲"
                                                                             : QString();
        QCOMPARE(enterDocument(w, partner), QString());
        QStringList typed;
        for (const DocumentColumn& c : w->config().lineColumns)
            if ((c.field == "mc" || c.field == "gg") && !c.readOnly)
                typed << c.field;
        Query* l = w->config().lines;
        if (typed.contains("mc"))
            l->setTypedValue("mc", "机油(散装)");
        if (typed.contains("gg"))
            l->setTypedValue("gg", "4L装");
        if (renamed)
            other->exec("update spda set spmc = '机油(新)', gg = '6L', txm = '690002' where bh = 'A1'");
        MessageRecorder messages;
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{w->config().savedMessage});
        const QString line = db.scalar("select mc || '/' || gg || '/' || txm from ywmx where dh = :dh", {{"dh", kNumber}}).toString();
        const QString name = typed.contains("mc") ? "机油(散装)" : renamed ? "机油(新)" : "机油";
        const QString spec = typed.contains("gg") ? "4L装" : renamed ? "6L" : "5L";
        QCOMPARE(line, QStringLiteral("%1/%2/%3").arg(name, spec, renamed ? "690002" : "690001"));
    }

    // The other way round: B saves a document naming the record and holds its transaction open
    // while this workstation deletes the record from its list. The delete waits for the save and
    // then finds the record in use: refused, the record stays, the document names a stored one.
    void deleteWaitsForASaveNamingTheRecord_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("inUse");
        QTest::newRow("warehouse") << "Tfrm_ckda" << "ckid" << "ckda" << "bh" << "C1" << "该仓库已被使用，不能删除！";
        QTest::newRow("partner") << "Tfrm_wldwzl" << "wlid" << "wldw" << "bh" << "K1" << "该单位已被使用，不能删除！";
        // The document's maker, an operator that another workstation is logged in as.
        QTest::newRow("operator") << "Tfrm_yhgl" << "zdrid" << "users" << "bm" << "002" << "该用户已被使用，不能删除！";
    }
    void deleteWaitsForASaveNamingTheRecord()
    {
        QFETCH(QString, list);
        QFETCH(QString, column);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, code);
        QFETCH(QString, inUse);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        G.PartnerKind = 2;
        Query* records = nullptr;
        std::function<void()> remove;
        if (list == "Tfrm_yhgl") {
            db.exec("insert into users (bm, name) values ('002', '张会计')");
            auto* w = WindowRegistry::instance<Tfrm_yhgl>();
            w->show();
            records = dm->ado_yhgl;
            remove = [w] { w->BitBtn3Click(); };
        } else if (list == "Tfrm_wldwzl") {
            auto* w = WindowRegistry::instance<Tfrm_wldwzl>();
            w->selectPage(w->TabSheet2);
            w->show();
            records = w->ado_wldw;
            remove = [w] { w->ToolButton2Click(); };
        } else {
            auto* l = qobject_cast<SimpleMasterList*>(WindowRegistry::window(list));
            l->show();
            records = l->dataSet;
            remove = [l] { l->ToolButton2Click(); };
        }
        QVERIFY(records->locate(key, code));

        OtherSeat other(set, [column, code](Database& o) {
            Query header(&o);
            header.open("select * from ywhz where 1 = 0");
            header.append();
            header.setValue("dh", "QR2026120009");
            header.setValue("djlx", "14");
            header.setValue("rq", "2026-12-13");
            header.setValue(column, code);
            RequireStoredMasters(header, "14");
            header.updateBatch();
        });
        other.letGoWhenThisSeatBegins(300);
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        remove();
        QCOMPARE(other.finish(), QString());
        QCOMPARE(messages.last(), inUse);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from %1 where %2 = :code").arg(table, key), {{"code", code}}).toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from ywhz where dh = 'QR2026120009'").toInt(), 1);
    }
};

LC_TEST(MasterCodesHeldTest)
#include "MasterCodesHeldTest.moc"
