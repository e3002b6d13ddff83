#include "NumberFormat.h"

#include <cmath>

namespace {
// Decimal digits and exponent of the value's 15-significant-digit text: value = 0.d1d2d3... * 10^exp10.
struct Decimal {
    bool negative = false;
    QString digits;  // no leading zeros, may be empty for zero
    int pointPos = 0;  // digits before the decimal point
};

Decimal toDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value) && value != 0.0;
    // Fifteen significant digits are what a double holds of a decimal figure; the digits beyond
    // are the error of the binary arithmetic (2 x 19.75 x 1.17 is 46.214999999999996 as computed
    // and means 46.215), so rounding works on this text, never on the exact or shortest one.
    QString text = QString::number(std::fabs(value), 'e', 14);
    const int e = int(text.indexOf('e'));
    const int exponent = text.mid(e + 1).toInt();
    QString mantissa = text.left(e);
    mantissa.remove('.');
    d.digits = mantissa;
    d.pointPos = exponent + 1;
    while (d.digits.size() > 1 && d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.digits == QLatin1String("0"))
        d.digits.clear();
    return d;
}

// Integer part and fraction (exactly `decimals` digits) after rounding half away from zero.
void roundedParts(double value, int decimals, bool& negative, QString& integerPart, QString& fraction)
{
    Decimal d = toDecimal(value);
    negative = d.negative;
    // Digits as one string with the point after `pointPos` digits; pad with zeros as needed.
    QString all = d.digits;
    int point = d.pointPos;
    if (point < 0) {
        all = QString(-point, '0') + all;
        point = 0;
    }
    if (all.size() < point + decimals + 1)
        all += QString(point + decimals + 1 - all.size(), '0');
    const bool roundUp = all.at(point + decimals) >= '5';
    QString kept = all.left(point + decimals);
    if (roundUp) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept.at(i) == '9') {
            kept[i] = '0';
            --i;
        }
        if (i >= 0)
            kept[i] = QChar(kept.at(i).unicode() + 1);
        else {
            kept.prepend('1');
            ++point;
        }
    }
    integerPart = kept.left(point);
    fraction = kept.mid(point);
    while (integerPart.size() > 1 && integerPart.startsWith('0'))
        integerPart.remove(0, 1);
    if (integerPart.isEmpty())
        integerPart = QStringLiteral("0");
    const bool zero = integerPart == QLatin1String("0") && fraction.count('0') == fraction.size();
    if (zero)
        negative = false;
}
} // namespace

double roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    bool negative;
    QString integerPart, fraction;
    roundedParts(value, std::max(decimals, 0), negative, integerPart, fraction);
    QString text = integerPart;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    const double result = text.toDouble();
    return negative ? -result : result;
}

int pictureDecimals(const QString& picture)
{
    const int dot = int(picture.indexOf('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    for (int i = dot + 1; i < picture.size() && (picture.at(i) == '0' || picture.at(i) == '#'); ++i)
        ++n;
    return n;
}

QString formatFloat(const QString& picture, double value)
{
    // Split the picture into literal prefix, number part and literal suffix.
    int first = -1, last = -1;
    for (int i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        if (c == '0' || c == '#' || c == '.' || c == ',') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return picture;
    const QString prefix = picture.left(first);
    const QString suffix = picture.mid(last + 1);
    const QString number = picture.mid(first, last - first + 1);

    const int dot = int(number.indexOf('.'));
    const QString intPic = dot < 0 ? number : number.left(dot);
    const QString fracPic = dot < 0 ? QString() : number.mid(dot + 1);
    const int maxDecimals = int(fracPic.size());
    const int minDecimals = int(fracPic.indexOf('#') < 0 ? fracPic.size() : fracPic.indexOf('#'));
    const bool thousands = intPic.contains(',');
    const int minIntDigits = int(intPic.count('0'));

    bool negative;
    QString integerPart, fraction;
    roundedParts(std::isfinite(value) ? value : 0.0, maxDecimals, negative, integerPart, fraction);
    while (fraction.size() > minDecimals && fraction.endsWith('0'))
        fraction.chop(1);
    if (integerPart == QLatin1String("0") && minIntDigits == 0)
        integerPart.clear();
    while (integerPart.size() < minIntDigits)
        integerPart.prepend('0');
    if (thousands) {
        for (int i = int(integerPart.size()) - 3; i > 0; i -= 3)
            integerPart.insert(i, ',');
    }
    QString text = integerPart;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return (negative ? QStringLiteral("-") : QString()) + prefix + text + suffix;
}

bool writtenAsFigure(const QString& text, bool fraction, bool negative)
{
    int digits = 0;
    int points = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && fraction && points == 0)
            ++points;
        else if (!(c == QLatin1Char('-') && negative && i == 0))
            return false;
    }
    return digits > 0;
}
