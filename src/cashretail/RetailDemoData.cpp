/*
 * Saves a full set of counter settings, then drives one PosSession through a fixed list of sales,
 * with the calls a cashier's keys make. The order matters: the settings are stored before
 * startSale, which reads them again, and each ring works on the sale that the payment or suspend
 * before it started.
 */
#include "RetailDemoData.h"

#include "Database.h"
#include "GlobalState.h"
#include "PosSession.h"
#include "Query.h"
#include "Settings.h"

#include <vector>

namespace RetailDemoData {
namespace {

struct Line {
    const char* typed;  // code or barcode, as scanned
    int quantity;
    int discount;
};

struct Sale {
    std::vector<Line> lines;
    bool isReturn = false;
    bool suspended = false;
    const char* remark = "";
};

// Rings one sale up. A goods the store cannot give (the counter refuses it) is left off.
void ring(PosSession& s, const Sale& sale)
{
    // Switching the mode first gives the sale kind 23 in place of 13 before any line is added.
    if (sale.isReturn)
        s.switchMode();
    for (const Line& l : sale.lines) {
        if (l.quantity != 1)
            s.setQuantity(QString::number(l.quantity));
        if (l.discount != 100)
            s.setDiscount(QString::number(l.discount));
        // Quantity and discount set for a refused goods would otherwise carry over to the next
        // line.
        if (!s.addGoods(QString::fromUtf8(l.typed)).ok)
            s.resetEntry();
    }
    // With no line there is nothing to pay; an empty return is switched back so that the next
    // entry is rung as a sale.
    if (s.lineCount() == 0) {
        if (sale.isReturn)
            s.switchMode();
        return;
    }
    s.header()->setValue(QStringLiteral("bz"), QString::fromUtf8(sale.remark));
    // Tendering 50 over the amount due always covers it: 128.5 due is paid with "178.50".
    if (sale.suspended)
        s.suspend();
    else
        s.pay(QString::number(s.due() + 50, 'f', 2));
}
} // namespace

void fill(Database& db)
{
    LoadSystemSettings();
    PosSettings settings;
    settings.customerId = QStringLiteral("KH004");
    settings.customerName = QStringLiteral("张先生");
    settings.warehouseId = QStringLiteral("01");
    settings.warehouseName = QStringLiteral("配件总库");
    settings.accountId = QStringLiteral("01");
    settings.accountName = QStringLiteral("现金");
    settings.allowCustomerChange = settings.allowWarehouseChange = settings.allowAccountChange = true;
    settings.allowQtyChange = settings.allowDiscountChange = settings.allowPriceChange = settings.allowReturn = true;
    PosSettings::save(db, settings);

    Query header(&db);
    Query lines(&db);
    PosSession counter(&header, &lines);
    if (!counter.startSale())
        return;
    const Sale day[] = {
        {{{"JL001", 1, 100}, {"6935270604240", 2, 100}}, false, false, ""},
        {{{"JY001", 1, 95}, {"MR001", 2, 100}}, false, false, "会员九五折"},
        {{{"YG002", 2, 100}}, false, false, ""},
        {{{"MR001", 1, 100}}, true, false, "玻璃水未开封退回"},
        {{{"KL001", 1, 100}, {"KT001", 1, 100}, {"MR001", 1, 100}}, false, false, ""},
        {{{"SCY01", 1, 100}, {"DP001", 2, 100}}, false, true, "顾客取钱，稍后结帐"},
    };
    for (const Sale& sale : day)
        ring(counter, sale);
}

} // namespace RetailDemoData
