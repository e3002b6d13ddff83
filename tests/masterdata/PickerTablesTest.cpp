/*
 * Checks that a record chosen in a master-data window or a quick search reaches the right columns
 * of the document that asked for it. A test seeds a database, opens the asking document's datasets
 * with known old values, puts the caller's key in G.PickTarget and then triggers the pick.
 * Afterwards it compares the dataset with those old values, so a column written by mistake fails
 * as surely as one left out. Goods picks write into the current line of a line dataset, while
 * partner, warehouse, department and employee picks write a code and a name into a header dataset.
 * G.PickTarget has to be set before the pick, because the key decides which dataset and columns
 * are written.
 */
#include "Arithmetic.h"
#include "GlobalState.h"
#include "Grid.h"
#include "PickTargets.h"
#include "PickerFixture.h"
#include "Query.h"
#include "QuickSearchDialog.h"
#include "SimpleMasterList.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_bmcx.h"
#include "Tfrm_bmda.h"
#include "Tfrm_ckcx.h"
#include "Tfrm_ckda.h"
#include "Tfrm_spcx.h"
#include "Tfrm_spda.h"
#include "Tfrm_wldwcx.h"
#include "Tfrm_wldwzl.h"
#include "Tfrm_zycx.h"
#include "Tfrm_zyda.h"

#include <QSet>

LC_BOTH_BACKENDS

using namespace PickerFixture;

namespace {
// The line columns a goods pick may touch, with what the line held before.
const QList<std::pair<const char*, QVariant>>& lineBefore()
{
    // The old values differ from what the pick is expected to write, since a column only counts as
    // changed when its text changes. For example sl goes from 7 to 0, zk from 50 to 100, and spsl
    // holds 6 where the expected rates are 0 or 13. A new entry here must keep that distance, or a
    // real write would go unnoticed.
    static const QList<std::pair<const char*, QVariant>> values = {
        {"bh", "OLD"}, {"mc", "旧商品"}, {"txm", "OLDTXM"}, {"gg", "旧规格"}, {"dw", "个"}, {"lxbm", "99"},
        {"lxmc", "旧类"}, {"bdw", "件"}, {"sdw", "包"}, {"bbz", 9}, {"sbz", 9}, {"sjs", 9}, {"bbz1", 9},
        {"sbz1", 9}, {"dj", 99}, {"hsdj", 99}, {"sl", 7}, {"zk", 50}, {"spsl", 6}, {"je", 99}, {"hsje", 99},
        {"se", 99}, {"dhsl", 5}, {"spse", 3}, {"gb", 1}, {"xz", 1}, {"js", "旧"}, {"sl1", 77}, {"sl2", 78},
        {"djlx", "XX"}, {"djlxmc", "旧"}, {"dh", "OLDDH"}, {"wxdjlx", "00"}, {"wxdh", "OLDWX"}, {"xz1", "索赔"},
        {"bz", "备注"}, {"ckid", "CX"}, {"ck", "旧库"}};
    return values;
}

// Goods A1 and the documents that give its last prices and its book stock in warehouse C1
// (in: 10 + 3 + 20, out: 2 + 5 + 4, so 22).
void seedGoods(Database& db)
{
    // xsdj 30 is a price that none of the seeded documents uses, so a line priced at 30 can only
    // have taken it from the goods record. The pack sizes 4 and 2 come back later as bbz1 and
    // sbz1.
    db.exec("insert into spda (bh, spmc, gg, dw, lxbm, lxmc, bdw, bbz, sdw, sbz, xsdj, txm) values"
            " ('A1', '机油', '5L', '桶', '0101', '机油类', '箱', 4, '提', 2, 30, '690001')");
    struct Doc {
        const char* kind;
        const char* partner;
        double price;
        int qty;
    };
    // Each kind has its own price, so the price found on a line tells which document it came from:
    // 11 means kind 06, 21 means kind 10. Kinds 05 and 09 also carry quantities, 5 and 1, which
    // the book stock of 22 leaves out.
    const Doc docs[] = {{"05", "G1", 12.5, 5}, {"06", "G1", 11, 10}, {"07", "G1", 10, 2}, {"09", "K1", 20, 1},
                        {"10", "K1", 21, 5},   {"11", "K1", 22, 3},  {"14", "", 9, 20},   {"15", "", 8, 4}};
    int n = 0;
    for (const Doc& d : docs) {
        // The counter is raised before use, so the documents are numbered D1 to D8 in array order,
        // and header and line share that number.
        const QString dh = QStringLiteral("D%1").arg(++n);
        db.exec("insert into ywhz (dh, djlx, rq, wlid, ckid) values (:dh, :kind, '2026-12-01', :wl, 'C1')",
                {{"dh", dh}, {"kind", d.kind}, {"wl", d.partner}});
        db.exec("insert into ywmx (dh, djlx, bh, sl, dj) values (:dh, :kind, 'A1', :sl, :dj)",
                {{"dh", dh}, {"kind", d.kind}, {"sl", d.qty}, {"dj", d.price}});
    }
}

// The asking document: its header on warehouse C1 and a partner, its lines with the line at hand
// first and another line after it.
Query* prepareDocument(const QString& headerSet, const QString& lineSet, const QString& partner, const QString& typed)
{
    Query* header = openWithRow(headerSet);
    // The two repair headers get a number of their own because their picks copy it into the line's
    // wxdh, where the tests look for QX2026120001.
    header->setValue("dh", headerSet == "ado_jcd" || headerSet == "ado_cjwx" ? "QX2026120001" : "DH001");
    header->setValue("wlid", partner);
    // Header datasets are opened on different tables, so the warehouse is set only where the
    // column exists.
    if (header->hasField("ckid"))
        header->setValue("ckid", "C1");
    Query* lines = openWithRow(lineSet);
    for (const auto& [field, value] : lineBefore())
        lines->setValue(field, value);
    // This must follow the loop, which has just put the list's own "OLD" into bh. The typed text
    // is what the quick search is expected to start from.
    lines->setValue("bh", typed);
    // The second line gives a pick that moves on somewhere to go. Appending makes the new line
    // current, so the cursor has to return to row 0 before the pick, or the wrong line would be
    // filled.
    lines->append();
    lines->setRow(0);
    return lines;
}

// Returns the names of the columns in lineBefore() whose text in row 0 is no longer what
// prepareDocument() put there. The caller passes the same typed text again, because bh started
// with that and not with the list's value. A column rewritten with an equal value is not reported,
// and neither is a column missing from lineBefore().
QSet<QString> changedColumns(Query* lines, const QString& typed)
{
    QSet<QString> changed;
    for (const auto& [field, value] : lineBefore()) {
        const QVariant before = QLatin1String(field) == QLatin1String("bh") ? QVariant(typed) : value;
        if (Query::valueToString(lines->valueAt(0, lines->fieldIndex(field))) != Query::valueToString(before))
            changed << QString::fromLatin1(field);
    }
    return changed;
}

// Turns a space-separated list into a set, so expected and actual columns compare without regard
// to order. Empty parts are dropped, so a stray space adds no nameless column.
QSet<QString> columns(const QString& names)
{
    const QStringList list = names.split(' ', Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

// Reads row 0 and not the current row, because a repair pick has already moved on to row 1 when
// its results are checked.
QString value(Query* lines, const char* field)
{
    return Query::valueToString(lines->valueAt(0, lines->fieldIndex(field)));
}

// Builds the rows for both goods tests from one table; quick selects the tax rate and extra
// columns of the quick search instead of those of the browse pick. The two ways share key,
// datasets, partner and price, so a key's price is stated once and must hold for both.
void goodsRows(bool quick)
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("taxRate");
    QTest::addColumn<QString>("extra");   // columns written beyond those of every key
    QTest::addColumn<QString>("cursor");  // field of the caller's grid column after a browse pick
    // Browse pick: the line columns the goods window's pick writes for each key.
    const QString order = "spsl dhsl spse gb xz hsdj hsje";
    // Columns that tie a line to its repair document. They appear only for jcd and cjwx, and the
    // tests recognise those two keys by finding "wxdh" in this text.
    const QString repair = "djlx djlxmc dh wxdjlx wxdh xz1 js xz";
    // Quick search: every line gets its amounts and pack text computed.
    const QString amounts = "hsdj je hsje se js";
    struct Row {
        const char* key;
        const char* lines;
        const char* header;
        const char* partner;
        double price;
        int browseTax, quickTax;  // -1: left as the line had it (6)
        QString browseExtra, quickExtra;
        const char* cursor;
    };
    // Taking cgd as an example: partner G1 and kind 06 lead to document D2, so dj becomes 11. The
    // browse pick moves spsl from 6 to 13 and also writes spse, hsdj and hsje, while the quick
    // search adds the amounts list. A price of 30 is the goods record's own xsdj, and lld and tld
    // expect 0. An empty cursor marks the keys whose browse pick goes on to the next line.
    const QList<Row> rows = {
        {"kcqcd", "ado_kcqcdmx", "ado_kcqcd", "G1", 9, 0, 0, "spsl dhsl spse xz", amounts, "gg"},
        {"cgdd", "ado_cgddmx", "ado_cgdd", "G1", 12.5, 13, 13, order, amounts, "gg"},
        {"cgd", "ado_cgdmx", "ado_cgd", "G1", 11, 13, 13, "spsl spse hsdj hsje", amounts, "gg"},
        {"cgthd", "ado_cgthdmx", "ado_cgthd", "G1", 10, 13, 13, order, amounts, "gg"},
        {"xsdd", "ado_xsddmx", "ado_xsdd", "K1", 20, 13, 13, order, amounts, "gg"},
        {"xsd", "ado_xsdmx", "ado_xsd", "K1", 21, 13, 13, order, amounts, "gg"},
        {"xsthd", "ado_xsthdmx", "ado_xsthd", "K1", 22, 13, 13, order, amounts, "gg"},
        // The stock documents price without a partner, even when the header names one.
        {"qtrkd", "ado_qtrkdmx", "ado_qtrkd", "G1", 9, -1, 0, "xz", amounts, "gg"},
        {"qtckd", "ado_qtckdmx", "ado_qtckd", "G1", 8, -1, 0, "xz", amounts, "gg"},
        {"spdbd", "ado_spdbdmx", "ado_spdbd", "G1", 8, -1, 0, "xz", amounts, "txm"},
        {"sppdd", "ado_sppddmx", "ado_sppdd", "G1", 9, -1, 0, "sl1 sl2 js xz", "je sl1 sl2 js", "gg"},
        {"pyrkd", "ado_pyrkdmx", "ado_pyrkd", "G1", 9, -1, 0, "js xz", amounts, "gg"},
        {"pkckd", "ado_pkckdmx", "ado_pkckd", "G1", 8, -1, 0, "js xz", amounts, "gg"},
        {"jcd", "ado_jcdclmx", "ado_jcd", "G1", 30, -1, 0, repair, "djlx djlxmc dh wxdjlx wxdh xz1 " + amounts, ""},
        {"cjwx", "ado_cjwxclmx", "ado_cjwx", "G1", 30, -1, 0, repair, "djlx djlxmc dh wxdjlx wxdh xz1 " + amounts, ""},
        {"lld", "ado_lldmx", "ado_lld", "G1", 0, -1, 0, "xz", amounts, "gg"},
        {"tld", "ado_tldmx", "ado_tld", "G1", 0, -1, 0, "xz", amounts, "gg"},
    };
    for (const Row& r : rows)
        QTest::newRow(r.key) << r.key << r.lines << r.header << r.partner << r.price
                             << (quick ? r.quickTax : r.browseTax) << (quick ? r.quickExtra : r.browseExtra)
                             << r.cursor;
}
} // namespace

// QtTest pairs each slot with the slot of the same name ending in _data and runs it once per row,
// so a new caller key is covered by adding a row, not a test.
class PickerTablesTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before each test function and again before each data row.
    void init() { LC_REQUIRE_BACKEND(); }

    // The pickers each key names in the caller table have a row for it, and the other way round.
    void everyCallerKeyIsServed()
    {
        // The letters are those found in a caller key's pickers text, each mapped to the master
        // table whose header targets it stands for. G is checked separately below because goods go
        // to lines and have two target tables.
        const QMap<QChar, QString> masters{{'P', "wldw"}, {'W', "ckda"}, {'D', "bmda"}, {'E', "zyda"}};
        QSet<QString> keys;
        for (const PickTargets::CallerKey& k : PickTargets::callerKeys()) {
            keys << k.key;
            // Comparing the two as booleans catches both mistakes: a letter without a target row,
            // and a target row whose key lacks the letter.
            for (auto it = masters.begin(); it != masters.end(); ++it)
                QVERIFY2(k.pickers.contains(it.key()) == bool(PickTargets::headerTarget(it.value(), k.key)),
                         qPrintable(k.key + ' ' + it.value()));
            QVERIFY2(k.pickers.contains('G') == bool(PickTargets::goodsLineTarget(k.key)), qPrintable(k.key));
            QVERIFY2(k.pickers.contains('G') == bool(PickTargets::goodsTarget(k.key)), qPrintable(k.key));
        }
        // A set drops duplicates, so this counts distinct keys. Adding or removing a caller key
        // means changing this number, and the sizes below for the masters it uses.
        QCOMPARE(keys.size(), 44);
        // Covers what the first loop cannot see: a target row whose key is not in the caller table
        // at all. Iterating a QMap this way yields its values, here the table names.
        for (const QString& master : masters)
            for (const QString& key : PickTargets::headerKeys(master))
                QVERIFY2(keys.contains(key), qPrintable(key));
        // The routines know 16 partner, 18 warehouse, 27 department and 31 employee keys.
        QCOMPARE(PickTargets::headerKeys("wldw").size(), 16);
        QCOMPARE(PickTargets::headerKeys("ckda").size(), 18);
        QCOMPARE(PickTargets::headerKeys("bmda").size(), 27);
        QCOMPARE(PickTargets::headerKeys("zyda").size(), 31);
    }

    void goodsBrowsePick_data() { goodsRows(false); }
    void goodsBrowsePick()
    {
        QFETCH(QString, key);
        QFETCH(QString, lines);
        QFETCH(QString, header);
        QFETCH(QString, partner);
        QFETCH(double, price);
        QFETCH(int, taxRate);
        QFETCH(QString, extra);
        QFETCH(QString, cursor);
        TestAccountSet set;
        seedGoods(set.db());
        G.DefaultTaxRate = 13;
        // Two decimals here match the 2 passed to roundPrice() in the expected hsdj.
        G.PriceFormat = "0.00";
        Query* l = prepareDocument(header, lines, partner, "OLD");
        // The pick also moves the cell cursor of the caller's grid, so a real grid has to be bound
        // to the lines. It starts in the first column, which no row expects as its final position,
        // so a cursor that never moved is noticed.
        Caller caller;
        Grid* grid = caller.grid(l, {"bh", "mc", "txm", "gg", "dw", "sl"});
        grid->setCurrentIndex(grid->model()->index(0, 0));
        auto* w = WindowRegistry::instance<Tfrm_spda>();
        // The query returns just A1, which makes it the current record that daxz() picks.
        w->ado_spda->open("select * from spda where bh = 'A1'");
        G.PickTarget = key;

        w->daxz();

        // The literal list holds the columns every key's browse pick writes, and extra adds those
        // of this key. Equality of the sets also proves that the other columns kept their old
        // values.
        QCOMPARE(changedColumns(l, "OLD"),
                 columns("bh mc txm gg dw lxbm lxmc bdw sdw bbz sbz sjs bbz1 sbz1 dj sl zk je " + extra));
        // Joining the values checks four columns at once: A1, 机油, then 4 and 2 for the pack sizes.
        QCOMPARE(value(l, "bh") + value(l, "mc") + value(l, "bbz1") + value(l, "sbz1"), QString("A1机油42"));
        QCOMPARE(value(l, "txm"), QString("690001"));
        QCOMPARE(l->valueAt(0, l->fieldIndex("dj")).toDouble(), price);
        QCOMPARE(value(l, "sl") + "/" + value(l, "zk") + "/" + value(l, "je"), QString("0/100/0"));
        // A negative rate in the table means the pick must leave spsl alone, so the 6 from
        // lineBefore() is expected.
        QCOMPARE(value(l, "spsl").toInt(), taxRate < 0 ? 6 : taxRate);
        // hsdj is the price with 13 percent tax added: for cgd, 11 * 1.13 gives 12.43. The browse
        // rows that list hsdj all have a rate of 13, so the factor can be fixed here.
        if (extra.contains("hsdj"))
            QCOMPARE(value(l, "hsdj"), QString::number(roundPrice(price * 1.13, 2)));
        // Both columns take the book stock of A1 in warehouse C1, replacing 77 and 78.
        if (key == "sppdd")
            QCOMPARE(value(l, "sl1") + "/" + value(l, "sl2"), QString("22/22"));
        if (extra.contains("wxdh")) {
            QCOMPARE(value(l, "wxdjlx") + value(l, "wxdh") + value(l, "xz1"), QString("99QX2026120001维修"));
            // Posting ends the edit but leaves the row marked as inserted, so the line is still a
            // pending new row of the dataset.
            QCOMPARE(l->rowStatus(0), Query::RowStatus::Inserted);
            QCOMPARE(l->state(), Query::State::Browse);  // posted, and on to the next line
            QCOMPARE(l->row(), 1);
        } else {
            QCOMPARE(l->row(), 0);
            QCOMPARE(grid->currentIndex().column(), grid->columnIndex(cursor));
        }
    }

    void goodsQuickPick_data() { goodsRows(true); }
    void goodsQuickPick()
    {
        QFETCH(QString, key);
        QFETCH(QString, lines);
        QFETCH(QString, header);
        QFETCH(QString, partner);
        QFETCH(double, price);
        QFETCH(int, taxRate);
        QFETCH(QString, extra);
        TestAccountSet set;
        seedGoods(set.db());
        G.DefaultTaxRate = 13;
        G.PriceFormat = "0.00";
        Query* l = prepareDocument(header, lines, partner, "a1");
        G.PickTarget = key;
        QString searched;
        // The driver has to exist before showModal(), because its callback operates the dialog
        // while that call is running. It notes the search text first, then moves to A1 and
        // confirms as the button would.
        ModalDriver driver([&](QDialog* d) {
            auto* picker = qobject_cast<Tfrm_spcx*>(d);
            searched = picker->Edit1->text();
            picker->dataSet->locate("bh", "A1");
            picker->BitBtn1Click();
            return 0;
        });
        WindowRegistry::instance<Tfrm_spcx>()->showModal();

        // The search box must start with what was typed in the line's bh. The lower-case a1 also
        // makes the later change to A1 visible, since the comparison is case-sensitive.
        QCOMPARE(searched, QString("a1"));
        QCOMPARE(changedColumns(l, "a1"),
                 columns("bh mc txm gg dw lxbm lxmc bdw sdw bbz sbz sjs bbz1 sbz1 dj sl zk spsl gb " + extra));
        QCOMPARE(value(l, "txm"), QString("690001"));
        QCOMPARE(l->valueAt(0, l->fieldIndex("dj")).toDouble(), price);
        QCOMPARE(value(l, "spsl").toInt(), taxRate);
        // Nothing follows the last slash, so js must have been emptied of its old text.
        QCOMPARE(value(l, "sl") + "/" + value(l, "zk") + "/" + value(l, "je") + "/" + value(l, "js"), QString("0/100/0/"));
        // Unlike the browse pick, the quick search computes hsdj at rate 0 too, so the factor
        // comes from the row: kcqcd gives 9 * 1.00 = 9, cgd gives 11 * 1.13 = 12.43.
        if (extra.contains("hsdj"))
            QCOMPARE(value(l, "hsdj"), QString::number(roundPrice(price * (1 + taxRate / 100.0), 2)));
        if (key == "sppdd")
            QCOMPARE(value(l, "sl1") + "/" + value(l, "sl2"), QString("22/22"));
        if (extra.contains("wxdh"))
            QCOMPARE(value(l, "wxdjlx") + value(l, "wxdh") + value(l, "xz1"), QString("99QX2026120001维修"));
    }

    // A goods window opened from the main menu after the asking document has closed writes
    // nothing and stays open; an empty list leaves the line alone.
    void goodsPickWithoutCaller()
    {
        TestAccountSet set;
        seedGoods(set.db());
        Query* l = prepareDocument("ado_cgd", "ado_cgdmx", "G1", "OLD");
        auto* w = WindowRegistry::instance<Tfrm_spda>();
        bool stayedOpen = false;
        ModalDriver driver([&](QDialog*) {
            w->ado_spda->locate("bh", "A1");
            // Clearing the key takes away the caller although its datasets are still open, so a
            // pick that wrote anyway would show up in the final check.
            G.PickTarget.clear();
            emit w->DBGridEh2->rowDoubleClicked(0);
            stayedOpen = w->isVisible();
            // Second case: the caller is known again but the goods list has no record to pick. The
            // window has to stay visible here as well, hence the combined flag.
            G.PickTarget = "cgd";
            w->ado_spda->open("select * from spda where 1 = 0");
            w->daxz();
            stayedOpen = stayedOpen && w->isVisible();
            return 0;
        });
        w->showAsPicker();
        QVERIFY(stayedOpen);
        QVERIFY(changedColumns(l, "OLD").isEmpty());
    }

    void headerPicks_data()
    {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QString>("codeColumn");
        QTest::addColumn<QString>("nameColumn");
        // The row name joins master and key because one key serves several masters, for example
        // "bmda cgd" and "zyda cgd". The dataset name often comes from a temporary string, which
        // lives until the call ends, and the row has copied it by then.
        const auto row = [](const char* master, const char* key, const char* dataSet, const char* code, const char* name) {
            QTest::addRow("%s %s", master, key) << master << key << dataSet << code << name;
        };
        // Partners.
        for (const char* key : {"cgdd", "cgd", "cgthd", "qtfkd", "cgfkd", "xsdd", "xsd", "xsthd", "qtskd", "xsskd",
                                "lsd", "pospz"})
            row("wldw", key, qPrintable("ado_" + QString(key)), "wlid", "wldw");
        row("wldw", "ysqcd", "ado_ysqc", "wlid", "wldw");
        row("wldw", "yfqcd", "ado_yfqc", "wlid", "wldw");
        row("wldw", "clzl1", "ado_clda", "wlid", "wldw");
        // clzl1 and clzl2 fill different column pairs of the same dataset, so only the key tells
        // them apart. spdbd1, jcd1 and cjwx1 likewise name a second pair on a sheet that has
        // another key.
        row("wldw", "clzl2", "ado_clda", "sbdwid", "sbdw");
        // Warehouses.
        for (const char* key : {"kcqcd", "cgdd", "cgd", "cgthd", "xsdd", "xsd", "xsthd", "qtrkd", "qtckd", "spdbd",
                                "sppdd", "pyrkd", "pkckd", "lsd", "pospz", "lld", "tld"})
            row("ckda", key, qPrintable("ado_" + QString(key)), "ckid", "ck");
        row("ckda", "spdbd1", "ado_spdbd", "ckid1", "ck1");
        // Departments and employees.
        for (const char* key : {"kcqcd", "cgdd", "cgd", "cgthd", "qtfkd", "cgfkd", "xsdd", "xsd", "xsthd", "qtskd",
                                "xsskd", "qtrkd", "qtckd", "spdbd", "sppdd", "pyrkd", "pkckd", "qtsrd", "qtzcd",
                                "yhcqkd", "jcd", "cjwx", "lld", "tld"}) {
            row("bmda", key, qPrintable("ado_" + QString(key)), "bmid", "bm");
            row("zyda", key, qPrintable("ado_" + QString(key)), "jbrid", "jbr");
        }
        for (const char* master : {"bmda", "zyda"}) {
            const bool employee = QString(master) == "zyda";
            row(master, "ysqcd", "ado_ysqc", employee ? "jbrid" : "bmid", employee ? "jbr" : "bm");
            row(master, "yfqcd", "ado_yfqc", employee ? "jbrid" : "bmid", employee ? "jbr" : "bm");
        }
        row("zyda", "clzl", "ado_clda", "zyid", "zy");
        row("zyda", "jcd1", "ado_jcd", "gcsid", "gcs");
        row("zyda", "cjwx1", "ado_cjwx", "gcsid", "gcs");
    }
    // Browse pick and quick search of every master write the chosen record's code and name into
    // exactly the two columns of the key, and nothing else.
    void headerPicks()
    {
        QFETCH(QString, master);
        QFETCH(QString, key);
        QFETCH(QString, dataSet);
        QFETCH(QString, codeColumn);
        QFETCH(QString, nameColumn);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into wldw (bh, mc, sx) values ('P1', '甲公司', '供应商'), ('P2', '乙商行', '客户')");
        db.exec("insert into ckda (bh, mc) values ('C1', '一号库'), ('C2', '二号库')");
        db.exec("insert into bmda (bh, mc) values ('B1', '维修部'), ('B2', '销售部')");
        db.exec("insert into zyda (bh, xm, xb) values ('E1', '张三', '男'), ('E2', '李四', '女')");
        // The second record of each master is chosen, so a pick that ignored the cursor and took
        // the first record would fail.
        const QMap<QString, std::pair<QString, QString>> chosen{
            {"wldw", {"P2", "乙商行"}}, {"ckda", {"C2", "二号库"}}, {"bmda", {"B2", "销售部"}}, {"zyda", {"E2", "李四"}}};
        const QStringList pairs = {"wlid", "wldw", "ckid", "ck", "ckid1", "ck1", "bmid", "bm", "jbrid", "jbr",
                                   "gcsid", "gcs", "zyid", "zy", "sbdwid", "sbdw"};
        G.PartnerKind = 2;

        // Each round opens the header afresh and refills it with the old text, so the browse
        // result cannot hide a quick search that writes nothing. The key is also set again each
        // time, because a pick for spdbd1 leaves it as spdbd.
        for (const bool quick : {false, true}) {
            Query* header = openWithRow(dataSet);
            for (const QString& f : pairs)
                if (header->hasField(f))
                    header->setValue(f, "旧");
            header->post();
            G.PickTarget = key;
            // The reference keeps the temporary pair returned by value() alive for the rest of the
            // round.
            const auto& [code, name] = chosen.value(master);
            if (!quick) {
                if (master == "wldw") {
                    auto* w = WindowRegistry::instance<Tfrm_wldwzl>();
                    w->ado_wldw->open("select * from wldw order by bh");
                    w->ado_wldw->locate("bh", code);
                    w->sys_gysxz();
                } else {
                    auto* l = qobject_cast<SimpleMasterList*>(
                        WindowRegistry::window(master == "ckda" ? "Tfrm_ckda" : master == "bmda" ? "Tfrm_bmda" : "Tfrm_zyda"));
                    l->dataSet->open("select * from " + master);
                    // The list is positioned on the chosen record before the double click is
                    // emitted; row 1 is the second row, counting from 0.
                    l->dataSet->locate("bh", code);
                    emit l->DBGridEh1->rowDoubleClicked(1);
                }
            } else {
                ModalDriver driver([&](QDialog* d) {
                    // The four quick searches are driven through their common base, so one
                    // callback serves whichever of them is opened below.
                    auto* picker = static_cast<QuickSearchDialog*>(d);
                    picker->dataSet->locate("bh", code);
                    picker->BitBtn1Click();
                    return 0;
                });
                WindowRegistry::open(master == "wldw" ? "Tfrm_wldwcx" : master == "ckda" ? "Tfrm_ckcx"
                                                                  : master == "bmda"   ? "Tfrm_bmcx"
                                                                                       : "Tfrm_zycx");
            }
            for (const QString& f : pairs) {
                if (!header->hasField(f))
                    continue;
                // Columns outside the key's pair must still hold the old text, which is how a
                // write to a neighbouring pair, such as ckid instead of ckid1, is caught.
                const QString expected = f == codeColumn ? code : f == nameColumn ? name : QString("旧");
                QVERIFY2(header->str(f) == expected, qPrintable(QString("%1 %2: %3").arg(quick ? "quick" : "browse", f, header->str(f))));
            }
            // The receiving side of the transfer is picked once; then the sheet is the caller again.
            QCOMPARE(G.PickTarget, key == "spdbd1" ? QString("spdbd") : key);
        }
    }
};

// The moc output is included after this because a class with Q_OBJECT is defined in a .cpp, where
// the generated code needs to see the full class.
LC_TEST(PickerTablesTest)
#include "PickerTablesTest.moc"
