/*
 * Turns picked catalogue entries, typed values and chosen natures into consistent lines of a work
 * order, and checks an order before it is saved. FillRepairLine seeds a line; RepairLineValueTyped
 * first asks RepairLineValueRefusal, then stores the value and works the amount out again. Both
 * pass the value through keptValue, so the amount tested comes from the same rounded figure that
 * is stored. Changes go into the dataset handed in, on its current line, and the one database
 * query is the check for a duplicate number.
 */
#include "RepairOrderLines.h"

#include "Arithmetic.h"
#include "GlobalState.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "NumberInput.h"
#include "Query.h"
#include "RepairOrders.h"

namespace {
// Written into lines and compared as text when a nature is chosen, so a change here would no
// longer match lines already stored.
const QString kRepair = QStringLiteral("维修");

bool hasCode(Query& lines)
{
    return !lines.str(QStringLiteral("bh")).trimmed().isEmpty();
}

double twoDecimals(double value)
{
    return roundMoney(value);
}

// With no format set, prices keep at most two decimals: 3.14159 becomes 3.14.
QString priceFormat()
{
    return G.PriceFormat.isEmpty() ? QStringLiteral("0.##") : G.PriceFormat;
}

double byPicture(const QString& picture, double value)
{
    return formatFloat(picture, value).toDouble();
}

// Filling, typing and choosing a nature all end here, so a material line is worked out the same
// way whichever changed it.
void materialArithmetic(Query& lines)
{
    PriceFromNet(&lines);
    CalcLineAmounts(&lines);
    PackBreakdownText(&lines);
}

bool isValueColumn(RepairLineList list, const QString& field)
{
    switch (list) {
    case RepairLineList::Faults:
        return false;
    case RepairLineList::Labour:
        return field == QLatin1String("gs") || field == QLatin1String("dj");
    case RepairLineList::Materials:
        return field == QLatin1String("sl") || field == QLatin1String("dj");
    case RepairLineList::Fees:
        return field == QLatin1String("je");
    }
    return false;
}

// Only material pieces must be whole; labour hours may be fractions such as 1.5.
bool isQuantity(RepairLineList list, const QString& field)
{
    return list == RepairLineList::Materials && field == QLatin1String("sl");
}

// A typed value as the line keeps it: hours to six decimals, a quantity whole, prices and amounts
// by the price format.
double keptValue(RepairLineList list, const QString& field, double value)
{
    if (field == QLatin1String("gs"))
        return byPicture(QStringLiteral("0.######"), value);
    return isQuantity(list, field) ? value : byPicture(priceFormat(), value);
}

const char* valueName(const QString& field)
{
    if (field == QLatin1String("gs"))
        return "工时";
    if (field == QLatin1String("sl"))
        return "数量";
    if (field == QLatin1String("je"))
        return "金额";
    return "单价";
}
} // namespace

const RepairLineCatalogue& RepairLineCatalogueOf(RepairLineList list)
{
    // Indexed by the enum's value, so the rows must stay in the order faults, labour, materials,
    // fees. Being static, the table outlives the reference returned.
    static const RepairLineCatalogue catalogues[] = {
        {QStringLiteral("wxgz"), QStringLiteral("Tfrm_wxgzcx"), QStringLiteral("Tfrm_wxgz"), QStringLiteral("故障编号不能为空！")},
        {QStringLiteral("wxxm"), QStringLiteral("Tfrm_wxxmcx"), QStringLiteral("Tfrm_wxxm"), QStringLiteral("项目编号不能为空！")},
        {QStringLiteral("spda"), QStringLiteral("Tfrm_spcx"), QStringLiteral("Tfrm_spda"), QStringLiteral("材料编号不能为空！")},
        {QStringLiteral("qtfy"), QStringLiteral("Tfrm_fycx"), QStringLiteral("Tfrm_qtfy"), QStringLiteral("费用编号不能为空！")},
    };
    return catalogues[int(list)];
}

void FillRepairLine(RepairLineList list, Query& lines, Query& entry, const QString& orderNo)
{
    // A list that has lines gets its current one overwritten, so a caller who wants a new line
    // appends it first.
    if (lines.isEmpty())
        lines.append();
    const QString code = entry.str(QStringLiteral("bh"));
    // Entries come from different sources, some naming the goods in spmc, others in mc.
    const QString name = entry.hasField(QStringLiteral("spmc")) ? entry.str(QStringLiteral("spmc"))
                                                                 : entry.str(QStringLiteral("mc"));
    switch (list) {
    case RepairLineList::Faults:
    case RepairLineList::Fees:
        lines.setValue(QStringLiteral("dh"), orderNo);
        lines.setValue(QStringLiteral("bh"), code);
        lines.setValue(QStringLiteral("mc"), name);
        if (list == RepairLineList::Fees)
            lines.setValue(QStringLiteral("je"), entry.field(QStringLiteral("je")).asFloat());
        return;
    case RepairLineList::Labour: {
        lines.setValue(QStringLiteral("dh"), orderNo);
        lines.setValue(QStringLiteral("bh"), code);
        lines.setValue(QStringLiteral("mc"), name);
        lines.setValue(QStringLiteral("wxgyid"), entry.str(QStringLiteral("wxgyid")));
        lines.setValue(QStringLiteral("wxgymc"), entry.str(QStringLiteral("wxgymc")));
        lines.setValue(QStringLiteral("xz"), kRepair);
        const double gs = entry.field(QStringLiteral("gs")).asFloat();
        const double dj = entry.field(QStringLiteral("gsdj")).asFloat();
        lines.setValue(QStringLiteral("gs"), gs);
        lines.setValue(QStringLiteral("dj"), dj);
        // For example 1.5 hours at 80 give 120.
        lines.setValue(QStringLiteral("je"), twoDecimals(gs * dj));
        return;
    }
    case RepairLineList::Materials:
        // These name the stock document, which does not exist yet. The link to the work order is
        // held by wxdjlx and wxdh instead.
        for (const char* f : {"djlx", "djlxmc", "dh"})
            lines.setValue(QLatin1String(f), QString());
        lines.setValue(QStringLiteral("wxdjlx"), QStringLiteral("99"));
        lines.setValue(QStringLiteral("wxdh"), orderNo);
        lines.setValue(QStringLiteral("bh"), code);
        lines.setValue(QStringLiteral("mc"), name);
        lines.setValue(QStringLiteral("xz1"), kRepair);
        for (const char* f : {"gg", "dw", "lxbm", "lxmc", "bdw", "sdw"})
            lines.setValue(QLatin1String(f), entry.str(QLatin1String(f)));
        if (lines.hasField(QStringLiteral("txm")) && entry.hasField(QStringLiteral("txm")))
            lines.setValue(QStringLiteral("txm"), entry.str(QStringLiteral("txm")));
        for (const char* f : {"bbz", "sbz", "sjs", "sl", "spsl", "gb"})
            lines.setValue(QLatin1String(f), 0);
        // The entry's bbz and sbz go into bbz1 and sbz1, while the line's own bbz and sbz were
        // just set to 0. Mixing up the pairs would lose the pack sizes.
        lines.setValue(QStringLiteral("bbz1"), entry.field(QStringLiteral("bbz")).asInteger());
        lines.setValue(QStringLiteral("sbz1"), entry.field(QStringLiteral("sbz")).asInteger());
        lines.setValue(QStringLiteral("dj"), entry.field(QStringLiteral("xsdj")).asFloat());
        lines.setValue(QStringLiteral("zk"), 100);
        // Must come last, as it works from the price, quantity and zk set above. The quantity is
        // still 0 until one is typed.
        materialArithmetic(lines);
        return;
    }
}

// Reads the line by its row number and changes nothing, so a cell can be checked without moving
// the current line.
QString RepairLineValueRefusal(RepairLineList list, const Query& lines, int row, const QString& field,
                               const QString& text)
{
    if (!isValueColumn(list, field) || row < 0 || row >= lines.recordCount())
        return {};
    // A column the dataset lacks gives an empty variant, which reads as empty text or 0.
    const auto stored = [&](const QString& name) {
        const int i = lines.fieldIndex(name);
        return i < 0 ? QVariant() : lines.valueAt(row, i);
    };
    if (stored(QStringLiteral("bh")).toString().trimmed().isEmpty())
        return {};  // a line without a code takes 0
    const bool quantity = isQuantity(list, field);
    const TypedNumber typed =
        ReadTypedNumber(text, quantity ? NumberKind::Integer : NumberKind::Money, QString::fromUtf8(valueName(field)));
    // A number the line cannot hold is said as out of range, however it is written; a text refused
    // for its form ("1e3") is said so after that.
    if (!typed.ok && !typed.formRefused)
        return typed.refusal;
    // The fee is itself the amount, so there is no product to check.
    if (list == RepairLineList::Fees)
        return typed.refusal;
    const QString count = list == RepairLineList::Labour ? QStringLiteral("gs") : QStringLiteral("sl");
    const double value = keptValue(list, field, typed.ok ? typed.value : typed.read);
    // The typed value stands in for its stored partner: 3 typed into gs on a line with dj 50 tests
    // 150.
    const double counted = field == count ? value : stored(count).toDouble();
    const double price = field == count ? stored(QStringLiteral("dj")).toDouble() : value;
    // Two factors that each fit can still multiply to an amount that does not.
    if (!FitsNumberKind(twoDecimals(counted * price), NumberKind::Money))
        return QStringLiteral("金额超出范围！");
    return typed.refusal;
}

bool RepairLineValueTyped(RepairLineList list, Query& lines, const QString& field, const QString& text)
{
    if (lines.isEmpty())
        return false;
    // Whatever was typed, the cell becomes 0 and the entry counts as taken, without a message.
    if (!hasCode(lines)) {
        lines.setValue(field, 0);
        return true;
    }
    const QString refusal = RepairLineValueRefusal(list, lines, lines.row(), field, text);
    if (!refusal.isEmpty()) {
        Messages::information(refusal);
        return false;
    }
    const bool quantity = isQuantity(list, field);
    // The text has already passed the refusal check, so no message can arise here and the value
    // name is left empty.
    const double value = keptValue(list, field, ReadTypedNumber(text, quantity ? NumberKind::Integer : NumberKind::Money,
                                                                QString()).value);
    lines.setValue(field, quantity ? QVariant(int(value)) : QVariant(value));
    if (list == RepairLineList::Fees)
        return true;
    const QString count = list == RepairLineList::Labour ? QStringLiteral("gs") : QStringLiteral("sl");
    // Reads both factors back after the store, so one is the new value: gs 2.5 and dj 60 give 150.
    const double amount = twoDecimals(lines.field(count).asFloat() * lines.field(QStringLiteral("dj")).asFloat());
    if (list == RepairLineList::Labour)
        lines.setValue(QStringLiteral("je"), amount);
    else
        materialArithmetic(lines);
    return true;
}

const QStringList& RepairLineNatures()
{
    static const QStringList natures{kRepair, QStringLiteral("索赔"), QStringLiteral("保险"), QStringLiteral("三包")};
    return natures;
}

void RepairLineNatureChosen(RepairLineList list, Query& lines, const QString& chosen)
{
    const QString nature = chosen.trimmed();
    if (lines.isEmpty() || !RepairLineNatures().contains(nature))
        return;
    lines.setValue(list == RepairLineList::Materials ? QStringLiteral("xz1") : QStringLiteral("xz"), nature);
    // Going back to this nature does not restore a price that an earlier choice set to 0; it has
    // to be typed again.
    if (nature == kRepair)
        return;
    lines.setValue(QStringLiteral("dj"), 0);
    // A material's amounts and tax follow from dj, so they are worked out again, while labour has
    // just je to clear.
    if (list == RepairLineList::Materials)
        materialArithmetic(lines);
    else
        lines.setValue(QStringLiteral("je"), 0);
}

// Tests what needs no query first, so the database is asked only when the rest has passed.
QString ReceptionSaveRefusal(Database& db, const ReceptionEntry& typed, RepairOrderSets& sets,
                             const QString& currentDocNo)
{
    const QString number = typed.number.trimmed();
    if (number.isEmpty())
        return QStringLiteral("单号不能为空！");
    if (typed.date.trimmed().isEmpty())
        return QStringLiteral("登记日期不能为空！");
    if (typed.sender.trimmed().isEmpty())
        return QStringLiteral("送修人不能为空！");
    if (typed.plate.trimmed().isEmpty())
        return QStringLiteral("车牌号不能为空！");
    // ISO dates: text order is date order; an empty date counts as earlier.
    if (typed.due.trimmed() < typed.date.trimmed())
        return QStringLiteral("完工日期不能小于登记日期！");
    if (sets.faults.isEmpty())
        return QStringLiteral("故障不能为空！");
    if (sets.labour.isEmpty() && sets.materials.isEmpty())
        return QStringLiteral("维修项目和材料不能同时为空！");
    // An order that was loaded would find its own row in wxhz, so only a number that differs from
    // the current one is looked up.
    if (number != currentDocNo
        && db.scalar(QStringLiteral("SELECT count(*) FROM wxhz WHERE dh = :dh"), {{QStringLiteral("dh"), number}}).toInt()
               > 0)
        return QStringLiteral("单号已存在，请重新输入！");
    return {};
}
