#pragma once
#include <QString>

// Rounds half away from zero at the given number of decimals, working on the value's decimal text
// of 15 significant digits (the figure the double stands for), so 2.675 rounds to 2.68, 1.005 to
// 1.01 and 2 x 19.75 x 1.17 (46.214999999999996 as computed) to 46.22, as the books do.
double roundHalfAway(double value, int decimals);

// Formats a number with a picture of the form used throughout the program's screens and settings:
// '0' a digit always shown, '#' a digit shown when significant, '.' the decimal point, ',' anywhere
// in the integer part for thousands separators; other characters (a currency sign) are kept as
// they stand. The number is rounded half away from zero to the decimals of the picture.
// Examples: "0.00" 3.14159 -> "3.14"; "#,##0.00" 1234.5 -> "1,234.50"; "0.##" 2.5 -> "2.5".
QString formatFloat(const QString& picture, double value);

// Number of decimal places a picture shows at most ("0.00" -> 2, "0.####" -> 4, "0" -> 0).
int pictureDecimals(const QString& picture);

// Whether a typed text (blanks around it already taken off) is written as the program's numbers
// are: at least one digit, at most one decimal point where `fraction` allows it, a minus in front
// where `negative` allows it; no exponent, no plus sign, no separators.
bool writtenAsFigure(const QString& text, bool fraction, bool negative);
