#include "Costing.h"
#include "Database.h"
#include "GlobalState.h"
#include "Query.h"
#include "RepairMaterials.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
QString number(double v)
{
    return QString::number(v, 'g', 15);
}

Database& db()
{
    return *dm->ADOConnection1;
}

// A stock document of one line; returns its header id (ids rise in the order documents are stored).
qint64 addStock(const QString& kind, const QString& dh, const QString& date, const QString& warehouse,
                const QString& goods, double sl, double je, const QString& handler = {})
{
    db().exec("insert into ywhz (dh, djlx, rq, ckid, ck, jbr) values (:dh, :kind, :rq, :ck, '库', :jbr)",
              {{"dh", dh}, {"kind", kind}, {"rq", date}, {"ck", warehouse}, {"jbr", handler}});
    if (!goods.isEmpty())
        db().exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values (:dh, :kind, :bh, :bh, :sl, :dj, :je)",
                  {{"dh", dh}, {"kind", kind}, {"bh", goods}, {"sl", sl}, {"dj", je / sl}, {"je", je}});
    return db().scalar("select id from ywhz where djlx = :kind and dh = :dh", {{"kind", kind}, {"dh", dh}}).toLongLong();
}

void addOrder(const QString& dh, const QString& date, const QString& state, const QVariant& settled,
              const QString& partner)
{
    db().exec("insert into wxhz (dh, djlx, rq, zt, jsrq, wlid, wldw, cph, lxr, je) values"
              " (:dh, '99', :rq, :zt, :jsrq, 'W1', :wldw, :cph, '联系人', 0)",
              {{"dh", dh}, {"rq", date}, {"zt", state}, {"jsrq", settled}, {"wldw", partner}, {"cph", "京A" + dh.right(2)}});
}

// A material line of an order; `issuedBy` is the requisition that stamped it (empty: not issued).
void addMaterial(const QString& order, const QString& goods, double sl, double je, const QString& issuedBy,
                 const QString& nature = QStringLiteral("维修"))
{
    db().exec("insert into ywmx (dh, djlx, djlxmc, wxdjlx, wxdh, bh, mc, dw, xz1, sl, dj, je)"
              " values (:dh, :djlx, :djlxmc, '99', :wxdh, :bh, :bh, '个', :xz1, :sl, :dj, :je)",
              {{"dh", issuedBy}, {"djlx", issuedBy.isEmpty() ? QString() : QStringLiteral("24")},
               {"djlxmc", issuedBy.isEmpty() ? QString() : QStringLiteral("领料单")}, {"wxdh", order}, {"bh", goods},
               {"xz1", nature}, {"sl", sl}, {"dj", je / sl}, {"je", je}});
}

struct Issue {
    QString date, warehouse;
    qint64 id = 0;
};

// Goods G received into warehouses C1 and C12 at different prices, and four orders:
//  QX01 (settled): a line issued by LL1 from C1, and a line never issued;
//  QX02 (in the workshop, partner with a quote): a line whose requisition LL2 was deleted, and a line
//       issued by LL3 from C12 (a warehouse whose code contains C1);
//  QX03 (waiting): no materials;
//  QX09: registered outside the period.
// A receipt entered after LL1 but dated before it: the moving cost of LL1 does not see it.
QHash<QString, Issue> addFixture()
{
    addStock("01", "QC1", "2026-10-01", "C1", "G", 10, 40);
    addStock("06", "RK1", "2026-11-05", "C1", "G", 10, 50);
    addStock("06", "RK2", "2026-12-02", "C12", "G", 10, 120);
    addStock("06", "RK3", "2026-12-03", "C1", "G", 20, 160);
    QHash<QString, Issue> issues;
    issues["LL1"] = {"2026-12-06", "C1", addStock("24", "LL1", "2026-12-06", "C1", {}, 0, 0, "张三")};
    issues["LL3"] = {"2026-12-09", "C12", addStock("24", "LL3", "2026-12-09", "C12", {}, 0, 0, "李四")};
    addStock("06", "RK4", "2026-12-01", "C1", "G", 10, 200);

    addOrder("QX01", "2026-12-05", "已结算", "2026-12-20 10:30:00", "东方公司");
    addMaterial("QX01", "G", 3, 60, "LL1");
    addMaterial("QX01", "G", 1, 25, {}, "索赔");
    addOrder("QX02", "2026-12-08", "在修", QVariant(), "O'Neil 修理厂");
    addMaterial("QX02", "G", 2, 50, "LL2");
    addMaterial("QX02", "G", 4, 100, "LL3");
    addOrder("QX03", "2026-12-10", "待修", QVariant(), "东方公司");
    addOrder("QX09", "2027-01-02", "已完工", QVariant(), "东方公司");
    addMaterial("QX09", "G", 1, 30, "LL1");
    return issues;
}

struct Row {
    QString dh, issuedBy;  // issuedBy: the requisition whose cost applies, empty for none
    qint64 sl;
    double je;
};

QList<QVariantMap> build(const RepairMaterialFilters& filters = {})
{
    Query r(dm->ADOConnection1);
    r.open(RepairMaterialsColumns());
    BuildRepairMaterials(&r, "2026-12-01", "2026-12-31", filters);
    QList<QVariantMap> rows;
    for (r.first(); !r.eof(); r.next()) {
        QVariantMap m;
        for (const char* f : {"zt", "xz", "dh", "jsrq", "cph", "wldw", "bh", "sl", "je", "cbdj", "cbje", "ml"})
            m[f] = r.field(QLatin1String(f)).isNull() ? QVariant() : QVariant(r.str(QLatin1String(f)));
        m["slv"] = r.field("sl").asFloat();
        m["jev"] = r.field("je").asFloat();
        m["cbdjv"] = r.field("cbdj").asFloat();
        m["cbjev"] = r.field("cbje").asFloat();
        m["mlv"] = r.field("ml").asFloat();
        rows << m;
    }
    return rows;
}

QString monthEnd(const QString& date)
{
    return QDate::fromString(date.left(8) + "01", Qt::ISODate).addMonths(1).addDays(-1).toString(Qt::ISODate);
}
} // namespace

Q_DECLARE_METATYPE(Row)

class RepairQueriesMaterialsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        G.PriceDecimals = 2;
        G.PriceFormat = QStringLiteral("0.##");
    }
    void cleanup() { G.CostMethod = CostMethodMonthly; }

    // Each row's unit cost is the costing routines' cost for the goods at the warehouse and on the
    // date its requisition issued it (not the filter's warehouse or period); lines not issued cost 0;
    // the margin is the amount less the cost; an order without materials gives one row with its number.
    void costIsTheIssuesCost_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QList<Row>>("expected");
        const QList<Row> all{{"QX01", {}, 1, 25},  {"QX01", "LL1", 3, 60}, {"QX02", {}, 2, 50},
                             {"QX02", "LL3", 4, 100}, {"QX03", {}, 0, 0}};
        const QList<Row> c1{{"QX01", "LL1", 3, 60}};
        for (const QString& method : {CostMethodMonthly, CostMethodMoving}) {
            const char* name = method == CostMethodMonthly ? "monthly" : "moving";
            QTest::addRow("%s, every warehouse", name) << method << QString() << all;
            QTest::addRow("%s, warehouse C1 exactly", name) << method << QStringLiteral("C1") << c1;
        }
    }
    void costIsTheIssuesCost()
    {
        QFETCH(QString, method);
        QFETCH(QString, warehouse);
        QFETCH(QList<Row>, expected);
        TestAccountSet set;
        G.CostMethod = method;
        const QHash<QString, Issue> issues = addFixture();
        RepairMaterialFilters filters;
        filters.warehouse = warehouse;
        const QList<QVariantMap> rows = build(filters);
        QCOMPARE(rows.size(), expected.size());
        for (int i = 0; i < rows.size(); ++i) {
            const Row& e = expected.at(i);
            const QVariantMap& r = rows.at(i);
            QCOMPARE(r["dh"].toString(), e.dh);
            QCOMPARE(r["slv"].toDouble(), double(e.sl));
            QCOMPARE(r["jev"].toDouble(), e.je);
            double cost = 0;
            if (!e.issuedBy.isEmpty()) {
                const Issue& is = issues[e.issuedBy];
                const QString monthStart = is.date.left(8) + "01";
                cost = method == CostMethodMonthly
                           ? MonthlyAverageCost(monthStart, monthEnd(is.date), "G", is.warehouse)
                           : MovingAverageCost(dm->ado_xscbdj, monthStart, is.date, is.id, is.warehouse, "G");
                QVERIFY(cost > 0);
            }
            QCOMPARE(number(r["cbdjv"].toDouble()), number(cost));
            QCOMPARE(number(r["cbjev"].toDouble()), number(e.sl * cost));
            QCOMPARE(number(r["mlv"].toDouble()), number(e.je - e.sl * cost));
        }
        // The two requisitions' warehouses price the same goods differently.
        if (warehouse.isEmpty())
            QVERIFY(rows.at(1)["cbdjv"].toDouble() != rows.at(3)["cbdjv"].toDouble());
    }

    // The order's columns are copied; a settlement date only where the order has one.
    void orderColumnsCopied()
    {
        TestAccountSet set;
        addFixture();
        const QList<QVariantMap> rows = build();
        QCOMPARE(rows.at(0)["zt"].toString(), QStringLiteral("已结算"));
        QCOMPARE(rows.at(0)["xz"].toString(), QStringLiteral("索赔"));
        QCOMPARE(rows.at(0)["jsrq"].toString().left(10), QStringLiteral("2026-12-20"));
        QCOMPARE(rows.at(2)["wldw"].toString(), QStringLiteral("O'Neil 修理厂"));
        QVERIFY(rows.at(2)["jsrq"].isNull());
        QCOMPARE(rows.at(4)["cph"].toString(), QStringLiteral("京A03"));
        QVERIFY(rows.at(4)["bh"].isNull());
    }

    // The filters, each bound: the state and texts match anywhere, the warehouse exactly.
    void filters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("rows");  // dh of each row
        QTest::newRow("state 已") << "state" << "已" << QStringList{"QX01", "QX01"};
        QTest::newRow("state 在修") << "state" << "在修" << QStringList{"QX02", "QX02"};
        QTest::newRow("partner with a quote") << "partner" << "O'Neil" << QStringList{"QX02", "QX02"};
        QTest::newRow("warehouse C12") << "warehouse" << "C12" << QStringList{"QX02"};
        QTest::newRow("warehouse C") << "warehouse" << "C" << QStringList{};
        QTest::newRow("requisitioner") << "handler" << "李" << QStringList{"QX02"};
        QTest::newRow("nature") << "nature" << "索赔" << QStringList{"QX01"};
        QTest::newRow("plate") << "plate" << "A03" << QStringList{"QX03"};
        QTest::newRow("goods code") << "itemCode" << "G" << QStringList{"QX01", "QX01", "QX02", "QX02"};
        QTest::newRow("goods name") << "itemName" << "x" << QStringList{};
    }
    void filters()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, rows);
        TestAccountSet set;
        addFixture();
        RepairMaterialFilters f;
        QString* targets[] = {&f.state, &f.partner, &f.warehouse, &f.handler, &f.nature, &f.plate, &f.itemCode, &f.itemName};
        const char* names[] = {"state", "partner", "warehouse", "handler", "nature", "plate", "itemCode", "itemName"};
        for (int i = 0; i < 8; ++i)
            if (field == QLatin1String(names[i]))
                *targets[i] = value;
        QStringList got;
        for (const QVariantMap& r : build(f))
            got << r["dh"].toString();
        QCOMPARE(got, rows);
    }
};

LC_TEST(RepairQueriesMaterialsTest)
#include "RepairQueriesMaterialsTest.moc"
