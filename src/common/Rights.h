#pragma once
#include <QString>

// True when the user holds the right: the user's qxfp row for the code exists and is granted.
// No row, a row not granted and a row whose grant is empty all give false. Every action button
// of a window asks this first (with LoginUserId) and ends silently when it is false.
bool HasRight(const QString& code, const QString& userId);

// Sets the enabled state of every governed menu item and button (RightTargets) from the user's
// rows: first every target returns to its start state (enabled), so nothing carries over from the
// previous operator; then each row whose code governs targets enables them when granted and
// disables them when not granted or empty. A code without a row keeps the start state.
void ApplyUserRights(const QString& userId);
