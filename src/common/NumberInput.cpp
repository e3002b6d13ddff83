#include "NumberInput.h"

#include "Arithmetic.h"
#include "NumberFormat.h"

#include <cmath>
#include <limits>

namespace {
constexpr double MinWhole = std::numeric_limits<qint32>::min();
constexpr double MaxWhole = std::numeric_limits<qint32>::max();
} // namespace

bool FitsNumberKind(double value, NumberKind kind)
{
    if (!std::isfinite(value))
        return false;
    if (kind == NumberKind::Money)
        return std::fabs(value) <= MaxMoney;
    return value >= MinWhole && value <= MaxWhole;
}

TypedNumber ReadTypedNumber(const QString& text, NumberKind kind, const QString& what)
{
    TypedNumber n;
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        n.ok = true;
        n.empty = true;
        return n;
    }
    bool ok = false;
    const double number = typed.toDouble(&ok);
    if (!ok && std::isinf(number)) {
        // "1e309": a number, but none that a column holds.
        n.outOfRange = true;
        n.refusal = what + QStringLiteral("超出范围！");
        return n;
    }
    // "inf" and "nan" read as numbers, yet are no figures of the books.
    if (!ok || !std::isfinite(number)) {
        n.refusal = kind == NumberKind::Integer ? QStringLiteral("'%1'不是有效的整数！").arg(typed)
                                                : QStringLiteral("请输入数字！");
        return n;
    }
    if (kind == NumberKind::Integer && number != std::trunc(number)) {
        n.refusal = QStringLiteral("'%1'不是有效的整数！").arg(typed);
        return n;
    }
    const double value = kind == NumberKind::Money ? number : roundHalfAway(number, 0);
    if (!FitsNumberKind(value, kind)) {
        n.outOfRange = true;
        n.refusal = what + QStringLiteral("超出范围！");
        return n;
    }
    n.ok = true;
    n.value = value == 0 ? 0.0 : value;
    return n;
}

QString LineMoneyRefusal(const LineMoney& line)
{
    if (!FitsNumberKind(line.dj, NumberKind::Money) || !FitsNumberKind(line.hsdj, NumberKind::Money))
        return QStringLiteral("单价超出范围！");
    for (double amount : {line.je, line.hsje, line.se})
        if (!FitsNumberKind(amount, NumberKind::Money))
            return QStringLiteral("金额超出范围！");
    return {};
}
