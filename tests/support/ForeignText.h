#pragma once
#include <QString>

class QLineEdit;

// Text that reaches an edit other than by typed keys, as a clerk brings it from another program.
namespace ForeignText {

// How the text comes: pasted with Ctrl+V or Shift+Insert (through the clipboard), dropped onto
// the edit, or set by the program; "typed" types it key by key.
enum class Way { Typed, CtrlV, ShiftInsert, Drop, Set };
Way wayNamed(const QString& name);  // "typed", "Ctrl+V", "Shift+Insert", "drop", "set"

// Focuses the edit, selects all of its text and puts the text over it the way given.
void putOver(QLineEdit* edit, Way way, const QString& text);

} // namespace ForeignText
