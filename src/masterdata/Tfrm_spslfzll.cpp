/*
 * Enters a line's quantity as counts in up to three units and converts them to one total. FormShow
 * reads unit names and ratios from the line in G.QtyEntryDataSet, and Enter moves through the
 * usable boxes by nextAfter. BitBtn1Click checks all input, writes the quantity and then applies
 * the check that the line's document asks for: counted quantity, maximum stock or minimum stock.
 * G.QtyEntryDataSet must point to the line before the dialog is shown, and it is read again on
 * confirmation.
 */
#include "Tfrm_spslfzll.h"

#include "Arithmetic.h"
#include "EnterKeyFilter.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Messages.h"
#include "NumberInput.h"
#include "PickTargets.h"
#include "Query.h"
#include "Stock.h"
#include "Tdm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {
QLineEdit* box(const char* name, bool readOnly)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

QLabel* label(const char* name)
{
    auto* l = new QLabel;
    l->setObjectName(QLatin1String(name));
    return l;
}

// The whole number typed into a box (an empty box counts 0).
TypedNumber wholeNumber(const QLineEdit* edit)
{
    return ReadTypedNumber(edit->text(), NumberKind::Integer, QStringLiteral("数量"));
}

// Maximum and minimum stock of the goods on the line.
std::pair<int, int> stockLimits(const QString& code)
{
    // Uses a query of its own, so no shared data set is moved. Goods that are not found give 0 for
    // both limits, and a limit of 0 switches the matching warning off in BitBtn1Click.
    Query goods(dm->ADOConnection1);
    goods.open(QStringLiteral("select maxkc, minkc from spda where bh = :bh"), {{"bh", code.trimmed()}});
    if (goods.isEmpty())
        return {0, 0};
    return {goods.field(QStringLiteral("maxkc")).asInteger(), goods.field(QStringLiteral("minkc")).asInteger()};
}
} // namespace

Tfrm_spslfzll::Tfrm_spslfzll(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("商品数据辅助录入"));
    Label4 = label("Label4");
    label5 = label("label5");
    Label6 = label("Label6");
    Edit1 = box("Edit1", true);
    Edit2 = box("Edit2", true);
    Edit3 = box("Edit3", true);
    Edit4 = box("Edit4", false);
    Edit5 = box("Edit5", false);
    Edit6 = box("Edit6", false);
    for (QLineEdit* count : {Edit4, Edit5, Edit6})
        GuardNumberEdit(count, NumberKind::Integer, QStringLiteral("数量"), true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("单位")), 0, 0, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("换算比率")), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("数量")), 0, 2, Qt::AlignCenter);
    // Ties each unit label to its ratio and count box, so one loop lays out the three rows in the
    // same order that Enter follows.
    const QList<std::tuple<QLabel*, QLineEdit*, QLineEdit*>> rows = {
        {Label4, Edit1, Edit4}, {label5, Edit2, Edit5}, {Label6, Edit3, Edit6}};
    int row = 1;
    for (const auto& [unit, ratio, count] : rows) {
        grid->addWidget(unit, row, 0, Qt::AlignCenter);
        grid->addWidget(ratio, row, 1);
        grid->addWidget(count, row, 2);
        ++row;
    }
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("确定"));
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_spslfzll::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_spslfzll::BitBtn2Click);
    auto* enter = new EnterKeyFilter(this);
    for (QLineEdit* count : {Edit4, Edit5, Edit6})
        enter->onEnter(count, [this, count] {
            if (QWidget* next = nextAfter(count))
                next->setFocus();
        });
}

void Tfrm_spslfzll::FormShow()
{
    // Makes all boxes visible first, because the line of an earlier showing may have had fewer
    // units and left some hidden.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        e->setVisible(true);
    for (QLineEdit* e : {Edit4, Edit5, Edit6})
        e->clear();
    Edit4->setFocus();
    Query* line = G.QtyEntryDataSet;
    const bool hasLine = line && line->isActive() && !line->isEmpty();
    const auto value = [&](const char* field) { return hasLine ? line->str(QLatin1String(field)) : QString(); };
    const auto number = [&](const char* field) {
        return QString::number(hasLine ? line->field(QLatin1String(field)).asInteger() : 0);
    };
    Label4->setText(value("dw"));
    // The line's basic unit dw counts as itself, so its ratio is fixed at 1 and does not enter the
    // total in BitBtn1Click.
    Edit1->setText(QStringLiteral("1"));
    label5->setText(value("sdw"));
    Edit2->setText(number("sbz1"));
    Label6->setText(value("bdw"));
    Edit3->setText(number("bbz1"));
    // A unit without a name loses its ratio and count boxes. Its count was cleared above and
    // becomes 0 on confirmation, so it adds nothing to the total.
    if (value("sdw").trimmed().isEmpty()) {
        Edit2->setVisible(false);
        Edit5->setVisible(false);
    }
    if (value("bdw").trimmed().isEmpty()) {
        Edit3->setVisible(false);
        Edit6->setVisible(false);
    }
}

// Finds where Enter goes from a count box, passing over units with ratio 0. With sdw ratio 0 and
// bdw ratio 24, Enter in Edit4 goes straight to Edit6; with neither usable it goes to the confirm
// button.
QWidget* Tfrm_spslfzll::nextAfter(QLineEdit* count) const
{
    // A box hidden for a unit without a name is passed over.
    const auto takes = [](const QLineEdit* ratio, const QLineEdit* next) {
        return ratio->text().trimmed().toInt() != 0 && !next->isHidden();
    };
    if (count == Edit4 && takes(Edit2, Edit5))
        return Edit5;
    if ((count == Edit4 || count == Edit5) && takes(Edit3, Edit6))
        return Edit6;
    return BitBtn1;
}

// Any answer other than Yes counts as a refusal, and the caller then sets the quantity to 0.
bool Tfrm_spslfzll::keepQuantity(const QString& text)
{
    return Messages::show({QStringLiteral("警告"), text, Messages::Icon::Warning, Messages::Buttons::YesNo,
                           Messages::Answer::Yes})
        == Messages::Answer::Yes;
}

// Works in two phases: it reads and tests the input while the line is still untouched, then edits
// the line and applies the document's check. Without a current line it just closes.
void Tfrm_spslfzll::BitBtn1Click()
{
    using Check = PickTargets::QuantityEntryTarget::Check;
    Query* line = G.QtyEntryDataSet;
    if (!line || !line->isActive() || line->isEmpty()) {
        close();
        return;
    }
    for (QLineEdit* e : {Edit4, Edit5, Edit6})
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    const PickTargets::QuantityEntryTarget* target = PickTargets::quantityEntryTarget(line);
    const Check check = target ? target->check : Check::None;
    // The stock-taking sheet counts into sl2; its sl is the difference to the book quantity.
    const QString quantityField = check == Check::CountedQuantity ? QStringLiteral("sl2") : QStringLiteral("sl");

    // Every box is read before the line changes: a number out of range, or a quantity the line
    // cannot hold, is refused and leaves the line as it stood. A box that holds no whole number
    // stops the confirmation after the line's quantity is cleared.
    const QLineEdit* boxes[] = {Edit2, Edit5, Edit4, Edit3, Edit6};
    double counts[5] = {};
    QString notWhole;
    // Index order matters to the total below: 0 and 1 are ratio and count of sdw, 2 is the basic
    // count, 3 and 4 are ratio and count of bdw. The loop ends at the first box that holds no
    // whole number and keeps its message for later.
    for (int i = 0; i < 5 && notWhole.isEmpty(); ++i) {
        const TypedNumber n = wholeNumber(boxes[i]);
        if (n.outOfRange) {
            Messages::information(n.refusal);
            return;
        }
        if (n.ok)
            counts[i] = n.value;
        else
            notWhole = n.refusal;
    }
    // With sdw ratio 6 and count 2, basic count 3, and bdw ratio 24 and count 1, the total is 12 +
    // 3 + 24 = 39. Kept as double so that a large product can be range-tested before it becomes an
    // int.
    const double total = counts[0] * counts[1] + counts[2] + counts[3] * counts[4];
    if (notWhole.isEmpty()) {
        // The line's sl: the quantity, or on the stock-taking sheet the difference it makes.
        const double sl = check == Check::CountedQuantity ? total - line->field(QStringLiteral("sl1")).asInteger() : total;
        QString refusal;
        // Both values are tested because a counted sheet stores both: a count of 39 against a book
        // quantity sl1 of 50 gives sl -11.
        if (!FitsNumberKind(total, NumberKind::Whole) || !FitsNumberKind(sl, NumberKind::Whole)) {
            refusal = QStringLiteral("数量超出范围！");
        } else {
            // Calculates the amounts on a separate copy, so an amount the line cannot hold is
            // found before the line is edited.
            LineMoney money;
            money.sl = int(sl);
            money.dj = line->field(QStringLiteral("dj")).asFloat();
            money.zk = line->field(QStringLiteral("zk")).asInteger();
            money.spsl = line->field(QStringLiteral("spsl")).asInteger();
            calcLineAmounts(money, currentPriceDecimals());
            refusal = LineMoneyRefusal(money);
        }
        if (!refusal.isEmpty()) {
            Messages::information(refusal);
            return;
        }
    }
    line->edit();
    line->setValue(QStringLiteral("js"), QString());
    line->setValue(quantityField, 0);
    if (!notWhole.isEmpty()) {
        Messages::error(notWhole);
        return;
    }
    // The cast comes after the range test above, which has already turned away totals that are too
    // large.
    const int quantity = int(total);
    line->setValue(quantityField, quantity);

    // Here sl is the difference and je its value: 39 counted against 50 at price 2.5 gives -11 and
    // -27.5. The branch ends the method, so the stock limits below do not apply to a counted
    // sheet.
    if (check == Check::CountedQuantity) {
        const int difference = quantity - line->field(QStringLiteral("sl1")).asInteger();
        line->setValue(QStringLiteral("sl"), difference);
        line->setValue(QStringLiteral("je"), difference * line->field(QStringLiteral("dj")).asFloat());
        PackBreakdownText(line);
        close();
        return;
    }

    if (check == Check::Maximum || check == Check::Minimum) {
        // target cannot be null here, since check differs from None only when a target was found.
        Query* header = dm->query(target->headerDataSet);
        const bool hasHeader = header->isActive() && !header->isEmpty();
        const QString warehouse = hasHeader ? header->str(QStringLiteral("ckid")) : QString();
        const QString code = line->str(QStringLiteral("bh"));
        // The limits of the goods on this line, not of the goods last typed into any line.
        const auto [maxStock, minStock] = stockLimits(code);
        // An outgoing line may take the stock, with what the stored document being changed issues
        // of the goods given back as far as its other lines do not take it again.
        const int stock = check == Check::Maximum
            ? CurrentStock(QStringLiteral("bh"), code, warehouse)
            : OutboundLineAvailable(*line->database(), *line, line->row(), code, warehouse,
                                    hasHeader ? header->str(QStringLiteral("djlx")).trimmed() : QString(),
                                    StoredDocumentNumber(*header));
        // Incoming goods: stock 90 plus 39 makes 129, so a maximum of 100 brings up the question,
        // and declining sets sl to 0. A maximum of 0 means no limit.
        if (G.WarnSafeStock && check == Check::Maximum && stock + quantity > maxStock && maxStock > 0
            && !keepQuantity(QStringLiteral("%1大于最大库存：%2是否继续？").arg(stock + quantity).arg(maxStock)))
            line->setValue(QStringLiteral("sl"), 0);
        // Outgoing goods: 50 available minus 39 leaves 11, so a minimum of 20 brings up the
        // question. A minimum of 0 means no limit.
        if (G.WarnSafeStock && check == Check::Minimum && stock - quantity < minStock && minStock > 0
            && !keepQuantity(QStringLiteral("%1小于最小库存：%2是否继续？").arg(stock - quantity).arg(minStock)))
            line->setValue(QStringLiteral("sl"), 0);
        // Reads sl back from the line instead of using quantity, so a quantity just set to 0 by a
        // declined warning does not bring up a second message. This test does not depend on
        // G.WarnSafeStock.
        if (check == Check::Minimum && !G.AllowNegativeStock && line->field(QStringLiteral("sl")).asInteger() > stock) {
            Messages::box(QStringLiteral("提示"), QStringLiteral("库存不足，不能出库 ！"));
            line->setValue(QStringLiteral("sl"), 0);
        }
    }
    // Pack text and amounts come last because the checks above may have set sl to 0, and both must
    // match the quantity that finally stands in the line.
    TakenQuantityPackText(line);
    CalcLineAmounts(line);
    close();
}

void Tfrm_spslfzll::BitBtn2Click()
{
    close();
}
