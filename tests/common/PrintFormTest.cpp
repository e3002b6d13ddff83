/*
 * Drives the printing window through its buttons and checks the stored templates, the printed PDF,
 * the message boxes and the variables handed to the report. Each test makes its own account set,
 * puts templates into the table report with addTemplate, and opens the window with withPrintForm,
 * which runs the test's steps while the window is open and then closes it. Files, printers and
 * message boxes are replaced by FileAnswers, PrintToPdf and MessageRecorder, so their answers have
 * to be in place before the window opens. The window keeps its changes to the list until it
 * closes, so most results are read from the database after withPrintForm returns.
 */
#include "DataSource.h"
#include "FileDialogs.h"
#include "GlobalState.h"
#include "Grid.h"
#include "PrintDialogs.h"
#include "PrintService.h"
#include "PrintVariables.h"
#include "Report.h"
#include "ReportDesigner.h"
#include "ReportPreview.h"
#include "StandardReports.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_printform.h"
#include "WindowRegistry.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

LC_BOTH_BACKENDS

namespace {
using Answer = Messages::Answer;

// Answers the file dialogs with a queue of paths ("" cancels) and notes what they were asked.
struct FileAnswers {
    // The hook holds a pointer to this object, so the object has to stay where it is, uncopied,
    // for as long as the hook is installed.
    FileAnswers()
    {
        // setHook hands back the hook it replaces; the destructor needs it to put things back as
        // they were.
        previous = FileDialogs::setHook([this](const FileDialogs::Request& r) {
            requests << r;
            // A used-up queue answers like a cancel, and the request is noted before that, so
            // requests also counts dialogs that no path was queued for.
            return paths.isEmpty() ? QString() : paths.takeFirst();
        });
    }
    ~FileAnswers() { FileDialogs::setHook(std::move(previous)); }
    QStringList paths;
    QList<FileDialogs::Request> requests;
    FileDialogs::Hook previous;
};

// Sends every print to a PDF file instead of a printer.
struct PrintToPdf {
    // The path is copied into the hook, but asked is reached through this, so the object must
    // outlive every print made under it.
    explicit PrintToPdf(const QString& path)
    {
        PrintDialogs::setPrinterHook([this, path](QPrinter* printer) {
            ++asked;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return true;
        });
    }
    // Clears the hook instead of restoring an earlier one, unlike FileAnswers; of two nested
    // objects, the end of the inner one would also leave the outer without its hook.
    ~PrintToPdf() { PrintDialogs::setPrinterHook({}); }
    int asked = 0;
};

// The blob is a QVariant and not a QByteArray so that a test can also store a template row whose
// content is null.
void addTemplate(Database& db, const QString& form, int id, const QString& name, const QVariant& blob)
{
    db.exec("insert into report (id, form, reportname, report) values (:id, :form, :name, :report)",
            {{"id", id}, {"form", form}, {"name", name}, {"report", blob}});
}

// A template that prints one field per row of dataset 1.
QByteArray simpleTemplate(const QString& field = "bh")
{
    ReportTemplate t;
    // A reference into the template's own band, so the items added through it are part of what
    // save() writes; no second band is added while it is in use.
    ReportBand& d = t.addBand(ReportBandType::Detail, 6);
    ReportItem it;
    it.kind = ReportItemKind::Field;
    it.text = field;
    it.rect = QRectF(0, 0, 40, 5);
    d.items << it;
    return t.save();
}

// Gives the key's rows as "id:name" in the order of their ids, so one comparison covers the names,
// the numbering and the order, for example "1:模板1", "2:模板3".
QStringList storedTemplates(Database& db, const QString& form)
{
    QStringList rows;
    QSqlQuery q = db.run("select id, reportname from report where form = :form order by id", {{"form", form}});
    while (q.next())
        rows << q.value(0).toString() + ":" + q.value(1).toString();
    return rows;
}

Tfrm_printform* printForm()
{
    return WindowRegistry::instance<Tfrm_printform>();
}

// Shows the printing window for a key over a dataset and runs `act` on it while it is open.
void withPrintForm(const QString& key, Query* data, const std::function<void(Tfrm_printform*)>& act,
                   const std::function<int(QDialog*)>& others = {})
{
    // The window finds its templates by this key, so it has to be set before OpenPrintForm.
    G.PrintReportKey = key;
    // Has to exist before OpenPrintForm is called, because the steps of the test run from inside
    // that call.
    ModalDriver driver([&](QDialog* d) {
        if (auto* f = qobject_cast<Tfrm_printform*>(d)) {
            act(f);
            // The steps may have closed the window already, as printing does. Otherwise this click
            // closes it and thereby writes the list, which tests with deletions or imports count
            // on.
            if (f->isVisible())
                f->BitBtn1Click();
            return 0;
        }
        // Dialogs opened from the window, such as the designer or the preview, come here; a test
        // that passes no handler ignores them.
        return others ? others(d) : 0;
    });
    OpenPrintForm(data);
}

// Runs the external tool pdftotext: -layout keeps the columns side by side and "-" sends the text
// to standard output. Each page ends with a form feed, which is what the page count rests on. If
// the tool can't be started the text is empty, and a check for expected content fails.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

// The tests share no stored data, since each has its own account set, but they do share the global
// G, where the print key and the print variables live.
class PrintFormTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // A list of 200 receipts printed through the window: a PDF with the company, the column titles on
    // every page, every row and the footer sums; the list's grid keeps its row.
    void printingALongList()
    {
        TestAccountSet set;
        Database& db = set.db();
        // One transaction around the 200 inserts, so they are committed together and not one by
        // one.
        db.begin();
        for (int i = 1; i <= 200; ++i)
            db.exec("insert into ywhz (djlx, dh, rq, wldw, je, fkje) values ('06', :dh, '2026-12-01', :wl, :je, :fk)",
                    {{"dh", QString("CG20261200%1").arg(i, 3, 10, QChar('0'))},
                     {"wl", QString("供应商%1").arg(i % 7)},
                     {"je", i * 10.5},
                     {"fk", i % 2 ? 100.0 : 0.0}});
        db.commit();
        // Only the two amount columns are given a number format, and the footer sums are looked
        // for further down in that same form, with thousands apart and two decimals.
        addTemplate(db, "lb200", 1, "系统提供模板",
                    MakeListReport("采购入库单列表", {{"rq", "日期"}, {"dh", "单号", 110},
                                                     {"wldw", "供应商", 130},
                                                     {"fkje", "付款金额", 80, true, "#,##0.00"},
                                                     {"je", "金额", 80, true, "#,##0.00"}})
                        .save());

        Query list(&db);
        // All receipts have the same date, so the id decides and the rows keep the order they were
        // inserted in.
        list.open("select * from ywhz where djlx = '06' order by rq, id");
        DataSource source(&list);
        Grid grid;
        grid.addColumn("dh", "单号");
        grid.setDataSource(&source);
        // The report runs over this same query, so a row far from both ends shows whether printing
        // puts the position back.
        list.setRow(137);

        QTemporaryDir out;
        const QString pdf = out.path() + "/list.pdf";
        PrintToPdf printer(pdf);
        MessageRecorder messages;
        bool closedByPrint = false;
        withPrintForm("lb200", &list, [&](Tfrm_printform* f) {
            QCOMPARE(f->ADOQuery1->recordCount(), 1);
            f->BitBtn3Click();
            // Has to be read inside the steps: afterwards withPrintForm would have closed the
            // window itself, and it would prove nothing about printing.
            closedByPrint = !f->isVisible();
        });
        QVERIFY(closedByPrint);
        QCOMPARE(printer.asked, 1);
        QVERIFY(messages.texts().isEmpty());

        const QString text = pdfText(pdf);
        const int pages = int(text.count('\f'));
        // Several pages are needed, or the check of the titles on every page would say little.
        QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
        QVERIFY(text.contains("测试汽修厂"));
        QVERIFY(text.contains("采购入库单列表"));
        // Works because the report's title 采购入库单列表 doesn't contain 单号. The next check likewise
        // counts 付款金额 and not 金额, which stands in both amount titles and would be counted twice a
        // page.
        QCOMPARE(int(text.count("单号")), pages);  // the column titles on every page
        QCOMPARE(int(text.count("付款金额")), pages);
        // The numbers are padded to three digits, so none is part of another: 1 is looked for as
        // CG20261200001 and can't be found within 10 or 100.
        for (int i = 1; i <= 200; ++i)
            QVERIFY2(text.contains(QString("CG20261200%1").arg(i, 3, 10, QChar('0'))), qPrintable(QString::number(i)));
        QVERIFY(text.contains("合计："));
        QVERIFY(text.contains("共200条"));
        QVERIFY(text.contains("10,000.00"));   // 100 paid receipts
        QVERIFY(text.contains("211,050.00"));  // 10.5 * (1 + … + 200)

        QCOMPARE(list.row(), 137);
        QCOMPARE(grid.currentIndex().row(), 137);
    }

    void designOnAnEmptyKeyMakesTheSystemTemplate()
    {
        TestAccountSet set;
        Database& db = set.db();
        Query rows(&db);
        rows.open("select * from ckda");
        MessageRecorder messages;
        // The question's default is No, as checked below, so the answer Yes has to be queued for
        // the template to be stored.
        messages.queue(Answer::Yes);
        withPrintForm("kong", &rows, [&](Tfrm_printform* f) { f->DesignBtnClick(); },
                      [](QDialog* d) {
                          auto* designer = qobject_cast<ReportDesigner*>(d);
                          if (designer) {
                              // One band and one item go into the new template; finding exactly
                              // one band in the stored blob shows that it started out empty.
                              designer->addBand(ReportBandType::Detail);
                              designer->addItem(ReportItemKind::Field, "mc");
                          }
                          return 0;
                      });
        QCOMPARE(messages.texts(), QStringList{"再次确认，是否保存修改?"});
        QCOMPARE(messages.boxes().first().caption, QString("操作确认"));
        QCOMPARE(messages.boxes().first().defaultAnswer, Answer::No);
        QCOMPARE(storedTemplates(db, "kong"), QStringList{"1:系统提供模板"});
        ReportTemplate stored;
        QVERIFY(stored.load(db.scalar("select report from report where form = 'kong'").toByteArray()));
        QCOMPARE(stored.bands.size(), 1);
        QCOMPARE(stored.bands[0].items[0].text, QString("mc"));

        messages.clear();
        withPrintForm("kong", &rows, [](Tfrm_printform* f) { f->BitBtn2Click(); });
        // A single message, the refusal, means the user isn't asked to confirm first. The texts
        // are compared whole, with their trailing spaces.
        QCOMPARE(messages.texts(), QStringList{"系统提供的模板不能删除!    "});
        QCOMPARE(messages.boxes().first().caption, QString("提示信息"));
        QCOMPARE(storedTemplates(db, "kong"), QStringList{"1:系统提供模板"});
    }

    void deletingTheSecondOfThreeRenumbers()
    {
        TestAccountSet set;
        Database& db = set.db();
        // The ids 10, 20 and 30 leave gaps on purpose: after the deletion the rest must be 1 and
        // 2, which shows new numbers were given and not just a row removed.
        for (int i : {1, 2, 3})
            addTemplate(db, "k3", i * 10, QString("模板%1").arg(i), simpleTemplate());
        // A template of another key, whose id 7 must survive, since renumbering concerns the
        // window's own key alone.
        addTemplate(db, "other", 7, "别的", simpleTemplate());
        Query rows(&db);
        rows.open("select * from ckda");
        MessageRecorder messages;
        // No keeps it; Yes removes it; the list is written only on closing.
        messages.queue(Answer::No);
        messages.queue(Answer::Yes);
        withPrintForm("k3", &rows, [&](Tfrm_printform* f) {
            // Rows count from 0, so this is 模板2.
            f->ADOQuery1->setRow(1);
            f->BitBtn2Click();
            QCOMPARE(f->ADOQuery1->recordCount(), 3);
            f->BitBtn2Click();
            QCOMPARE(f->ADOQuery1->recordCount(), 2);
            // The window's list is down to two while the table still holds three, because nothing
            // is written before closing.
            QCOMPARE(storedTemplates(db, "k3").size(), 3);
        });
        QCOMPARE(messages.texts(), QStringList({"确定要删除所选择的报表吗?    ", "确定要删除所选择的报表吗?    "}));
        QCOMPARE(messages.boxes().first().defaultAnswer, Answer::No);
        QCOMPARE(storedTemplates(db, "k3"), QStringList({"1:模板1", "2:模板3"}));
        QCOMPARE(storedTemplates(db, "other"), QStringList{"7:别的"});
    }

    void importNamesTheTemplateAfterTheFile()
    {
        TestAccountSet set;
        Database& db = set.db();
        QTemporaryDir files;
        // The QFile is closed when the lambda returns, so the content is on disk before the window
        // reads it.
        const auto write = [&](const QString& name, const QByteArray& content) {
            QFile f(files.path() + "/" + name);
            f.open(QIODevice::WriteOnly);
            f.write(content);
            return f.fileName();
        };
        FileAnswers dialogs;
        // Four clicks take these in turn: a plain name, a name with two dots, a cancel and a file
        // that is no template. Only the first two become rows.
        dialogs.paths << write("月报.rep", simpleTemplate("mc")) << write("a.b.rep", simpleTemplate()) << ""
                      << write("坏.rep", "not a template");
        Query rows(&db);
        rows.open("select * from ckda");
        MessageRecorder messages;
        withPrintForm("imp", &rows, [](Tfrm_printform* f) {
            for (int i = 0; i < 4; ++i)
                f->Button3Click();
        });
        // The name ends at the first dot, so a.b.rep becomes a and not a.b.
        QCOMPARE(storedTemplates(db, "imp"), QStringList({"1:月报", "2:a"}));
        // The cancelled dialog counts as a request too, yet it adds neither a row nor a message.
        QCOMPARE(dialogs.requests.size(), 4);
        QCOMPARE(dialogs.requests.first().folder, set.home() + "/temp");
        QVERIFY(dialogs.requests.first().filter.contains("*.rep"));
        QCOMPARE(messages.texts().size(), 1);  // the unreadable file, reported by the report engine
        QVERIFY(messages.last().contains("坏.rep"));
        ReportTemplate stored;
        QVERIFY(stored.load(db.scalar("select report from report where form = 'imp' and id = 1").toByteArray()));
        QCOMPARE(stored.bands[0].items[0].text, QString("mc"));
    }

    void exportWritesTheTemplateFile()
    {
        TestAccountSet set;
        Database& db = set.db();
        addTemplate(db, "exp", 1, "出库单", simpleTemplate("je"));
        // A null value typed as bytes: the row is listed in the window but has no template to
        // export.
        addTemplate(db, "exp", 2, "空白", QVariant(QMetaType(QMetaType::QByteArray)));
        QTemporaryDir files;
        FileAnswers dialogs;
        dialogs.paths << files.path() + "/出库单";  // the default extension is added
        Query rows(&db);
        rows.open("select * from ckda");
        MessageRecorder messages;
        withPrintForm("exp", &rows, [](Tfrm_printform* f) {
            f->Button4Click();
            f->ADOQuery1->setRow(1);
            f->Button4Click();  // no stored template: nothing
        });
        // Two clicks but one request: for the row without a template the file dialog isn't even
        // opened.
        QCOMPARE(dialogs.requests.size(), 1);
        QCOMPARE(dialogs.requests.first().fileName, QString("出库单"));
        QCOMPARE(messages.texts(), QStringList{"导出完毕!"});
        QFile file(files.path() + "/出库单.rep");
        QVERIFY(file.open(QIODevice::ReadOnly));
        ReportTemplate exported;
        QVERIFY(exported.load(file.readAll()));
        QCOMPARE(exported.bands[0].items[0].text, QString("je"));
    }

    void emptyListDoesNothing()
    {
        TestAccountSet set;
        Database& db = set.db();
        Query rows(&db);
        rows.open("select * from ckda");
        QTemporaryDir out;
        PrintToPdf printer(out.path() + "/x.pdf");
        FileAnswers dialogs;
        MessageRecorder messages;
        QStringList shown;
        withPrintForm("none", &rows, [&](Tfrm_printform* f) {
            f->BitBtn3Click();
            // Printing closes the window when there is a template, as printingALongList shows;
            // without one it stays open.
            QVERIFY(f->isVisible());
            f->BitBtn4Click();
            f->Button4Click();
            f->BitBtn2Click();
        }, [&](QDialog* d) {
            // Notes any dialog besides the printing window, so an unexpected preview would show up
            // by its class name.
            shown << d->metaObject()->className();
            return 0;
        });
        QCOMPARE(printer.asked, 0);
        QVERIFY(dialogs.requests.isEmpty());
        QVERIFY(messages.texts().isEmpty());
        QVERIFY(shown.isEmpty());
        // Closing with an empty list must not leave a row behind either.
        QVERIFY(storedTemplates(db, "none").isEmpty());
    }

    // The report gets the company, then the caller's pairs (the last value of a name twice), and
    // the alias of bh; a caller that sets no pairs prints none of the previous print's.
    void reportVariables()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ckda (bh, mc) values ('01', '一号库')");
        addTemplate(db, "cgd", 1, "系统提供模板", simpleTemplate());
        addTemplate(db, "ckda", 1, "系统提供模板", simpleTemplate());
        G.CompanyAddress = "江门市";
        G.CompanyTaxNo = "4407";
        Query rows(&db);
        rows.open("select * from ckda");
        MessageRecorder messages;  // the standard template of cgd finds none of its fields in ckda
        // The six company entries come first and in this order; those not set are still passed,
        // with an empty value.
        const QStringList company{"本单位名称=测试汽修厂", "本单位地址=江门市", "本单位电话=", "本单位帐号=",
                                  "本单位税号=4407", "本单位邮编="};
        QStringList pairs;
        PrintVariableList handed;
        // Slot 15 gives 15 % 15 = 0, so 变量0 is first 值0 and later 值15. The report is expected to
        // have 15 pairs, with 变量0 still in first place but holding 值15.
        for (int i = 0; i < 16; ++i)  // slot 15 names 变量0 again
            handed.append({QString("变量%1").arg(i % 15), QString("值%1").arg(i)});
        SetPrintVariables(handed);
        // Written past the 16 pairs handed over, so it must not reach the report.
        G.PrintVarNames[20] = "不在数内";
        for (int i = 1; i < 15; ++i)
            pairs << QString("变量%1=值%1").arg(i);
        pairs.prepend("变量0=值15");

        const auto variablesOfPreview = [&](const QString& key) {
            QStringList seen;
            bool previewed = false;
            withPrintForm(key, &rows, [&](Tfrm_printform* f) {
                f->BitBtn4Click();
                QVERIFY(f->isVisible());  // the preview leaves the window open
                // Read after the preview click, which is what fills the report's data.
                for (const auto& [name, value] : f->RMReport1->data().variables)
                    seen << name + "=" + value;
                QCOMPARE(f->RMReport1->data().aliasOf(1, "bh"), QString("编号"));
            }, [&](QDialog* d) {
                previewed = previewed || qobject_cast<ReportPreview*>(d);
                return 0;
            });
            // QVERIFY leaves its function with a plain return, which doesn't compile in a lambda
            // that returns a list; the inner lambda returns nothing and so can hold it.
            [&] { QVERIFY(previewed); }();
            return seen;
        };
        QCOMPARE(variablesOfPreview("cgd"), company + pairs);
        // The next caller sets only its key: none of the earlier pairs.
        QCOMPARE(variablesOfPreview("ckda"), company);
    }

    // Closing writes the list; when that fails the error is shown and the window stays open with
    // the changes. When it fails again the user may leave without them; No keeps trying.
    void leavingWhenSavingKeepsFailing()
    {
        TestAccountSet set;
        Database& db = set.db();
        for (int i : {1, 2, 3})
            addTemplate(db, "bad", i, QString("模板%1").arg(i), simpleTemplate());
        Query rows(&db);
        rows.open("select * from ckda");
        // Renaming the table makes the write on closing fail although the window has already
        // loaded its rows; renaming it back lets the next try succeed with the data intact.
        const auto breakTable = [&] { db.exec("alter table report rename to report_away"); };
        const auto mendTable = [&] { db.exec("alter table report_away rename to report"); };
        MessageRecorder messages;
        // Answers are used in the order the boxes appear, so this queue has to follow the clicks
        // below exactly.
        messages.queue(Answer::Yes);  // remove the second template
        messages.queue(Answer::Ok);   // the error
        messages.queue(Answer::No);   // do not leave yet
        QStringList steps;
        withPrintForm("bad", &rows, [&](Tfrm_printform* f) {
            f->ADOQuery1->setRow(1);
            f->BitBtn2Click();
            breakTable();
            f->BitBtn1Click();
            steps << QString("first: %1").arg(f->isVisible());
            f->BitBtn1Click();
            steps << QString("second, No: %1").arg(f->isVisible());
            mendTable();
            // This try succeeds and closes the window, so withPrintForm doesn't click again and no
            // fourth box appears.
            f->BitBtn1Click();  // saving works again
            steps << QString("third: %1").arg(f->isVisible());
        });
        QCOMPARE(steps, QStringList({"first: 1", "second, No: 1", "third: 0"}));
        QCOMPARE(messages.boxes().size(), 3);
        // Box 0 is the question about the deletion, box 1 the plain error of the first failure,
        // and box 2 the second failure, which also asks whether to leave.
        QVERIFY(messages.boxes()[1].text.startsWith("保存报表模板失败："));
        QCOMPARE(messages.boxes()[1].caption, QString("错误"));
        QVERIFY(messages.boxes()[2].text.startsWith("保存报表模板失败："));
        QVERIFY(messages.boxes()[2].text.endsWith("\n是否放弃修改并退出！"));
        QCOMPARE(messages.boxes()[2].caption, QString("警告"));
        QCOMPARE(messages.boxes()[2].defaultAnswer, Answer::No);
        QCOMPARE(storedTemplates(db, "bad"), QStringList({"1:模板1", "2:模板3"}));

        // Failing on every try: the second 返回 leaves on Yes and nothing is written.
        messages.clear();
        messages.queue(Answer::Yes);
        messages.queue(Answer::Ok);
        messages.queue(Answer::Yes);
        steps.clear();
        withPrintForm("bad", &rows, [&](Tfrm_printform* f) {
            f->BitBtn2Click();
            breakTable();
            f->BitBtn1Click();
            steps << QString("first: %1").arg(f->isVisible());
            f->BitBtn1Click();
            steps << QString("second, Yes: %1").arg(f->isVisible());
        });
        // Mended only after the window has closed, so the abandoned deletion had no chance of
        // being written.
        mendTable();
        QCOMPARE(steps, QStringList({"first: 1", "second, Yes: 0"}));
        QCOMPARE(messages.boxes().size(), 3);
        QCOMPARE(storedTemplates(db, "bad"), QStringList({"1:模板1", "2:模板3"}));

        // The next showing starts afresh: a failure shows the error only, and the window closes
        // once saving works again.
        messages.clear();
        messages.queue(Answer::Yes);
        steps.clear();
        withPrintForm("bad", &rows, [&](Tfrm_printform* f) {
            // Both templates are back: the deletion given up in the previous showing isn't kept in
            // the window.
            QCOMPARE(f->ADOQuery1->recordCount(), 2);
            f->BitBtn2Click();
            breakTable();
            f->BitBtn1Click();
            steps << QString("first: %1").arg(f->isVisible());
            // The steps end with the window still open; the closing click in withPrintForm then
            // saves, now that the table is back.
            mendTable();
        });
        QCOMPARE(steps, QStringList({"first: 1"}));
        QCOMPARE(messages.boxes().size(), 2);
        QCOMPARE(storedTemplates(db, "bad"), QStringList({"1:模板3"}));
    }

    // A misspelt field or variable is said once before the preview or the print, naming each.
    void misspeltNamesAreSaidAtPrintTime()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ckda (bh, mc) values ('01', '一号库')");
        ReportTemplate t;
        ReportBand& d = t.addBand(ReportBandType::Detail, 6);
        // bh is a field of ckda and 本单位名称 a company variable, so both are known. mcc and 单据编码 are
        // neither, and mcc stands twice to show that it is named once.
        for (const QString& name : {"[bh]", "[mcc]", "[单据编码]", "[本单位名称]", "[mcc]"}) {
            ReportItem it;
            it.text = name;
            // The count of items so far places each one to the right of the last: 0, 30, 60, 90,
            // 120.
            it.rect = QRectF(d.items.size() * 30, 0, 30, 5);
            d.items << it;
        }
        addTemplate(db, "typo", 1, "系统提供模板", t.save());
        Query rows(&db);
        rows.open("select * from ckda");
        QTemporaryDir out;
        PrintToPdf printer(out.path() + "/x.pdf");
        MessageRecorder messages;
        const QString said = "报表模板中有不存在的字段或变量：[mcc]、[单据编码]，请在设计报表中修改！";
        bool previewed = false;
        withPrintForm("typo", &rows, [](Tfrm_printform* f) { f->BitBtn4Click(); }, [&](QDialog* d) {
            previewed = previewed || qobject_cast<ReportPreview*>(d);
            return 0;
        });
        QVERIFY(previewed);
        QCOMPARE(messages.texts(), QStringList{said});
        QCOMPARE(messages.boxes().first().caption, QString("信息"));

        // Cleared so that the print has to say it again by itself, not only the preview.
        messages.clear();
        withPrintForm("typo", &rows, [](Tfrm_printform* f) { f->BitBtn3Click(); });
        QCOMPARE(messages.texts(), QStringList{said});
        QCOMPARE(printer.asked, 1);  // said, then printed as it stands
        QVERIFY(pdfText(out.path() + "/x.pdf").contains("01"));
    }

    void answeringNoKeepsTheStoredTemplate()
    {
        TestAccountSet set;
        Database& db = set.db();
        const QByteArray original = simpleTemplate("mc");
        addTemplate(db, "sj", 1, "我的模板", original);
        Query rows(&db);
        rows.open("select * from ckda");
        QString designerTitle;
        const auto clearInDesigner = [&](QDialog* d) {
            if (auto* designer = qobject_cast<ReportDesigner*>(d)) {
                designerTitle = designer->windowTitle();
                // Removes the template's only band, a change that can't be missed if it gets
                // stored.
                designer->removeBand(0);
            }
            return 0;
        };
        MessageRecorder messages;
        // One answer for two rounds: the first takes this No, the second finds the queue empty and
        // gets the default.
        messages.queue(Answer::No);
        withPrintForm("sj", &rows, [](Tfrm_printform* f) { f->DesignBtnClick(); }, clearInDesigner);
        QCOMPARE(designerTitle, QString("报表设计 - 我的模板"));
        QCOMPARE(messages.texts(), QStringList{"再次确认，是否保存修改?    "});
        // For an existing template the default is Yes, while the question for a newly made system
        // template defaults to No.
        QCOMPARE(messages.boxes().first().defaultAnswer, Answer::Yes);
        QCOMPARE(db.scalar("select report from report where form = 'sj'").toByteArray(), original);

        withPrintForm("sj", &rows, [](Tfrm_printform* f) { f->DesignBtnClick(); }, clearInDesigner);  // default Yes
        ReportTemplate stored;
        QVERIFY(stored.load(db.scalar("select report from report where form = 'sj'").toByteArray()));
        // A template without bands is stored and loaded like any other, and it replaces the old
        // one under the same id.
        QVERIFY(stored.bands.isEmpty());
        QCOMPARE(storedTemplates(db, "sj"), QStringList{"1:我的模板"});
    }
};

LC_TEST(PrintFormTest)
#include "PrintFormTest.moc"
