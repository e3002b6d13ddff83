#include "Arithmetic.h"

#include "GlobalState.h"
#include "NumberFormat.h"
#include "Query.h"

#include <cmath>
#include <cstdlib>

namespace {
// roundHalfAway works on the 15-significant-digit decimal text of the value, which is right but
// slow for the costing walks that round once per receipt. Away from a tie the direction of
// rounding is the same for the double and for that text (the two differ by less than 5e-15 of the
// value), and k / 10^d is the double that reading the rounded text gives; only values close to a
// tie (and very large ones) need the text.
double roundFast(double value, int decimals)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (decimals < 0 || decimals > 8 || !std::isfinite(value))
        return roundHalfAway(value, decimals);
    const double scale = powers[decimals];
    const double scaled = std::fabs(value) * scale;
    if (scaled >= 1e12)
        return roundHalfAway(value, decimals);
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // The product may be off by an ulp, and the 15-digit text by 5e-15 of the value.
    if (std::fabs(fraction - 0.5) <= 1e-7 + scaled * 1e-14)
        return roundHalfAway(value, decimals);
    const double k = fraction > 0.5 ? whole + 1 : whole;
    if (k == 0)
        return 0.0;
    const double rounded = k / scale;
    return value < 0 ? -rounded : rounded;
}
} // namespace

double roundPrice(double value, int priceDecimals)
{
    return roundFast(value, priceDecimals);
}

double roundMoney(double value)
{
    return roundFast(value, 2);
}

void priceFromNet(LineMoney& line, int priceDecimals)
{
    const double f = 1 + line.spsl / 100.0;
    if (line.spsl != 0) {
        // The gross price comes from the net price as typed, before the net price is rounded.
        line.hsdj = roundPrice(line.dj * f, priceDecimals);
        line.dj = roundPrice(line.dj, priceDecimals);
    } else {
        line.dj = roundPrice(line.dj, priceDecimals);
        line.hsdj = line.dj;
    }
}

void priceFromGross(LineMoney& line, int priceDecimals)
{
    const double f = 1 + line.spsl / 100.0;
    if (f == 0) {
        // A tax of -100% leaves nothing of the gross price to derive the net price from: the net
        // price stays as it was (the line cells refuse such a gross price before it comes here).
        line.hsdj = roundPrice(line.hsdj, priceDecimals);
        return;
    }
    if (line.spsl != 0) {
        line.dj = roundPrice(line.hsdj / f, priceDecimals);
        line.hsdj = roundPrice(line.hsdj, priceDecimals);
    } else {
        line.hsdj = roundPrice(line.hsdj, priceDecimals);
        line.dj = line.hsdj;
    }
}

void calcLineAmounts(LineMoney& line, int priceDecimals)
{
    const double t = line.spsl / 100.0;
    const double f = 1 + t;
    // The gross price is always derived again from the stored net price.
    line.hsdj = roundPrice(line.dj * f, priceDecimals);
    const double base = (line.zk / 100.0) * (line.sl * line.dj);
    line.je = roundMoney(base);
    line.hsje = roundMoney(f * base);
    line.se = roundMoney(t * base);
}

namespace {
QString countText(int count, const QString& unit)
{
    return count > 0 ? QString::number(count) + unit.trimmed() : QString();
}
} // namespace

void packBreakdown(LinePacks& line)
{
    const int q = std::abs(line.sl);
    line.js.clear();
    if (line.bbz1 > 0)
        line.bbz = q / line.bbz1;
    if (line.sbz1 > 0) {
        line.sbz = (q - line.bbz * line.bbz1) / line.sbz1;
        line.sjs = q - line.bbz * line.bbz1 - line.sbz * line.sbz1;
    } else if (line.bbz1 > 0) {
        // Big packs only: the rest is loose base units, as in the goods breakdown.
        line.sbz = 0;
        line.sjs = q - line.bbz * line.bbz1;
    }
    line.js = countText(line.bbz, line.bdw) + countText(line.sbz, line.sdw) + countText(line.sjs, line.dw);
    if (line.bbz1 < 1 && line.sbz1 < 1)
        line.js = QString::number(q) + line.dw.trimmed();
}

QString goodsPackText(const GoodsPacks& goods, int quantity)
{
    const int q = std::abs(quantity);
    const int big = goods.bbz >= 1 ? q / goods.bbz : 0;
    const int small = goods.sbz > 0 ? (q - big * goods.bbz) / goods.sbz : 0;
    const int loose = q - big * goods.bbz - goods.sbz * small;
    return countText(big, goods.bdw) + countText(small, goods.sdw) + countText(loose, goods.dw);
}

int currentPriceDecimals()
{
    return G.PriceFormat.isEmpty() ? G.PriceDecimals : pictureDecimals(G.PriceFormat);
}

namespace {
LineMoney readMoney(Query* lines)
{
    LineMoney m;
    m.sl = lines->field(QStringLiteral("sl")).asInteger();
    m.dj = lines->field(QStringLiteral("dj")).asFloat();
    m.hsdj = lines->field(QStringLiteral("hsdj")).asFloat();
    m.zk = lines->field(QStringLiteral("zk")).asInteger();
    m.spsl = lines->field(QStringLiteral("spsl")).asInteger();
    return m;
}
} // namespace

void PriceFromNet(Query* lines)
{
    LineMoney m = readMoney(lines);
    priceFromNet(m, currentPriceDecimals());
    lines->setValue(QStringLiteral("dj"), m.dj);
    lines->setValue(QStringLiteral("hsdj"), m.hsdj);
}

void PriceFromGross(Query* lines)
{
    LineMoney m = readMoney(lines);
    priceFromGross(m, currentPriceDecimals());
    lines->setValue(QStringLiteral("dj"), m.dj);
    lines->setValue(QStringLiteral("hsdj"), m.hsdj);
}

void CalcLineAmounts(Query* lines)
{
    LineMoney m = readMoney(lines);
    calcLineAmounts(m, currentPriceDecimals());
    lines->setValue(QStringLiteral("hsdj"), m.hsdj);
    lines->setValue(QStringLiteral("je"), m.je);
    lines->setValue(QStringLiteral("hsje"), m.hsje);
    lines->setValue(QStringLiteral("se"), m.se);
}

void PackBreakdownText(Query* lines)
{
    LinePacks p;
    p.sl = lines->field(QStringLiteral("sl")).asInteger();
    p.bbz1 = lines->field(QStringLiteral("bbz1")).asInteger();
    p.sbz1 = lines->field(QStringLiteral("sbz1")).asInteger();
    p.bbz = lines->field(QStringLiteral("bbz")).asInteger();
    p.sbz = lines->field(QStringLiteral("sbz")).asInteger();
    p.sjs = lines->field(QStringLiteral("sjs")).asInteger();
    p.bdw = lines->field(QStringLiteral("bdw")).asString();
    p.sdw = lines->field(QStringLiteral("sdw")).asString();
    p.dw = lines->field(QStringLiteral("dw")).asString();
    packBreakdown(p);
    lines->setValue(QStringLiteral("bbz"), p.bbz);
    lines->setValue(QStringLiteral("sbz"), p.sbz);
    lines->setValue(QStringLiteral("sjs"), p.sjs);
    lines->setValue(QStringLiteral("js"), p.js);
}

void TakenQuantityPackText(Query* lines)
{
    if (lines->field(QStringLiteral("sl")).asInteger() >= 1) {
        PackBreakdownText(lines);
        return;
    }
    lines->setValue(QStringLiteral("js"), QString());
    for (const char* count : {"bbz", "sbz", "sjs"})
        lines->setValue(QLatin1String(count), 0);
}

QString PackBreakdownForItem(const QString& code, int quantity, Query* query)
{
    query->close();
    query->open(QStringLiteral("select * from spda where bh = :bh"), {{QStringLiteral("bh"), code}});
    if (query->isEmpty())
        return QString();
    GoodsPacks g;
    g.bbz = query->field(QStringLiteral("bbz")).asInteger();
    g.sbz = query->field(QStringLiteral("sbz")).asInteger();
    g.bdw = query->field(QStringLiteral("bdw")).asString();
    g.sdw = query->field(QStringLiteral("sdw")).asString();
    g.dw = query->field(QStringLiteral("dw")).asString();
    return goodsPackText(g, quantity);
}
