#include "NumberInput.h"

#include "Arithmetic.h"
#include "Messages.h"
#include "NumberFormat.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>
#include <limits>

namespace {
// Handles the keys that type no part of a number in an edit whose rule empties it or sets it to
// "0". Keys that type nothing (Enter, Esc, Backspace, the arrows) and shortcuts (Ctrl+V: what they
// paste meets the validator) pass.
class RefusedKeyFilter : public QObject {
public:
    RefusedKeyFilter(QLineEdit* edit, NumberValidator* validator, RefusedKey rule)
        : QObject(validator), m_edit(edit), m_validator(validator), m_rule(rule)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress || m_edit->isReadOnly())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const bool minus = text == QLatin1String("-") && m_validator->takesNegative();
        if (minus || TypedByNumberKeys(text, m_validator->kind()))
            return false;
        Messages::information(QStringLiteral("请输入数字！"));
        m_edit->setText(m_rule == RefusedKey::Zero ? QStringLiteral("0") : QString());
        emit m_validator->keyRefused();
        return true;
    }

private:
    QLineEdit* m_edit;
    NumberValidator* m_validator;
    RefusedKey m_rule;
};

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

TypedNumber ReadTypedNumber(const QString& text, NumberKind kind, const QString& what, bool negative)
{
    TypedNumber n;
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        n.ok = true;
        n.empty = true;
        return n;
    }
    const QString noNumber = kind == NumberKind::Integer ? QStringLiteral("'%1'不是有效的整数！").arg(typed)
                                                         : QStringLiteral("请输入数字！");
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
        n.refusal = noNumber;
        return n;
    }
    // A number the column cannot hold is said as such, however it was written.
    if (!FitsNumberKind(number, kind)) {
        n.outOfRange = true;
        n.refusal = what + QStringLiteral("超出范围！");
        return n;
    }
    // A decimal point is taken here in every kind: in a whole number it is said below as a
    // fraction, not as no number at all.
    if (!writtenAsFigure(typed, true, negative)) {
        n.formRefused = true;
        n.read = number;
        n.refusal = noNumber;
        return n;
    }
    // A whole number has no decimal point at all: "2.5" and "2.0" alike are refused, not rounded.
    if (kind != NumberKind::Money && typed.contains(QLatin1Char('.'))) {
        n.formRefused = true;
        n.read = number;
        n.refusal = QStringLiteral("'%1'不是有效的整数！").arg(typed);
        return n;
    }
    // A price or an amount holds MoneyDecimals decimals: a figure finer than that is refused, not
    // rounded (trailing zeros say nothing more: "1.50000000" is 1.5).
    if (kind == NumberKind::Money) {
        const qsizetype point = typed.indexOf(QLatin1Char('.'));
        qsizetype decimals = point < 0 ? 0 : typed.size() - point - 1;
        while (decimals > 0 && typed.at(point + decimals) == QLatin1Char('0'))
            --decimals;
        if (decimals > MoneyDecimals) {
            n.formRefused = true;
            n.read = number;
            n.refusal = QStringLiteral("'%1'的小数位数不能超过%2位！").arg(typed).arg(MoneyDecimals);
            return n;
        }
    }
    n.ok = true;
    n.value = number == 0 ? 0.0 : number;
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

bool TypedByNumberKeys(const QString& text, NumberKind kind, bool negative)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (c == QLatin1Char('.') && kind == NumberKind::Money)
            continue;
        if (c == QLatin1Char('-') && negative && i == 0)
            continue;
        return false;
    }
    return true;
}

NumberValidator::NumberValidator(NumberKind kind, const QString& what, bool negative, QObject* parent)
    : QValidator(parent), m_kind(kind), m_what(what), m_negative(negative)
{
}

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    if (!TypedByNumberKeys(input, m_kind, m_negative)) {
        m_refusal = QStringLiteral("请输入数字！");
        return Invalid;
    }
    const TypedNumber n = ReadTypedNumber(input, m_kind, m_what);
    // Past the keys' rule a figure is refused for its form only where it has more decimals than
    // the kind holds: a field that showed it would be saved as another figure, or as none.
    if (n.outOfRange || n.formRefused) {
        m_refusal = n.refusal;
        return Invalid;
    }
    return Acceptable;
}

NumberValidator* GuardNumberEdit(QLineEdit* edit, NumberKind kind, const QString& what, bool negative,
                                 RefusedKey refusedKey)
{
    auto* validator = new NumberValidator(kind, what, negative, edit);
    edit->setValidator(validator);
    if (refusedKey != RefusedKey::Keep)
        edit->installEventFilter(new RefusedKeyFilter(edit, validator, refusedKey));
    // The edit tells a refused text by inputRejected, then undoes a change the user made (a key, a
    // paste, a drop); a text the program sets is told as well but stands. Only an undone change is
    // said, once the edit has settled.
    QObject::connect(edit, &QLineEdit::inputRejected, validator, [edit, validator] {
        const QString refused = edit->text();
        const QString refusal = validator->refusal();
        QMetaObject::invokeMethod(
            validator,
            [edit, refused, refusal] {
                if (edit->text() != refused && !refusal.isEmpty())
                    Messages::information(refusal);
            },
            Qt::QueuedConnection);
    });
    return validator;
}
