#pragma once
#include <QString>
#include <QValidator>

class QLineEdit;

// Numbers typed by the user into a cell, a box or a field. Every place that takes one reads it
// here, so that nothing the columns cannot hold is ever stored: quantities and other whole numbers
// are 32-bit integers, prices and amounts are finite and within ±1e12. A text that is no number,
// or is one out of range, is refused with a message, and the caller keeps the value that stood.

// How a typed number is read and what it must fit.
enum class NumberKind {
    Whole,     // a whole number within 32-bit integers; a fraction is rounded half away from zero
    Integer,   // the same, typed as a whole number ("2.5" is refused as no integer)
    Money,     // a price or an amount: a finite number within ±1e12
};

// The largest price or amount the program stores.
inline constexpr double MaxMoney = 1e12;

// A typed text read for one kind of number.
struct TypedNumber {
    bool ok = false;     // a number that fits, or an empty text
    bool empty = false;  // the text is blank (ok, value 0: the caller gives it its own meaning)
    double value = 0;    // the number (whole for Whole and Integer)
    bool outOfRange = false;  // refused as a number the kind cannot hold (else as no number)
    QString refusal;     // why it is refused, as said to the user
};

// Reads a typed text; blanks around it are ignored. `what` names the value in the refusal of a
// number out of range ("数量" gives "数量超出范围！").
TypedNumber ReadTypedNumber(const QString& text, NumberKind kind, const QString& what);

// Whether a value read from elsewhere fits a kind (a computed amount, a product of two inputs).
bool FitsNumberKind(double value, NumberKind kind);

struct LineMoney;

// Why the prices and amounts of a goods line, as computed, cannot be stored ("单价超出范围！",
// "金额超出范围！"); empty when they can.
QString LineMoneyRefusal(const LineMoney& line);

// Whether a text holds only characters that the keys of a number field take: digits, "." where
// the kind has fractions (not for Integer), and "-" in front where the field takes negatives. Empty
// passes.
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
// number, the range of the kind; anything else is refused whole and the text that stood is kept:
// no text is ever filtered down to the characters the field takes. A text of the right characters
// that is no number yet ("", ".", "1.2.3") passes, for the field's own check.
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
// said with a message ("请输入数字！", "金额超出范围！") once the edit has settled. A text that the
// program sets stands and is left to the field's own check. A typed key that is no part of a
// number is said at once and handled as `refusedKey` says. Every number field of the program is
// guarded here.
NumberValidator* GuardNumberEdit(QLineEdit* edit, NumberKind kind, const QString& what, bool negative = false,
                                 RefusedKey refusedKey = RefusedKey::Keep);
