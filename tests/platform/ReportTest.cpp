#include "PreparedReport.h"
#include "Query.h"
#include "ReportData.h"
#include "ReportRenderer.h"
#include "ReportTemplate.h"
#include "TestRegistry.h"
#include "XlsxExport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
ReportItem text(const QString& t, double x, double w, ReportItemKind kind = ReportItemKind::Text, int frame = FrameNone)
{
    ReportItem it;
    it.kind = kind;
    it.text = t;
    it.rect = QRectF(x, 0, w, 5);
    it.frame = frame;
    return it;
}

// A list template: title, column header, rows, sums, page numbers.
ReportTemplate listTemplate()
{
    ReportTemplate t;
    ReportBand& title = t.addBand(ReportBandType::Title, 15, 0);
    title.items << text("[本单位名称]", 0, 190) << text("零件清单", 0, 190);
    title.items[1].rect.moveTop(7);
    ReportBand& header = t.addBand(ReportBandType::ColumnHeader, 6);
    header.items << text("编号", 0, 30, ReportItemKind::Text, FrameAll) << text("名称", 30, 80, ReportItemKind::Text, FrameAll)
                 << text("金额", 110, 40, ReportItemKind::Text, FrameAll);
    ReportBand& detail = t.addBand(ReportBandType::Detail, 6);
    detail.items << text("bh", 0, 30, ReportItemKind::Field) << text("mc", 30, 80, ReportItemKind::Field)
                 << text("je", 110, 40, ReportItemKind::Field);
    detail.items[2].picture = "#,##0.00";
    ReportBand& summary = t.addBand(ReportBandType::Summary, 6);
    summary.items << text("合计：共[COUNT(*)]条", 0, 60) << text("je", 110, 40, ReportItemKind::Sum);
    summary.items[1].picture = "#,##0.00";
    ReportBand& footer = t.addBand(ReportBandType::PageFooter, 6, 0);
    footer.items << text("第[PAGE]页 共[PAGES]页", 0, 190);
    return t;
}

class Rows {
public:
    explicit Rows(int count, const QString& kinds = {})
    {
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, bh text, mc text, je real, lb text)");
        db.begin();
        for (int i = 1; i <= count; ++i)
            db.exec("insert into t (bh, mc, je, lb) values (:bh, :mc, :je, :lb)",
                    {{"bh", QString("P%1").arg(i, 4, 10, QChar('0'))},
                     {"mc", QString("零件%1").arg(i)},
                     {"je", i * 1.25},
                     {"lb", kinds.isEmpty() ? QString() : QString(kinds.at((i - 1) * kinds.size() / count))}});
        db.commit();
        q.setDatabase(&db);
        q.open("select * from t order by id");
    }
    QTemporaryDir dir;
    Database db;
    Query q;
};

QStringList allTexts(const PreparedReport& r)
{
    QStringList texts;
    for (int p = 0; p < r.pageCount(); ++p)
        texts << r.pageText(p).split('\n');
    return texts;
}

// A page painted as it prints, at `scale` pixels per millimetre.
constexpr double scale = 8;
QImage paint(const PreparedReport& r, int page)
{
    const QSizeF mm = r.pageSizeMM();
    QImage image(qRound(mm.width() * scale), qRound(mm.height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    r.paintPage(painter, page, scale);
    return image;
}

// The box (millimetres) around the inked pixels inside an area of the page; empty when none is.
QRectF ink(const QImage& image, const QRectF& area)
{
    const QRect px(QPoint(qCeil(area.left() * scale), qCeil(area.top() * scale)),
                   QPoint(qFloor(area.right() * scale) - 1, qFloor(area.bottom() * scale) - 1));
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return QRectF(left / scale, top / scale, (right + 1 - left) / scale, (bottom + 1 - top) / scale);
}

// The ops of a page that come from one template band, in printing order.
QVector<ReportOp> opsOf(const PreparedReport& r, int page, ReportBandType band)
{
    QVector<ReportOp> ops;
    for (const ReportOp& op : r.pages[page].ops)
        if (op.band == band)
            ops << op;
    return ops;
}
} // namespace

class ReportTest : public QObject {
    Q_OBJECT
private slots:
    void templateSurvivesSaveAndLoad()
    {
        ReportTemplate t = listTemplate();
        t.orientation = QPageLayout::Landscape;
        t.bands[1].items[0].font.bold = true;
        t.bands[1].items[0].alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
        ReportTemplate back;
        QVERIFY(back.load(t.save()));
        QCOMPARE(back.save(), t.save());
        QCOMPARE(back.orientation, QPageLayout::Landscape);
        QVERIFY(back.bands[1].items[0].font.bold);
    }

    void foreignDataIsNoTemplate_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not json") << QByteArray("RMReport\x01\x02 binary");
        QTest::newRow("other json") << QByteArray(R"({"hello": 1})");
        QTest::newRow("unknown band") << QByteArray(R"({"format":"lanchuan-report","version":1,"bands":[{"type":"x"}]})");
        QTest::newRow("unknown item") << QByteArray(
            R"({"format":"lanchuan-report","version":1,"bands":[{"type":"detail","items":[{"kind":"blob"}]}]})");
        QTest::newRow("newer version") << QByteArray(R"({"format":"lanchuan-report","version":99,"bands":[]})");
    }
    void foreignDataIsNoTemplate()
    {
        QFETCH(QByteArray, data);
        ReportTemplate t = listTemplate();
        QString error;
        QVERIFY(!t.load(data, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(t.bands.size(), listTemplate().bands.size());  // unchanged
    }

    void outOfRangeNumbersAreBounded()
    {
        ReportTemplate t;
        QVERIFY(t.load(R"({"format":"lanchuan-report","version":1,"page":{"margins":[-5,1e9,3,4]},
                          "bands":[{"type":"detail","height":-3,"dataSet":9,
                                    "items":[{"kind":"field","text":"bh","w":1e12,"font":{"size":0}}]}]})"));
        QCOMPARE(t.margins.left(), 0.0);
        QCOMPARE(t.margins.top(), 100.0);
        QCOMPARE(t.bands[0].height, 0.0);
        QCOMPARE(t.bands[0].dataSet, 4);
        QCOMPARE(t.bands[0].items[0].rect.width(), 2000.0);
        QCOMPARE(t.bands[0].items[0].font.size, 1.0);
    }

    // 200 rows: every row once, column titles on every page, sums and page numbers.
    void longListPaginates()
    {
        Rows rows(200);
        ReportData data;
        data.dataSets[0] = &rows.q;
        data.setVariable("本单位名称", "澜川汽修");
        const PreparedReport r = ReportRenderer::prepare(listTemplate(), data);

        QVERIFY(r.pageCount() >= 4);
        const QStringList texts = allTexts(r);
        for (int i = 1; i <= 200; ++i)
            QCOMPARE(texts.count(QString("P%1").arg(i, 4, 10, QChar('0'))), 1);
        for (int p = 0; p < r.pageCount(); ++p) {
            const QStringList page = r.pageText(p).split('\n');
            QVERIFY2(page.contains("名称"), qPrintable(QString("page %1 has no column titles").arg(p + 1)));
            QVERIFY(page.contains(QString("第%1页 共%2页").arg(p + 1).arg(r.pageCount())));
            // Nothing below the page footer's top.
            for (const ReportOp& op : r.pages[p].ops)
                if (op.band != ReportBandType::PageFooter)
                    QVERIFY(op.rect.bottom() <= 297 - 10 - 6 + 1e-6);
        }
        QCOMPARE(texts.count("澜川汽修"), 1);  // the title only on the first page
        QVERIFY(texts.contains("合计：共200条"));
        QVERIFY(texts.contains("25,125.00"));  // 1.25 * (1 + … + 200)
        QVERIFY(r.pages.last().ops.size() > 0);
        QVERIFY(r.pageText(r.pageCount() - 1).contains("25,125.00"));
        // The caller's row did not move.
        QCOMPARE(rows.q.row(), 0);
    }

    void groupsAndPageFootersSumTheirRows()
    {
        Rows rows(6, "AAB");  // group A: rows 1 to 4, group B: rows 5 and 6
        ReportTemplate t;
        ReportBand& gh = t.addBand(ReportBandType::GroupHeader, 6);
        gh.groupField = "lb";
        gh.items << text("组[lb]", 0, 40);
        ReportBand& d = t.addBand(ReportBandType::Detail, 6);
        d.items << text("bh", 0, 30, ReportItemKind::Field);
        ReportBand& gf = t.addBand(ReportBandType::GroupFooter, 6);
        gf.groupField = "lb";
        gf.items << text("je", 0, 40, ReportItemKind::Sum) << text("[COUNT(*)]行", 40, 30);
        ReportBand& pf = t.addBand(ReportBandType::PageFooter, 6, 1);
        pf.items << text("本页[SUM(je)]", 0, 60);
        ReportData data;
        data.dataSets[0] = &rows.q;
        const PreparedReport r = ReportRenderer::prepare(t, data);
        QCOMPARE(r.pageCount(), 1);
        QStringList expected{"组A", "P0001", "P0002", "P0003", "P0004", "12.5", "4行", "组B", "P0005", "P0006", "13.75", "2行",
                             "本页26.25"};
        QCOMPARE(r.pageText(0).split('\n'), expected);
    }

    void expressionsResolveVariablesAliasesAndFields_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("variable") << "单位：[本单位名称]" << "单位：澜川汽修";
        QTest::newRow("variable set twice keeps the last") << "[经办人]" << "李四";
        QTest::newRow("field of the band's dataset") << "[mc]" << "零件2";
        QTest::newRow("alias") << "[编号]" << "P0002";
        QTest::newRow("qualified field") << "[ds2.mc]" << "零件1";
        QTest::newRow("sum") << "[SUM(je)]" << "3.75";
        QTest::newRow("sum of another dataset") << "[SUM(ds2.je)]" << "1.25";
        QTest::newRow("unknown name prints nothing") << "<[没有]>" << "<>";
        QTest::newRow("a variable before a field of that name") << "[bh]" << "变量";
        QTest::newRow("quote in a value stays as it is") << "[备注]" << "O'Brien \"好\"";
        QTest::newRow("unclosed bracket") << "a[b" << "a[b";
    }
    void expressionsResolveVariablesAliasesAndFields()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        Rows two(2);
        Rows one(1);
        ReportData data;
        data.dataSets[0] = &two.q;
        data.dataSets[1] = &one.q;
        data.setVariable("本单位名称", "澜川汽修");
        data.setVariable("经办人", "张三");
        data.setVariable("经办人", "李四");
        data.setVariable("备注", "O'Brien \"好\"");
        data.setFieldAlias(1, "bh", "编号");
        if (expression == "[bh]")
            data.setVariable("bh", "变量");
        QCOMPARE(ReportRenderer::evaluate(expression, data, 1, 1), expected);
    }

    void sectionsOfSeveralDatasetsPrintInOrder()
    {
        Rows faults(2);
        Rows labour(3);
        ReportTemplate t;
        for (int n : {1, 2}) {
            ReportBand& h = t.addBand(ReportBandType::ColumnHeader, 6, n);
            h.items << text(QString("表%1").arg(n), 0, 30);
            ReportBand& d = t.addBand(ReportBandType::Detail, 6, n);
            d.items << text("bh", 0, 30, ReportItemKind::Field);
            ReportBand& s = t.addBand(ReportBandType::Summary, 6, n);
            s.items << text("je", 0, 30, ReportItemKind::Sum);
        }
        ReportBand& end = t.addBand(ReportBandType::Summary, 6, 0);
        end.items << text("总计[SUM(ds1.je)]/[SUM(ds2.je)]", 0, 60);
        ReportData data;
        data.dataSets[0] = &faults.q;
        data.dataSets[1] = &labour.q;
        data.dataSets[2] = nullptr;  // an empty slot prints nothing
        const PreparedReport r = ReportRenderer::prepare(t, data);
        QCOMPARE(r.pageText(0).split('\n'),
                 QStringList({"表1", "P0001", "P0002", "3.75", "表2", "P0001", "P0002", "P0003", "7.5", "总计3.75/7.5"}));
    }

    // A number or a text that does not wrap is drawn smaller when wider than its cell: on paper it
    // keeps its leading digits, stays inside its cell, and takes about the cell's width.
    void nothingIsCutAtTheEdgeOfItsCell_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("list total") << int(ReportItemKind::Sum) << "je" << int(Qt::AlignRight) << "12,487,500.00";
        QTest::newRow("amount of a row") << int(ReportItemKind::Field) << "je" << int(Qt::AlignRight) << "4,162,500.00";
        QTest::newRow("centred amount in a text") << int(ReportItemKind::Text) << "[je]" << int(Qt::AlignHCenter)
                                                  << "4,162,500.00";
        QTest::newRow("code that does not wrap") << int(ReportItemKind::Field) << "bh" << int(Qt::AlignLeft)
                                                 << "CG2026120000123";
    }
    void nothingIsCutAtTheEdgeOfItsCell()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(QString, expected);
        Rows rows(3);
        rows.db.exec("update t set je = 4162500, bh = 'CG2026120000123'");
        rows.q.open("select * from t order by id");
        ReportTemplate t;
        ReportBand& title = t.addBand(ReportBandType::Title, 10, 0);
        ReportItem it;
        it.kind = ReportItemKind(kind);
        it.text = text;
        it.rect = QRectF(40, 1, 28, 8);
        it.font.size = 14;
        it.font.bold = true;
        it.alignment = alignment | Qt::AlignVCenter;
        it.picture = "#,##0.00";
        title.items << it;
        ReportData data;
        data.dataSets[0] = &rows.q;
        const PreparedReport r = ReportRenderer::prepare(t, data);
        const ReportOp& op = r.pages[0].ops[0];
        QCOMPARE(op.text, expected);
        QVERIFY(op.fontScale < 1);

        // Drawing clips a text to the cell less its padding: digits that overflowed would run up to
        // that edge, on the side the text overflows to; the whole text keeps a blank pixel from it.
        const QRectF inner = op.rect.adjusted(0.6, 0.2, -0.6, -0.2);
        const QRectF inked = ink(paint(r, 0), op.rect);
        QVERIFY(!inked.isEmpty());
        if (alignment != Qt::AlignLeft)
            QVERIFY2(inked.left() > inner.left() + 0.1, qPrintable(QString::number(inked.left() - inner.left())));
        if (alignment != Qt::AlignRight)
            QVERIFY2(inked.right() < inner.right() - 0.1, qPrintable(QString::number(inner.right() - inked.right())));
        QVERIFY2(inked.width() > 0.8 * inner.width(), qPrintable(QString::number(inked.width())));
    }

    // A name wider than its cell wraps there (inside a word only when the word alone is too wide); its
    // row grows to the wrapped height, every cell of the row with it, and the next row moves down.
    void longNamesWrapAndTheirRowGrows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Chinese") << "上海博世汽车配件销售有限公司（江门分公司）火花塞总成";
        QTest::newRow("words") << "Bosch spark plug iridium FR7KII332S twin pack";
        QTest::newRow("one long word") << "FR7KII332S-FR7KII332S-FR7KII332S-FR7KII332S";
    }
    void longNamesWrapAndTheirRowGrows()
    {
        QFETCH(QString, name);
        Rows rows(3);
        rows.db.exec("update t set mc = :mc where id = 2", {{"mc", name}});
        rows.q.open("select * from t order by id");
        ReportTemplate t;
        ReportBand& detail = t.addBand(ReportBandType::Detail, 6);
        detail.items << text("bh", 0, 25, ReportItemKind::Field, FrameAll) << text("mc", 25, 30, ReportItemKind::Field, FrameAll)
                     << text("je", 55, 30, ReportItemKind::Field, FrameAll);
        for (ReportItem& it : detail.items)
            it.rect.setHeight(6);
        detail.items[1].wordWrap = true;
        detail.items[2].picture = "#,##0.00";
        detail.items[2].alignment = int(Qt::AlignRight | Qt::AlignVCenter);
        ReportData data;
        data.dataSets[0] = &rows.q;
        const PreparedReport r = ReportRenderer::prepare(t, data);
        const QVector<ReportOp> ops = opsOf(r, 0, ReportBandType::Detail);
        QCOMPARE(ops.size(), 9);
        QCOMPARE(ops[4].text, name);
        const double grown = ops[4].rect.height();
        QVERIFY2(grown >= 8, qPrintable(QString::number(grown)));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(ops[i].rect.height(), 6.0);      // the rows around it keep their height
            QCOMPARE(ops[6 + i].rect.height(), 6.0);
            QCOMPARE(ops[3 + i].rect.height(), grown);  // the cells of the row keep one height
            QCOMPARE(ops[3 + i].rect.top(), ops[i].rect.bottom());
            QCOMPARE(ops[6 + i].rect.top(), ops[3 + i].rect.bottom());
        }

        const QImage page = paint(r, 0);
        const QRectF one = ink(page, ops[1].rect.adjusted(0.3, 0.3, -0.3, -0.3));
        const QRectF wrapped = ink(page, ops[4].rect.adjusted(0.3, 0.3, -0.3, -0.3));
        QVERIFY2(wrapped.height() > 1.8 * one.height(), qPrintable(QString("%1 %2").arg(wrapped.height()).arg(one.height())));
        QVERIFY2(wrapped.right() < ops[4].rect.right() - 0.3, qPrintable(QString::number(wrapped.right())));
        QVERIFY2(wrapped.bottom() < ops[4].rect.bottom() - 0.3, qPrintable(QString::number(wrapped.bottom())));
    }

    // Wherever the page breaks, the totals stand below the column titles and at least one row of
    // their table: a last row that would leave them alone on a page goes over with them.
    void totalsKeepTheirTitlesAndLastRow_data()
    {
        QTest::addColumn<int>("count");
        // 41 rows fill the first page of the list template to the last line that holds a row.
        for (int count : {0, 1, 40, 41, 42, 86, 87, 88, 89, 200})
            QTest::newRow(qPrintable(QString("%1 rows").arg(count))) << count;
    }
    void totalsKeepTheirTitlesAndLastRow()
    {
        QFETCH(int, count);
        Rows rows(count);
        ReportData data;
        data.dataSets[0] = &rows.q;
        const PreparedReport r = ReportRenderer::prepare(listTemplate(), data);
        const QString sum = QString("合计：共%1条").arg(count);
        int page = -1, op = -1;
        QVERIFY(r.find(sum, page, op));
        const QVector<ReportOp> ops = r.pages[page].ops;
        const double totalsTop = ops[op].rect.top();
        bool titles = false, rowAbove = false;
        for (const ReportOp& o : ops) {
            titles = titles || (o.band == ReportBandType::ColumnHeader && o.rect.bottom() <= totalsTop + 1e-6);
            rowAbove = rowAbove || (o.band == ReportBandType::Detail && o.rect.bottom() <= totalsTop + 1e-6);
        }
        QVERIFY(titles);
        QCOMPARE(rowAbove, count > 0);
        const QStringList texts = allTexts(r);
        for (int i = 1; i <= count; ++i)
            QCOMPARE(texts.count(QString("P%1").arg(i, 4, 10, QChar('0'))), 1);
        for (int p = 0; p < r.pageCount(); ++p)
            for (const ReportOp& o : r.pages[p].ops)
                if (o.band != ReportBandType::PageFooter)
                    QVERIFY(o.rect.bottom() <= 297 - 10 - 6 + 1e-6);
    }

    void flagsPrintAsTheirTexts()
    {
        Rows rows(4);
        rows.db.exec("alter table t add column sh integer");
        rows.db.exec("update t set sh = case id when 1 then 1 when 2 then 0 when 3 then null else 1 end");
        rows.q.open("select * from t order by id");
        ReportTemplate t;
        ReportBand& detail = t.addBand(ReportBandType::Detail, 6);
        detail.items << text("sh", 0, 20, ReportItemKind::Field) << text("<[sh]>", 20, 20);
        for (ReportItem& it : detail.items)
            it.displayValues = "是;否";
        ReportData data;
        data.dataSets[0] = &rows.q;
        const PreparedReport r = ReportRenderer::prepare(t, data);
        QCOMPARE(r.pageText(0).split('\n'), QStringList({"是", "<是>", "否", "<否>", "<>", "是", "<是>"}));
        for (const ReportOp& op : r.pages[0].ops)
            QVERIFY(!op.numeric);
    }

    // Names that nothing answers print empty and are listed, each once, in the order met; names the
    // template declares as its own variables are not.
    void unknownNamesAreListed()
    {
        Rows lines(2);
        Rows other(1);
        ReportTemplate t;
        t.variables << "期间";
        ReportBand& title = t.addBand(ReportBandType::Title, 20, 0);
        title.items << text("[本单位名称] [期间] [单据编码]", 0, 100) << text("经手人", 100, 40, ReportItemKind::Variable)
                    << text("[ds2.mc][ds2.mcc][编号][PAGE]/[PAGES] [DATE]", 0, 100);
        ReportBand& detail = t.addBand(ReportBandType::Detail, 6);
        detail.items << text("bh", 0, 20, ReportItemKind::Field) << text("mcc", 20, 20, ReportItemKind::Field)
                     << text("[LINE]. [mc] [单据编码]", 40, 40);
        ReportBand& summary = t.addBand(ReportBandType::Summary, 6);
        summary.items << text("jee", 0, 20, ReportItemKind::Sum) << text("[COUNT(*)] [SUM(je)] [SUM(ds3.je)]", 20, 60);
        ReportData data;
        data.dataSets[0] = &lines.q;
        data.dataSets[1] = &other.q;
        data.setVariable("本单位名称", "澜川汽修");
        data.setFieldAlias(1, "bh", "编号");
        const PreparedReport r = ReportRenderer::prepare(t, data);
        QCOMPARE(r.unknownNames, QStringList({"单据编码", "经手人", "ds2.mcc", "mcc", "jee", "ds3.je"}));
        QVERIFY(r.pageText(0).startsWith("澜川汽修  \n"));

        // A template stored before templates declared their variables: its bare names are not
        // checked, its fields are.
        ReportTemplate old;
        QVERIFY(old.load(QJsonDocument(QJsonObject{{"format", "lanchuan-report"}, {"version", 1}, {"bands", t.toJson()["bands"]}})
                             .toJson()));
        QVERIFY(!old.variablesDeclared);
        QCOMPARE(ReportRenderer::prepare(old, data).unknownNames, QStringList({"ds2.mcc", "mcc", "jee", "ds3.je"}));
        ReportTemplate again;
        QVERIFY(again.load(old.save()));
        QVERIFY(!again.variablesDeclared);

        QVERIFY(ReportRenderer::prepare(listTemplate(), data).unknownNames.isEmpty());
    }

    void declaredVariablesAndFlagTextsAreKept()
    {
        ReportTemplate t = listTemplate();
        t.variables << "期间" << "操作员";
        t.bands[2].items[0].displayValues = "是;否";
        t.bands[2].items[1].wordWrap = true;
        ReportTemplate back;
        QVERIFY(back.load(t.save()));
        QVERIFY(back.variablesDeclared);
        QCOMPARE(back.variables, QStringList({"期间", "操作员"}));
        QCOMPARE(back.bands[2].items[0].displayValues, QString("是;否"));
        QVERIFY(back.bands[2].items[1].wordWrap);
        QCOMPARE(back.save(), t.save());
    }

    void emptyTemplateHasNoPages()
    {
        Rows rows(3);
        ReportData data;
        data.dataSets[0] = &rows.q;
        QVERIFY(ReportRenderer::prepare(ReportTemplate(), data).isEmpty());
    }

    void pdfHoldsTheTextOfThePages()
    {
        Rows rows(60);
        ReportData data;
        data.dataSets[0] = &rows.q;
        data.setVariable("本单位名称", "澜川汽修汽配演示公司");
        const PreparedReport r = ReportRenderer::prepare(listTemplate(), data);
        QTemporaryDir dir;
        const QString pdf = dir.path() + "/list.pdf";
        QVERIFY(r.exportPdf(pdf));
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY(out.contains("澜川汽修汽配演示公司"));
        QVERIFY(out.contains("零件清单"));
        QVERIFY(out.contains("零件60"));
        QVERIFY(out.contains("2,287.50"));
        QCOMPARE(out.count('\f'), r.pageCount());
    }

    void preparedPagesSaveLoadAndFind()
    {
        Rows rows(80);
        ReportData data;
        data.dataSets[0] = &rows.q;
        const PreparedReport r = ReportRenderer::prepare(listTemplate(), data);
        PreparedReport back;
        QVERIFY(back.load(r.save()));
        QCOMPARE(back.pageCount(), r.pageCount());
        for (int p = 0; p < r.pageCount(); ++p)
            QCOMPARE(back.pageText(p), r.pageText(p));
        QVERIFY(!back.load("garbage"));

        int page = -1, op = -1;
        QVERIFY(r.find("零件7", page, op));  // 零件7 comes before 零件70
        QCOMPARE(r.pages[page].ops[op].text, QString("零件7"));
        QVERIFY(r.find("零件7", page, op));
        QCOMPARE(r.pages[page].ops[op].text, QString("零件70"));
        for (int i = 71; i <= 79; ++i)
            QVERIFY(r.find("零件7", page, op));
        QVERIFY(!r.find("零件7", page, op));  // nothing after the last
    }

    void spreadsheetKeepsTheTable()
    {
        Rows rows(120);
        ReportData data;
        data.dataSets[0] = &rows.q;
        data.setVariable("本单位名称", "澜川汽修");
        const PreparedReport r = ReportRenderer::prepare(listTemplate(), data);
        QVERIFY(r.pageCount() > 1);
        const QVector<QStringList> sheet = XlsxExport::sheetTexts(r);
        // Title lines, one header row (not one per page), 120 rows, the sum row; no page footers.
        int headers = 0, dataRows = 0;
        for (const QStringList& row : sheet) {
            headers += row.contains("名称");
            dataRows += row.value(0).startsWith("P0");
            QVERIFY(!row.join("").contains("页"));
        }
        QCOMPARE(headers, 1);
        QCOMPARE(dataRows, 120);
        const QStringList first = sheet.at(3);  // after the two title lines and the header
        QCOMPARE(first.mid(0, 3), QStringList({"P0001", "零件1", "1.25"}));
        QCOMPARE(sheet.last().value(0), QString("合计：共120条"));

        QTemporaryDir dir;
        const QString path = dir.path() + "/list.xlsx";
        QString error;
        QVERIFY2(XlsxExport::write(r, path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("PK"));  // a zip, as every .xlsx is
        QVERIFY(!XlsxExport::write(r, dir.path() + "/no/such/folder/x.xlsx", &error));
    }
};

LC_TEST(ReportTest)
#include "ReportTest.moc"
