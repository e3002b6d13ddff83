#pragma once
#include <QString>

class Query;

// The goods pickers' writes into the current line of the asking document, by the row of
// PickTargets::goodsLineTargets() for the key. Each returns false when the key has no row.
namespace GoodsPick {

// The browse pick of the goods window (daxz): copies the goods and the default price, starts the
// quantity at 0 and moves the caller's grid as the row says.
bool browsePick(const QString& key, Query* goods);
// The quick search's choice: the same copy, then the line's amounts and pack text.
bool quickPick(const QString& key, Query* goods);
// The quick search was left without a choice: the line's code cell gets back the code it held
// before it was typed over (G.CodeBeforeEdit).
bool restoreTypedCode(const QString& key);

} // namespace GoodsPick
