/*
 * Checks how a work order's line lists are filled, recalculated and judged before saving, without
 * opening a window. A catalogue entry is looked up into a shared query, copied from there into one
 * of the lists of a RepairOrderSets, then changed by typed values or a chosen nature, and the
 * current line is read back as one text. The lists are loaded before a line is added to them. The
 * last test breaks a valid reception entry step by step to see which refusal comes first.
 */
#include "GlobalState.h"
#include "Lookup.h"
#include "RepairOrderLines.h"
#include "RepairOrders.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
// One entry per catalogue, with figures the tests count on: labour 1.5 hours at 45 gives 67.5, and
// the material costs 12.5.
void addCatalogues(Database& db)
{
    db.exec("insert into wxgz (bh, mc) values ('GZ01', '发动机异响')");
    db.exec("insert into wxxm (bh, mc, gs, gsdj, wxgyid, wxgymc) values ('XM01', '更换机油', 1.5, 45, 'GY01', '机修')");
    db.exec("insert into spda (bh, spmc, gg, dw, xsdj, bbz, sbz, bdw, sdw, lxbm, lxmc) "
            "values ('SP01', '机油滤清器', 'W712', '个', 12.5, 0, 0, '', '', '01', '滤清器')");
    db.exec("insert into qtfy (bh, mc, je) values ('FY01', '拖车费', 150)");
}

// The lookup leaves its result in the data module's query, and the same object is returned each
// time. Use the row before the next lookup.
Query& lookUp(const QString& kind, const QString& code)
{
    QuickLookup(kind, code, code);
    return *dm->ado_xmcx;
}

// Reads the current row only. A field without a value gives an empty text, so "0|" means a 0
// followed by an unset field.
QString line(Query& q, const QStringList& fields)
{
    QStringList values;
    for (const QString& f : fields)
        values << Query::valueToString(q.value(f));
    return values.join('|');
}
} // namespace

class RepairOrderLinesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // Each list filled from its catalogue, stamped with the order number.
    void fillFromTheCatalogues()
    {
        TestAccountSet set;
        addCatalogues(set.db());
        RepairOrderSets sets(&set.db());
        LoadRepairOrderLines(sets, {});
        // No line is appended beforehand, and the checks below read whichever row is current after
        // the fill.
        FillRepairLine(RepairLineList::Faults, sets.faults, lookUp("wxgz", "GZ01"), "QX2026120001");
        FillRepairLine(RepairLineList::Labour, sets.labour, lookUp("wxxm", "XM01"), "QX2026120001");
        FillRepairLine(RepairLineList::Materials, sets.materials, lookUp("spda", "SP01"), "QX2026120001");
        FillRepairLine(RepairLineList::Fees, sets.fees, lookUp("qtfy", "FY01"), "QX2026120001");
        QCOMPARE(line(sets.faults, {"dh", "bh", "mc"}), QString("QX2026120001|GZ01|发动机异响"));
        // A new labour line starts with nature 维修 and its amount already worked out: 1.5 × 45 =
        // 67.5.
        QCOMPARE(line(sets.labour, {"dh", "bh", "mc", "wxgyid", "wxgymc", "xz", "gs", "dj", "je"}),
                 QString("QX2026120001|XM01|更换机油|GY01|机修|维修|1.5|45|67.5"));
        // A material line carries the order in wxdjlx and wxdh, while dh and djlx stay empty.
        // Quantity starts at 0, so the amount is 0 although the price 12.5 is copied.
        QCOMPARE(line(sets.materials, {"dh", "djlx", "wxdjlx", "wxdh", "bh", "mc", "gg", "dw", "xz1", "sl", "dj", "zk",
                                       "spsl", "je"}),
                 QString("||99|QX2026120001|SP01|机油滤清器|W712|个|维修|0|12.5|100|0|0"));
        QCOMPARE(line(sets.fees, {"dh", "bh", "mc", "je"}), QString("QX2026120001|FY01|拖车费|150"));
    }

    // Typed values: the amount follows, a material line runs its whole arithmetic, a line
    // without a code takes 0, and what is no number stays out.
    void typedValues_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        const int labour = int(RepairLineList::Labour), materials = int(RepairLineList::Materials);
        const QStringList lab{"gs", "dj", "je"}, mat{"sl", "dj", "je", "hsdj", "hsje", "se"};
        // Each case starts from a freshly filled line: labour 1.5 at 45, or material 0 at 12.5.
        // Here 2 × 45 = 90.
        QTest::newRow("工时 2 at 45") << labour << "gs" << "2" << lab << "2|45|90" << "";
        QTest::newRow("工时 empty") << labour << "gs" << "" << lab << "0|45|0" << "";
        // The price is rounded before it is multiplied: 33.335 becomes 33.34, and 1.5 × 33.34 =
        // 50.01. Multiplying the unrounded price would give 50.0025 and so 50.00.
        QTest::newRow("单价 33.335") << labour << "dj" << "33.335" << lab << "1.5|33.34|50.01" << "";
        // The star only says that a message is expected; its wording is not compared. The line
        // keeps its former values.
        QTest::newRow("工时 no number") << labour << "gs" << "abc" << lab << "1.5|45|67.5" << "*";
        QTest::newRow("数量 3 at 12.5") << materials << "sl" << "3" << mat << "3|12.5|37.5|12.5|37.5|0" << "";
        QTest::newRow("单价 20 with 数量 0") << materials << "dj" << "20" << mat << "0|20|0|20|0|0" << "";
        // Labour accepts 1.5 hours, but this material refuses a quantity of 2.5 and stays at 0.
        QTest::newRow("数量 2.5") << materials << "sl" << "2.5" << mat << "0|12.5|0|12.5|0|0" << "*";
    }
    void typedValues()
    {
        QFETCH(int, list);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        QFETCH(QString, after);
        QFETCH(QString, message);
        TestAccountSet set;
        addCatalogues(set.db());
        RepairOrderSets sets(&set.db());
        LoadRepairOrderLines(sets, {});
        Query& lines = list == int(RepairLineList::Labour) ? sets.labour : sets.materials;
        FillRepairLine(RepairLineList(list), lines,
                       list == int(RepairLineList::Labour) ? lookUp("wxxm", "XM01") : lookUp("spda", "SP01"),
                       "QX2026120001");
        MessageRecorder messages;
        // The call must return true exactly when no message is expected. It has to run before the
        // next line, which reads the values it left.
        QCOMPARE(RepairLineValueTyped(RepairLineList(list), lines, field, text), message.isEmpty());
        QCOMPARE(line(lines, fields), after);
        QCOMPARE(messages.texts().size(), message.isEmpty() ? 0 : 1);
    }

    // The typed 3 is accepted without a refusal but stored as 0, and the amount is left unset
    // rather than becoming 0.
    void valueOnALineWithoutACode()
    {
        TestAccountSet set;
        RepairOrderSets sets(&set.db());
        LoadRepairOrderLines(sets, {});
        sets.labour.append();
        QVERIFY(RepairLineValueTyped(RepairLineList::Labour, sets.labour, "gs", "3"));
        QCOMPARE(line(sets.labour, {"gs", "je"}), QString("0|"));
    }

    // Warranty, insurance and guarantee work is carried at no charge; choosing 维修 again leaves 0.
    void natureOtherThanRepairIsFree()
    {
        TestAccountSet set;
        addCatalogues(set.db());
        RepairOrderSets sets(&set.db());
        LoadRepairOrderLines(sets, {});
        FillRepairLine(RepairLineList::Labour, sets.labour, lookUp("wxxm", "XM01"), "QX2026120001");
        FillRepairLine(RepairLineList::Materials, sets.materials, lookUp("spda", "SP01"), "QX2026120001");
        // Gives the material an amount of 2 × 12.5 = 25 first, so that the change of nature has
        // something to clear.
        RepairLineValueTyped(RepairLineList::Materials, sets.materials, "sl", "2");
        RepairLineNatureChosen(RepairLineList::Labour, sets.labour, "索赔");
        RepairLineNatureChosen(RepairLineList::Materials, sets.materials, "保险");
        QCOMPARE(line(sets.labour, {"xz", "dj", "je"}), QString("索赔|0|0"));
        QCOMPARE(line(sets.materials, {"xz1", "dj", "je", "hsje"}), QString("保险|0|0|0"));
        // The former price of 45 is not fetched from the catalogue again; it would have to be
        // typed.
        RepairLineNatureChosen(RepairLineList::Labour, sets.labour, "维修");
        QCOMPARE(line(sets.labour, {"xz", "dj", "je"}), QString("维修|0|0"));
    }

    // The reception's save checks, each failing case in the order they are made.
    void receptionSaveChecks_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("单号 blank") << "number" << "单号不能为空！";
        QTest::newRow("登记日期 blank") << "date" << "登记日期不能为空！";
        QTest::newRow("送修人 blank") << "sender" << "送修人不能为空！";
        QTest::newRow("车牌号 blank") << "plate" << "车牌号不能为空！";
        QTest::newRow("预计完工时间 before 登记日期") << "early" << "完工日期不能小于登记日期！";
        QTest::newRow("预计完工时间 empty") << "nodue" << "完工日期不能小于登记日期！";
        QTest::newRow("no fault") << "faults" << "故障不能为空！";
        QTest::newRow("no labour and no material") << "work" << "维修项目和材料不能同时为空！";
        QTest::newRow("number of another order") << "taken" << "单号已存在，请重新输入！";
        QTest::newRow("same dates, faults and materials only") << "materialsOnly" << "";
        QTest::newRow("proposed number kept") << "" << "";
    }
    void receptionSaveChecks()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        // A stored order for the "taken" case to collide with.
        db.exec("insert into wxhz (dh, djlx, rq, zt) values ('QX2026120002', '99', '2026-12-13', '待修')");
        RepairOrderSets sets(&db);
        LoadRepairOrderLines(sets, {});
        // Blank lines are enough here: the unchanged entry passes, so the checks ask whether lines
        // exist and not what they hold.
        sets.faults.append();
        sets.labour.append();
        sets.materials.append();
        ReceptionEntry typed{"QX2026120001", "2026-12-13", "王师傅", "粤A12345", "2026-12-14"};
        // Each failing case also breaks every later check, so the order of the checks shows.
        const QStringList order{"number", "date", "sender", "plate", "early", "faults", "work", "taken"};
        // "nodue" takes the place of "early", since both fail the same check. The empty change and
        // "materialsOnly" are not in the list, so the index is -1 and nothing is broken. For
        // "plate" it is 3, and plate, due date, faults, work and number are all broken.
        const int at = change == "nodue" ? order.indexOf("early") : order.indexOf(change);
        for (int i = at; at >= 0 && i < order.size(); ++i) {
            const QString c = order.at(i);
            // Spaces instead of an empty text, so the check has to trim.
            if (c == "number")
                typed.number = "  ";
            if (c == "date")
                typed.date.clear();
            if (c == "sender")
                typed.sender = " ";
            if (c == "plate")
                typed.plate.clear();
            // An empty due date must be refused with the same message as one a day before the
            // registration.
            if (c == "early")
                typed.due = change == "nodue" ? QString() : "2026-12-12";
            if (c == "faults")
                sets.faults.remove();
            if (c == "work") {
                sets.labour.remove();
                sets.materials.remove();
            }
            // When the number itself was blanked it stays blank; putting the stored number in
            // would hide the case being tested.
            if (c == "taken" && !typed.number.trimmed().isEmpty())
                typed.number = "QX2026120002";
        }
        // The limits of what is allowed: materials without labour, and a due date equal to the
        // registration date.
        if (change == "materialsOnly") {
            sets.labour.remove();
            typed.due = typed.date;
        }
        // The last argument is the proposed number, equal to the typed one unless a case changed
        // it. An empty result means the order may be saved.
        QCOMPARE(ReceptionSaveRefusal(db, typed, sets, "QX2026120001"), message);
    }
};

LC_TEST(RepairOrderLinesTest)
#include "RepairOrderLinesTest.moc"
