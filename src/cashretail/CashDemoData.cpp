/*
 * Fills the cash part of a demo account set in two ways. Items and opening balances are inserted
 * straight into szfl and ywhz, while income, expense and transfer documents go through their
 * windows, so the windows' own defaults, checks and totals shape the rows. The rows come first
 * because the documents look their items up by name. Each document is entered by save, which moves
 * the global work date to the document's day and answers message boxes by itself; fill puts the
 * work date back at the end.
 */
#include "CashDemoData.h"

#include "Database.h"
#include "DbError.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "Query.h"
#include "Settings.h"
#include "Tfrm_qtsrd.h"
#include "Tfrm_qtzcd.h"
#include "Tfrm_yhcqkd.h"
#include "WindowRegistry.h"

#include <QDate>
#include <functional>
#include <vector>

namespace CashDemoData {
namespace {

// One income or expense item. Its full code is the parent's full code followed by its own level
// code, so a parent is named by full code and not by level code.
struct Item {
    const char* code;    // level code
    const char* parent;  // full code of the parent, "0" at the top
    const char* name;
};

// The item text is a part of the item's name: 租金 stands for 租金收入 and 燃油 for 车辆燃油. The amount is
// text because it is entered like typed input.
struct Line {
    const char* item;  // typed into the item cell
    const char* amount;
};

// The input for one income or expense document. It has no date, number or total: daysBack gives
// the date, and the window supplies the rest.
struct Document {
    int daysBack;
    const char* department;
    const char* handler;
    const char* account;  // account code
    const char* voucher;
    const char* remark;
    std::vector<Line> lines;
};

// Inserts without looking for existing rows, so it expects an account set that does not have these
// items yet.
void writeItems(Database& db)
{
    const Item items[] = {{"01", "0", "营业外收入"}, {"01", "01", "废旧物资变卖"}, {"02", "01", "租金收入"},
                          {"03", "01", "利息收入"},   {"02", "0", "管理费用"},     {"01", "02", "房租"},
                          {"02", "02", "水电费"},     {"03", "02", "办公用品"},   {"04", "02", "员工工资"},
                          {"03", "0", "营业费用"},   {"01", "03", "广告费"},     {"02", "03", "车辆燃油"}};
    for (const Item& i : items) {
        const QString parent = QString::fromLatin1(i.parent);
        // The top marker "0" is not part of a code: level 02 under "0" becomes 02, while level 02
        // under 01 becomes 0102. sjbm still stores "0" for a top item.
        const QString code = (parent == QLatin1String("0") ? QString() : parent) + QString::fromLatin1(i.code);
        db.exec(QStringLiteral("insert into szfl (bm, bjbm, sjbm, flmc) values (:bm, :bjbm, :sjbm, :flmc)"),
                {{"bm", code}, {"bjbm", QString::fromLatin1(i.code)}, {"sjbm", parent}, {"flmc", QString::fromUtf8(i.name)}});
    }
}

// Writes one 04 row per account, which AccountLedger reads as the opening balance. There is no
// document number and no partner, and the date is the opening date cut to its ten characters
// yyyy-MM-dd.
void writeOpenings(Database& db)
{
    const struct {
        const char* account;
        const char* name;
        double amount;
    } openings[] = {{"01", "现金", 8500}, {"02", "工商银行基本户", 156000}, {"03", "建设银行一般户", 42000}};
    for (const auto& o : openings)
        db.exec(QStringLiteral("insert into ywhz (dh, djlx, rq, yhzhid, yhzh, je, bz, wlid, wldw, zdr, zdrid, sh, xz) "
                               "values ('', '04', :rq, :id, :name, :je, :bz, '', '', :zdr, :zdrid, 0, 0)"),
                {{"rq", G.OpeningDate.left(10)},
                 {"id", QString::fromLatin1(o.account)},
                 {"name", QString::fromUtf8(o.name)},
                 {"je", o.amount},
                 {"bz", QStringLiteral("期初余额")},
                 {"zdr", G.LoginUserName},
                 {"zdrid", G.LoginUserId}});
}

// Enters one document dated daysBack before today (not before the opening date) in its window,
// the way a clerk does: 新增, the fields filled by fill, 保存.
void save(DocumentWindow* w, int daysBack, const QDate& today, const std::function<void()>& fill)
{
    // With the opening on 2026-01-01 and today 2026-01-20, 40 days back is 2025-12-11 and becomes
    // 2026-01-01. Without this limit the save check on the opening date would refuse the document.
    QDate date = today.addDays(-daysBack);
    const QDate opening = QDate::fromString(G.OpeningDate, Qt::ISODate);
    if (opening.isValid() && date < opening)
        date = opening;
    // No fill function sets rq, so the work date must be right before the new document is started.
    // The current period is derived again to go with it.
    G.WorkDate = date.toString(Qt::ISODate);
    SetCurrentPeriod();

    QString last;
    // Nobody is there to answer, so each box gets Yes or Ok at once. The last text is kept because
    // it tells why a save was refused.
    const Messages::Responder previous = Messages::setResponder([&last](const Messages::Box& box) {
        last = box.text;
        return box.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::Answer::Ok;
    });
    w->ToolButton1Click();
    fill();
    w->ToolButton4Click();
    // Restored before the check below can throw, since the responder refers to the local variable
    // last.
    Messages::setResponder(previous);
    // A saved document is back in Browse; any other state means that the save was refused.
    // Throwing stops the demo build instead of leaving a gap in its data.
    if (w->editState() != DocumentWindow::EditState::Browse)
        throw DbError(QStringLiteral("演示数据：%1 未能保存：%2").arg(w->config().caption, last));
}

// Reads the name from the account file, so that the name stored in a header agrees with its code.
QString accountName(Database& db, const char* code)
{
    Query accounts(&db);
    accounts.open(QStringLiteral("select mc from yhzh where bh = :bh"), {{"bh", QString::fromLatin1(code)}});
    return accounts.str(QStringLiteral("mc"));
}

// Enters one income or expense document: the header fields first, then its lines one after
// another. Both kinds share CashItemDocument, so one function serves both windows.
void enter(CashItemDocument* w, const Document& d, const QDate& today)
{
    save(w, d.daysBack, today, [&] {
        w->commitField(QStringLiteral("bm"), QString::fromUtf8(d.department));
        w->commitField(QStringLiteral("jbr"), QString::fromUtf8(d.handler));
        Query* header = w->config().header;
        // Code and name are written as a pair. AccountLedger finds the money by yhzhid, while the
        // window's required check looks at yhzh.
        header->setValue(QStringLiteral("yhzhid"), QString::fromLatin1(d.account));
        header->setValue(QStringLiteral("yhzh"), accountName(*header->database(), d.account));
        w->commitField(QStringLiteral("pjh"), QString::fromUtf8(d.voucher));
        w->commitField(QStringLiteral("bz"), QString::fromUtf8(d.remark));
        Query* lines = w->config().lines;
        for (const Line& l : d.lines) {
            w->N1Click();
            // The grid must stand on the line just added, because the handlers called below take
            // no row and work on the current one.
            w->DBGridEh1->setCurrentIndex(w->DBGridEh1->model()->index(lines->row(), 0));
            // The typed text has to be in the cell before the two handlers run; they then turn it
            // into an item, as when a clerk types and presses Enter.
            lines->setValue(QStringLiteral("mc"), QString::fromUtf8(l.item));
            w->lineCodeTyped(QString());
            w->lineEnterPressed();
            lines->setValue(QStringLiteral("je"), QString::fromLatin1(l.amount));
            // Setting the value alone is not an edit, so the window is told of it as the grid
            // would do after typing.
            w->lineCellEdited(QStringLiteral("je"), QString::fromLatin1(l.amount));
        }
    });
}

// A transfer from one account into another.
void enterTransfer(Tfrm_yhcqkd* w, int daysBack, const char* from, const char* to, const char* amount,
                   const char* remark, const QDate& today)
{
    // A transfer has no lines: its amount is a header field, entered directly instead of being
    // summed.
    save(w, daysBack, today, [&] {
        w->commitField(QStringLiteral("bm"), QStringLiteral("财务部"));
        w->commitField(QStringLiteral("jbr"), QStringLiteral("孙丽"));
        Query* header = w->config().header;
        // The paying account goes into yhzhid and the receiving one into yhzhid1, the two columns
        // that the ledger's pair of 22 events reads.
        header->setValue(QStringLiteral("yhzhid"), QString::fromLatin1(from));
        header->setValue(QStringLiteral("yhzh"), accountName(*header->database(), from));
        header->setValue(QStringLiteral("yhzhid1"), QString::fromLatin1(to));
        header->setValue(QStringLiteral("yhzh1"), accountName(*header->database(), to));
        w->commitField(QStringLiteral("je"), QString::fromLatin1(amount));
        w->commitField(QStringLiteral("bz"), QString::fromUtf8(remark));
    });
}

} // namespace

void fill(Database& db)
{
    // Settings are read from this account set before any window is used, since the required checks
    // for department and handler depend on them.
    LoadSystemSettings();
    writeItems(db);
    writeOpenings(db);

    // save overwrites G.WorkDate for each document, so the day is kept here: it is the base for
    // every daysBack and is restored at the end.
    const QString workDate = G.WorkDate;
    const QDate today = QDate::fromString(workDate, Qt::ISODate);
    auto* income = WindowRegistry::instance<Tfrm_qtsrd>();
    auto* expense = WindowRegistry::instance<Tfrm_qtzcd>();
    auto* transfer = WindowRegistry::instance<Tfrm_yhcqkd>();
    // The windows work on datasets of the data module, which must be open before a document can be
    // added. Each is limited to its own kind because all three share the table ywhz.
    income->config().header->open(QStringLiteral("select * from ywhz where djlx = '20' order by rq, id"));
    expense->config().header->open(QStringLiteral("select * from ywhz where djlx = '21' order by rq, id"));
    transfer->config().header->open(QStringLiteral("select * from ywhz where djlx = '22' order by rq, id"));

    // These documents alone take account 01 from its opening 8500 to 2204: +680, -5000, -1556,
    // -420. Mind this when changing amounts or days, so that the cash does not fall below zero.
    enter(income, {40, "配件部", "赵敏", "01", "", "废旧机油桶、旧电瓶变卖", {{"废旧物资", "680"}}}, today);
    enter(income, {28, "财务部", "孙丽", "02", "ZP0031", "门面出租", {{"租金", "3500"}, {"利息", "126.4"}}}, today);
    enter(expense, {30, "财务部", "孙丽", "02", "ZP0032", "本月房租水电", {{"房租", "6000"}, {"水电", "1280.5"}}}, today);
    enter(expense, {12, "前台接待部", "孙丽", "01", "", "", {{"办公用品", "356"}, {"广告", "1200"}}}, today);
    enter(expense, {4, "维修车间", "孙丽", "01", "", "救援车加油", {{"燃油", "420"}}}, today);
    enterTransfer(transfer, 20, "01", "02", "5000", "营业款存入银行", today);

    // Later demo steps count their days back from this date too, so they must not inherit the last
    // document's.
    G.WorkDate = workDate;
    SetCurrentPeriod();
}

} // namespace CashDemoData
