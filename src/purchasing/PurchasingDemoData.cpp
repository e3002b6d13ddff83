#include "PurchasingDemoData.h"

#include "Database.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Query.h"
#include "Settings.h"
#include "Tfrm_cgd.h"
#include "Tfrm_cgdd.h"
#include "Tfrm_cgddxz.h"
#include "Tfrm_cgdxz.h"
#include "Tfrm_cgfkd.h"
#include "Tfrm_cgthd.h"
#include "Tfrm_qtfkd.h"
#include "Tfrm_yfqcd.h"
#include "WindowRegistry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <vector>

namespace PurchasingDemoData {
namespace {

struct Line {
    const char* code;
    int quantity;
    double price;
};

struct Header {
    const char* supplier;    // typed into the supplier box
    const char* warehouse;
    const char* department;
    const char* handler;
    const char* account;     // code of the account paying (or refunded into), "" for none
    const char* amount;      // typed into the amount box
    const char* remark;
};

// Every box the windows show is answered as an operator who goes on would answer it; the last
// text is kept for the error of a document that did not save.
class Answers {
public:
    Answers()
    {
        m_previous = Messages::setResponder([this](const Messages::Box& box) {
            m_last = box.text;
            return box.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::Answer::Ok;
        });
    }
    ~Answers() { Messages::setResponder(m_previous); }
    QString last() const { return m_last; }

private:
    Messages::Responder m_previous;
    QString m_last;
};

// Dates of the documents: some days before the working date, never before the opening date.
void workOn(const QDate& today, int daysBack)
{
    QDate date = today.addDays(-daysBack);
    const QDate opening = QDate::fromString(G.OpeningDate, Qt::ISODate);
    if (opening.isValid() && date < opening)
        date = opening;
    G.WorkDate = date.toString(Qt::ISODate);
    SetCurrentPeriod();
}

void fillHeader(DocumentWindow* w, const Header& h)
{
    w->commitField(QStringLiteral("wldw"), QString::fromUtf8(h.supplier));
    if (w->editorOf(QStringLiteral("ck")))
        w->commitField(QStringLiteral("ck"), QString::fromUtf8(h.warehouse));
    w->commitField(QStringLiteral("bm"), QString::fromUtf8(h.department));
    w->commitField(QStringLiteral("jbr"), QString::fromUtf8(h.handler));
    Query* header = w->config().header;
    if (*h.account) {
        Query accounts(header->database());
        accounts.open(QStringLiteral("select mc from yhzh where bh = :bh"), {{"bh", QString::fromUtf8(h.account)}});
        header->setValue(QStringLiteral("yhzhid"), QString::fromUtf8(h.account));
        header->setValue(QStringLiteral("yhzh"), accounts.str(QStringLiteral("mc")));
    }
    const QString amountField = w->editorOf(QStringLiteral("fkje")) ? QStringLiteral("fkje") : QStringLiteral("je");
    w->commitField(amountField, QString::fromUtf8(h.amount));
    w->commitField(QStringLiteral("bz"), QString::fromUtf8(h.remark));
}

// A goods line typed into the grid: the code, Enter, the quantity and the price.
void typeLine(DocumentWindow* w, const Line& line)
{
    w->N1Click();
    Query* lines = w->config().lines;
    lines->setValue(QStringLiteral("bh"), QString::fromLatin1(line.code));
    w->lineCodeTyped(QString());
    w->lineEnterPressed();
    w->lineCellEdited(QStringLiteral("sl"), QString::number(line.quantity));
    w->lineCellEdited(QStringLiteral("dj"), QString::number(line.price, 'f', 2));
}

void save(DocumentWindow* w, const Answers& answers)
{
    w->ToolButton4Click();
    if (w->editState() != DocumentWindow::EditState::Browse)
        throw DbError(QStringLiteral("演示数据：%1 %2 未能保存：%3")
                          .arg(w->config().caption, w->config().header->str(QStringLiteral("dh")), answers.last()));
}

QString enter(DocumentWindow* w, const Header& header, const std::vector<Line>& lines, const Answers& answers)
{
    w->ToolButton1Click();
    fillHeader(w, header);
    for (const Line& line : lines)
        typeLine(w, line);
    save(w, answers);
    return w->config().header->str(QStringLiteral("dh"));
}

// A receipt of what is still open on an order, through 选单.
void receiveOrder(Tfrm_cgd* w, const QString& orderNo, const Header& header, const Answers& answers,
                  const std::vector<Line>& changedQuantities = {})
{
    w->ToolButton1Click();
    fillHeader(w, header);
    auto* pick = WindowRegistry::instance<Tfrm_cgddxz>();
    pick->setReceipt(w);
    pick->prepare();
    pick->DBDateTimeEditEh1->setDate(QDate::fromString(G.OpeningDate, Qt::ISODate));
    pick->DBDateTimeEditEh2->setDate(QDate::fromString(G.WorkDate, Qt::ISODate));
    pick->DBEditEh2->setText(orderNo);
    pick->BitBtn1Click();
    pick->BitBtn2Click();
    pick->BitBtn4Click();
    Query* lines = w->config().lines;
    for (const Line& line : changedQuantities)
        if (lines->locate(QStringLiteral("bh"), QString::fromLatin1(line.code)))
            w->lineCellEdited(QStringLiteral("sl"), QString::number(line.quantity));
    save(w, answers);
}

// A payment of the supplier's open receipts and returns, all of them picked with 选单 and the
// amounts given by 自动分配; with no amount typed the payment settles them all.
void pay(Tfrm_cgfkd* w, const Header& header, const char* offset, const Answers& answers)
{
    w->ToolButton1Click();
    fillHeader(w, header);
    if (*offset)
        w->commitField(QStringLiteral("yfcd"), QString::fromLatin1(offset));
    auto* pick = WindowRegistry::instance<Tfrm_cgdxz>();
    pick->setAllocations(w->allocations());
    pick->prepare();
    pick->DBDateTimeEditEh1->setDate(QDate::fromString(G.OpeningDate, Qt::ISODate));
    pick->DBDateTimeEditEh2->setDate(QDate::fromString(G.WorkDate, Qt::ISODate));
    pick->BitBtn1Click();
    pick->BitBtn2Click();
    pick->BitBtn4Click();
    w->BitBtn15Click();
    save(w, answers);
}

} // namespace

void fill(Database& db)
{
    Q_UNUSED(db);
    Answers answers;
    LoadSystemSettings();
    const QString workDate = G.WorkDate;
    const QDate today = QDate::fromString(workDate, Qt::ISODate);

    auto* orders = WindowRegistry::instance<Tfrm_cgdd>();
    auto* receipts = WindowRegistry::instance<Tfrm_cgd>();
    auto* returns = WindowRegistry::instance<Tfrm_cgthd>();
    orders->config().header->open(QStringLiteral("select * from ywhz where djlx = '05' order by rq, id"));
    receipts->config().header->open(QStringLiteral("select * from ywhz where djlx = '06' order by rq, id"));
    returns->config().header->open(QStringLiteral("select * from ywhz where djlx = '07' order by rq, id"));

    workOn(today, 60);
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
    receiveOrder(receipts, oilOrder, {"GY003", "油品库", "配件部", "赵敏", "", "", "第一批到货"}, answers,
                 {{"JY001", 30, 0}});
    workOn(today, 35);
    receiveOrder(receipts, partsOrder, {"GY001", "配件总库", "配件部", "赵敏", "", "", ""}, answers);
    workOn(today, 25);
    enter(receipts, {"GY002", "配件总库", "配件部", "赵敏", "01", "2000", "现款提货"},
          {{"JL001", 100, 28}, {"KL001", 30, 45}, {"KT001", 30, 48}}, answers);
    workOn(today, 10);
    enter(receipts, {"GY005", "配件总库", "配件部", "周杰", "", "", ""}, {{"XDC01", 6, 420}, {"XDC02", 8, 300}},
          answers);
    workOn(today, 5);
    receiveOrder(receipts, oilOrder, {"GY003", "油品库", "配件部", "赵敏", "", "", "第二批到货"}, answers);

    workOn(today, 8);
    enter(returns, {"GY001", "配件总库", "配件部", "赵敏", "", "", "刹车片质量问题退回"}, {{"SCP01", 2, 160}}, answers);
    workOn(today, 3);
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
    pay(settlements, {"GY001", "", "财务部", "孙丽", "02", "", "结清配件货款"}, "", answers);
    workOn(today, 2);
    pay(settlements, {"GY003", "", "财务部", "孙丽", "02", "12000", "机油货款"}, "3000", answers);

    // What was owed before the opening date.
    auto* openings = WindowRegistry::instance<Tfrm_yfqcd>();
    openings->config().header->open(QStringLiteral("select * from ywhz where djlx = '03' order by rq, id"));
    G.WorkDate = workDate;
    const QString beforeOpening = QDate::fromString(G.OpeningDate, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    for (const Header& h : {Header{"GY001", "", "财务部", "孙丽", "", "12000", "上年结转"},
                            Header{"GY003", "", "财务部", "孙丽", "", "8600", "上年结转"}}) {
        openings->ToolButton1Click();
        openings->config().header->setValue(QStringLiteral("rq"), beforeOpening);
        fillHeader(openings, h);
        save(openings, answers);
    }

    G.WorkDate = workDate;
    SetCurrentPeriod();
}

} // namespace PurchasingDemoData
