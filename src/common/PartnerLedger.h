#pragma once
#include <QString>
#include <QVariant>
#include <vector>

class Query;

// The balances that are never stored but computed from the document headers whenever a report asks:
// what a supplier is owed, what a customer owes, what an account holds. Each is a book: a table of
// the header amounts that move it, one opening kind that counts at every date, and the columns that
// name the party. The summary and the statement of a book are computed from the same movements, so
// a statement's closing balance is always its summary row's, and one period's closing is the next
// period's opening.
//
// Rounding: the amounts are added as stored and every figure shown (an opening, a movement, a
// balance, a total) is its sum rounded once to the cent, as a window that shows a party's balance
// rounds its sum: a sum of rounded amounts would part from it by a cent where amounts carry more
// decimals. A book may count each document rounded to the cent instead (`centsPerDocument`), so that
// the rows of its statement add up to its totals.
namespace Ledger {

enum class Side { Increase, Decrease, Information };

// One movement of a document: the header amount it takes, with its sign, on which side. The rows of
// a statement come in the table's order within a document.
struct Event {
    const char* kind;
    const char* column;
    bool always;  // listed even when the amount is 0
    Side side;
    int sign;
    const char* kindName;  // the statement's document type; nullptr for the kind code itself
    const char* label;     // the statement's settlement text
    bool second = false;   // moves the header's second party (a transfer's receiving account)
};

struct Book {
    const Event* events = nullptr;
    int eventCount = 0;
    QString openingKind;  // its je counts in every opening, whatever its date
    QString code = QStringLiteral("wlid");
    QString name = QStringLiteral("wldw");
    QString secondCode;  // the second party of the events marked `second` ("yhzhid1")
    QString secondName;
    QString master = QStringLiteral("wldw");  // the file (bh, mc) that names a code
    QString counted;          // an SQL condition over ywhz the headers must meet ("" for all)
    bool nonEmptyCode = false;  // the summary of every party leaves out headers without a code
    bool oneAnyKind = false;    // one party is listed when a header of any kind names it
    bool skipEmpty = true;      // the summary leaves out parties whose figures are all 0
    bool centsPerDocument = false;  // each document's amounts count rounded to the cent
};

struct Figures {
    QString code;
    QString name;
    double opening = 0;    // each rounded to the cent from its sum
    double increases = 0;
    double decreases = 0;
    double closing = 0;    // opening + increases - decreases, rounded once from the sums
    // The sums themselves, for totals over several parties.
    double openingSum = 0;
    double increaseSum = 0;
    double decreaseSum = 0;
};

// The opening before `from` and the movements from `from` to `to`, both included, of every party
// (only `code` when given), in code order, with the master file's name. With `listedOnly`, only the
// parties that a header up to the to-date names.
std::vector<Figures> figures(const Book& book, const QString& from, const QString& to, const QString& code,
                             bool listedOnly);
// One party's figures, listed or not (zeros without a code).
Figures one(const Book& book, const QString& from, const QString& to, const QString& code);

// The sum of one header column (one of the program's fixed names) over the party's documents of a
// kind that the book counts, whatever their date; 0 over none. A window that shows a party's
// balance sums through it, so that it counts the documents the book's reports count.
double partnerSum(const Book& book, const QString& kind, const QString& column, const QString& code);

// The column names of a statement's result.
struct DetailColumns {
    const char* label;     // "jslb", "zy"
    const char* increase;  // "yfzj", "srje"
    const char* decrease;
    const char* balance;
    bool partner = false;        // also the header's wldw
    bool blankOpening = false;   // the "上期结余" row leaves the amounts empty instead of 0
};

// Appends the party's statement to the result: "上期结余", one row per movement of every document
// within the dates, in date order, with the balance after it, and "合计". A movement is listed when
// its amount is not zero, whatever its sign, or when its event is always listed.
void buildDetail(const Book& book, const DetailColumns& columns, Query* result, const QString& from,
                 const QString& to, const QString& code);

// The column names of a summary's result.
struct SummaryColumns {
    const char* code;
    const char* name;
    const char* opening;
    const char* increase;
    const char* decrease;
    const char* closing;
};

// Appends one row per party of `figures(..., listedOnly)` and a "合计" row under the name column.
void buildSummary(const Book& book, const SummaryColumns& columns, Query* result, const QString& from,
                  const QString& to, const QString& code);

} // namespace Ledger
