/*
 * Tests the printed reports from two sides: the templates stored in a new account set, and the
 * layout that comes out when a template is rendered with data. The usual path is a ReportTemplate,
 * either loaded by stored() or built by a Make function, then a ReportData with the query as data
 * set 0 and named variables, then ReportRenderer::prepare, whose pages are examined as text or as
 * positioned drawing operations. The query has to stay alive while prepare runs, since ReportData
 * holds only its address.
 */
#include "GlobalState.h"
#include "Query.h"
#include "ReportData.h"
#include "ReportRenderer.h"
#include "ReportTemplate.h"
#include "ReportText.h"
#include "StandardReports.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QMap>
#include <QSet>

LC_BOTH_BACKENDS

namespace {
// Loads the template with id 1, the one that the first test expects to be named 系统提供模板.
ReportTemplate stored(Database& db, const QString& key)
{
    ReportTemplate t;
    t.load(db.scalar("select report from report where form = :k and id = 1", {{"k", key}}).toByteArray());
    return t;
}

// Collects the dataset columns a template reads. For fields and sums the item text is the column
// name; items of other kinds are left out, as their text need not be a column. A column that is
// both printed and summed appears twice.
QStringList fieldsOf(const ReportTemplate& t)
{
    QStringList fields;
    for (const ReportBand& b : t.bands)
        for (const ReportItem& it : b.items)
            if (it.kind == ReportItemKind::Field || it.kind == ReportItemKind::Sum)
                fields << it.text;
    return fields;
}

// Cuts the page text at line breaks so that contains() and count() compare whole pieces: looking
// for "5" does not match "50".
QStringList texts(const PreparedReport& r)
{
    QStringList all;
    for (int p = 0; p < r.pageCount(); ++p)
        all << r.pageText(p).split('\n');
    return all;
}
} // namespace

class StandardReportsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // Each registered key is one of the system's print keys and the new account set holds its
    // template as "系统提供模板" with id 1.
    void templateSetHoldsTheRegisteredTemplates()
    {
        TestAccountSet set;
        Database& db = set.db();
        const QStringList keys = PrintKeys();
        // 106 entries and a set of the same size together show that no key is listed twice.
        QCOMPARE(keys.size(), 106);
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 106);
        const QStringList registered = RegisteredReportKeys();
        // Guards the loop below, which would pass without checking anything if no report were
        // registered.
        QVERIFY(registered.contains("sjlog"));
        for (const QString& key : registered) {
            QVERIFY2(keys.contains(key), qPrintable(key));
            // Exactly one row per key, so the row with id 1 read next is the only template of that
            // report.
            QCOMPARE(db.scalar("select count(*) from report where form = :k", {{"k", key}}).toInt(), 1);
            QCOMPARE(db.scalar("select reportname from report where form = :k and id = 1", {{"k", key}}).toString(),
                     QString("系统提供模板"));
            QVERIFY2(!stored(db, key).isEmpty(), qPrintable(key));
        }
    }

    // The document lists print their header dataset: every field of their template is a header column.
    void documentListsPrintHeaderColumns()
    {
        TestAccountSet set;
        Database& db = set.db();
        const QStringList columns = db.columnsOf("ywhz");
        // The settlement and exit lists of the workshop list work-order headers.
        const QStringList orderColumns = db.columnsOf("wxhz");
        int lists = 0;
        for (const QString& key : RegisteredReportKeys()) {
            // Document lists are recognised by their key ending in "dlb"; other reports may print
            // columns of other tables.
            if (!key.endsWith("dlb"))
                continue;
            ++lists;
            const bool orders = key == "wgjsdlb" || key == "ccdjdlb";
            for (const QString& field : fieldsOf(stored(db, key)))
                QVERIFY2((orders ? orderColumns : columns).contains(field), qPrintable(key + "." + field));
        }
        // Fails if the suffix stops matching, when the loop would otherwise skip every key and
        // still pass.
        QVERIFY(lists >= 20);
    }

    // Prints 45 entries and checks that none is lost or repeated, including where a page ends.
    void operationLogPrintsEveryEntry()
    {
        TestAccountSet set;
        Database& db = set.db();
        for (int i = 1; i <= 45; ++i)
            db.exec("insert into sjlog (id, czy, title, rq) values (:id, '系统管理员', :t, '2026-12-15 08:30')",
                    {{"id", i}, {"t", QString("进入窗口%1").arg(i)}});
        Query log(&db);
        log.open("select * from sjlog");
        ReportData data;
        data.dataSets[0] = &log;
        data.setVariable("本单位名称", G.CompanyName);
        const PreparedReport r = ReportRenderer::prepare(stored(db, "sjlog"), data);
        const QStringList all = texts(r);
        for (const char* t : {"测试汽修厂", "上机日志", "内容", "操作员", "时间", "合计：", "共45条"})
            QVERIFY2(all.contains(t), t);
        // Whole pieces are counted, so 进入窗口1 is not also found inside 进入窗口10.
        for (int i = 1; i <= 45; ++i)
            QCOMPARE(all.count(QString("进入窗口%1").arg(i)), 1);
        // The column title is printed once on each page.
        QCOMPARE(all.count("内容"), r.pageCount());
    }

    void documentLayout()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values ('CG1', '06', 'A1', '机油', 2, 50, 100),"
                " ('CG1', '06', 'B2', '滤芯', 3, 10, 30)");
        Query lines(&db);
        lines.open("select * from ywmx where dh = 'CG1' order by id");
        // The header entries cover three cases: a name set as a variable below, a name that is no
        // variable but a column of the lines (djlx, printed as 06), and an empty name, which
        // prints its title alone.
        const ReportTemplate t = MakeDocumentReport(
            "采购入库单", {{"单据编号", "单据编号"}, {"单位名称", "供应商"}, {"djlx", "类型"}, {"", "备注"}},
            {{"bh", "编号"}, {"mc", "商品名称", 140}, {"sl", "数量", 60, true, "0"}, {"je", "金额", 80, true, "#,##0.00"}});
        ReportData data;
        data.dataSets[0] = &lines;
        data.setVariable("本单位名称", "测试汽修厂");
        data.setVariable("单据编号", "CG1");
        data.setVariable("单位名称", "某公司");
        data.setVariable("制单人", "张三");
        const QStringList all = texts(ReportRenderer::prepare(t, data));
        // The totals are 2 + 3 = 5 and 100 + 30 = 130.00, each in its column's format. No auditor
        // variable is set, so 审核人： stands without a name.
        for (const char* text : {"测试汽修厂", "采购入库单", "单据编号：CG1", "供应商：某公司", "类型：06", "备注", "编号",
                                 "A1", "滤芯", "合计：", "5", "130.00", "制单人：张三", "审核人："})
            QVERIFY2(all.contains(text), text);
        QCOMPARE(t.orientation, QPageLayout::Portrait);
    }

    // A receipt list: the audit flag prints as 是/否, a long supplier name wraps and its row grows
    // (every cell of the row with it), the total of 12,487,500.00 keeps all its digits and is drawn
    // small enough for its cell.
    void listTablesWrapNamesShrinkNumbersAndPrintFlags()
    {
        TestAccountSet set;
        Database& db = set.db();
        const QString longName = "上海博世汽车配件销售有限公司江门分公司（火花塞及点火线圈专营）";
        // Three amounts of 4,162,500 add up to the total of 12,487,500.00, and only the middle row
        // has the long name, so its neighbours show the usual height.
        db.exec("insert into ywhz (djlx, dh, rq, wldw, je, fkje, sh) values"
                " ('06', 'CG2026120001', '2026-12-01', '江门恒通汽配', 4162500, 0, 1),"
                " ('06', 'CG2026120002', '2026-12-02', :name, 4162500, 0, 0),"
                " ('06', 'CG2026120003', '2026-12-03', '佛山宏远轮胎', 4162500, 0, 1)",
                {{"name", longName}});
        Query list(&db);
        list.open("select * from ywhz where djlx = '06' order by dh");
        ReportData data;
        data.dataSets[0] = &list;
        data.setVariable("本单位名称", G.CompanyName);
        const PreparedReport r = ReportRenderer::prepare(stored(db, "cgdlb"), data);
        QCOMPARE(r.pageCount(), 1);
        QVERIFY(r.unknownNames.isEmpty());

        // The cells of each detail row, left to right, by the titles above them.
        QMap<double, QString> titles;
        QList<QMap<QString, ReportOp>> lines;
        int serial = -1;
        for (const ReportOp& op : r.pages[0].ops) {
            // Cells are matched to titles by their left edge, which works because a column title
            // and the cells under it start at the same position. The titles have to come before
            // the rows in the page's operations, or the lookup would find nothing.
            if (op.band == ReportBandType::ColumnHeader)
                titles[op.rect.left()] = op.text;
            if (op.band != ReportBandType::Detail)
                continue;
            // A changed band serial marks the next printed row. serial starts at -1 so that the
            // first cell opens a row before lines.last() is used.
            if (op.bandSerial != serial)
                lines.append(QMap<QString, ReportOp>());
            serial = op.bandSerial;
            lines.last()[titles.value(op.rect.left())] = op;
        }
        QCOMPARE(lines.size(), 3);
        QStringList flags;
        for (const auto& line : lines)
            flags << line["审核"].text;
        QCOMPARE(flags, QStringList({"是", "否", "是"}));

        const ReportOp name = lines[1]["供应商"];
        QCOMPARE(name.text, longName);
        QVERIFY(name.wordWrap);
        const double usual = lines[0]["供应商"].rect.height();
        QVERIFY2(name.rect.height() > 1.5 * usual, qPrintable(QString::number(name.rect.height())));
        // The cells beside the wrapped name grow with it, even though their own text fits on one
        // line.
        for (const ReportOp& cell : lines[1])
            QCOMPARE(cell.rect.height(), name.rect.height());
        // The following row starts where the grown one ends, with neither a gap nor an overlap.
        QCOMPARE(lines[2]["日期"].rect.top(), name.rect.bottom());

        int page = -1, op = -1;
        // find() reports the position through page and op, which are then used as indexes, so its
        // result is checked first.
        QVERIFY(r.find("12,487,500.00", page, op));
        const ReportOp& total = r.pages[page].ops[op];
        QCOMPARE(total.band, ReportBandType::Summary);
        QVERIFY(!total.wordWrap);
        // The text width at full size times the font scale is the width actually drawn; it must
        // fit the cell less 1.2 of margin.
        QVERIFY(ReportText::width(total.font, total.text) * total.fontScale <= total.rect.width() - 1.2);
    }

    // However many lines a document has, its totals row stands under the column titles and at
    // least one line on its page.
    void documentTotalsKeepTheirTitlesAndLastLine()
    {
        TestAccountSet set;
        Database& db = set.db();
        // One transaction around the 70 inserts spares a commit for each.
        db.begin();
        // Codes are padded to three digits, A001 to A070, so that ordering by text is also
        // ordering by number and the limit below takes the first lines.
        for (int i = 1; i <= 70; ++i)
            db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values ('CG1', '06', :bh, '机油', 1, 10, 10)",
                    {{"bh", QString("A%1").arg(i, 3, 10, QChar('0'))}});
        db.commit();
        const ReportTemplate t = MakeDocumentReport(
            "采购入库单", {{"单据编号", "单号"}, {"单位名称", "供应商"}},
            {{"bh", "编号"}, {"mc", "商品名称", 140}, {"sl", "数量", 60, true, "0"}, {"je", "金额", 80, true, "#,##0.00"}});
        // Trying every length from 1 to 70 moves the totals row through the positions on a page,
        // including those where it would just fall onto a new one.
        for (int count = 1; count <= 70; ++count) {
            Query lines(&db);
            lines.open("select * from ywmx where dh = 'CG1' order by bh limit :n", {{"n", count}});
            ReportData data;
            data.dataSets[0] = &lines;
            data.setVariable("单据编号", "CG1");
            data.setVariable("单位名称", "某公司");
            const PreparedReport r = ReportRenderer::prepare(t, data);
            int page = -1, op = -1;
            QVERIFY(r.find("合计：", page, op));
            const double top = r.pages[page].ops[op].rect.top();
            bool titles = false;
            int rowsAbove = 0;
            for (const ReportOp& o : r.pages[page].ops) {
                // The flag stays true once the title has been seen above the totals row; 1e-6
                // absorbs rounding in the coordinates.
                titles = titles || (o.band == ReportBandType::ColumnHeader && o.text == "商品名称" && o.rect.bottom() <= top + 1e-6);
                // Adds 1 for each detail cell beginning with "A". Only the product code does, so
                // this counts rows and not cells.
                rowsAbove += o.band == ReportBandType::Detail && o.text.startsWith("A") && o.rect.bottom() <= top + 1e-6;
            }
            QVERIFY2(titles && rowsAbove >= 1, qPrintable(QString("%1 lines").arg(count)));
        }
    }

    void wideTablesTurnThePaperAndGroupTheirTitles()
    {
        QList<ReportField> columns;
        // 24 columns are too many for upright paper, which forces the landscape layout. The text
        // before the bar in a title names a group and the text after it the column itself.
        for (int i = 0; i < 24; ++i)
            columns << ReportField{QString("f%1").arg(i), QString("列%1").arg(i)};
        columns[4].title = "期初结余|数量";
        columns[5].title = "期初结余|金额";
        const ReportTemplate wide = MakeListReport("帐面库存汇总表", columns);
        QCOMPARE(wide.orientation, QPageLayout::Landscape);
        const ReportBand* header = nullptr;
        for (const ReportBand& b : wide.bands)
            if (b.type == ReportBandType::ColumnHeader)
                header = &b;
        QVERIFY(header);
        QCOMPARE(header->items.size(), 25);  // one cell per column and the shared group title
        // Columns 0 to 3 fill items 0 to 3, so the group title is item 4 and the two columns it
        // spans follow as items 5 and 6.
        const ReportItem& group = header->items[4];
        QCOMPARE(group.text, QString("期初结余"));
        QCOMPARE(group.rect.width(), header->items[5].rect.width() + header->items[6].rect.width());
        QCOMPARE(header->items[5].text, QString("数量"));
        QCOMPARE(header->items[6].text, QString("金额"));
        QCOMPARE(header->items[6].font.size, 7.0);

        // The first three columns carry no group title and fit on upright paper.
        const ReportTemplate narrow = MakeListReport("部门档案", columns.mid(0, 3));
        QCOMPARE(narrow.orientation, QPageLayout::Portrait);
    }
};

LC_TEST(StandardReportsTest)
#include "StandardReportsTest.moc"
