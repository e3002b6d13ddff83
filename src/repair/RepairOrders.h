#pragma once
#include "DbError.h"
#include "Query.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The records of a repair work order and the moves of its state, apart from any window.
//
// An order is one wxhz header and four line sets: faults (wxgzmx), labour (wxxmmx), materials
// (ywmx rows with wxdjlx '99' and wxdh the order number) and other fees (wxfymx). Its state zt
// moves 待修 → 在修 → 已完工 → 已结算 → 已出厂, and from 已出厂 back to 在修 by a rework.
//
// Every write acts on what the caller's window shows: a save, a delete or a move writes only while
// the stored state is the one the caller names, and is refused with a message otherwise, with
// nothing written. Each is one transaction.

namespace RepairState {
QString waiting();    // "待修"
QString inWorkshop(); // "在修"
QString finished();   // "已完工"
QString settled();    // "已结算"
QString gone();       // "已出厂"
} // namespace RepairState

// "单据状态已被其他工作站改变，请刷新后重试！": the stored order is no longer in the state the window shows.
QString RepairStateChangedMessage();

// The refusals of a write that draws on a work order (a checklist, a requisition, a settlement)
// which another workstation deleted or changed since the window read it; they name the order:
// "维修工单 QX… 已被其他工作站删除，请刷新后重试！", "维修工单 QX… 已被其他工作站改变，请刷新后重试！".
QString RepairOrderGoneMessage(const QString& number);
QString RepairOrderChangedMessage(const QString& number);

// A work order as a window read it, in what a write drawing on it relies on: the order's number
// and, where given, its state, vehicle code (bh) and customer code (wlid). What is not given is
// not compared.
struct RepairOrderRead {
    QString number;
    std::optional<QString> state;
    std::optional<QString> vehicle;
    std::optional<QString> customer;
};

// The stored order `number` now, with its state, vehicle and customer; an empty number when there
// is no such order.
RepairOrderRead ReadRepairOrder(Database& db, const QString& number);

// Inside a write transaction: holds the stored order locked to the end of it and refuses the write
// (DbError, cause Gone or Changed, naming the order: RepairRefusalMessage) when it is no longer
// stored or when what `read` gives of it differs from what is stored.
void RequireRepairOrderAsRead(Database& db, const RepairOrderRead& read);

// The message of a write refused as stale (DbError::isStale): the named order's when the refusal is
// about a work order the write draws on (RequireRepairOrderAsRead); StaleDocumentMessage otherwise.
QString RepairRefusalMessage(const DbError& error);

enum class RepairMove {
    ToWorkshop,    // 待修 → 在修 (转入车间)
    OutOfWorkshop, // 在修 → 已完工 (转出车间), refused while a labour line is not finished
    Settle,        // 已完工 → 已结算, jsrq := the working date at the time of day now
    Exit,          // 已结算 → 已出厂 (出厂)
    Rework,        // 已出厂 → 在修 (返修), fx := 1, jsrq := NULL
};

// The state a move starts from and the state it leads to.
QString RepairMoveFrom(RepairMove move);
QString RepairMoveTo(RepairMove move);

// The datasets of one order: its header (the caller may hold several headers; the current row is
// the order) and its four line sets.
// The sets are its own, or a window's datasets that it names.
struct RepairOrderSets {
    explicit RepairOrderSets(Database* db = nullptr);
    RepairOrderSets(Query& header, Query& faults, Query& labour, Query& materials, Query& fees);
    void setDatabase(Database* db);
    QList<Query*> lineSets();

private:
    struct Own {
        Query header, faults, labour, materials, fees;
    };
    std::unique_ptr<Own> m_own;

public:
    Query& header;
    Query& faults;
    Query& labour;
    Query& materials;
    Query& fees;
};

// Opens the four line sets of the order `number`, or empty for a new order (number empty).
void LoadRepairOrderLines(RepairOrderSets& sets, const QString& number);

// The order amount: the sums of the labour, material and fee amounts.
double RepairOrderAmount(RepairOrderSets& sets);

// Sets the stored order's je to the sums of its stored labour, material and fee lines, by SQL. Runs
// inside the caller's transaction (a requisition, a dispatch sheet); throws DbError. An order whose
// amount is already that sum is not written (its version stays).
void RecomputeRepairOrderAmount(Database& db, const QString& number);

// Writes the current order in one transaction. `previousNo` is the number the order was stored
// under (empty for a new order) and `shownState` the state the window shows it in.
// Refusals, each with nothing written and the datasets keeping the user's input: a stored order
// deleted or written by another workstation since the header was read (its version: a save of its
// lines, a requisition, a dispatch, a move all raise it), or no longer in `shownState`, or a line
// of it written or deleted by another workstation since it was read; these go to
// `refusedAsStale` (a window shows the order as stored there), or show the document's
// state-changed or deleted message. A new or changed number that another order holds: "单号已存在，
// 请重新输入！". Then the header's number is stamped on every line of every set, lines that a
// deleted order left under a new number (and its checklist) are not taken over, the four sets are
// written, a changed number is carried to the stored lines, material lines, handover checklist and
// settlement receipt of the order still under the old one, and the header is written with je the
// sum of the order's stored labour, material and fee amounts, summed inside the transaction; the
// datasets then hold the versions stored. On a database error nothing is written, the datasets
// keep the user's input and "保存失败：…" is shown. True when saved.
bool SaveRepairOrder(RepairOrderSets& sets, const QString& previousNo, const QString& shownState,
                     const std::function<void(const DbError&)>& refusedAsStale = {});

// Deletes the order `number` with its faults, labour, material and fee lines and its handover
// checklist, in one transaction, while it is stored in `shownState`. Refused (message shown,
// nothing deleted) when its state changed or it is gone (the document's messages), when a
// requisition has already issued material lines of it ("该单已有材料领料出库，不能删除！"), or
// when it has a settlement receipt ("该单已有结算收款单，不能删除！").
bool DeleteRepairOrder(Database& db, const QString& number, const QString& shownState);
// The same for the order on the current row of `header`, only while it is stored as the row was
// read; refused so, the row shows the order as stored (or leaves the dataset when it is gone).
bool DeleteRepairOrder(Query& header, const QString& shownState);

// The current row of `header` as the order is stored now (its pending input given up; the row
// leaves the dataset when the order is gone): after a refused action.
void ShowStoredRepairOrder(Query& header);

// Opens `header` on every order stored in one of `states`, in registration order (date, then
// creation): the orders a work-order window or state list browses.
void OpenRepairOrders(Query& header, const QStringList& states);

// Opens `header` on the first order stored in one of `states` (by date, then creation), that order
// alone, as a walk of the orders in `states`: StepRepairOrders then reads the order before or after
// the one it stands on, one at a time, and FollowRepairOrder keeps it. Empty when no order is in
// the states. One order is read however many are stored, where OpenRepairOrders reads them all.
void OpenFirstRepairOrder(Query& header, const QStringList& states);
// Whether `header` was opened as such a walk of the orders in `states`.
bool WalksRepairOrders(const Query& header, const QStringList& states);
// A walk of the orders in `states` opened on the order after (step > 0) or before the one its
// current row shows, in the order of date, then creation, read alone; false, and `header` left as
// it stands, when there is none or `header` is no such walk.
bool StepRepairOrders(Query& header, const QStringList& states, int step);
// Where the order on the current row of a walk stands (its date and entry, as stored): taken before
// an action that may find the order deleted by another workstation, it is where the walk gives way
// from (GiveWayInRepairOrders). Empty when `header` has no current row.
struct RepairOrderPlace {
    QVariant rq;
    QVariant id;
};
RepairOrderPlace RepairOrderPlaceOf(const Query& header);
// A walk of the orders in `states` left holding no order (a refusal found its order gone and dropped
// its row) opened on the order after `place`, or before it when it was the last, read alone, as the
// whole list gives way; false, `header` left as it stands, when it is no such walk, still holds an
// order, or no order is left in the states.
bool GiveWayInRepairOrders(Query& header, const QStringList& states, const RepairOrderPlace& place);

// What FollowRepairOrder did.
enum class RepairOrderFollowed {
    NotHeld, // `header` is not what OpenRepairOrders(states) opened, or holds input: nothing done
    Stays,   // the order is still in one of the states: its row reads as stored, and is current
    Left,    // the order moved out of the states or is gone: its row left the dataset, the
             // current row standing at the same place (the next order, or the last one)
};

// After a move, a save or a delete of the order `number` on this workstation: `header`, opened by
// OpenRepairOrders on `states` and holding no input, shows the order as it is stored now, without
// reading any other order: its row is read again by its key and stays when the order is still in
// one of `states`; otherwise it leaves the dataset, not as a deletion. The other rows stay as they
// were read. An order the dataset does not hold is not read. The time taken is that of the one
// order however many are stored, where reading every order of the states again would grow with
// them. NotHeld (nothing done) for a dataset narrowed otherwise (a query dialog's criteria) or with
// pending input: the caller reads it again as before. A walk (OpenFirstRepairOrder) is followed the
// same way; an order that leaves it gives way to the order after it, or before it when it was the
// last, read alone.
RepairOrderFollowed FollowRepairOrder(Query& header, const QString& number, const QStringList& states);

// `header`, opened by OpenRepairOrders on states that include `states`, narrowed to the orders in
// `states` as they were read, as though opened by OpenRepairOrders on them (the rows in memory
// looked at, none read); read so in full when it was opened on other states or criteria.
void NarrowRepairOrders(Query& header, const QStringList& states);

// One move as a compare-and-set on the stored state: written only while the order is stored in
// the move's from-state. Refusals (message shown, nothing written): OutOfWorkshop with an
// unfinished labour line (`unfinishedMessage`); an order no longer stored (DocumentDeletedMessage);
// an order stored in another state than `shownState`, the state the window shows, when given (another
// workstation moved it: RepairStateChangedMessage); otherwise Settle of a settled order ("已结算！"),
// Exit of an order not settled ("单据未结算不能出厂！"), any other stored state
// (RepairStateChangedMessage). True when moved.
bool MoveRepairOrder(Database& db, const QString& number, RepairMove move,
                     const QString& unfinishedMessage = QStringLiteral("存在未完工记录，不能转出车间！"),
                     const QString& shownState = {});
