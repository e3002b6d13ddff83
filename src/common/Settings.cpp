/*
 * Fills the global state G from two settings tables of the account set and works out the month
 * being worked in. The two loaders each open a query of their own, fill a local copy of G and
 * assign it back as the last step, so an error thrown while reading leaves G untouched.
 * SetCurrentPeriod reads no table: it derives the period from G.WorkDate, which must be set before
 * it is called.
 */
#include "Settings.h"

#include "GlobalState.h"
#include "Tdm.h"

#include <memory>

namespace {
// A query of its own on the account set, so that no window's dataset is disturbed.
std::unique_ptr<Query> openSingleRow(const QString& table)
{
    auto q = std::make_unique<Query>(dm->ADOConnection1);
    // The table name goes into the SQL as text, since a name cannot be bound as a value; the
    // callers pass literals.
    q->open(QStringLiteral("select * from %1").arg(table));
    return q;
}

QString text(Query& q, const char* field)
{
    return q.field(QLatin1String(field)).asString().trimmed();
}

bool flag(Query& q, const char* field)
{
    return q.field(QLatin1String(field)).asBoolean();
}
} // namespace

void LoadSystemSettings()
{
    auto q = openSingleRow(QStringLiteral("xtpz"));
    GlobalState s = G;
    const QString opening = text(*q, "kzrq");
    // The first ten characters are enough for an ISO date, so "2024-03-01 00:00:00" gives
    // "2024-03-01". A text that does not parse is kept as it was stored.
    const QDate openingDate = QDate::fromString(opening.left(10), Qt::ISODate);
    s.OpeningDate = openingDate.isValid() ? openingDate.toString(Qt::ISODate) : opening;
    s.CompanyName = text(*q, "dwmc");
    s.CompanyAddress = text(*q, "dz");
    s.CompanyPhone = text(*q, "dh");
    s.CompanyBankAccount = text(*q, "khyhzh");
    s.CompanyTaxNo = text(*q, "swdjh");
    s.CompanyPostcode = text(*q, "yb");
    s.CostMethod = text(*q, "cbhs");
    s.PriceDecimals = qint16(q->field(QStringLiteral("djxs")).asInteger());
    s.DefaultTaxRate = qint16(q->field(QStringLiteral("slxs")).asInteger());
    s.WarnSafeStock = flag(*q, "ackc");
    s.AllowNegativeStock = flag(*q, "fkc");
    s.HandlerRequired = flag(*q, "jbr");
    s.DepartmentRequired = flag(*q, "bm");
    const int d = s.PriceDecimals;
    if (d >= 0 && d <= 6) {
        // Two decimals give "0.##" and "￥#,##0.00": a price drops trailing zeros while an amount
        // keeps them. Zero decimals are built apart so that no bare point is left at the end.
        s.PriceFormat = d == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, QLatin1Char('#'));
        s.MoneyFormat = d == 0 ? QStringLiteral("￥#,##0") : QStringLiteral("￥#,##0.") + QString(d, QLatin1Char('0'));
    }
    // Everything was read: the copies change together.
    G = s;
}

void LoadPosSettings()
{
    auto q = openSingleRow(QStringLiteral("pospz"));
    GlobalState s = G;
    s.PosCustomerId = text(*q, "wlid");
    s.PosCustomerName = text(*q, "wldw");
    s.PosWarehouseId = text(*q, "ckid");
    s.PosWarehouseName = text(*q, "ck");
    s.PosAccountId = text(*q, "yhzhid");
    s.PosAccountName = text(*q, "yhzh");
    s.PosAllowCustomerChange = flag(*q, "dwxg");
    s.PosAllowWarehouseChange = flag(*q, "ckxg");
    s.PosAllowAccountChange = flag(*q, "yhxg");
    s.PosAllowQtyChange = flag(*q, "slxg");
    s.PosAllowDiscountChange = flag(*q, "zkxg");
    s.PosAllowPriceChange = flag(*q, "djxg");
    s.PosAllowReturn = flag(*q, "thxg");
    G = s;
}

void SetCurrentPeriod()
{
    const QDate work = QDate::fromString(G.WorkDate.left(10), Qt::ISODate);
    if (!work.isValid())
        return;
    G.PeriodStart = QDate(work.year(), work.month(), 1);
    // Going one month on and one day back finds the length of the month: from 2024-02-01 to
    // 2024-03-01 to 2024-02-29.
    G.PeriodEnd = G.PeriodStart.addMonths(1).addDays(-1);
}
