/*
 * Enters a small, connected set of sales documents through the real document windows. Orders come
 * first because their numbers are needed by the deliveries, and the return and the collections
 * build on those deliveries. The work date is shifted before the entries and put back at the end,
 * and the answers object is shared by all of them.
 */
#include "SalesDemoData.h"

#include "DemoDocumentEntry.h"
#include "GlobalState.h"
#include "Query.h"
#include "Settings.h"
#include "Tfrm_qtskd.h"
#include "Tfrm_xsd.h"
#include "Tfrm_xsdd.h"
#include "Tfrm_xsskd.h"
#include "Tfrm_xsthd.h"
#include "Tfrm_ysqcd.h"
#include "WindowRegistry.h"

namespace SalesDemoData {

void fill(Database& db)
{
    Q_UNUSED(db);
    using namespace DemoDocumentEntry;
    Answers answers;
    LoadSystemSettings();
    // Kept aside because the entries below run under other work dates; every offset is counted
    // from this one day.
    const QString workDate = G.WorkDate;
    const QDate today = QDate::fromString(workDate, Qt::ISODate);

    auto* orders = WindowRegistry::instance<Tfrm_xsdd>();
    auto* deliveries = WindowRegistry::instance<Tfrm_xsd>();
    auto* returns = WindowRegistry::instance<Tfrm_xsthd>();
    // Each window's header is opened on its own document kind before anything is entered through
    // it.
    orders->config().header->open(QStringLiteral("select * from ywhz where djlx = '09' order by rq, id"));
    deliveries->config().header->open(QStringLiteral("select * from ywhz where djlx = '10' order by rq, id"));
    returns->config().header->open(QStringLiteral("select * from ywhz where djlx = '11' order by rq, id"));

    // Orders of the fleet customers, delivered from what the purchases brought in.
    workOn(today, 30);
    // Each line gives goods, quantity and price: 12 x 398 + 6 x 88 = 5304, with a deposit of 1000.
    // The returned number links both later deliveries to this order.
    const QString fleetOrder = enter(orders, {"KH001", "油品库", "配件部", "周杰", "02", "1000", "车队季度保养用油"},
                                     {{"JY001", 12, 398}, {"BSY01", 6, 88}}, answers);
    workOn(today, 22);
    // 30 x 35 + 6 x 260 = 2610. With 1500 received on delivery and one 260 item returned, 850 is
    // left for the collection.
    const QString taxiOrder = enter(orders, {"KH002", "配件总库", "配件部", "周杰", "", "", "出租车队滤芯刹车片"},
                                    {{"JL002", 30, 35}, {"SCP01", 6, 260}}, answers);

    workOn(today, 28);
    // Names only 8 of the 12 ordered JY001, so the order stays partly open for the second
    // delivery.
    fulfilOrder(deliveries, fleetOrder, {"KH001", "油品库", "配件部", "周杰", "", "", "第一批送货"}, answers,
                {{"JY001", 8, 0}});
    workOn(today, 18);
    fulfilOrder(deliveries, taxiOrder, {"KH002", "配件总库", "配件部", "周杰", "02", "1500", ""}, answers);
    workOn(today, 12);
    // Sold without an order and paid in full: 4 x 45 + 2 x 23 = 226, the amount in the header.
    enter(deliveries, {"KH004", "配件总库", "配件部", "周杰", "01", "226", "门店零星批发"},
          {{"JL001", 4, 45}, {"KL001", 2, 23}}, answers);
    workOn(today, 6);
    fulfilOrder(deliveries, fleetOrder, {"KH001", "油品库", "配件部", "周杰", "", "", "第二批送货"}, answers);

    workOn(today, 4);
    enter(returns, {"KH002", "配件总库", "配件部", "周杰", "", "", "刹车片型号不符退回"}, {{"SCP01", 1, 260}}, answers);

    auto* receipts = WindowRegistry::instance<Tfrm_qtskd>();
    receipts->config().header->open(QStringLiteral("select * from ywhz where djlx = '26' order by rq, id"));
    workOn(today, 9);
    // There are no goods lines; the header's 600 is the whole document.
    enter(receipts, {"KH003", "", "财务部", "孙丽", "02", "600", "代收拖车费"}, {}, answers);

    // Collections: the taxi fleet settles its delivery less its return; the car fleet pays part of
    // its two deliveries, with the deposit of its order.
    auto* collections = WindowRegistry::instance<Tfrm_xsskd>();
    collections->config().header->open(QStringLiteral("select * from ywhz where djlx = '12' order by rq, id"));
    workOn(today, 3);
    settle(collections, {"KH002", "", "财务部", "孙丽", "02", "", "结清滤芯刹车片货款", "skje"}, "", answers);
    workOn(today, 2);
    // 3000 in money and 1000 of advance cover 4000 of the order's 5304, so this customer still
    // owes something in the reports.
    settle(collections, {"KH001", "", "财务部", "孙丽", "02", "3000", "车队保养用油货款", "skje"}, "1000", answers);

    // What customers owed before the opening date.
    auto* openings = WindowRegistry::instance<Tfrm_ysqcd>();
    openings->config().header->open(QStringLiteral("select * from ywhz where djlx = '02' order by rq, id"));
    G.WorkDate = workDate;
    // Openings are dated one day before the opening date: 2024-01-01 gives 2023-12-31.
    const QString beforeOpening = QDate::fromString(G.OpeningDate, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    for (const Header& h : {Header{"KH001", "", "财务部", "孙丽", "", "6800", "上年结转"},
                            Header{"KH003", "", "财务部", "孙丽", "", "15200", "上年结转"}}) {
        openings->ToolButton1Click();
        // The date is set after the button has started the new document and before the header is
        // filled and saved.
        openings->config().header->setValue(QStringLiteral("rq"), beforeOpening);
        fillHeader(openings, h);
        save(openings, answers);
    }

    // Set once more after the openings are saved, so the session ends on the date it began with
    // when the current period is set.
    G.WorkDate = workDate;
    SetCurrentPeriod();
}

} // namespace SalesDemoData
