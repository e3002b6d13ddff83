#include "AccountLedger.h"
#include "DemoData.h"
#include "FileDialogs.h"
#include "Query.h"
#include "Report.h"
#include "ReportData.h"
#include "ReportPreview.h"
#include "ReportQueryDialog.h"
#include "ReportRenderer.h"
#include "ReportWindow.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_printform.h"
#include "Tfrm_szhzb.h"
#include "Tfrm_szmxb.h"
#include "WindowRegistry.h"
#include "XlsxExport.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

LC_BOTH_BACKENDS

// A report whose rows carry its own totals (合计, 上期结余, a month's 当前合计 and 当前累计) prints
// and exports them as its rows, once: the footer under them counts the documents and adds no second
// sum. Every other report's footer sums and counts its rows as before.
namespace {

// The labels of the rows that reports add of their own.
const QSet<QString> ownLabels{"合计", "上期结余", "当前合计", "当前累计"};

// What the print of a report window showed: the template it printed with, the prepared pages of
// the preview and the sheet its export wrote.
struct Printed {
    ReportTemplate templ;
    PreparedReport pages;
    QVector<QStringList> sheet;
    bool exported = false;
    bool exportWritten = false;
};

// The texts of every printing of bands of one type, one list per printing, in the order printed.
QList<QStringList> printedBands(const PreparedReport& r, ReportBandType type)
{
    QList<QStringList> bands;
    int serial = -1;
    for (const ReportPage& page : r.pages)
        for (const ReportOp& op : page.ops) {
            if (op.band != type)
                continue;
            if (op.bandSerial != serial)
                bands.append(QStringList());
            serial = op.bandSerial;
            bands.last() << op.text;
        }
    return bands;
}

// The ops of the summary band's one printing.
QList<ReportOp> summaryOps(const PreparedReport& r)
{
    QList<ReportOp> ops;
    for (const ReportPage& page : r.pages)
        for (const ReportOp& op : page.ops)
            if (op.band == ReportBandType::Summary)
                ops << op;
    return ops;
}

QStringList filled(const QStringList& texts)
{
    QStringList out;
    for (const QString& t : texts)
        if (!t.isEmpty())
            out << t;
    return out;
}

// The row of the sheet that holds the text.
QStringList sheetRowWith(const QVector<QStringList>& sheet, const QString& text)
{
    for (const QStringList& row : sheet)
        if (row.contains(text))
            return row;
    return {};
}

int sheetRowsWith(const QVector<QStringList>& sheet, const QString& text)
{
    int n = 0;
    for (const QStringList& row : sheet)
        n += row.contains(text) ? 1 : 0;
    return n;
}

// Whether a row of the result is one of the report's own by what it shows: one of its cells reads
// one of their labels.
bool showsOwnLabel(const Query* q, int row)
{
    for (int c = 0; c < q->fieldCount(); ++c)
        if (ownLabels.contains(Query::valueToString(q->valueAt(row, c)).trimmed()))
            return true;
    return false;
}

// Prints a report window through its 打印: the printing window's 预览 with the listed template,
// and the preview's export to a spreadsheet. Usable while another dialog is being driven.
class PrintDriver {
public:
    explicit PrintDriver(const QString& folder) : m_folder(folder)
    {
        m_previousFiles = FileDialogs::setHook([this](const FileDialogs::Request&) { return m_path; });
    }
    ~PrintDriver() { FileDialogs::setHook(std::move(m_previousFiles)); }

    // Answers the printing window and the preview; false for any other dialog.
    bool drive(QDialog* d)
    {
        if (auto* form = qobject_cast<Tfrm_printform*>(d)) {
            form->BitBtn4Click();  // 预览
            m_printed.templ = form->RMReport1->templ();
            form->BitBtn1Click();  // 返回
            return true;
        }
        if (auto* preview = qobject_cast<ReportPreview*>(d)) {
            m_printed.pages = preview->prepared();
            m_printed.exported = preview->exportXlsx();
            return true;
        }
        return false;
    }

    Printed print(ReportWindow* report)
    {
        m_printed = Printed();
        m_path = QDir(m_folder).filePath(report->config().key + ".xlsx");
        QFile::remove(m_path);
        report->ToolButton1Click();  // 打印
        m_printed.sheet = XlsxExport::sheetTexts(m_printed.pages);
        m_printed.exportWritten = QFileInfo(m_path).size() > 0;
        return m_printed;
    }

private:
    QString m_folder;
    QString m_path;
    Printed m_printed;
    FileDialogs::Hook m_previousFiles;
};

// The income, expense and opening documents of two accounts.
void addAccountDocuments(Database& db)
{
    db.exec("insert into yhzh (bh, mc) values ('01', '现金'), ('02', '工商银行')");
    const auto add = [&](const char* kind, const char* number, const char* date, const char* account, double amount) {
        db.exec("insert into ywhz (djlx, dh, rq, yhzhid, yhzh, je) values (:kind, :dh, :rq, :a,"
                " (select mc from yhzh where bh = :a), :je)",
                {{"kind", kind}, {"dh", number}, {"rq", date}, {"a", account}, {"je", amount}});
    };
    add("04", "QC01", "2026-01-01", "01", 1000.50);
    add("04", "QC02", "2026-01-01", "02", 198000);
    add("20", "SR1", "2026-12-02", "02", 225.90);
    add("20", "SR2", "2026-12-03", "01", 6731.50);
    add("21", "ZC1", "2026-12-05", "02", 13);
}

} // namespace

class PrintedTotalsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // 收支汇总表 and 收支明细表 print and export the report's 合计 row once; the footer under it
    // counts the accounts or the documents and sums nothing.
    void accountReportsPrintTheirOwnTotals()
    {
        TestAccountSet set;
        addAccountDocuments(set.db());
        MessageRecorder messages;
        QTemporaryDir out;
        PrintDriver printer(out.path());
        ModalDriver driver([&](QDialog* d) {
            printer.drive(d);
            return 0;
        });

        auto* summary = WindowRegistry::instance<Tfrm_szhzb>();
        summary->runBuilder(AccountSummaryColumns(), [](Query* r) {
            BuildAccountSummary(r, "2026-12-01", "2026-12-31", QString());
        });
        const Printed s = printer.print(summary);
        QVERIFY(s.exported && s.exportWritten);
        const QStringList total{"", "合计", "199,000.50", "6,957.40", "13.00", "205,944.90"};
        const QList<QStringList> accounts = printedBands(s.pages, ReportBandType::Detail);
        QCOMPARE(accounts.size(), 3);
        QCOMPARE(accounts.last(), total);
        QCOMPARE(printedBands(s.pages, ReportBandType::Summary),
                 QList<QStringList>{QStringList({"合计：", "共2条", "", "", "", ""})});
        QCOMPARE(filled(sheetRowWith(s.sheet, "合计")), filled(total));
        QCOMPARE(filled(sheetRowWith(s.sheet, "合计：")), QStringList({"合计：", "共2条"}));
        // Each figure of the total stands in the sheet as often as in the report's rows (13.00 is
        // also the one account's expense), never once more under them.
        for (const QString& figure : total.mid(2)) {
            const auto inRows = std::count_if(accounts.begin(), accounts.end(),
                                              [&](const QStringList& row) { return row.contains(figure); });
            QCOMPARE(sheetRowsWith(s.sheet, figure), int(inRows));
        }
        QCOMPARE(s.pages.pageText(0).count("199,000.50"), 1);
        QVERIFY(!s.pages.pageText(0).contains("398,001.00"));

        auto* statement = WindowRegistry::instance<Tfrm_szmxb>();
        statement->runBuilder(AccountDetailColumns(), [](Query* r) {
            BuildAccountDetail(r, "2026-12-01", "2026-12-31", "02");
        });
        const Printed m = printer.print(statement);
        QVERIFY(m.exported && m.exportWritten);
        const QList<QStringList> rows = printedBands(m.pages, ReportBandType::Detail);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.first().mid(2, 4), QStringList({"上期结余", "", "", "198,000.00"}));
        QCOMPARE(rows.last(), QStringList({"", "", "合计", "225.90", "13.00", "198,212.90", ""}));
        QCOMPARE(printedBands(m.pages, ReportBandType::Summary),
                 QList<QStringList>{QStringList({"合计：", "共2条", "", "", "", "", ""})});
        QCOMPARE(filled(sheetRowWith(m.sheet, "合计：")), QStringList({"合计：", "共2条"}));
        QCOMPARE(filled(sheetRowWith(m.sheet, "合计")), QStringList({"合计", "225.90", "13.00", "198,212.90"}));
        QCOMPARE(sheetRowsWith(m.sheet, "225.90"), 2);  // the income's row and the 合计 row
        QCOMPARE(messages.texts(), QStringList());
    }

    // Every report whose print sums or counts its rows, over the demo account set, printed through
    // its 打印 and the preview and exported: where the rows carry the report's own totals, the
    // footer counts the documents and adds no sum, and the rows that read 合计 or 上期结余 are the
    // ones the report tells as its own; elsewhere the footer's sums are those of the rows and its
    // count their number. The statements and ledgers are printed from their summary's 明细.
    void everyReportThePrintSumsPrintsOneTotal()
    {
        TestAccountSet set;
        DemoData::runAll(set.db());
        LoadSystemSettings();
        MessageRecorder messages;
        QTemporaryDir out;
        PrintDriver printer(out.path());
        const QMap<QString, QString> ledgerOf{{"Tfrm_szhzb", "Tfrm_szmxb"},
                                              {"Tfrm_yshzb", "Tfrm_ysmxb"},
                                              {"Tfrm_yfhzb", "Tfrm_yfmxb"},
                                              {"Tfrm_zmkchzb", "Tfrm_zmkcmxb"},
                                              {"Tfrm_sjkchzb", "Tfrm_sjkcmxb"}};
        QStringList problems;
        QStringList checked;
        QStringList withOwnRows;

        const auto check = [&](ReportWindow* report) {
            const QString name = QString::fromLatin1(report->metaObject()->className());
            checked << name;
            Query* rows = report->result();
            const ReportOwnRows own = report->config().ownRows;
            if (!rows->isActive() || rows->isEmpty()) {
                problems << name + ": no rows to print";
                return;
            }
            int documents = 0;
            int ownTotals = 0;
            for (int r = 0; r < rows->recordCount(); ++r) {
                const bool labelled = showsOwnLabel(rows, r);
                documents += labelled ? 0 : 1;
                if (labelled != own.isOwnRow(rows, r))
                    problems << name + QString(": row %1 is %2 the report's own").arg(r).arg(labelled ? "not told as" : "told as");
                if (own.isOwnRow(rows, r)
                    && own.totals.contains(Query::valueToString(rows->valueAt(r, rows->fieldIndex(own.labelField))).trimmed()))
                    ++ownTotals;
            }
            if (!own.isEmpty()) {
                withOwnRows << name;
                if (ownTotals == 0)
                    problems << name + ": no total row of its own";
            }
            const Printed p = printer.print(report);
            if (!p.exported || !p.exportWritten)
                problems << name + ": not exported";
            // The summary band's items as they printed, item by item.
            const ReportBand* band = nullptr;
            for (const ReportBand& b : p.templ.bands)
                if (b.type == ReportBandType::Summary && b.dataSet == 1)
                    band = &b;
            const QList<ReportOp> ops = summaryOps(p.pages);
            if (!band || ops.size() != band->items.size()) {
                problems << name + ": no footer printed";
                return;
            }
            const QString count = QString("共%1条").arg(documents);
            QStringList footer;
            for (int i = 0; i < ops.size(); ++i) {
                const ReportItem& item = band->items.at(i);
                const ReportOp& op = ops.at(i);
                footer << op.text;
                const bool counts = item.kind == ReportItemKind::Sum
                                        ? item.function.compare("COUNT", Qt::CaseInsensitive) == 0
                                        : item.text.contains("COUNT");
                if (counts && (item.kind == ReportItemKind::Sum ? op.text != QString::number(documents) : !op.text.contains(count)))
                    problems << name + ": the footer reads " + op.text + " for " + count;
                if (item.kind != ReportItemKind::Sum || counts)
                    continue;
                if (!own.isEmpty()) {
                    if (!op.text.isEmpty())
                        problems << name + ": a second total " + op.text + " of " + item.text;
                    continue;
                }
                double sum = 0;
                const int column = rows->fieldIndex(item.text);
                for (int r = 0; r < rows->recordCount(); ++r) {
                    const QVariant v = rows->valueAt(r, column);
                    sum += v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble() : v.toDouble();
                }
                if (!op.numeric || std::abs(op.number - sum) > 0.005)
                    problems << name + QString(": the total of %1 prints %2 for %3").arg(item.text, op.text).arg(sum, 0, 'f', 2);
            }
            // The sheet's footer row holds what the footer printed, and no more.
            const QStringList sheetFooter = sheetRowWith(p.sheet, filled(footer).value(0));
            if (filled(sheetFooter) != filled(footer))
                problems << name + ": the sheet's footer reads " + filled(sheetFooter).join('|') + " for "
                                + filled(footer).join('|');
        };

        ModalDriver driver([&](QDialog* d) {
            if (printer.drive(d))
                return 0;
            if (auto* query = qobject_cast<ReportQueryDialog*>(d)) {
                query->dateFrom->setDate(QDate(2000, 1, 1));
                query->dateTo->setDate(QDate(2099, 12, 31));
                query->BitBtn1Click();
            } else if (auto* ledger = qobject_cast<ReportWindow*>(d)) {
                check(ledger);
            }
            return 0;
        });

        int summed = 0;
        for (const QString& name : WindowRegistry::registeredNames()) {
            auto* report = qobject_cast<ReportWindow*>(WindowRegistry::window(name));
            if (!report || ledgerOf.values().contains(name))
                continue;
            const QString key = report->config().printKey.isEmpty() ? report->config().key : report->config().printKey;
            ReportTemplate t;
            t.load(set.db().scalar("select report from report where form = :k and id = 1", {{"k", key}}).toByteArray());
            bool sums = false;
            for (const ReportBand& b : t.bands)
                for (const ReportItem& it : b.items)
                    sums = sums || (b.type == ReportBandType::Summary && (it.kind == ReportItemKind::Sum || it.text.contains("COUNT")));
            if (!sums)
                continue;
            ++summed;
            report->ToolButton2Click();  // 查询
            check(report);
            if (!ledgerOf.contains(name))
                continue;
            // 明细 on the summary row with the largest figures opens its statement or ledger.
            Query* rows = report->result();
            int best = -1;
            double largest = -1;
            for (int r = 0; r < rows->recordCount(); ++r) {
                if (report->config().ownRows.isOwnRow(rows, r))
                    continue;
                double figures = 0;
                for (int c = 0; c < rows->fieldCount(); ++c)
                    if (Query::isNumeric(rows->valueAt(r, c)))
                        figures += std::abs(rows->valueAt(r, c).toDouble());
                if (figures > largest) {
                    largest = figures;
                    best = r;
                }
            }
            if (best < 0) {
                problems << name + ": no row to open";
                continue;
            }
            rows->setRow(best);
            report->ToolButton4Click();  // 明细
        }

        QCOMPARE(problems, QStringList());
        QVERIFY2(summed >= 20, qPrintable(QString::number(summed)));
        for (const QString& ledger : ledgerOf.values())
            QVERIFY2(checked.contains(ledger), qPrintable(ledger));
        // The reports with rows of their own: the account, payable and receivable summaries and
        // statements, the stock summaries and ledgers, the two margin reports.
        for (const char* name : {"Tfrm_szhzb", "Tfrm_szmxb", "Tfrm_yshzb", "Tfrm_ysmxb", "Tfrm_yfhzb", "Tfrm_yfmxb",
                                 "Tfrm_zmkchzb", "Tfrm_zmkcmxb", "Tfrm_sjkchzb", "Tfrm_sjkcmxb", "Tfrm_spxsmlb", "Tfrm_lsmlb"})
            QVERIFY2(withOwnRows.contains(name), name);
        QCOMPARE(messages.texts(), QStringList());
    }

    // The report's own rows, by the rule its window gives: no sum or count takes them, in the
    // footer of a page as in the summary; a summary over rows that carry their total prints none.
    // The same rows without the rule are summed and counted as any.
    void ownRowsAreNeitherSummedNorCounted()
    {
        TestAccountSet set;
        Query rows(&set.db());
        rows.open("select dh, bz as zy, je from ywhz where 1 = 2");
        const auto add = [&](const QVariant& dh, const QString& zy, const QVariant& je) {
            rows.appendRow(QVector<QVariant>{dh, zy, je});
        };
        add(QVariant(), "上期结余", QVariant());
        add("D1", "收款", 10.25);
        add("D2", "合计", 4.5);  // a document's label: a document
        add(QVariant(), "合计", 14.75);

        ReportTemplate t;
        ReportBand& detail = t.addBand(ReportBandType::Detail, 6, 1);
        ReportItem field;
        field.kind = ReportItemKind::Field;
        field.text = "je";
        field.rect = QRectF(0, 0, 40, 5);
        detail.items << field;
        ReportItem sum = field;
        sum.kind = ReportItemKind::Sum;
        ReportItem count = field;
        count.kind = ReportItemKind::Text;
        count.text = "共[COUNT(*)]条";
        count.rect = QRectF(40, 0, 40, 5);
        ReportBand& summary = t.addBand(ReportBandType::Summary, 6, 1);
        summary.items << sum << count;
        ReportBand& page = t.addBand(ReportBandType::PageFooter, 6, 1);
        page.items << sum << count;

        const auto footers = [&](const ReportOwnRows& own) {
            ReportData data;
            data.dataSets[0] = &rows;
            data.ownRows[0] = own;
            const PreparedReport r = ReportRenderer::prepare(t, data);
            return printedBands(r, ReportBandType::Summary) + printedBands(r, ReportBandType::PageFooter);
        };
        const ReportOwnRows statement{"dh", "zy", {"合计"}, {"上期结余"}};
        QCOMPARE(footers(statement), (QList<QStringList>{{"", "共2条"}, {"14.75", "共2条"}}));
        const ReportOwnRows carriedOnly{"dh", "zy", {}, {"上期结余"}};
        QCOMPARE(footers(carriedOnly), (QList<QStringList>{{"29.5", "共3条"}, {"29.5", "共3条"}}));
        QCOMPARE(footers({}), (QList<QStringList>{{"29.5", "共4条"}, {"29.5", "共4条"}}));
    }
};

LC_TEST(PrintedTotalsTest)
#include "PrintedTotalsTest.moc"
