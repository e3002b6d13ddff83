/*
 * Drives the document windows from code to fill the demo set. Each entry routine starts a new
 * document, fills the header, adds lines by typing or through a pick dialog, saves, and returns
 * the number read from `dh`. An Answers object must be alive meanwhile, since it replies to the
 * message boxes and holds the text that save reports. workOn comes first, because the pick dialogs
 * search from the opening date to `G.WorkDate`.
 */
#include "DemoDocumentEntry.h"

#include "AllocationPickDialog.h"
#include "DbError.h"
#include "GlobalState.h"
#include "OrderFulfilmentWindow.h"
#include "OrderPickDialog.h"
#include "Query.h"
#include "Settings.h"
#include "SettlementWindow.h"
#include "WindowRegistry.h"

#include <QDateEdit>
#include <QLineEdit>

namespace DemoDocumentEntry {

Answers::Answers()
{
    // The lambda captures `this`, so the object must not be copied or moved while it is installed.
    // The former responder is kept for the destructor; nested objects must end in reverse order,
    // or the wrong responder is put back.
    m_previous = Messages::setResponder([this](const Messages::Box& box) {
        m_last = box.text;
        return box.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::Answer::Ok;
    });
}

Answers::~Answers()
{
    Messages::setResponder(m_previous);
}

void workOn(const QDate& today, int daysBack)
{
    // With `today` 2026-05-10 and 20 days back the date is 2026-04-20; an opening date of
    // 2026-05-01 lifts it to 2026-05-01. An opening date that does not parse sets no lower limit.
    QDate date = today.addDays(-daysBack);
    const QDate opening = QDate::fromString(G.OpeningDate, Qt::ISODate);
    if (opening.isValid() && date < opening)
        date = opening;
    G.WorkDate = date.toString(Qt::ISODate);
    SetCurrentPeriod();
}

void fillHeader(DocumentWindow* w, const Header& h)
{
    w->commitField(QStringLiteral("wldw"), QString::fromUtf8(h.partner));
    // Not every document window has a warehouse box, so the field is committed only where an
    // editor for it exists.
    if (w->editorOf(QStringLiteral("ck")))
        w->commitField(QStringLiteral("ck"), QString::fromUtf8(h.warehouse));
    w->commitField(QStringLiteral("bm"), QString::fromUtf8(h.department));
    w->commitField(QStringLiteral("jbr"), QString::fromUtf8(h.handler));
    Query* header = w->config().header;
    // The account is set straight on the header query and takes two fields: the code in `yhzhid`
    // and the name, looked up by that code, in `yhzh`. The pointer is dereferenced, so no account
    // is "" and not null.
    if (*h.account) {
        Query accounts(header->database());
        accounts.open(QStringLiteral("select mc from yhzh where bh = :bh"), {{"bh", QString::fromUtf8(h.account)}});
        header->setValue(QStringLiteral("yhzhid"), QString::fromUtf8(h.account));
        header->setValue(QStringLiteral("yhzh"), accounts.str(QStringLiteral("mc")));
    }
    // The amount box: the one named, else the window's one money field.
    if (h.amountField)
        w->commitField(QString::fromLatin1(h.amountField), QString::fromUtf8(h.amount));
    else
        for (const DocumentField& f : w->config().headerFields)
            if (f.type == DocumentField::Type::Money)
                w->commitField(f.field, QString::fromUtf8(h.amount));
    w->commitField(QStringLiteral("bz"), QString::fromUtf8(h.remark));
}

void typeLine(DocumentWindow* w, const Line& line)
{
    w->N1Click();
    Query* lines = w->config().lines;
    lines->setValue(QStringLiteral("bh"), QString::fromLatin1(line.code));
    w->lineCodeTyped(QString());
    w->lineEnterPressed();
    w->lineCellEdited(QStringLiteral("sl"), QString::number(line.quantity));
    // The price is typed as text with two decimals: 12.5 goes in as "12.50", and 3.456 would go in
    // as "3.46".
    w->lineCellEdited(QStringLiteral("dj"), QString::number(line.price, 'f', 2));
}

void save(DocumentWindow* w, const Answers& answers)
{
    w->ToolButton4Click();
    // The boxes are answered automatically, so nobody sees a refusal. A window not back in Browse
    // is the sign that the save failed, and the last box text goes into the error.
    if (w->editState() != DocumentWindow::EditState::Browse)
        throw DbError(QStringLiteral("演示数据：%1 %2 未能保存：%3")
                          .arg(w->config().caption, w->config().header->str(QStringLiteral("dh")), answers.last()));
}

QString enter(DocumentWindow* w, const Header& header, const std::vector<Line>& lines, const Answers& answers)
{
    w->ToolButton1Click();
    fillHeader(w, header);
    for (const Line& line : lines)
        typeLine(w, line);
    save(w, answers);
    return w->config().header->str(QStringLiteral("dh"));
}

QString fulfilOrder(OrderFulfilmentWindow* w, const QString& orderNo, const Header& header, const Answers& answers,
                    const std::vector<Line>& changedQuantities)
{
    w->ToolButton1Click();
    fillHeader(w, header);
    auto* pick = qobject_cast<OrderPickDialog*>(WindowRegistry::window(w->orderPickDialog()));
    pick->setDocument(w);
    pick->prepare();
    pick->DBDateTimeEditEh1->setDate(QDate::fromString(G.OpeningDate, Qt::ISODate));
    pick->DBDateTimeEditEh2->setDate(QDate::fromString(G.WorkDate, Qt::ISODate));
    pick->DBEditEh2->setText(orderNo);
    pick->BitBtn1Click();
    pick->BitBtn2Click();
    pick->BitBtn4Click();
    Query* lines = w->config().lines;
    // Quantities change only after the picking has filled the lines. locate moves to the goods
    // line so that the edit lands on it; a code that is not among the lines is passed over.
    for (const Line& line : changedQuantities)
        if (lines->locate(QStringLiteral("bh"), QString::fromLatin1(line.code)))
            w->lineCellEdited(QStringLiteral("sl"), QString::number(line.quantity));
    save(w, answers);
    return w->config().header->str(QStringLiteral("dh"));
}

QString settle(SettlementWindow* w, const Header& header, const char* offset, const Answers& answers)
{
    w->ToolButton1Click();
    fillHeader(w, header);
    // `offset` is dereferenced, so a settlement without an advance passes "" and not null.
    if (*offset)
        w->commitField(w->settlement().offset.first, QString::fromLatin1(offset));
    auto* pick = qobject_cast<AllocationPickDialog*>(WindowRegistry::window(w->allocations()->config().pickDialog));
    pick->setAllocations(w->allocations());
    pick->prepare();
    pick->DBDateTimeEditEh1->setDate(QDate::fromString(G.OpeningDate, Qt::ISODate));
    pick->DBDateTimeEditEh2->setDate(QDate::fromString(G.WorkDate, Qt::ISODate));
    pick->BitBtn1Click();
    pick->BitBtn2Click();
    pick->BitBtn4Click();
    w->BitBtn15Click();
    save(w, answers);
    return w->config().header->str(QStringLiteral("dh"));
}

} // namespace DemoDocumentEntry
