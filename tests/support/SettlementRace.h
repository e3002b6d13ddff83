#pragma once
#include "AllocationLines.h"
#include "AllocationPickDialog.h"
#include "Arithmetic.h"
#include "Database.h"
#include "DocumentWindow.h"
#include "Query.h"
#include "SeatProcess.h"
#include "SettlementWindow.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QThread>
#include <cmath>
#include <functional>
#include <utility>

// The race and its seats serve both sides: tests/purchasing includes this file too.
// Several workstations at once on the documents that a settling document settles (a sales
// collection on deliveries and returns, a purchase payment on receipts and returns): two settle the
// same documents while a third changes or deletes one of them, each in its own window, all at the
// same moment. What they leave must hold whatever the order in which they came: no settling line
// names a document that is gone, no document is settled beyond its total, and each document's
// settled amount is what was paid with it plus what the stored settling lines give it.
namespace SettlementRace {

// One side: the settling document and the documents it settles.
struct Side {
    AllocationConfig allocations;  // what the settling document's lines settle
    QString settlementWindow;      // "Tfrm_xsskd"
    QString goodsWindow;           // "Tfrm_xsd": kind allocations.targets[0]
    QString returnWindow;          // "Tfrm_xsthd": kind allocations.targets[1]
    QString partner;               // the partner's name as typed ("客户甲")
    QString paidField;             // the money moved by the settling document ("skje")
};

// The goods document (or return) of `window`, entered and saved in its window under `number`: the
// partner, 一号库 and one line of A1 at 100. Its number, empty when it was not saved.
inline QString enterDocument(const QString& window, const QString& partner, const QString& number, int quantity);

// What a workstation is told to do: prepared first, each in its window as a clerk would, then done
// at once on "go":
//   "settle NUMBER LINK=AMOUNT,LINK=AMOUNT"
//                                         a new settling document under that number, of those lines
//                                         (选单, amounts, the money moved), 保存 on go;
//   "change KIND NUMBER QUANTITY"          the document shown, 修改, its line's quantity set, 保存 on go;
//   "delete KIND NUMBER"                   the document shown, 删除 (answered 是) on go;
//   "go MILLISECONDS"                      waits that long, then does what was prepared.
// A preparation answers "ready" or what was said; go answers what was said ("|" between messages).
inline QString act(const Side& side, const QString& command);

// Rounds of the race on the account set the data module is connected to, which holds the side's
// partner, 一号库, account 02 and goods A1 in stock. In each round this seat enters a goods document
// of 10 and a return of 5; this seat and a second one prepare a settlement of 600 on the goods
// document and −100 on the return; a third prepares `action` ("change": the goods document to 4,
// the return to 1; "delete") on the goods document in even rounds, on the return in odd ones; then
// the three act at once, each after a pause drawn at random. The seats are this program again,
// served by the initTestCase of `testClass` (see SeatProcess). Returns what went wrong on the way
// (a seat lost, a preparation refused), one text each; the stored documents are for faults().
inline QStringList run(const Side& side, const QString& testClass, const QString& testFunction, const QString& action, int rounds);

// The faults of the stored documents of the side, one text each: settling lines naming a document
// that is not stored, documents settled beyond their totals or not by the sum of their stored
// settling lines. Empty when everything holds.
inline QStringList faults(Database& db, const Side& side);

namespace detail {
// What the last preparation left to do on go.
inline std::function<void()>& pending()
{
    static std::function<void()> action;
    return action;
}

inline DocumentWindow* documentWindow(const QString& name)
{
    return qobject_cast<DocumentWindow*>(WindowRegistry::window(name));
}

inline QString windowOfKind(const Side& side, const QString& kind)
{
    return kind == side.allocations.targets.first().kind ? side.goodsWindow : side.returnWindow;
}

// A window left in entry by a refused save gives up what it holds (前单, answered 是).
inline void toBrowse(DocumentWindow* w)
{
    if (w->editState() == DocumentWindow::EditState::Browse)
        return;
    MessageRecorder messages;
    messages.queue(Messages::Answer::Yes);
    w->ToolButton6Click();
}

// The document shown in its window for browsing, as a drill-down shows it.
inline DocumentWindow* show(const QString& window, const QString& number)
{
    DocumentWindow* w = documentWindow(window);
    toBrowse(w);
    ModalDriver shown([](QDialog*) { return 0; });
    w->showDocument(number);
    return w;
}

inline QString said(const MessageRecorder& messages)
{
    return messages.texts().join(QLatin1Char('|'));
}

inline QString settle(const Side& side, const QString& documentNumber, const QString& lines)
{
    const AllocationConfig& a = side.allocations;
    auto* w = qobject_cast<SettlementWindow*>(WindowRegistry::window(side.settlementWindow));
    toBrowse(w);
    MessageRecorder messages;
    w->ToolButton1Click();
    w->commitField(QStringLiteral("dh"), documentNumber);
    w->commitField(QStringLiteral("wldw"), side.partner);
    w->config().header->setValue(QStringLiteral("yhzhid"), QStringLiteral("02"));
    w->config().header->setValue(QStringLiteral("yhzh"), QStringLiteral("工商银行"));
    QHash<QString, double> amounts;
    double total = 0;
    for (const QString& part : lines.split(QLatin1Char(','))) {
        const QString number = part.section(QLatin1Char('='), 0, 0);
        amounts.insert(number, part.section(QLatin1Char('='), 1).toDouble());
        total += amounts.value(number);
    }
    auto* pick = qobject_cast<AllocationPickDialog*>(WindowRegistry::window(a.pickDialog));
    pick->setAllocations(w->allocations());
    pick->prepare();
    pick->BitBtn1Click();
    Query* rows = pick->ado_pick;
    for (int r = 0; r < rows->recordCount(); ++r)
        if (amounts.contains(rows->valueAt(r, rows->fieldIndex(QStringLiteral("dh"))).toString().trimmed()))
            rows->setValueAt(r, rows->fieldIndex(QStringLiteral("xz")), 1);
    pick->BitBtn4Click();
    Query* l = w->config().lines;
    if (l->recordCount() != amounts.size())
        return QStringLiteral("picked %1 of %2 %3").arg(l->recordCount()).arg(amounts.size()).arg(said(messages));
    for (auto it = amounts.cbegin(); it != amounts.cend(); ++it) {
        l->locate(a.linkField, it.key());
        l->setValue(a.amountField, it.value());
    }
    w->commitField(side.paidField, Allocations::plain(roundMoney(total)));
    pending() = [w] { w->ToolButton4Click(); };
    return messages.texts().isEmpty() ? QStringLiteral("ready") : said(messages);
}

inline QString change(const Side& side, const QString& kind, const QString& number, const QString& quantity)
{
    MessageRecorder messages;
    DocumentWindow* w = show(windowOfKind(side, kind), number);
    w->ToolButton3Click();
    if (w->editState() != DocumentWindow::EditState::Edit)
        return said(messages);
    Query* l = w->config().lines;
    if (w->config().header->str(QStringLiteral("dh")).trimmed() != number || l->recordCount() != 1)
        return QStringLiteral("not shown: %1 with %2 lines").arg(w->config().header->str(QStringLiteral("dh"))).arg(l->recordCount());
    l->setRow(0);
    w->lineCellEdited(QStringLiteral("sl"), quantity);
    if (l->field(QStringLiteral("sl")).asInteger() != quantity.toInt())
        return QStringLiteral("not changed: %1").arg(l->str(QStringLiteral("sl")));
    pending() = [w] { w->ToolButton4Click(); };
    return messages.texts().isEmpty() ? QStringLiteral("ready") : said(messages);
}

inline QString remove(const Side& side, const QString& kind, const QString& number)
{
    DocumentWindow* w = show(windowOfKind(side, kind), number);
    if (w->config().header->str(QStringLiteral("dh")).trimmed() != number)
        return QStringLiteral("not shown");
    pending() = [w] { w->ToolButton2Click(); };
    return QStringLiteral("ready");
}
} // namespace detail

inline QString enterDocument(const QString& window, const QString& partner, const QString& number, int quantity)
{
    DocumentWindow* w = detail::documentWindow(window);
    detail::toBrowse(w);
    MessageRecorder messages;
    w->ToolButton1Click();
    w->commitField(QStringLiteral("dh"), number);
    w->commitField(QStringLiteral("wldw"), partner);
    if (w->editorOf(QStringLiteral("ck")))
        w->commitField(QStringLiteral("ck"), QStringLiteral("一号库"));
    w->N1Click();
    w->config().lines->setValue(QStringLiteral("bh"), QStringLiteral("A1"));
    w->lineCodeTyped(QString());
    w->lineEnterPressed();
    w->lineCellEdited(QStringLiteral("sl"), QString::number(quantity));
    w->lineCellEdited(QStringLiteral("dj"), QStringLiteral("100"));
    w->ToolButton4Click();
    return w->editState() == DocumentWindow::EditState::Browse ? w->config().header->str(QStringLiteral("dh")) : QString();
}

inline QString act(const Side& side, const QString& command)
{
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString verb = words.value(0);
    if (verb == QLatin1String("go")) {
        QThread::msleep(words.value(1).toULong());
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);  // 是否确认删除！
        const std::function<void()> action = std::exchange(detail::pending(), {});
        if (!action)
            return QStringLiteral("nothing prepared");
        action();
        return detail::said(messages);
    }
    detail::pending() = {};
    if (verb == QLatin1String("settle") && words.size() == 3)
        return detail::settle(side, words.at(1), words.at(2));
    if (verb == QLatin1String("change") && words.size() == 4)
        return detail::change(side, words.at(1), words.at(2), words.at(3));
    if (verb == QLatin1String("delete") && words.size() == 3)
        return detail::remove(side, words.at(1), words.at(2));
    return QStringLiteral("unknown command: ") + command;
}

inline QStringList run(const Side& side, const QString& testClass, const QString& testFunction, const QString& action, int rounds)
{
    QStringList wrong;
    SeatProcess second(testClass, testFunction);
    SeatProcess third(testClass, testFunction);
    if (!second.ready() || !third.ready())
        return {QStringLiteral("a seat did not join the account set")};
    const QString goodsKind = side.allocations.targets.at(0).kind;
    const QString returnKind = side.allocations.targets.at(1).kind;
    // The pauses vary from round to round, the same in every run.
    QRandomGenerator pause(20261215);
    for (int round = 0; round < rounds; ++round) {
        // Numbers of their own: a deleted document's number is never drawn again for the next.
        const QString goods = enterDocument(side.goodsWindow, side.partner, QStringLiteral("G%1").arg(round), 10);
        const QString returned = enterDocument(side.returnWindow, side.partner, QStringLiteral("T%1").arg(round), 5);
        if (goods.isEmpty() || returned.isEmpty())
            return wrong << QStringLiteral("round %1: the documents were not saved").arg(round);
        const QString lines = QStringLiteral("%1=600,%2=-100").arg(goods, returned);
        const bool onGoods = round % 2 == 0;
        const QString kind = onGoods ? goodsKind : returnKind;
        const QString number = onGoods ? goods : returned;
        const QString target = action == QLatin1String("change")
            ? QStringLiteral("change %1 %2 %3").arg(kind, number, onGoods ? QStringLiteral("4") : QStringLiteral("1"))
            : QStringLiteral("delete %1 %2").arg(kind, number);
        const QStringList prepared{act(side, QStringLiteral("settle R%1A %2").arg(round).arg(lines)),
                                   second.ask(QStringLiteral("settle R%1B %2").arg(round).arg(lines)), third.ask(target)};
        for (const QString& answer : prepared)
            if (answer != QLatin1String("ready"))
                wrong << QStringLiteral("round %1: %2").arg(round).arg(answer);
        if (!wrong.isEmpty())
            return wrong;
        second.send(QStringLiteral("go %1").arg(pause.bounded(40)));
        third.send(QStringLiteral("go %1").arg(pause.bounded(40)));
        const QString mine = act(side, QStringLiteral("go %1").arg(pause.bounded(40)));
        for (const QString& answer : {mine, second.answer(), third.answer()})
            if (answer.startsWith(QLatin1String("seat lost")) || answer == QLatin1String("nothing prepared"))
                return wrong << QStringLiteral("round %1: %2").arg(round).arg(answer);
    }
    return wrong;
}

inline QStringList faults(Database& db, const Side& side)
{
    const AllocationConfig& a = side.allocations;
    QStringList found;
    QStringList kinds;
    for (const AllocationTarget& t : a.targets)
        kinds << t.kind;
    // Settling lines naming a document that is not stored.
    QSqlQuery orphans = db.run(QStringLiteral("select m.dh, m.%1, m.%2 from ywmx m where m.djlx = :kind and not exists"
                                              " (select 1 from ywhz h where h.dh = m.%1 and h.djlx in (:k1, :k2))")
                                   .arg(a.linkField, a.amountField),
                               {{"kind", a.documentKind}, {"k1", kinds.value(0)}, {"k2", kinds.value(1)}});
    while (orphans.next())
        found << QStringLiteral("%1 settles %2 of %3, which is not stored")
                     .arg(orphans.value(0).toString(), orphans.value(2).toString(), orphans.value(1).toString());
    // Each settled document: its settled amount is its own plus its stored settling lines, within its total.
    QSqlQuery documents = db.run(QStringLiteral("select djlx, dh, je, %1, %2 from ywhz where djlx in (:k1, :k2) order by djlx, dh")
                                     .arg(a.ownAmountField, a.settledField),
                                 {{"k1", kinds.value(0)}, {"k2", kinds.value(1)}});
    while (documents.next()) {
        const QString kind = documents.value(0).toString();
        const QString number = documents.value(1).toString();
        const double total = std::abs(documents.value(2).toDouble());
        const double own = documents.value(3).toDouble();
        const double settled = documents.value(4).toDouble();
        const double lines =
            db.scalar(QStringLiteral("select coalesce(sum(abs(%1)), 0) from ywmx where djlx = :kind and %2 = :dh")
                          .arg(a.amountField, a.linkField),
                      {{"kind", a.documentKind}, {"dh", number}})
                .toDouble();
        if (roundMoney(own + lines) != roundMoney(settled))
            found << QStringLiteral("%1 %2: settled %3, but paid with it %4 and by its settling lines %5")
                         .arg(kind, number)
                         .arg(settled)
                         .arg(own)
                         .arg(lines);
        if (roundMoney(settled) > roundMoney(total))
            found << QStringLiteral("%1 %2: settled %3 beyond its total %4").arg(kind, number).arg(settled).arg(total);
    }
    return found;
}

} // namespace SettlementRace
