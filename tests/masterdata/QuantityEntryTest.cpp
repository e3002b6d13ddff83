/*
 * Drives the quantity entry dialog through its edits and click handlers and checks what it leaves
 * on the document line. prepare stores the goods and its stock, fills a line and hands it to the
 * dialog through G; enter types three counts and confirms from inside the modal hook. The tests
 * then compare the message boxes and the line's quantity, pack text and amount with literal
 * values. An account set has to exist before prepare runs, and G.WarnSafeStock and
 * G.AllowNegativeStock have to be set before the dialog opens.
 */
#include "GlobalState.h"
#include "PickerFixture.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_spslfzll.h"

#include <QLineEdit>

LC_BOTH_BACKENDS

using namespace PickerFixture;

namespace {
using Answer = Messages::Answer;

// Goods A1 counted in 个, packed 10 to the 盒 and 100 to the 箱, on the current line of a document
// whose header names warehouse C1, where `stock` units of it lie.
Query* prepare(Database& db, const QString& lineSet, int stock, int maxStock, int minStock)
{
    // The pack sizes 10 and 100 agree with sbz1 and bbz1 on the line below, so a pack converts the
    // same way from either source.
    db.exec("insert into spda (bh, spmc, dw, sdw, sbz, bdw, bbz, maxkc, minkc) values"
            " ('A1', '机油', '个', '盒', 10, '箱', 100, :max, :min)",
            {{"max", maxStock}, {"min", minStock}});
    // With a stock of 0 no movement is booked, so the goods has no entry in C1 rather than one of
    // quantity 0.
    if (stock > 0) {
        db.exec("insert into ywhz (dh, djlx, rq, ckid) values ('CG1', '06', '2026-12-01', 'C1')");
        db.exec("insert into ywmx (dh, djlx, bh, sl) values ('CG1', '06', 'A1', :sl)", {{"sl", stock}});
    }
    // Dropping the last two characters turns the name of the line set into that of its header:
    // "ado_cgdmx" gives "ado_cgd".
    Query* header = openWithRow(lineSet.chopped(2));
    header->setValue("ckid", "C1");
    Query* line = openWithRow(lineSet);
    // The quantity 9 and the pack text 旧 are markers: a test that still finds them knows the line
    // was not written. sl1 is the book quantity that stockTakingCount subtracts.
    const QList<std::pair<const char*, QVariant>> values = {
        {"bh", "A1"}, {"dw", "个"}, {"sdw", "盒"}, {"sbz1", 10}, {"bdw", "箱"}, {"bbz1", 100},
        {"dj", 2.5}, {"zk", 100}, {"sl", 9}, {"sl1", 40}, {"js", "旧"}};
    for (const auto& [field, value] : values)
        line->setValue(field, value);
    // enter passes no line to the dialog; this pointer tells it which one to fill, so it must be
    // set before showModal.
    G.QtyEntryDataSet = line;
    // Limits another goods left behind; the line's own goods decide.
    G.ItemMaxStock = 1000;
    // With 1000 as the maximum a receipt that brings the stock to 130 would ask nothing, so the
    // rows expecting a question at 100 notice when these leftovers are used.
    G.ItemMinStock = 1;
    return line;
}

// Shows the dialog, types the counts (base, small, big) and presses 确定; true when it closed.
bool enter(const QString& base, const QString& small, const QString& big)
{
    bool closed = false;
    // The hook runs during showModal, so the driver must exist before that call; the locals it
    // captures by reference are still alive then.
    ModalDriver driver([&](QDialog* d) {
        auto* w = qobject_cast<Tfrm_spslfzll*>(d);
        w->Edit4->setText(base);
        w->Edit5->setText(small);
        w->Edit6->setText(big);
        w->BitBtn1Click();
        // Read right after confirming, still inside the modal call: refused input leaves the
        // dialog visible and closed false.
        closed = !w->isVisible();
        return 0;
    });
    WindowRegistry::instance<Tfrm_spslfzll>()->showModal();
    return closed;
}
} // namespace

// The class has Q_OBJECT in a .cpp file, which is why the .moc file is included at the end. Qt
// Test runs the private slots and feeds each test from the _data slot of the same name, where
// there is one.
class QuantityEntryTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row.
    void init() { LC_REQUIRE_BACKEND(); }

    void confirm_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("counts");  // base, small, big
        QTest::addColumn<int>("stock");
        QTest::addColumn<int>("maxStock");
        QTest::addColumn<int>("minStock");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<int>("answer");  // to the stock-limit question: 1 yes, 0 no
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("line");  // sl/js/je
        const QString short_ = "库存不足，不能出库 ！";
        // 3 + 2 × 10 + 1 × 100 = 123 units, and 123 × 2.5 = 307.5. The pack text runs from the
        // largest unit down.
        QTest::newRow("three units, order") << "ado_cgddmx" << QStringList{"3", "2", "1"} << 0 << 0 << 0 << true << false
                                            << 1 << QStringList{} << "123/1箱2盒3个/307.5";
        // Empty edits count as 0. The line is still written: 9 and 旧 give way to 0 and an empty
        // pack text.
        QTest::newRow("nothing typed") << "ado_cgddmx" << QStringList{"", "", ""} << 0 << 0 << 0 << true << false << 1
                                       << QStringList{} << "0//0";
        // The shortage empties the line but does not keep the dialog open; confirm expects it to
        // close in every row.
        QTest::newRow("delivery above stock") << "ado_xsdmx" << QStringList{"30", "", ""} << 20 << 0 << 0 << false
                                              << false << 1 << QStringList{short_} << "0//0";
        // 30 is exactly three small packs, so the text names no big pack and no single units.
        QTest::newRow("delivery above stock, negative allowed") << "ado_xsdmx" << QStringList{"30", "", ""} << 20 << 0
                                                                << 0 << false << true << 1 << QStringList{} << "30/3盒/75";
        // The maximum is compared with the stock after the receipt: 80 + 50 = 130.
        QTest::newRow("receipt above maximum, yes") << "ado_cgdmx" << QStringList{"50", "", ""} << 80 << 100 << 0 << true
                                                    << false << 1 << QStringList{"130大于最大库存：100是否继续？"}
                                                    << "50/5盒/125";
        QTest::newRow("receipt above maximum, no") << "ado_cgdmx" << QStringList{"50", "", ""} << 80 << 100 << 0 << true
                                                   << false << 0 << QStringList{"130大于最大库存：100是否继续？"} << "0//0";
        // A maximum of 0 means no limit, although 130 is above it.
        QTest::newRow("maximum 0 never asks") << "ado_qtrkdmx" << QStringList{"50", "", ""} << 80 << 0 << 0 << true
                                              << false << 0 << QStringList{} << "50/5盒/125";
        // 130 exceeds 100 here as well, but with G.WarnSafeStock off nobody is asked.
        QTest::newRow("limits not watched") << "ado_tldmx" << QStringList{"50", "", ""} << 80 << 100 << 0 << false
                                            << false << 0 << QStringList{} << "50/5盒/125";
        // The minimum is compared with what remains: 20 - 15 = 5, below 10.
        QTest::newRow("issue below minimum, no") << "ado_qtckdmx" << QStringList{"15", "", ""} << 20 << 0 << 10 << true
                                                 << false << 0 << QStringList{"5小于最小库存：10是否继续？"} << "0//0";
        // The minimum is asked about first, for 20 - 30 = -10. A yes there does not waive the
        // stock check that follows.
        QTest::newRow("below minimum, yes, then short") << "ado_lldmx" << QStringList{"30", "", ""} << 20 << 0 << 5
                                                        << true << false << 1
                                                        << QStringList{"-10小于最小库存：5是否继续？", short_} << "0//0";
        // 5 + 2 × 10 = 25 is more than the 20 units in C1, the warehouse in the header.
        QTest::newRow("transfer out of the sending warehouse") << "ado_spdbdmx" << QStringList{"5", "2", ""} << 20 << 0
                                                               << 0 << true << false << 1 << QStringList{short_} << "0//0";
        QTest::newRow("a negative count: no pack text") << "ado_cgddmx" << QStringList{"-25", "", ""} << 0 << 0 << 0
                                                        << true << false << 1 << QStringList{} << "-25//-62.5";
        // 25 is above the maximum of 10 with the watch on, yet this kind of document asks nothing.
        QTest::newRow("gain document: no checks") << "ado_pyrkdmx" << QStringList{"5", "2", ""} << 0 << 10 << 0 << true
                                                  << false << 1 << QStringList{} << "25/2盒5个/62.5";
    }
    void confirm()
    {
        QFETCH(QString, lines);
        QFETCH(QStringList, counts);
        QFETCH(int, stock);
        QFETCH(int, maxStock);
        QFETCH(int, minStock);
        QFETCH(bool, warn);
        QFETCH(bool, negative);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, line);
        TestAccountSet set;
        Query* l = prepare(set.db(), lines, stock, maxStock, minStock);
        G.WarnSafeStock = warn;
        G.AllowNegativeStock = negative;
        MessageRecorder recorder;
        // One answer is enough: where a row expects two boxes, the second is a plain notice.
        recorder.queue(answer ? Answer::Yes : Answer::No);
        QVERIFY(enter(counts.at(0), counts.at(1), counts.at(2)));
        QCOMPARE(recorder.texts(), messages);
        QCOMPARE(l->str("sl") + "/" + l->str("js") + "/" + l->str("je"), line);
        for (const Messages::Box& box : recorder.boxes())
            if (box.buttons == Messages::Buttons::YesNo)
                QVERIFY(box.caption == "警告" && box.defaultAnswer == Answer::Yes);
            else
                QCOMPARE(box.caption, QString("提示"));
    }

    // The stock-taking sheet counts into sl2; its sl is the difference to the book quantity.
    void stockTakingCount()
    {
        TestAccountSet set;
        Query* l = prepare(set.db(), "ado_sppddmx", 0, 0, 0);
        G.WarnSafeStock = true;
        QVERIFY(enter("3", "2", ""));
        // 3 + 2 × 10 = 23 counted, less 40 on the books, is -17, and -17 × 2.5 = -42.5. The pack
        // text describes the size of the difference, 17, without its sign.
        QCOMPARE(QStringList({l->str("sl2"), l->str("sl"), l->str("je"), l->str("js")}),
                 QStringList({"23", "-17", "-42.5", "1盒7个"}));
    }

    void notANumber()
    {
        TestAccountSet set;
        Query* l = prepare(set.db(), "ado_cgddmx", 0, 0, 0);
        MessageRecorder recorder;
        QVERIFY(!enter("3.5", "", ""));
        QCOMPARE(recorder.texts(), QStringList{"'3.5'不是有效的整数！"});
        // Text that is no whole number empties the line although the dialog stays open, unlike the
        // counts in refusedCounts, which leave 9 and 旧 in place.
        QCOMPARE(l->str("sl") + "/" + l->str("js"), QString("0/"));
    }

    // Counts the line cannot hold are refused before the line changes: it keeps its quantity and
    // pack text, and the dialog stays open.
    void refusedCounts_data()
    {
        QTest::addColumn<QStringList>("counts");  // base, small, big
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("barcode as a count") << QStringList{"6901234567890", "", ""} << 2.5 << "数量超出范围！";
        QTest::newRow("1e309") << QStringList{"1e309", "", ""} << 2.5 << "数量超出范围！";
        // 30000000 × 100 is 3000000000, above 2147483647, although the typed number itself would
        // fit.
        QTest::newRow("big packs beyond 2^31") << QStringList{"", "", "30000000"} << 2.5 << "数量超出范围！";
        QTest::newRow("small packs beyond 2^31") << QStringList{"", "300000000", ""} << 2.5 << "数量超出范围！";
        // Each part fits by itself; adding one small pack of 10 to the largest 32-bit value does
        // not.
        QTest::newRow("sum beyond 2^31") << QStringList{"2147483647", "1", ""} << 2.5 << "数量超出范围！";
        // 2000000000 is still a valid quantity, but times 1000 it makes 2e12, so the amount is
        // what gets refused.
        QTest::newRow("amount beyond 1e12") << QStringList{"2000000000", "", ""} << 1000.0 << "金额超出范围！";
    }
    void refusedCounts()
    {
        QFETCH(QStringList, counts);
        QFETCH(double, price);
        QFETCH(QString, message);
        TestAccountSet set;
        Query* l = prepare(set.db(), "ado_cgddmx", 0, 0, 0);
        l->setValue("dj", price);
        MessageRecorder recorder;
        QVERIFY(!enter(counts.at(0), counts.at(1), counts.at(2)));
        QCOMPARE(recorder.texts(), QStringList{message});
        QCOMPARE(l->str("sl") + "/" + l->str("js"), QString("9/旧"));
    }

    void cancelWritesNothing()
    {
        TestAccountSet set;
        Query* l = prepare(set.db(), "ado_cgdmx", 0, 0, 0);
        ModalDriver driver([](QDialog* d) {
            auto* w = qobject_cast<Tfrm_spslfzll*>(d);
            w->Edit4->setText("7");
            w->BitBtn2Click();
            return 0;
        });
        WindowRegistry::instance<Tfrm_spslfzll>()->showModal();
        QCOMPARE(l->str("sl") + "/" + l->str("js"), QString("9/旧"));
    }

    void unitsShownAndEnterChain_data()
    {
        QTest::addColumn<QString>("smallUnit");
        QTest::addColumn<QString>("bigUnit");
        QTest::addColumn<QString>("afterBase");
        QTest::newRow("three units") << "盒" << "箱" << "Edit5";
        QTest::newRow("no small unit") << "" << "箱" << "Edit6";
        // With neither pack unit, Enter skips both hidden edits and goes straight to the confirm
        // button.
        QTest::newRow("base unit only") << "" << "" << "BitBtn1";
    }
    void unitsShownAndEnterChain()
    {
        QFETCH(QString, smallUnit);
        QFETCH(QString, bigUnit);
        QFETCH(QString, afterBase);
        TestAccountSet set;
        Query* l = prepare(set.db(), "ado_cgdmx", 0, 0, 0);
        l->setValue("sdw", smallUnit);
        // A unit the goods lacks has an empty name and a pack size of 0, and the size edit shows
        // that 0.
        l->setValue("sbz1", smallUnit.isEmpty() ? 0 : 10);
        l->setValue("bdw", bigUnit);
        l->setValue("bbz1", bigUnit.isEmpty() ? 0 : 100);
        QStringList seen;
        // Visibility has to be read inside the hook, because Qt reports a child as not visible
        // while its window is hidden.
        ModalDriver driver([&](QDialog* d) {
            auto* w = qobject_cast<Tfrm_spslfzll*>(d);
            seen << w->Label4->text() + w->label5->text() + w->Label6->text()
                 << w->Edit1->text() + "/" + w->Edit2->text() + "/" + w->Edit3->text()
                 << QString::number(w->Edit5->isVisible()) + QString::number(w->Edit6->isVisible())
                 << w->nextAfter(w->Edit4)->objectName();
            w->BitBtn2Click();
            return 0;
        });
        WindowRegistry::instance<Tfrm_spslfzll>()->showModal();
        QCOMPARE(seen, QStringList({"个" + smallUnit + bigUnit,
                                    QString("1/%1/%2").arg(smallUnit.isEmpty() ? 0 : 10).arg(bigUnit.isEmpty() ? 0 : 100),
                                    QString::number(!smallUnit.isEmpty()) + QString::number(!bigUnit.isEmpty()),
                                    afterBase}));
    }
};

LC_TEST(QuantityEntryTest)
#include "QuantityEntryTest.moc"
