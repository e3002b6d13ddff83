/*
 * Deletes documents from an account set, either all but the openings or by kind and date range.
 * Clearing by kind finds the lines through their headers, so there the lines go first. The two
 * entry points ClearAccountSet and ClearDocuments each put one transaction around their deletes
 * and commit last. DeleteDocumentsOfKind opens none, so a caller that uses it directly and needs
 * all or nothing must bring its own.
 */
#include "DataClearing.h"

#include "Database.h"

const QList<ClearingItem>& clearingItems()
{
    // Kind 99 appears four times, told apart only by `repairState`; a non-empty state is what
    // sends an item down the work-order path of DeleteDocumentsOfKind.
    static const QList<ClearingItem> items{
        {QStringLiteral("采购订单"), QStringLiteral("05"), {}},
        {QStringLiteral("采购入库单"), QStringLiteral("06"), {}},
        {QStringLiteral("采购退货单"), QStringLiteral("07"), {}},
        {QStringLiteral("采购付款单"), QStringLiteral("08"), {}},
        {QStringLiteral("其他付款单"), QStringLiteral("27"), {}},
        {QStringLiteral("销售订单"), QStringLiteral("09"), {}},
        {QStringLiteral("销售出库单"), QStringLiteral("10"), {}},
        {QStringLiteral("销售退货单"), QStringLiteral("11"), {}},
        {QStringLiteral("销售收款单"), QStringLiteral("12"), {}},
        {QStringLiteral("其他收款单"), QStringLiteral("26"), {}},
        {QStringLiteral("零售POS单"), QStringLiteral("13"), {}},
        {QStringLiteral("零售POS退货单"), QStringLiteral("23"), {}},
        {QStringLiteral("其他入库单"), QStringLiteral("14"), {}},
        {QStringLiteral("其他出库单"), QStringLiteral("15"), {}},
        {QStringLiteral("领料单"), QStringLiteral("24"), {}},
        {QStringLiteral("退料单"), QStringLiteral("25"), {}},
        {QStringLiteral("商品调拨单"), QStringLiteral("16"), {}},
        {QStringLiteral("商品盘点单"), QStringLiteral("17"), {}},
        {QStringLiteral("盘盈入库单"), QStringLiteral("18"), {}},
        {QStringLiteral("盘亏出库单"), QStringLiteral("19"), {}},
        {QStringLiteral("其他收入单"), QStringLiteral("20"), {}},
        {QStringLiteral("其他支出单"), QStringLiteral("21"), {}},
        {QStringLiteral("银行存取款单"), QStringLiteral("22"), {}},
        {QStringLiteral("接车单"), QStringLiteral("99"), QStringLiteral("待修")},
        {QStringLiteral("派工单"), QStringLiteral("99"), QStringLiteral("在修")},
        {QStringLiteral("完工单"), QStringLiteral("99"), QStringLiteral("已完工")},
        {QStringLiteral("出厂单"), QStringLiteral("99"), QStringLiteral("已出厂")},
    };
    return items;
}

void ClearAccountSet(Database& db)
{
    Transaction transaction(db);
    // None of these statements looks anything up in another table, so headers may go before their
    // lines here. Both document tables keep the openings by the same test on their own `djlx`.
    db.execAll({
        QStringLiteral("DELETE FROM ywhz WHERE djlx NOT IN ('01', '02', '03', '04')"),
        QStringLiteral("DELETE FROM ywmx WHERE djlx NOT IN ('01', '02', '03', '04')"),
        QStringLiteral("DELETE FROM wxhz"),
        QStringLiteral("DELETE FROM wxgzmx"),
        QStringLiteral("DELETE FROM wxxmmx"),
        QStringLiteral("DELETE FROM wxfymx"),
        QStringLiteral("DELETE FROM qczk"),
    });
    transaction.commit();
}

// With `to` = 2026-05-31 the bound `after` is "2026-06-01", so a header dated "2026-05-31
// 18:00:00" still sorts below it and is deleted.
void DeleteDocumentsOfKind(Database& db, const ClearingItem& item, const QDate& from, const QDate& to)
{
    // Dates are ISO text: "before the day after `to`" includes the whole of that day.
    QVariantMap params{{QStringLiteral("kind"), item.kind},
                       {QStringLiteral("from"), from.toString(Qt::ISODate)},
                       {QStringLiteral("after"), to.addDays(1).toString(Qt::ISODate)}};
    if (item.repairState.isEmpty()) {
        // Lines of kind K whose number belongs to a header of kind K in the range; 20 and 26
        // share their numbers, so the header's kind counts too.
        db.exec(QStringLiteral("DELETE FROM ywmx WHERE djlx = :kind AND dh IN "
                               "(SELECT dh FROM ywhz WHERE djlx = :kind AND rq >= :from AND rq < :after)"),
                params);
        // The headers go second: the subquery above reads them, and with the headers gone it would
        // find no numbers and the lines would stay.
        db.exec(QStringLiteral("DELETE FROM ywhz WHERE djlx = :kind AND rq >= :from AND rq < :after"), params);
        return;
    }
    params.insert(QStringLiteral("state"), item.repairState);
    // The same subquery picks the orders for each table of lines. It reads `wxhz`, so those rows
    // must stay until the last delete.
    const QString orders =
        QStringLiteral("(SELECT dh FROM wxhz WHERE djlx = :kind AND zt = :state AND rq >= :from AND rq < :after)");
    for (const char* lines : {"wxgzmx", "wxxmmx", "wxfymx", "qczk"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE dh IN %2").arg(QLatin1String(lines), orders), params);
    // The material lines go with their orders, so that a later order given a cleared number
    // does not adopt them.
    db.exec(QStringLiteral("DELETE FROM ywmx WHERE wxdjlx = '99' AND wxdh IN %1").arg(orders), params);
    db.exec(QStringLiteral("DELETE FROM wxhz WHERE djlx = :kind AND zt = :state AND rq >= :from AND rq < :after"), params);
}

void ClearDocuments(Database& db, const QList<ClearingItem>& items, const QDate& from, const QDate& to)
{
    Transaction transaction(db);
    // An item with nothing in the range, or one listed twice, just deletes no further rows; an
    // empty list commits without a change.
    for (const ClearingItem& item : items)
        DeleteDocumentsOfKind(db, item, from, to);
    transaction.commit();
}
