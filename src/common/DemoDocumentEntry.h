#pragma once
#include "Messages.h"

#include <QDate>
#include <QString>
#include <vector>

class DocumentWindow;
class OrderFulfilmentWindow;
class SettlementWindow;

// Entry of the demo account set's documents through the document windows' own routines, as an
// operator enters them: the header typed, goods lines typed into the grid, 保存.
namespace DemoDocumentEntry {

struct Line {
    const char* code;
    int quantity;
    double price;
};

struct Header {
    const char* partner;     // typed into the partner box
    const char* warehouse;
    const char* department;
    const char* handler;
    const char* account;     // code of the account, "" for none
    const char* amount;      // typed into the amount box
    const char* remark;
    const char* amountField = nullptr;  // the amount box; none named: every money field of the header
};

// Every box the windows show is answered as an operator who goes on would answer it; the last
// text is kept for the error of a document that did not save.
class Answers {
public:
    Answers();
    ~Answers();
    QString last() const { return m_last; }

private:
    Messages::Responder m_previous;
    QString m_last;
};

// Dates of the documents: some days before `today`, never before the opening date.
void workOn(const QDate& today, int daysBack);

// The header as typed: partner, warehouse, department, handler, account, the amount box, remark.
void fillHeader(DocumentWindow* w, const Header& h);
// A goods line typed into the grid: the code, Enter, the quantity and the price.
void typeLine(DocumentWindow* w, const Line& line);
// 保存; a document that did not save throws with the window's last message.
void save(DocumentWindow* w, const Answers& answers);
// 新增, the header, the lines, 保存; returns the number.
QString enter(DocumentWindow* w, const Header& header, const std::vector<Line>& lines, const Answers& answers);
// A new document that takes what is still open on an order through 选单, with some quantities
// changed, then 保存; returns the number.
QString fulfilOrder(OrderFulfilmentWindow* w, const QString& orderNo, const Header& header, const Answers& answers,
                    const std::vector<Line>& changedQuantities = {});
// A payment or collection of the partner's open documents, all of them picked with 选单 from the
// opening date on and the amounts given by 自动分配, with `offset` typed as the advance used; with
// no amount typed it settles them all. Returns the number.
QString settle(SettlementWindow* w, const Header& header, const char* offset, const Answers& answers);

} // namespace DemoDocumentEntry
