/*
 * Fills an account set with demo stock documents by calling the handlers of the document windows,
 * as button clicks and cell edits do. A document runs through begin, typeLine for each line, a
 * save click and expectBrowse, which turns a failed save into an exception; the count sheet takes
 * its own path at the end of fill. The global work date is moved by workOn between documents and
 * put back last, while the opening documents get their date written directly. An Answers object
 * must stay alive throughout to reply to message boxes.
 */
#include "StockDemoData.h"

#include "Database.h"
#include "DbError.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Query.h"
#include "Settings.h"
#include "Tfrm_kcqc.h"
#include "Tfrm_qtckd.h"
#include "Tfrm_qtrkd.h"
#include "Tfrm_spdbd.h"
#include "Tfrm_sppdd.h"
#include "WindowRegistry.h"

#include <QDate>
#include <vector>

namespace StockDemoData {
namespace {

struct Line {
    const char* code;
    int quantity;  // on the stock-taking sheet: the quantity counted
    double price;  // 0: the price the window proposes
};

struct Header {
    const char* warehouse;
    const char* receiving;  // the transfer's receiving warehouse
    const char* department;
    const char* handler;
    const char* remark;
};

// Every box is answered as an operator who goes on would answer it; the last text is kept for
// the error of a document that did not save.
class Answers {
public:
    // The responder captures this, so the object must not be copied or moved while installed; the
    // helpers below take it by reference. The replaced responder is kept for the destructor, which
    // also runs when a DbError unwinds fill.
    Answers()
    {
        m_previous = Messages::setResponder([this](const Messages::Box& box) {
            m_last = box.text;
            return box.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::Answer::Ok;
        });
    }
    ~Answers() { Messages::setResponder(m_previous); }
    QString last() const { return m_last; }

private:
    Messages::Responder m_previous;
    QString m_last;
};

// Goes back daysBack days from today, but not past the opening date, and then brings the current
// period in line with the new work date. With today at 2024-03-20 and an opening date of
// 2024-03-01, 40 days back is 2024-02-09, which is raised to 2024-03-01. An opening date that does
// not parse sets no lower limit.
void workOn(const QDate& today, int daysBack)
{
    QDate date = today.addDays(-daysBack);
    const QDate opening = QDate::fromString(G.OpeningDate, Qt::ISODate);
    if (opening.isValid() && date < opening)
        date = opening;
    G.WorkDate = date.toString(Qt::ISODate);
    SetCurrentPeriod();
}

void begin(DocumentWindow* w, const Header& h)
{
    w->ToolButton1Click();
    w->commitField(QStringLiteral("ck"), QString::fromUtf8(h.warehouse));
    // The first character is read here, so a document without a receiving warehouse must give an
    // empty text and not a null pointer.
    if (*h.receiving)
        w->commitField(QStringLiteral("ck1"), QString::fromUtf8(h.receiving));
    w->commitField(QStringLiteral("bm"), QString::fromUtf8(h.department));
    w->commitField(QStringLiteral("jbr"), QString::fromUtf8(h.handler));
    w->commitField(QStringLiteral("bz"), QString::fromUtf8(h.remark));
}

// Enters code, Enter key, price and quantity in that order. The row is noted before Enter and
// restored after it, otherwise price and quantity could land on the following line. A price of 0
// is skipped, which leaves what the window put into dj.
void typeLine(DocumentWindow* w, const Line& line, const QString& quantityField)
{
    Query* lines = w->config().lines;
    w->N1Click();
    const int row = lines->row();
    lines->setValue(QStringLiteral("bh"), QString::fromLatin1(line.code));
    w->lineCodeTyped(QString());
    w->lineEnterPressed();
    lines->setRow(row);  // Enter may have gone on to a new line
    if (line.price > 0)
        w->lineCellEdited(QStringLiteral("dj"), QString::number(line.price, 'f', 2));
    w->lineCellEdited(quantityField, QString::number(line.quantity));
}

void expectBrowse(DocumentWindow* w, const Answers& answers)
{
    if (w->editState() != DocumentWindow::EditState::Browse)
        throw DbError(QStringLiteral("演示数据：%1 %2 未能保存：%3")
                          .arg(w->config().caption, w->config().header->str(QStringLiteral("dh")), answers.last()));
}

void enter(DocumentWindow* w, const Header& header, const std::vector<Line>& lines, const Answers& answers,
           const QString& date = {})
{
    begin(w, header);
    if (!date.isEmpty())
        w->config().header->setValue(QStringLiteral("rq"), date);
    for (const Line& line : lines)
        typeLine(w, line, QStringLiteral("sl"));
    w->ToolButton4Click();
    expectBrowse(w, answers);
}

void open(DocumentWindow* w)
{
    w->config().header->open(QStringLiteral("select * from ywhz where djlx = :kind order by rq, id"),
                             {{"kind", w->config().kind}});
}

} // namespace

void fill(Database& db)
{
    Q_UNUSED(db);
    Answers answers;
    LoadSystemSettings();
    const QString workDate = G.WorkDate;
    const QDate today = QDate::fromString(workDate, Qt::ISODate);

    // What lay in the warehouses the day before the account set began.
    auto* openings = WindowRegistry::instance<Tfrm_kcqc>();
    open(openings);
    // An opening date of 2024-01-01 gives 2023-12-31. One that does not parse gives an empty text,
    // and enter then leaves rq as the new document has it.
    const QString beforeOpening = QDate::fromString(G.OpeningDate, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    enter(openings, {"配件总库", "", "配件部", "赵敏", "上年结存"},
          {{"JL001", 20, 28}, {"SCP01", 10, 160}, {"HHS01", 40, 68}, {"YG001", 20, 45}, {"DP001", 30, 35}}, answers,
          beforeOpening);
    enter(openings, {"油品库", "", "配件部", "赵敏", "上年结存"},
          {{"JY001", 12, 298}, {"JY002", 16, 168}, {"FDY01", 12, 35}}, answers, beforeOpening);
    enter(openings, {"轮胎库", "", "配件部", "赵敏", "上年结存"}, {{"LT001", 8, 520}, {"LT002", 8, 480}}, answers,
          beforeOpening);

    auto* receipts = WindowRegistry::instance<Tfrm_qtrkd>();
    open(receipts);
    workOn(today, 40);
    enter(receipts, {"配件总库", "", "配件部", "赵敏", "供应商赠送样品"}, {{"MR001", 12, 12}, {"YG002", 10, 38}}, answers);

    auto* issues = WindowRegistry::instance<Tfrm_qtckd>();
    open(issues);
    workOn(today, 30);
    enter(issues, {"配件总库", "", "维修车间", "张伟", "车间自用"}, {{"MR001", 2, 0}, {"YG001", 2, 45}}, answers);
    workOn(today, 12);
    enter(issues, {"油品库", "", "维修车间", "张伟", "试车用油"}, {{"JY002", 1, 168}}, answers);

    auto* transfers = WindowRegistry::instance<Tfrm_spdbd>();
    open(transfers);
    workOn(today, 18);
    enter(transfers, {"油品库", "配件总库", "配件部", "赵敏", "前台备货"}, {{"JY002", 4, 168}, {"FDY01", 6, 35}}, answers);

    // The month-end count of the parts store: two spark plugs missing, one brake-pad set over.
    auto* sheets = WindowRegistry::instance<Tfrm_sppdd>();
    open(sheets);
    workOn(today, 2);
    begin(sheets, {"配件总库", "", "配件部", "赵敏", "月末盘点"});
    Query* lines = sheets->config().lines;
    // Each goods at its cost, counted against the book quantity the line shows.
    const struct {
        const char* code;
        double cost;
        int difference;
    } counts[] = {{"HHS01", 68, -2}, {"SCP01", 160, 1}, {"JL001", 28, 0}};
    for (const auto& c : counts) {
        // The line is typed with a count of 0 first, because the book quantity can be read from
        // sl1 after the window has filled the line. The real count then replaces it: a book
        // quantity of 40 for HHS01 and a difference of -2 give 38.
        typeLine(sheets, {c.code, 0, c.cost}, QStringLiteral("sl2"));
        const int book = lines->field(QStringLiteral("sl1")).asInteger();
        sheets->lineCellEdited(QStringLiteral("sl2"), QString::number(book + c.difference));
    }
    sheets->ToolButton11Click();
    expectBrowse(sheets, answers);

    G.WorkDate = workDate;
    SetCurrentPeriod();
}

} // namespace StockDemoData
