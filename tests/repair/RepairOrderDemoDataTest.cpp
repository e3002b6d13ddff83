#include "RepairOrderDemoData.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QSqlQuery>

namespace {
QStringList rows(Database& db, const QString& sql)
{
    QStringList list;
    QSqlQuery q = db.run(sql);
    while (q.next())
        list << q.value(0).toString();
    return list;
}
} // namespace

class RepairOrderDemoDataTest : public QObject {
    Q_OBJECT
private slots:
    void ordersForTheFirstVehicles()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into wxgz (bh, mc) values ('GZ01', '发动机异响'), ('GZ02', '刹车异响')");
        db.exec("insert into wxxm (bh, mc, gs, gsdj) values ('XM01', '更换机油', 1, 60), ('XM02', '更换刹车片', 2, 80)");
        db.exec("insert into spda (bh, spmc, xsdj) values ('SP01', '机油', 45), ('SP02', '刹车片', 120)");
        db.exec("insert into qtfy (bh, mc, je) values ('FY01', '拖车费', 100)");
        db.exec("insert into clda (bh, cph, wldw, dh, lc) values ('CL01', '粤A11111', '顺达物流', '13800000000', 52000), "
                "('CL02', '粤B22222', '张三', '13900000000', 8000)");
        RepairOrderDemoData::fill(db);
        QCOMPARE(rows(db, "select dh || '|' || zt || '|' || cph || '|' || tel || '|' || cast(je as integer) from wxhz order by dh"),
                 QStringList({"QX2026120001|待修|粤A11111|13800000000|205",
                              "QX2026120002|在修|粤B22222|13900000000|500"}));
        QCOMPARE(db.scalar("select count(*) from wxgzmx").toInt() + db.scalar("select count(*) from wxxmmx").toInt()
                     + db.scalar("select count(*) from ywmx where wxdjlx = '99'").toInt()
                     + db.scalar("select count(*) from wxfymx").toInt(),
                 8);
    }

    void nothingWithoutVehicles()
    {
        TestAccountSet set;
        set.db().exec("insert into wxgz (bh, mc) values ('GZ01', '发动机异响')");
        set.db().exec("insert into wxxm (bh, mc, gs, gsdj) values ('XM01', '更换机油', 1, 60)");
        RepairOrderDemoData::fill(set.db());
        QCOMPARE(set.db().scalar("select count(*) from wxhz").toInt(), 0);
    }
};

LC_TEST(RepairOrderDemoDataTest)
#include "RepairOrderDemoDataTest.moc"
