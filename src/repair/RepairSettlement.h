#pragma once
#include "RepairOrders.h"

#include <QString>
#include <optional>

class Database;

// The money step of a work order: its settlement, written as a receipt of money (ywhz kind '26',
// number "QS…", pjh the order's number) into the chosen cash or bank account.
//
// The receipts of an order always add up to what was received for it. A reworked order is
// settled again on the same receipts: what it brings in beyond them is a further receipt, dated
// on the day of that settlement and booked to the account then chosen; no receipt is rewritten.
// Each receipt also keeps in xszr the discount granted with it, so that the discounts of an order
// add up to all it was granted. A discount is stored as typed (up to the six decimals an amount
// holds; one with more is refused where it is typed, and by the settlement), and so is what it
// leaves to receive.

// What the settlement dialog shows for the stored order.
struct RepairSettlementProposal {
    double labour = 0;     // Σ je of the labour lines
    double materials = 0;  // Σ je of the material lines
    double fees = 0;       // Σ je of the other fee lines
    double receivable = 0; // the three together
    double earlier = 0;    // Σ je of the order's receipts so far
    double discount = 0;   // the discount granted before (0 for an order never settled)
    double received = 0;   // receivable − discount
};
RepairSettlementProposal ProposeRepairSettlement(Database& db, const QString& number);

// The received amount for a discount typed as text: receivable − discount, to the decimals the
// discount has (33.333 off 100 leaves 66.667, never rounded to the cent); a text that is no
// number (empty, two points, a letter) counts as no discount, and so does one that the settlement
// refuses (RepairDiscountRefusal).
double RepairSettlementReceived(double receivable, const QString& discountText);

// Why a discount cannot be granted: a negative one ("请输入数字！", as the minus key is refused), one
// beyond what an amount may be ("优惠金额超出范围！"), or one with more decimals than an amount
// holds ("'1.1234567'的小数位数不能超过6位！"); empty when it can (also for a text that is no
// number, which counts as no discount).
QString RepairDiscountRefusal(const QString& discountText);


// Settles the order `number`, stored 已完工, receiving into the account named `accountName` with
// the discount `discountText`. Refusals, in this order and each with nothing written: an order
// already settled ("已结算！"); no account ("收款方式不能为空！"); no account of that name
// ("收款方式不存在！"); a discount refused by RepairDiscountRefusal; an order no longer 已完工, or,
// when the dialog's `shownReceivable` is given, an order whose receivable summed from the stored
// lines inside the transaction is no longer the one shown (the state-changed message). Then, in the
// same transaction: the order becomes 已结算 with jsrq the working date at the time of day now, and
// its receipt is written, dated on that day (a first settlement always writes one, also of 0; a
// later one writes the difference to the receipts before, when there is one). On a database error
// nothing is written and "结算失败：…" is shown. True when settled.
// When `shown` names the order, the order must also be stored as it gives it (its vehicle and
// customer, to whom the receipt is written): otherwise the settlement is refused naming the order
// (RepairOrderChangedMessage), and an order deleted meanwhile is refused with RepairOrderGoneMessage.
// A record the receipt names (its account, customer or clerk) that is no longer stored when it is
// written refuses the settlement with the message naming the record (RelatedRecordRefusal).
bool SettleRepairOrder(Database& db, const QString& number, const QString& accountName, const QString& discountText,
                       std::optional<double> shownReceivable = std::nullopt, const RepairOrderRead& shown = {});
