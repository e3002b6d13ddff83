/*
 * Fills an account set with sample purchasing documents by driving the document windows
 * themselves. Orders come first because receipts need their numbers, then receipts, returns and
 * payments, since a settlement needs stored documents to settle. Opening payables are entered
 * last. The sequence follows these dependencies and not the dates, so a payment dated 15 days back
 * is entered after a return dated 3 days back.
 */
#include "PurchasingDemoData.h"

#include "Database.h"
#include "DemoDocumentEntry.h"
#include "GlobalState.h"
#include "Query.h"
#include "Settings.h"
#include "Tfrm_cgd.h"
#include "Tfrm_cgdd.h"
#include "Tfrm_cgfkd.h"
#include "Tfrm_cgthd.h"
#include "Tfrm_qtfkd.h"
#include "Tfrm_yfqcd.h"
#include "WindowRegistry.h"

namespace PurchasingDemoData {

void fill(Database& db)
{
    Q_UNUSED(db);
    using namespace DemoDocumentEntry;
    Answers answers;
    LoadSystemSettings();
    // Copied before workOn is first used, because every age below counts back from this one date
    // and G.WorkDate is restored from it later.
    const QString workDate = G.WorkDate;
    const QDate today = QDate::fromString(workDate, Qt::ISODate);

    auto* orders = WindowRegistry::instance<Tfrm_cgdd>();
    auto* receipts = WindowRegistry::instance<Tfrm_cgd>();
    auto* returns = WindowRegistry::instance<Tfrm_cgthd>();
    orders->config().header->open(QStringLiteral("select * from ywhz where djlx = '05' order by rq, id"));
    receipts->config().header->open(QStringLiteral("select * from ywhz where djlx = '06' order by rq, id"));
    returns->config().header->open(QStringLiteral("select * from ywhz where djlx = '07' order by rq, id"));

    workOn(today, 60);
    // The number is kept for the two deliveries below; the deposit of 5000 is what the last
    // settlement draws on.
    const QString oilOrder =
        enter(orders, {"GY003", "油品库", "配件部", "赵敏", "02", "5000", "季度机油备货"},
              {{"JY001", 40, 298}, {"JY003", 24, 318}, {"BSY01", 24, 58}}, answers);
    workOn(today, 45);
    const QString partsOrder = enter(orders, {"GY001", "配件总库", "配件部", "赵敏", "", "", "滤清器、刹车片补货"},
                                     {{"JL002", 100, 22}, {"RY001", 40, 55}, {"SCP01", 20, 160}, {"HHS02", 80, 45}},
                                     answers);
    workOn(today, 20);
    enter(orders, {"GY004", "轮胎库", "配件部", "周杰", "", "", "冬季轮胎"}, {{"LT001", 16, 520}, {"LT003", 12, 360}},
          answers);

    // The oil arrives in two deliveries; the parts order at once.
    workOn(today, 50);
    // Only 30 of the 40 ordered JY001 arrive, so the order stays open for the second delivery.
    fulfilOrder(receipts, oilOrder, {"GY003", "油品库", "配件部", "赵敏", "", "", "第一批到货"}, answers,
                 {{"JY001", 30, 0}});
    workOn(today, 35);
    fulfilOrder(receipts, partsOrder, {"GY001", "配件总库", "配件部", "赵敏", "", "", ""}, answers);
    workOn(today, 25);
    // The goods come to 5590 and 2000 is paid on the spot, which leaves 3590 owed.
    enter(receipts, {"GY002", "配件总库", "配件部", "赵敏", "01", "2000", "现款提货"},
          {{"JL001", 100, 28}, {"KL001", 30, 45}, {"KT001", 30, 48}}, answers);
    workOn(today, 10);
    enter(receipts, {"GY005", "配件总库", "配件部", "周杰", "", "", ""}, {{"XDC01", 6, 420}, {"XDC02", 8, 300}},
          answers);
    workOn(today, 5);
    // Names no lines, unlike the first delivery, so that one has to be stored before this call.
    fulfilOrder(receipts, oilOrder, {"GY003", "油品库", "配件部", "赵敏", "", "", "第二批到货"}, answers);

    workOn(today, 8);
    enter(returns, {"GY001", "配件总库", "配件部", "赵敏", "", "", "刹车片质量问题退回"}, {{"SCP01", 2, 160}}, answers);
    workOn(today, 3);
    // The refund equals the goods returned, 5 x 45 = 225, so this return leaves nothing to settle.
    enter(returns, {"GY002", "配件总库", "配件部", "赵敏", "01", "225", "空滤多发退回"}, {{"KL001", 5, 45}}, answers);

    auto* payments = WindowRegistry::instance<Tfrm_qtfkd>();
    payments->config().header->open(QStringLiteral("select * from ywhz where djlx = '27' order by rq, id"));
    workOn(today, 15);
    enter(payments, {"GY004", "", "财务部", "孙丽", "02", "800", "轮胎运费"}, {}, answers);

    // Payments: the parts supplier is paid in full, receipt less return; the oil supplier in part,
    // with some of the prepayment of its order.
    auto* settlements = WindowRegistry::instance<Tfrm_cgfkd>();
    settlements->config().header->open(QStringLiteral("select * from ywhz where djlx = '08' order by rq, id"));
    workOn(today, 4);
    // The amount is left blank: the receipt of 11200 less the return of 320 makes 10880.
    settle(settlements, {"GY001", "", "财务部", "孙丽", "02", "", "结清配件货款", "fkje"}, "", answers);
    workOn(today, 2);
    // The 3000 offset stays within the order's 5000 deposit and leaves 2000 of prepayment.
    settle(settlements, {"GY003", "", "财务部", "孙丽", "02", "12000", "机油货款", "fkje"}, "3000", answers);

    // What was owed before the opening date.
    auto* openings = WindowRegistry::instance<Tfrm_yfqcd>();
    openings->config().header->open(QStringLiteral("select * from ywhz where djlx = '03' order by rq, id"));
    G.WorkDate = workDate;
    // An opening date of 2024-01-01 gives 2023-12-31.
    const QString beforeOpening = QDate::fromString(G.OpeningDate, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    for (const Header& h : {Header{"GY001", "", "财务部", "孙丽", "", "12000", "上年结转"},
                            Header{"GY003", "", "财务部", "孙丽", "", "8600", "上年结转"}}) {
        openings->ToolButton1Click();
        // Set by hand because these documents must carry the day before the opening date and not
        // the work date.
        openings->config().header->setValue(QStringLiteral("rq"), beforeOpening);
        fillHeader(openings, h);
        save(openings, answers);
    }

    // The session ends on the work date it started with, before the current period is set.
    G.WorkDate = workDate;
    SetCurrentPeriod();
}

} // namespace PurchasingDemoData
