#include "RepairSettlement.h"

#include "Arithmetic.h"
#include "Database.h"
#include "DbError.h"
#include "GlobalState.h"
#include "InnerDocument.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "NumberInput.h"
#include "RepairOrders.h"
#include "StoredMasters.h"

#include <QSqlQuery>
#include <QtMath>

namespace {
const char* kReceiptKind = "26";

// An amount as the money columns hold it: to the decimals a typed amount has at most, so that a
// discount of 33.333 and what it leaves to receive are booked as the figures they are.
double held(double value)
{
    return roundHalfAway(value, MoneyDecimals);
}

double sumOf(Database& db, const QString& sql, const QString& number)
{
    return db.scalar(sql, {{QStringLiteral("dh"), number}}).toDouble();
}

void fillReceivable(Database& db, const QString& number, RepairSettlementProposal& p)
{
    p.labour = roundMoney(sumOf(db, QStringLiteral("SELECT coalesce(sum(je), 0) FROM wxxmmx WHERE dh = :dh"), number));
    p.materials = roundMoney(
        sumOf(db, QStringLiteral("SELECT coalesce(sum(je), 0) FROM ywmx WHERE wxdjlx = '99' AND wxdh = :dh"), number));
    p.fees = roundMoney(sumOf(db, QStringLiteral("SELECT coalesce(sum(je), 0) FROM wxfymx WHERE dh = :dh"), number));
    p.receivable = roundMoney(p.labour + p.materials + p.fees);
}

// The order's receipts so far: how many, what they received and the discount granted with them.
struct Receipts {
    int count = 0;
    double received = 0;
    double discount = 0;
};

Receipts receiptsOf(Database& db, const QString& number)
{
    QSqlQuery q = db.run(QStringLiteral("SELECT count(*), coalesce(sum(je), 0), coalesce(sum(xszr), 0) FROM ywhz "
                                        "WHERE djlx = :kind AND pjh = :dh"),
                         {{QStringLiteral("kind"), QLatin1String(kReceiptKind)}, {QStringLiteral("dh"), number}});
    Receipts r;
    if (q.next()) {
        r.count = q.value(0).toInt();
        r.received = held(q.value(1).toDouble());
        r.discount = held(q.value(2).toDouble());
    }
    return r;
}

bool differs(double a, double b)
{
    return qAbs(a - b) >= 0.005;
}
} // namespace

RepairSettlementProposal ProposeRepairSettlement(Database& db, const QString& number)
{
    RepairSettlementProposal p;
    const QString dh = number.trimmed();
    fillReceivable(db, dh, p);
    const Receipts before = receiptsOf(db, dh);
    p.earlier = before.received;
    p.discount = before.count > 0 ? before.discount : 0;
    p.received = held(p.receivable - p.discount);
    return p;
}

double RepairSettlementReceived(double receivable, const QString& discountText)
{
    const TypedNumber discount = ReadTypedNumber(discountText, NumberKind::Money, QString());
    return held(receivable - (discount.ok && discount.value > 0 ? discount.value : 0));
}

QString RepairDiscountRefusal(const QString& discountText)
{
    const TypedNumber discount = ReadTypedNumber(discountText, NumberKind::Money, QStringLiteral("优惠金额"));
    if (discount.outOfRange)
        return discount.refusal;
    if ((discount.ok && discount.value < 0) || (discount.formRefused && discount.read < 0))
        return QStringLiteral("请输入数字！");
    // A figure finer than an amount holds is a discount all the same: refused, never settled as
    // no discount.
    if (discount.formRefused)
        return discount.refusal;
    return {};
}

bool SettleRepairOrder(Database& db, const QString& number, const QString& accountName, const QString& discountText,
                       std::optional<double> shownReceivable, const RepairOrderRead& shown)
{
    const QString dh = number.trimmed();
    const QString account = accountName.trimmed();
    const QVariantMap order{{QStringLiteral("dh"), dh}};
    try {
        if (db.scalar(QStringLiteral("SELECT zt FROM wxhz WHERE dh = :dh"), order).toString().trimmed()
            == RepairState::settled()) {
            Messages::information(QStringLiteral("已结算！"));
            return false;
        }
        if (account.isEmpty()) {
            Messages::information(QStringLiteral("收款方式不能为空！"));
            return false;
        }
        const QVariant accountCode =
            db.scalar(QStringLiteral("SELECT bh FROM yhzh WHERE mc = :mc ORDER BY bh"), {{QStringLiteral("mc"), account}});
        if (!accountCode.isValid()) {
            Messages::information(QStringLiteral("收款方式不存在！"));
            return false;
        }
        if (const QString refusal = RepairDiscountRefusal(discountText); !refusal.isEmpty()) {
            Messages::information(refusal);
            return false;
        }

        Transaction transaction(db);
        // What the receipt will name (the order's customer and clerk, the account, the maker) is
        // held before the order, as every write holds what it names before its own rows.
        {
            QSqlQuery named = db.run(QStringLiteral("SELECT wlid, jbrid FROM wxhz WHERE dh = :dh"), order);
            QVariantMap receipt{{QStringLiteral("yhzhid"), accountCode.toString()}, {QStringLiteral("zdrid"), G.LoginUserId}};
            if (named.next()) {
                receipt.insert(QStringLiteral("wlid"), named.value(0).toString());
                receipt.insert(QStringLiteral("jbrid"), named.value(1).toString());
            }
            named.finish();
            HoldNamedMasters(db, QStringLiteral("ywhz"), {receipt}, QLatin1String(kReceiptKind));
        }
        // The order is held as the window showed it: the receipt is written to its customer, and
        // one deleted or given another vehicle or customer since is not settled from here.
        RequireRepairOrderAsRead(db, shown);
        // The move holds the order's row: a second workstation settling it waits, then is refused.
        if (!MoveRepairOrder(db, dh, RepairMove::Settle))
            return false;
        RepairSettlementProposal p;
        fillReceivable(db, dh, p);
        // The lines are summed behind the order's row, which every save of its lines holds too:
        // what is booked is what the dialog showed, or nothing.
        if (shownReceivable && differs(p.receivable, roundMoney(*shownReceivable))) {
            Messages::information(RepairStateChangedMessage());
            return false;
        }
        const Receipts before = receiptsOf(db, dh);
        const double received = RepairSettlementReceived(p.receivable, discountText);
        // The discount is booked as typed (ReadTypedNumber refuses more decimals than an amount
        // holds), and so is what it leaves to receive: nothing is rounded to the cent here.
        const double discount = held(p.receivable - received);
        const double further = held(received - before.received);
        const double furtherDiscount = held(discount - before.discount);
        if (before.count == 0 || further != 0 || furtherDiscount != 0) {
            // Dated on the settlement's day, the working date its number is taken from.
            QSqlQuery h = db.run(QStringLiteral("SELECT wlid, wldw, jbrid, jbr, jsrq FROM wxhz WHERE dh = :dh"), order);
            if (!h.next())
                throw DbError(RepairStateChangedMessage());
            InnerDocument receipt;
            receipt.kind = QLatin1String(kReceiptKind);
            receipt.kindName = QStringLiteral("其他收款单");
            receipt.prefix = QStringLiteral("QS");
            receipt.header = {
                {QStringLiteral("pjh"), dh},
                {QStringLiteral("rq"), h.value(4).toString().left(10)},
                {QStringLiteral("wlid"), h.value(0).toString()},
                {QStringLiteral("wldw"), h.value(1).toString()},
                {QStringLiteral("jbrid"), h.value(2).toString()},
                {QStringLiteral("jbr"), h.value(3).toString()},
                {QStringLiteral("zdrid"), G.LoginUserId},
                {QStringLiteral("zdr"), G.LoginUserName},
                {QStringLiteral("yhzhid"), accountCode.toString()},
                {QStringLiteral("yhzh"), account},
                {QStringLiteral("je"), further},
                {QStringLiteral("xszr"), furtherDiscount},
                {QStringLiteral("xz"), 0},
                {QStringLiteral("sh"), 0},
                {QStringLiteral("sppddh"), QString()},
                {QStringLiteral("bz"), QStringLiteral("维修结算单(%1)").arg(dh)},
            };
            // Its account, customer and clerk are held as stored until the commit.
            WriteInnerDocument(db, receipt);
        }
        transaction.commit();
        return true;
    } catch (const DbError& e) {
        if (e.isStale()) {
            Messages::information(RepairRefusalMessage(e));
            return false;
        }
        // A record the receipt names (the account, the customer, the clerk) deleted meanwhile: the
        // message names it.
        if (e.isRelatedChange()) {
            Messages::information(e.message());
            return false;
        }
        Messages::information(QStringLiteral("结算失败：%1").arg(e.message()));
        return false;
    }
}
