#pragma once
#include "AllocationLines.h"
#include "Database.h"
#include "DocumentWindow.h"
#include "Messages.h"
#include "OrderProgress.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// Two workstations on one account set: a stored document of a window's kind that this seat reads,
// what the other seat then does to it on its own connection, and what must hold afterwards.
namespace TwoSeats {

// Records what is told while it lives and answers each question 是, as a clerk who goes on.
class Said {
public:
    Said()
        : m_previous(Messages::setResponder([this](const Messages::Box& box) {
              if (box.buttons == Messages::Buttons::YesNo)
                  return Messages::Answer::Yes;
              m_told << box.text;
              return box.defaultAnswer;
          }))
    {
    }
    ~Said() { Messages::setResponder(std::move(m_previous)); }
    Said(const Said&) = delete;
    Said& operator=(const Said&) = delete;
    // What was told (the questions answered are left out).
    QStringList told() const { return m_told; }
    void clear() { m_told.clear(); }

private:
    QStringList m_told;
    Messages::Responder m_previous;
};

// What the other workstation does to the document after this one read it.
enum class Act {
    Deleted,    // deleted with its lines, as the kind's delete does
    Audited,    // audited
    Changed,    // a line added and the header's total raised, as a save does (a header-only kind: its header written)
    Settled,    // a payment or collection line names it and its settled amount is raised
    Fulfilled,  // a receipt or delivery takes one of its order lines (the line's delivered quantity raised)
    Processed,  // a stock-taking sheet marked processed (gb = 1), as generating its gains and losses does
    MovedOn,    // a work order moved on to its next state
    Issued,     // a work order's material lines issued by a requisition (the order re-totalled)
};
QString actName(Act act);

// What the registered windows tell about the kinds: which documents settle which, which receipts
// fulfil which orders.
struct Kinds {
    struct Settling {
        AllocationConfig allocations;
        QString kindName;    // the settling kind's line name ("采购付款单")
        QString paidField;   // the amount paid with it ("fkje")
        QString totalField;  // its total ("je")
    };
    struct Fulfilling {
        OrderProgress::Flow flow;
        QString kindName;  // the fulfilling kind's line name ("采购入库单")
    };
    QHash<QString, Settling> settledBy;      // by the kind settled
    QHash<QString, Fulfilling> fulfilledBy;  // by the order kind
    // The header field whose value is the sum of a line field, by kind; for the work order
    // (kind "99") the sum of its labour, material and fee lines.
    QHash<QString, QPair<QString, QString>> totals;

    // Read from every registered window (made and left for the caller to free).
    static Kinds fromRegistry();
    // The act that settles or processes a document of the window's kind, if any.
    bool settledOrProcessed(DocumentWindow* w, Act* act) const;
};

// One stored document: its header table and key, kind and number.
struct Doc {
    QString table;
    QString kind;
    QString number;
    QVariant id;
    bool isWorkOrder() const { return table == QLatin1String("wxhz"); }
};

// The work-order state the window shows and writes in ("" for a window of ywhz documents).
QString workOrderState(DocumentWindow* w);

// The newest stored document of the window's kind that this seat may change and delete: with lines
// where the kind has lines, followed by nothing, not processed, serving no work order; when none is,
// a copy of the newest under a number of its own that is all that. A work order of the window's
// state, one with priced lines and unissued materials first. Not found: number empty.
Doc chooseDocument(Database& db, DocumentWindow* w, const Kinds& kinds);
// Makes it this operator's document, audited or not, before this seat reads it.
void prepare(Database& db, const Doc& doc, bool audited);
// True for a work order in the workshop with unissued material lines: a requisition may take them.
bool mayBeIssued(Database& db, DocumentWindow* w, const Doc& doc);

// The other seat's act, in one transaction on its own connection.
void act(Database& other, Act act, const Doc& doc, const Kinds& kinds, const QString& workOrderState);

// The key and version of every stored row of the document tables ("ywmx 12 v3"): every write of a
// row raises its version.
QStringList storedRows(Database& db);
// What differs between two lists of stored rows (a few rows each way).
QString rowsDiffer(const QStringList& before, const QStringList& after);

// The document tables as they stood, put back after each case: rows added since are removed, rows
// written or removed are put back as they were.
class StoredDocuments {
public:
    explicit StoredDocuments(Database& db);
    void restore(Database& db) const;

private:
    struct Table {
        QString name;
        QString key;
        QStringList columns;
        QHash<qint64, QVariantList> rows;
        QHash<qint64, qint64> versions;
    };
    QList<Table> m_tables;
};
// The broken rules of the stored documents: a header of the kind whose total is not the sum of its
// lines, a line without its header (ywmx by number and kind, the work order's line sets by number).
QStringList brokenRules(Database& db, const QString& kind, const Kinds& kinds);
// The stored version of the document's header (-1 when it is gone).
qint64 storedVersion(Database& db, const Doc& doc);

} // namespace TwoSeats
