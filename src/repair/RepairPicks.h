#pragma once
#include <QString>

class Query;

// What the pickers of repair items, faults and other fees write into the work order that asks
// (PickTarget): the current line of the order's labour, fault or fee lines, or the name edit of
// the repair-item and fee query dialogs.
namespace RepairPicks {

enum class Line { Labour, Fault, Fee };

struct LineTarget {
    QString key;            // PickTarget
    QString lineDataSet;    // the order's lines of the kind, e.g. "ado_jcdxmmx"
    QString headerDataSet;  // the order that gives the lines their number, e.g. "ado_jcd"
};
// The line a key's pick goes into; nullptr when the key has none of the kind.
const LineTarget* lineTarget(Line line, const QString& key);

// Writes the chosen record (the current row of `record`: a repair item, fault or fee) into the
// caller's current line: a labour line gets the item, its process, the nature "维修", the hours,
// the hourly price and the amount (price times hours, in cents); a fault line code and name; a fee
// line code, name and amount. Labour and fee lines are then posted and the cursor goes on to the
// next line; a fault line is left in edit. False when the key names no line of the kind.
bool writeLine(Line line, const QString& key, Query* record);

// The query dialog of the key ("wxxmlb", "qtfylb") takes the chosen name; false for other keys.
bool writeFilterDialog(Line line, const QString& key, const QString& name);

// A quick pick given up: the caller's current line gets back the code it held before the user
// typed over it (CodeBeforeEdit).
void restoreLineCode(Line line, const QString& key);

} // namespace RepairPicks
