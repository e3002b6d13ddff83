#include "Database.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "PurchaseFixture.h"
#include "Query.h"
#include "RightTargets.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cgdd.h"
#include "Tfrm_cgddhzb.h"
#include "Tfrm_cgddhzbcx.h"
#include "Tfrm_cgddmxb.h"
#include "Tfrm_cgddmxbcx.h"
#include "Tfrm_cgddzxzkb.h"
#include "Tfrm_cgddzxzkbcx.h"
#include "Tfrm_cghzb.h"
#include "Tfrm_cghzbcx.h"
#include "Tfrm_cgmxb.h"
#include "Tfrm_cgmxbcx.h"
#include "Tfrm_cgthd.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

LC_BOTH_BACKENDS

namespace {
void header(Database& db, const char* kind, const char* dh, const char* rq, const char* wlid, const char* wldw,
            const char* ck = "一号库", const char* zdr = "系统管理员")
{
    db.exec("insert into ywhz (djlx, dh, rq, wlid, wldw, ck, zdr) values (:k, :dh, :rq, :wlid, :wldw, :ck, :zdr)",
            {{"k", kind}, {"dh", dh}, {"rq", rq}, {"wlid", wlid}, {"wldw", QString::fromUtf8(wldw)},
             {"ck", QString::fromUtf8(ck)}, {"zdr", QString::fromUtf8(zdr)}});
}

struct Line {
    const char* bh;
    const char* mc;
    int sl;
    double je;
    const char* lxbm = "";
    const char* cgddh = "";
    int dhsl = 0;
};

void line(Database& db, const char* kind, const char* dh, const Line& l)
{
    db.exec("insert into ywmx (djlx, dh, bh, mc, dw, sl, dj, je, hsje, se, lxbm, cgddh, dhsl)"
            " values (:k, :dh, :bh, :mc, '个', :sl, :dj, :je, :hsje, :se, :lxbm, :cgddh, :dhsl)",
            {{"k", kind}, {"dh", dh}, {"bh", l.bh}, {"mc", QString::fromUtf8(l.mc)}, {"sl", l.sl},
             {"dj", l.je / l.sl}, {"je", l.je}, {"hsje", l.je * 1.13}, {"se", l.je * 0.13}, {"lxbm", l.lxbm},
             {"cgddh", QString::fromUtf8(l.cgddh)}, {"dhsl", l.dhsl}});
}

// The rows of a result as the fields' values joined by "|".
QStringList rows(Query* q, const QStringList& fields)
{
    QStringList out;
    for (int r = 0; r < q->recordCount(); ++r) {
        QStringList values;
        for (const QString& f : fields) {
            const QVariant v = q->valueAt(r, q->fieldIndex(f));
            values << (v.isNull() ? QString() : Query::isNumeric(v) ? QString::number(v.toDouble()) : Query::valueToString(v));
        }
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

// Shows the query dialog, lets `fill` set its fields and presses 确定; other windows shown meanwhile
// (pickers) go to `others`.
template <class D>
void query(const std::function<void(D*)>& fill = {}, const std::function<void(QDialog*)>& others = {})
{
    ModalDriver driver([&](QDialog* d) {
        if (auto* q = qobject_cast<D*>(d)) {
            if (fill)
                fill(q);
            q->BitBtn1Click();
        } else if (others) {
            others(d);
        }
        return 0;
    });
    WindowRegistry::open(QString::fromLatin1(D::staticMetaObject.className()));
}

// An order of 10 机油 received as 4 and 6, and of 5 滤芯 not received.
void orderAndReceipts(Database& db)
{
    header(db, "05", "CD1", "2026-12-02", "G1", "供货公司");
    line(db, "05", "CD1", {"A1", "机油", 10, 100, "", "", 10});
    line(db, "05", "CD1", {"A2", "滤芯", 5, 50});
    const QString link = "CD1" + db.scalar("select id from ywmx where dh = 'CD1' and bh = 'A1'").toString();
    header(db, "06", "CG1", "2026-12-05", "G1", "供货公司");
    line(db, "06", "CG1", {"A1", "机油", 4, 40, "", link.toUtf8().constData()});
    header(db, "06", "CG2", "2026-12-08", "G1", "供货公司");
    line(db, "06", "CG2", {"A1", "机油", 6, 60, "", link.toUtf8().constData()});
}

// Receipts and returns of December (and one of November): 机油 from two suppliers under two
// spellings of its name, 滤芯 returned only, 刹车片 in another category and warehouse.
void receiptsAndReturns(Database& db)
{
    db.exec("update spda set lxbm = '0101' where bh = 'A1'");
    header(db, "06", "CG0", "2026-11-30", "G1", "供货公司");
    line(db, "06", "CG0", {"A1", "机油", 99, 990, "0101"});
    header(db, "06", "CG1", "2026-12-03", "G1", "供货公司");
    line(db, "06", "CG1", {"A1", "机油", 10, 100, "0101"});
    header(db, "06", "CG2", "2026-12-04", "G2", "O'Brien 配件行", "一号库", "张三");
    line(db, "06", "CG2", {"A1", "机油（旧）", 5, 50, "0101"});
    line(db, "06", "CG2", {"A3", "刹车片", 2, 30, "02"});
    header(db, "07", "CT1", "2026-12-06", "G1", "供货公司");
    line(db, "07", "CT1", {"A1", "机油", 2, 20, "0101"});
    header(db, "07", "CT2", "2026-12-07", "G1", "供货公司", "二号库");
    line(db, "07", "CT2", {"A2", "滤芯", 1, 8, "01"});
}
} // namespace

class PurchaseReportsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // An order line received twice is listed once per receipt with its quantity and date, a line not
    // received once with both empty; the summary sums ordered and received quantities per goods,
    // the execution status what is still to come; 明细 on a summary row lists the goods' lines.
    void orderReports()
    {
        TestAccountSet set;
        Database& db = set.db();
        PurchaseFixture::addMasters(db);
        orderAndReceipts(db);

        query<Tfrm_cgddmxbcx>();
        QCOMPARE(rows(dm->query("ado_cgddmxb"), {"dh", "bh", "sl", "dhsl", "dhrq", "wldw"}),
                 QStringList({"CD1|A1|10|4|2026-12-05|供货公司", "CD1|A1|10|6|2026-12-08|供货公司",
                              "CD1|A2|5|||供货公司"}));
        query<Tfrm_cgddhzbcx>();
        Query* summary = dm->query("ado_cgddhzb");
        QCOMPARE(rows(summary, {"bh", "mc", "sl", "dhsl", "je", "js"}),
                 QStringList({"A1|机油|10|10|100|10桶", "A2|滤芯|5|0|50|5个"}));
        query<Tfrm_cgddzxzkbcx>();
        QCOMPARE(rows(dm->query("ado_cgddzxzkb"), {"bh", "sl", "dhsl", "wdhsl"}), QStringList({"A1|10|10|0", "A2|5|0|5"}));

        // 明细 of the summary's first row, filtered by a supplier the drill does not carry on.
        query<Tfrm_cgddhzbcx>([](Tfrm_cgddhzbcx* d) { d->gys->setText("供货"); });
        QStringList shown;
        ModalDriver driver([&](QDialog* d) {
            if (auto* detail = qobject_cast<Tfrm_cgddmxb*>(d))
                shown = rows(detail->result(), {"dh", "bh", "dhsl"});
            return 0;
        });
        auto* report = WindowRegistry::instance<Tfrm_cgddhzb>();
        QVERIFY(summary->locate("bh", "A1"));
        report->ToolButton4Click();
        QCOMPARE(shown, QStringList({"CD1|A1|4", "CD1|A1|6"}));
    }

    // Receipts and returns of a goods share its row, under the goods file's name whatever the lines
    // call it; a goods returned only shows zeros as received; 明细 applies the summary's dates only.
    void purchaseSummary()
    {
        TestAccountSet set;
        Database& db = set.db();
        PurchaseFixture::addMasters(db);
        receiptsAndReturns(db);

        query<Tfrm_cghzbcx>();
        Query* summary = dm->query("ado_cghzb");
        QCOMPARE(rows(summary, {"bh", "mc", "sl", "je", "thsl", "thje", "js"}),
                 QStringList({"A1|机油|15|150|2|20|17桶", "A2|滤芯|0|0|1|8|1个", "A3|刹车片|2|30|0|0|2套"}));

        // Filtered to one supplier (a quote in its name is just a character), then 明细 on 机油.
        query<Tfrm_cghzbcx>([](Tfrm_cghzbcx* d) { d->gys->setText("O'Brien"); });
        QCOMPARE(rows(summary, {"bh", "sl"}), QStringList({"A1|5", "A3|2"}));
        QStringList shown, opened;
        const auto drive = [&](QDialog* d) {
            if (auto* detail = qobject_cast<Tfrm_cgmxb*>(d)) {
                shown = rows(detail->result(), {"dh", "djlx", "sl"});
                // 明细 on the return's line opens the return.
                QVERIFY(detail->result()->locate("dh", "CT1"));
                detail->ToolButton4Click();
            } else if (auto* doc = qobject_cast<DocumentWindow*>(d)) {
                opened << QString::fromLatin1(d->metaObject()->className()) + ":" + doc->config().header->str("dh");
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        QVERIFY(summary->locate("bh", "A1"));
        WindowRegistry::instance<Tfrm_cghzb>()->ToolButton4Click();
        QCOMPARE(shown, QStringList({"CG1|06|10", "CG2|06|5", "CT1|07|-2"}));
        QCOMPARE(opened, QStringList{"Tfrm_cgthd:CT1"});
    }

    // The grid's double click obeys the right of 明细 as its button does.
    void drillDownNeedsItsRight()
    {
        TestAccountSet set;
        Database& db = set.db();
        PurchaseFixture::addMasters(db);
        receiptsAndReturns(db);
        query<Tfrm_cghzbcx>();
        auto* report = WindowRegistry::instance<Tfrm_cghzb>();
        QStringList shown;
        ModalDriver driver([&](QDialog* d) {
            shown << QString::fromLatin1(d->metaObject()->className());
            return 0;
        });
        RightTargets::setEnabled("010903", false);
        report->DBGridEh1DblClick();
        QCOMPARE(shown, QStringList());
        RightTargets::setEnabled("010903", true);
        report->DBGridEh1DblClick();
        QCOMPARE(shown, QStringList{"Tfrm_cgmxb"});
    }

    // Each filter of the purchase detail dialog, in its own case.
    void purchaseDetailFilters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing") << "" << "" << QStringList({"CG1|A1", "CG2|A1", "CG2|A3", "CT1|A1", "CT2|A2"});
        QTest::newRow("supplier, any part, any case") << "gys" << "brien" << QStringList({"CG2|A1", "CG2|A3"});
        QTest::newRow("warehouse, any part") << "ComboBox3" << "二号" << QStringList({"CT2|A2"});
        QTest::newRow("maker, any part") << "ComboBox4" << "张" << QStringList({"CG2|A1", "CG2|A3"});
        QTest::newRow("goods code, exactly") << "spbh" << "A2" << QStringList({"CT2|A2"});
        QTest::newRow("goods name, exactly") << "spmc" << "机油" << QStringList({"CG1|A1", "CT1|A1"});
        QTest::newRow("goods name, not a part") << "spmc" << "机" << QStringList();
        QTest::newRow("picked category and below") << "spfl" << "01" << QStringList({"CG1|A1", "CG2|A1", "CT1|A1", "CT2|A2"});
        QTest::newRow("category root") << "spfl" << "商品分类" << QStringList({"CG1|A1", "CG2|A1", "CG2|A3", "CT1|A1", "CT2|A2"});
    }
    void purchaseDetailFilters()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TestAccountSet set;
        Database& db = set.db();
        PurchaseFixture::addMasters(db);
        receiptsAndReturns(db);
        query<Tfrm_cgmxbcx>(
            [&](Tfrm_cgmxbcx* d) {
                if (field == "spfl") {
                    d->BitBtn3Click();  // the category picker below writes its pick
                } else if (auto* box = d->findChild<QComboBox*>(field)) {
                    box->setEditText(text);
                } else if (auto* edit = d->findChild<QLineEdit*>(field)) {
                    edit->setText(text);
                }
            },
            [&](QDialog* picker) {
                if (QString(picker->metaObject()->className()) == "Tfrm_spflcx") {
                    G.PickedCategoryCode = text == "商品分类" ? QString() : text;
                    WindowRegistry::window("Tfrm_cgmxbcx")->findChild<QLineEdit*>("spfl")->setText(
                        text == "商品分类" ? text : QStringLiteral("配件"));
                }
            });
        QCOMPARE(rows(dm->query("ado_cgmxb"), {"dh", "bh"}), expected);
    }

    // A from-date before the opening date becomes the opening date before the query runs.
    void fromDateRaisedToOpeningDate()
    {
        TestAccountSet set;
        Database& db = set.db();
        PurchaseFixture::addMasters(db);
        receiptsAndReturns(db);
        G.OpeningDate = "2026-12-04";
        QDate shownFrom;
        query<Tfrm_cgmxbcx>();
        shownFrom = WindowRegistry::instance<Tfrm_cgmxbcx>()->fromDate();
        QCOMPARE(shownFrom, QDate(2026, 12, 4));
        QCOMPARE(rows(dm->query("ado_cgmxb"), {"dh"}), QStringList({"CG2", "CG2", "CT1", "CT2"}));
    }

    // A closing order window re-runs each visible report with the report's own last query: the
    // order summary stays a summary after the execution status ran.
    void closingDocumentRerunsOwnCriteria()
    {
        TestAccountSet set;
        Database& db = set.db();
        PurchaseFixture::addMasters(db);
        orderAndReceipts(db);
        QStringList before, after;
        const auto drive = [&](QDialog* d) {
            if (auto* report = qobject_cast<Tfrm_cgddhzb*>(d)) {
                report->ToolButton2Click();  // its dialog, accepted below
                before = rows(report->result(), {"bh", "sl"});
                query<Tfrm_cgddzxzkbcx>();
                header(db, "05", "CD2", "2026-12-09", "G1", "供货公司");
                line(db, "05", "CD2", {"A2", "滤芯", 7, 70});
                QVERIFY(WindowRegistry::instance<Tfrm_cgdd>()->close());
                after = rows(report->result(), {"bh", "sl"});
                QVERIFY(!report->result()->hasField("wdhsl"));
            } else if (auto* dialog = qobject_cast<Tfrm_cgddhzbcx*>(d)) {
                dialog->BitBtn1Click();
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        WindowRegistry::open("Tfrm_cgddhzb");
        QCOMPARE(before, QStringList({"A1|10", "A2|5"}));
        QCOMPARE(after, QStringList({"A1|10", "A2|12"}));
    }
};

LC_TEST(PurchaseReportsTest)
#include "PurchaseReportsTest.moc"
