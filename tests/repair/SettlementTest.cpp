#include "GlobalState.h"
#include "RepairOrders.h"
#include "RepairRequisitions.h"
#include "RepairSettlement.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QDate>
#include <QSqlQuery>

LC_BOTH_BACKENDS

namespace {
const QString kOrder = "QX2026120001";

QStringList rows(Database& db, const QString& sql, const QVariantMap& params = {})
{
    QStringList list;
    QSqlQuery q = db.run(sql, params);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << Query::valueToString(q.value(i));
        list << cells.join('|');
    }
    return list;
}

// The working date every test account set is logged in on: the day a settlement is dated.
const QString kWorkDate = "2026-12-15";

// Two accounts, the bank's code apart from its place in the list; an order of a customer with
// labour, material and fee lines of the amounts given, stored in `state`.
void addOrder(Database& db, const QString& state, double labour, double materials, double fees)
{
    db.exec("insert into yhzh (bh, mc) values ('01', '现金'), ('07', '工商银行')");
    // The customer and the clerk that the receipt names are stored.
    StoreRecord(db, "wldw", "bh", {{"bh", "K01"}, {"mc", "O'Neil 汽修"}});
    StoreRecord(db, "zyda", "bh", {{"bh", "Y01"}, {"xm", "周杰"}});
    db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je, wlid, wldw, jbrid, jbr) values (:dh, '99', "
            "'2026-11-20', :zt, 0, '2026-11-21', 0, 'K01', 'O''Neil 汽修', 'Y01', '周杰')",
            {{"dh", kOrder}, {"zt", state}});
    if (labour != 0)
        db.exec("insert into wxxmmx (dh, bh, gs, dj, je, wgrq) values (:dh, 'XM01', 1, :je, :je, '2026-11-21')",
                {{"dh", kOrder}, {"je", labour}});
    if (materials != 0)
        db.exec("insert into ywmx (wxdjlx, wxdh, bh, sl, dj, je) values ('99', :dh, 'SP01', 1, :je, :je)",
                {{"dh", kOrder}, {"je", materials}});
    if (fees != 0)
        db.exec("insert into wxfymx (dh, bh, je) values (:dh, 'FY01', :je)", {{"dh", kOrder}, {"je", fees}});
    RecomputeRepairOrderAmount(db, kOrder);
}

QString order(Database& db)
{
    return rows(db, "select zt, fx, coalesce(substr(jsrq, 1, 10), '-') from wxhz where dh = :dh", {{"dh", kOrder}})
        .value(0);
}

// The order's receipts: account code and name, amount, discount, date.
QStringList receipts(Database& db)
{
    return rows(db, "select yhzhid, yhzh, je, xszr, rq from ywhz where djlx = '26' and pjh = :dh order by id",
                {{"dh", kOrder}});
}

QString proposal(Database& db)
{
    const RepairSettlementProposal p = ProposeRepairSettlement(db, kOrder);
    return QStringList{QString::number(p.labour), QString::number(p.materials), QString::number(p.fees),
                       QString::number(p.receivable), QString::number(p.discount), QString::number(p.received),
                       QString::number(p.earlier)}
        .join('|');
}

// Out of the workshop, back in again with one more labour line (0: none), and finished.
void rework(Database& db, double moreLabour)
{
    QVERIFY(MoveRepairOrder(db, kOrder, RepairMove::Exit));
    QVERIFY(MoveRepairOrder(db, kOrder, RepairMove::Rework));
    if (moreLabour != 0)
        db.exec("insert into wxxmmx (dh, bh, gs, dj, je, wgrq) values (:dh, 'XM02', 1, :je, :je, '2026-12-01')",
                {{"dh", kOrder}, {"je", moreLabour}});
    RecomputeRepairOrderAmount(db, kOrder);
    QVERIFY(MoveRepairOrder(db, kOrder, RepairMove::OutOfWorkshop));
}
} // namespace

class SettlementTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // A first settlement: the order settled today and one receipt of what was received, on the
    // account found by its name.
    void settle_data()
    {
        QTest::addColumn<double>("labour");
        QTest::addColumn<double>("materials");
        QTest::addColumn<double>("fees");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("shown");     // labour|materials|fees|receivable|discount|received|earlier
        QTest::addColumn<QString>("received");  // je|xszr of the receipt
        QTest::newRow("no lines") << 0.0 << 0.0 << 0.0 << "0" << "0|0|0|0|0|0|0" << "0|0";
        QTest::newRow("300 less 50") << 100.0 << 150.0 << 50.0 << "50" << "100|150|50|300|0|300|0" << "250|50";
        QTest::newRow("no discount") << 100.0 << 150.0 << 50.0 << "" << "100|150|50|300|0|300|0" << "300|0";
        QTest::newRow("two points") << 100.0 << 150.0 << 50.0 << "1.2.3" << "100|150|50|300|0|300|0" << "300|0";
        QTest::newRow("a letter") << 100.0 << 150.0 << 50.0 << "5a" << "100|150|50|300|0|300|0" << "300|0";
        QTest::newRow("above the receivable") << 100.0 << 0.0 << 0.0 << "120.5" << "100|0|0|100|0|100|0" << "-20.5|120.5";
    }
    void settle()
    {
        QFETCH(double, labour);
        QFETCH(double, materials);
        QFETCH(double, fees);
        QFETCH(QString, discount);
        QFETCH(QString, shown);
        QFETCH(QString, received);
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, "已完工", labour, materials, fees);
        QCOMPARE(proposal(db), shown);
        MessageRecorder messages;
        QVERIFY(SettleRepairOrder(db, kOrder, " 工商银行 ", discount));
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(order(db), "已结算|0|" + kWorkDate);
        QCOMPARE(rows(db, "select djlx, substr(dh, 1, 2), pjh, rq, wlid, wldw, jbrid, jbr, zdrid, zdr, yhzhid, yhzh, je, "
                          "xszr, xz, sh, bz from ywhz"),
                 QStringList{QString("26|QS|%1|%2|K01|O'Neil 汽修|Y01|周杰|001|系统管理员|07|工商银行|%3|0|0|维修结算单(%1)")
                                 .arg(kOrder, kWorkDate, received)});
    }

    // Settled on a working date apart from the clock's: the order's settlement date, the receipt's
    // date and the month of its number are all the working date's.
    void receiptOnTheWorkingDate()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, "已完工", 100, 0, 0);
        G.WorkDate = "2026-05-20";
        QVERIFY(SettleRepairOrder(db, kOrder, "现金", "0"));
        QCOMPARE(order(db), QString("已结算|0|2026-05-20"));
        QCOMPARE(rows(db, "select substr(dh, 1, 8), rq, je from ywhz where djlx = '26'"),
                 QStringList{"QS202605|2026-05-20|100"});
    }

    // The receivable the dialog showed (770) is what is booked. Another seat's requisition saved
    // meanwhile (the order now 800) refuses the settlement with nothing written; read again, the
    // order is settled once, for 800, and its receipts add up to its amount.
    void settledForWhatWasShown()
    {
        TestAccountSet set;
        Database& db = set.db();
        auto other = set.openSecondConnection();
        addOrder(db, "已完工", 500, 200, 70);
        const RepairSettlementProposal shown = ProposeRepairSettlement(db, kOrder);
        QCOMPARE(shown.receivable, 770.0);

        G.AllowNegativeStock = true;
        StoreRecord(db, "ckda", "bh", {{"bh", "C1"}, {"mc", "一号库"}});
        StoreRecord(db, "spda", "bh", {{"bh", "SP02"}, {"spmc", "刹车片"}});
        Query header(other.get()), lines(other.get());
        header.open("select * from ywhz where 1 = 0");
        header.append();
        for (const auto& [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"dh", "LL2026120001"}, {"djlx", "24"}, {"rq", kWorkDate}, {"ckid", "C1"}, {"ck", "一号库"}, {"je", 30}})
            header.setValue(f, v);
        lines.open("select * from ywmx where 1 = 0");
        lines.append();
        for (const auto& [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"dh", "LL2026120001"}, {"djlx", "24"}, {"wxdjlx", "99"}, {"wxdh", kOrder}, {"bh", "SP02"},
                 {"sl", 1}, {"dj", 30}, {"je", 30}})
            lines.setValue(f, v);
        MessageRecorder messages;
        QVERIFY(SaveRequisition(header, lines, {}, kOrder));

        QVERIFY(!SettleRepairOrder(db, kOrder, "现金", "0", shown.receivable));
        QCOMPARE(messages.texts(), QStringList{RepairStateChangedMessage()});
        QCOMPARE(order(db), QString("已完工|0|-"));
        QCOMPARE(receipts(db), QStringList());

        const RepairSettlementProposal again = ProposeRepairSettlement(db, kOrder);
        QCOMPARE(again.receivable, 800.0);
        QVERIFY(SettleRepairOrder(db, kOrder, "现金", "0", again.receivable));
        QCOMPARE(receipts(db), QStringList{"01|现金|800|0|" + kWorkDate});
        QCOMPARE(db.scalar("select je from wxhz where dh = :dh", {{"dh", kOrder}}).toDouble(), 800.0);
    }

    // Refused settlements write nothing: neither the order nor a receipt changes.
    void refusals_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("message");
        QTest::newRow("settled before") << "settled" << "现金" << "已结算！";
        QTest::newRow("no account") << "已完工" << "  " << "收款方式不能为空！";
        QTest::newRow("unknown account") << "已完工" << "招商银行" << "收款方式不存在！";
        QTest::newRow("still in the workshop") << "在修" << "现金" << RepairStateChangedMessage();
    }
    void refusals()
    {
        QFETCH(QString, state);
        QFETCH(QString, account);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, state == "settled" ? "已完工" : state, 100, 0, 0);
        if (state == "settled")
            QVERIFY(SettleRepairOrder(db, kOrder, "现金", "10"));
        const QStringList before = QStringList{order(db)} + receipts(db);
        MessageRecorder messages;
        QVERIFY(!SettleRepairOrder(db, kOrder, account, "0"));
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(QStringList{order(db)} + receipts(db), before);
    }

    // Settled, left, reworked and settled again: the dialog proposes the new receivable less the
    // discount granted before; what comes in beyond the first receipt is a further receipt on the
    // account chosen now, and the receipts add up to all that was received.
    void settleAgainAfterRework_data()
    {
        QTest::addColumn<double>("moreLabour");
        QTest::addColumn<bool>("receiptGone");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("after");
        const QString first = "01|现金|250|50|" + kWorkDate;
        const QString further = "07|工商银行|%1|%2|" + kWorkDate;
        QTest::newRow("more work") << 80.0 << false << "50" << "180|150|50|380|50|330|250"
                                   << QStringList{first, further.arg("80", "0")};
        QTest::newRow("more work, more discount") << 80.0 << false << "70" << "180|150|50|380|50|330|250"
                                                  << QStringList{first, further.arg("60", "20")};
        QTest::newRow("nothing new") << 0.0 << false << "50" << "100|150|50|300|50|250|250" << QStringList{first};
        QTest::newRow("first receipt gone") << 0.0 << true << "" << "100|150|50|300|0|300|0"
                                            << QStringList{further.arg("300", "0")};
    }
    void settleAgainAfterRework()
    {
        QFETCH(double, moreLabour);
        QFETCH(bool, receiptGone);
        QFETCH(QString, discount);
        QFETCH(QString, shown);
        QFETCH(QStringList, after);
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, "已完工", 100, 150, 50);
        QVERIFY(SettleRepairOrder(db, kOrder, "现金", "50"));
        rework(db, moreLabour);
        if (receiptGone)
            db.exec("delete from ywhz where djlx = '26'");
        QCOMPARE(order(db), QString("已完工|1|-"));
        QCOMPARE(proposal(db), shown);
        MessageRecorder messages;
        QVERIFY(SettleRepairOrder(db, kOrder, "工商银行", discount));
        QCOMPARE(order(db), "已结算|1|" + kWorkDate);
        QCOMPARE(receipts(db), after);
        const RepairSettlementProposal p = ProposeRepairSettlement(db, kOrder);
        QCOMPARE(p.earlier, RepairSettlementReceived(p.receivable, discount));
    }

    // The receipt cannot be written: the order stays finished and unsettled.
    void receiptFailureWritesNothing()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, "已完工", 100, 0, 0);
        if (TestAccountSet::onPostgres()) {
            db.exec("create function refuse_receipt() returns trigger as $$ begin raise exception 'refused'; end $$ "
                    "language plpgsql");
            db.exec("create trigger refuse_receipt before insert on ywhz for each row execute function refuse_receipt()");
        } else {
            db.exec("create trigger refuse_receipt before insert on ywhz begin select raise(abort, 'refused'); end");
        }
        MessageRecorder messages;
        QVERIFY(!SettleRepairOrder(db, kOrder, "现金", "0"));
        QVERIFY2(messages.last().startsWith("结算失败："), qPrintable(messages.last()));
        QCOMPARE(order(db), QString("已完工|0|-"));
        QCOMPARE(receipts(db), QStringList());
    }

    // Two workstations settle the same order: the second is refused and the money is booked once.
    void twoWorkstationsSettleOnce()
    {
        TestAccountSet set;
        auto other = set.openSecondConnection();
        addOrder(set.db(), "已完工", 100, 150, 50);
        const QString shown = proposal(set.db());
        MessageRecorder messages;
        QVERIFY(SettleRepairOrder(*other, kOrder, "现金", "0"));
        QVERIFY(!SettleRepairOrder(set.db(), kOrder, "工商银行", "0"));
        QCOMPARE(messages.texts(), QStringList{"已结算！"});
        QCOMPARE(receipts(set.db()), QStringList{"01|现金|300|0|" + kWorkDate});
        QCOMPARE(shown, QString("100|150|50|300|0|300|0"));
    }

    // Material lines charged on the order that no requisition has taken out of stock.
    void unissuedMaterials_data()
    {
        QTest::addColumn<QStringList>("lines");  // dh of each material line
        QTest::addColumn<bool>("unissued");
        QTest::newRow("no materials") << QStringList{} << false;
        QTest::newRow("all issued") << QStringList{"LL2026120001", "LL2026120001"} << false;
        QTest::newRow("one never issued") << QStringList{"LL2026120001", ""} << true;
    }
    void unissuedMaterials()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, unissued);
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, "已完工", 0, 0, 0);
        for (const QString& dh : lines)
            db.exec("insert into ywmx (dh, djlx, wxdjlx, wxdh, bh, sl, je) values (:dh, :kind, '99', :order, 'SP01', 1, 5)",
                    {{"dh", dh.isEmpty() ? QVariant() : QVariant(dh)},
                     {"kind", dh.isEmpty() ? QVariant() : QVariant("24")},
                     {"order", kOrder}});
        db.exec("insert into ywmx (dh, wxdjlx, wxdh, bh, sl, je) values (null, '99', 'QX2026120002', 'SP02', 1, 5)");
        QCOMPARE(UnissuedRepairMaterials(db, kOrder) > 0, unissued);
    }
};

LC_TEST(SettlementTest)
#include "SettlementTest.moc"
