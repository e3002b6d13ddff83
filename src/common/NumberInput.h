#pragma once
#include <QString>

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
