#include "Query.h"
#include "RepairDispatch.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
const QString kOrder = QStringLiteral("QX2026120001");

// An order in the workshop with a material line of 30 and a fee of 50, and one labour line per
// letter of `pattern`: "D" dispatched on 2026-12-02, "C" dispatched and completed on 2026-12-03,
// "N" never dispatched. Each labour line is 1 hour at 80.
void prepare(Database& db, const QString& pattern)
{
    db.exec("insert into wxhz (dh, djlx, rq, zt, fx, je) values (:dh, '99', '2026-12-01', '在修', 0, 0)", {{"dh", kOrder}});
    db.exec("insert into ywmx (wxdjlx, wxdh, bh, sl, dj, je) values ('99', :dh, 'JY001', 1, 30, 30)", {{"dh", kOrder}});
    db.exec("insert into wxfymx (dh, bh, je) values (:dh, 'FY01', 50)", {{"dh", kOrder}});
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        db.exec("insert into wxxmmx (dh, bh, gs, dj, je, pgrq, wgrq) values (:dh, :bh, 1, 80, 80, :pgrq, :wgrq)",
                {{"dh", kOrder},
                 {"bh", QString("XM%1").arg(i + 1)},
                 {"pgrq", c == 'N' ? QVariant() : QVariant("2026-12-02")},
                 {"wgrq", c == 'C' ? QVariant("2026-12-03") : QVariant()}});
    }
    // The workers, department and labour item that lines are given here are stored.
    StoreRecord(db, "zyda", "bh", {{"bh", "Z01"}, {"xm", "张伟"}});
    StoreRecord(db, "zyda", "bh", {{"bh", "Z02"}, {"xm", "李强"}});
    StoreRecord(db, "bmda", "bh", {{"bh", "B01"}, {"mc", "机修组"}});
    StoreRecord(db, "wxxm", "bh", {{"bh", "XM9"}});
}

void openLines(Query& lines)
{
    lines.open("select * from wxxmmx where dh = :dh order by rid", {{"dh", kOrder}});
}

// The completion dates of the lines, "-" for none, joined by blanks.
QString completions(Query& lines)
{
    QStringList dates;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString d = lines.valueAt(r, lines.fieldIndex("wgrq")).toString();
        dates << (d.isEmpty() ? QString("-") : d);
    }
    return dates.join(' ');
}
} // namespace

class DispatchServiceTest : public QObject {
    Q_OBJECT
private slots:
    // Batch completion runs from the first line, overwriting earlier dates, and stops on the
    // first line never dispatched, which stays current.
    void batchCompletion_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("done");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("dates");
        QTest::newRow("all dispatched") << "DD" << true << 1 << "2026-12-09 2026-12-09";
        QTest::newRow("third not dispatched") << "DDN" << false << 2 << "2026-12-09 2026-12-09 -";
        QTest::newRow("first not dispatched") << "NDD" << false << 0 << "- - -";
        QTest::newRow("completed overwritten") << "CD" << true << 1 << "2026-12-09 2026-12-09";
    }
    void batchCompletion()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, done);
        QFETCH(int, current);
        QFETCH(QString, dates);
        TestAccountSet set;
        prepare(set.db(), pattern);
        Query lines(&set.db());
        openLines(lines);
        lines.last();
        QCOMPARE(CompleteLinesFrom(lines, "2026-12-09"), done);
        QCOMPARE(lines.row(), current);
        QCOMPARE(completions(lines), dates);
    }

    // A single completion writes the current line only, and never a line not dispatched.
    void singleCompletion()
    {
        TestAccountSet set;
        prepare(set.db(), "NDD");
        Query lines(&set.db());
        openLines(lines);
        QVERIFY(!CompleteLine(lines, "2026-12-09"));
        lines.setRow(2);
        QVERIFY(CompleteLine(lines, "2026-12-09"));
        QCOMPARE(completions(lines), QString("- - 2026-12-09"));
        QCOMPARE(NotDispatchedMessage(), QString("请先进行派工！"));
    }

    // The date order checked on every line, whichever is current.
    void dateOrder_data()
    {
        QTest::addColumn<QString>("dispatched");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("finished");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("expected before dispatch") << "2024-05-10" << "2024-05-09" << "" << "预计完工日期不能小于派工日期！";
        QTest::newRow("finished before dispatch") << "2024-05-10" << "" << "2024-05-09" << "完工日期不能小于派工日期！";
        QTest::newRow("both before: expected first") << "2024-05-10" << "2024-05-09" << "2024-05-08"
                                                     << "预计完工日期不能小于派工日期！";
        QTest::newRow("same day") << "2024-05-10" << "2024-05-10" << "2024-05-10" << "";
        QTest::newRow("dispatch date only") << "2024-05-10" << "" << "" << "";
        QTest::newRow("no dispatch date") << "" << "2024-05-01" << "2024-04-01" << "";
    }
    void dateOrder()
    {
        QFETCH(QString, dispatched);
        QFETCH(QString, expected);
        QFETCH(QString, finished);
        QFETCH(QString, refusal);
        TestAccountSet set;
        prepare(set.db(), "CD");
        Query lines(&set.db());
        openLines(lines);
        lines.setRow(1);
        DispatchEntry e;
        e.dispatched = dispatched;
        e.expected = expected;
        DispatchLine(lines, e);
        lines.edit();
        lines.setValue("wgrq", finished.isEmpty() ? QVariant() : QVariant(finished));
        lines.post();
        lines.setRow(0);
        QCOMPARE(DispatchDateRefusal(lines), refusal);
        QCOMPARE(lines.row(), 0);
    }

    // 保存 writes every changed line, whatever line is current, stamps the order on added lines
    // and re-totals the order from its stored lines, in one transaction while the order is in
    // the workshop; a refusal writes nothing and keeps what was typed.
    void saved()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db, "NN");
        Query lines(&db);
        openLines(lines);
        DispatchEntry e{"Z01", "张伟", "B01", "机修组", "Z02", "李强", "2026-12-02", "2026-12-04"};
        lines.setRow(1);
        DispatchLine(lines, e);
        QVERIFY(CompleteLine(lines, "2026-12-03"));
        lines.append();
        lines.setValue("bh", "XM9");
        lines.setValue("je", 45);
        lines.post();
        lines.setRow(0);
        QVERIFY(HasPendingDispatch(lines));

        MessageRecorder messages;
        db.exec("update wxhz set zt = '已完工' where dh = :dh", {{"dh", kOrder}});  // another workstation
        QVERIFY(!SaveRepairDispatch(lines, kOrder));
        QCOMPARE(messages.texts(), QStringList{"单据状态已被其他工作站改变，请刷新后重试！"});
        QCOMPARE(db.scalar("select count(*) from wxxmmx where wxr is not null or bh = 'XM9'").toInt(), 0);
        QVERIFY(HasPendingDispatch(lines));

        db.exec("update wxhz set zt = '在修' where dh = :dh", {{"dh", kOrder}});
        QVERIFY(SaveRepairDispatch(lines, kOrder));
        QVERIFY(!HasPendingDispatch(lines));
        QCOMPARE(db.scalar("select wxrid || wxr || bmid || bm || jyyid || jyy || pgrq || yjwgrq || wgrq from wxxmmx "
                           "where bh = 'XM2'")
                     .toString(),
                 QString("Z01张伟B01机修组Z02李强2026-12-022026-12-042026-12-03"));
        QCOMPARE(db.scalar("select dh from wxxmmx where bh = 'XM9'").toString(), kOrder);
        QCOMPARE(db.scalar("select je from wxhz where dh = :dh", {{"dh", kOrder}}).toDouble(), 80 + 80 + 45 + 30 + 50.0);

        // A date refusal writes nothing.
        lines.setRow(0);
        DispatchLine(lines, {"", "", "", "", "", "", "2026-12-05", "2026-12-04"});
        QVERIFY(!SaveRepairDispatch(lines, kOrder));
        QCOMPARE(messages.last(), QString("预计完工日期不能小于派工日期！"));
        QCOMPARE(db.scalar("select count(*) from wxxmmx where pgrq = '2026-12-05'").toInt(), 0);

        // A removed line is removed, and the order re-totalled without it.
        lines.cancelBatch();
        lines.setRow(2);
        lines.remove();
        QVERIFY(SaveRepairDispatch(lines, kOrder));
        QCOMPARE(db.scalar("select je from wxhz where dh = :dh", {{"dh", kOrder}}).toDouble(), 80 + 80 + 30 + 50.0);
    }
};

LC_TEST(DispatchServiceTest)
#include "DispatchServiceTest.moc"
