#pragma once
#include <QString>
#include <QValidator>

class QLineEdit;

// Numbers typed by the user into a cell, a box or a field. Every place that takes one reads it
// here, so that nothing the columns cannot hold is ever stored: quantities and other whole numbers
// are 32-bit integers, prices and amounts are finite and within ±1e12. A text that is no number,
// or is one out of range, is refused with a message, and the caller keeps the value that stood.

// How a typed number is read and what it must fit. Every kind takes the same texts: digits, one
// decimal point where the kind has fractions, a minus in front where the value may be negative;
// blanks around them aside. No exponent ("1e3"), no plus sign, no separators: such a text is no
// number, said so, and the value that stood is kept.
enum class NumberKind {
    Whole,     // a whole number within 32-bit integers ("2.5" is refused as no integer)
    Integer,   // the same, where a text that is no number at all is said as no integer either
    Money,     // a price or an amount: a finite number within ±1e12
};

// The largest price or amount the program stores.
inline constexpr double MaxMoney = 1e12;
// The decimals a price or an amount holds at most: those of the finest price picture ("0.######"),
// and those an item's amount keeps. A typed figure with more (beyond trailing zeros) is refused, as
// a fraction in a whole number is, never rounded without a word.
inline constexpr int MoneyDecimals = 6;

// A typed text read for one kind of number.
struct TypedNumber {
    bool ok = false;     // a number that fits, or an empty text
    bool empty = false;  // the text is blank (ok, value 0: the caller gives it its own meaning)
    double value = 0;    // the number (whole for Whole and Integer)
    bool outOfRange = false;  // refused as a number the kind cannot hold (else as no number)
    // Refused for how it is written ("1e3", "+5", "2.5" as a whole number) while the number it
    // reads as fits the kind; `read` holds that number, so that a check of what it would make of
    // a line (an amount beyond range) can still be said first.
    bool formRefused = false;
    double read = 0;
    QString refusal;     // why it is refused, as said to the user
};

// Reads a typed text; blanks around it are ignored. `what` names the value in the refusal of a
// number out of range ("数量" gives "数量超出范围！"). A minus is taken only where `negative`
// says the value may be below zero; "-0" there reads as 0. A number beyond the kind's range is
// said as out of range in whatever form it was written ("1e309", "-2147483649"); any other text
// that is not of the digits, point and minus the kind takes is said as no number, a fraction in a
// whole number as "'2.5'不是有效的整数！", more decimals than a price or amount holds as
// "'1.1234567'的小数位数不能超过6位！".
TypedNumber ReadTypedNumber(const QString& text, NumberKind kind, const QString& what, bool negative = true);

// Whether a value read from elsewhere fits a kind (a computed amount, a product of two inputs).
bool FitsNumberKind(double value, NumberKind kind);

struct LineMoney;

// Why the prices and amounts of a goods line, as computed, cannot be stored ("单价超出范围！",
// "金额超出范围！"); empty when they can.
QString LineMoneyRefusal(const LineMoney& line);

// Whether a text holds only characters that the keys of a number field take: digits, "." where
// the kind has fractions (Money), and "-" in front where the field takes negatives. Empty passes.
bool TypedByNumberKeys(const QString& text, NumberKind kind, bool negative = false);

// What a number edit does with a key that types no part of a number (a letter, a sign the field
// does not take). Every such key is said with "请输入数字！" and dropped; the field then keeps the
// text that stood, or is emptied, or set to "0", as the field's own rule says.
enum class RefusedKey {
    Keep,
    Clear,
    Zero,
};

// The validator of a number edit. Whatever way a text reaches the edit, typed, pasted (keys or
// menu), dropped, it passes the rule of the keys (TypedByNumberKeys) and, where it reads as a
// number, the range of the kind and the decimals it holds (a seventh decimal of an amount is
// refused as it is typed, never left standing for a save to read as some other figure); anything
// else is refused whole and the text that stood is kept: no text is ever filtered down to the
// characters the field takes. A text of the right characters that is no number yet ("", ".",
// "1.2.3") passes, for the field's own check.
class NumberValidator : public QValidator {
    Q_OBJECT
public:
    NumberValidator(NumberKind kind, const QString& what, bool negative, QObject* parent);
    State validate(QString& input, int& pos) const override;
    // Why the last text was refused, as said to the user.
    QString refusal() const { return m_refusal; }
    NumberKind kind() const { return m_kind; }
    bool takesNegative() const { return m_negative; }

signals:
    // A refused key emptied the edit or set it to "0" (RefusedKey::Clear, RefusedKey::Zero).
    void keyRefused();

private:
    NumberKind m_kind;
    QString m_what;
    bool m_negative;
    mutable QString m_refusal;
};

// Puts a NumberValidator on a number edit; a text it refuses while the user edits is undone and
// said with a message ("请输入数字！", "金额超出范围！", "'1.1234567'的小数位数不能超过6位！") once
// the edit has settled. A text that the program sets stands and is left to the field's own check.
// A typed key that is no part of a number is said at once and handled as `refusedKey` says. Every
// number field of the program is guarded here.
NumberValidator* GuardNumberEdit(QLineEdit* edit, NumberKind kind, const QString& what, bool negative = false,
                                 RefusedKey refusedKey = RefusedKey::Keep);
