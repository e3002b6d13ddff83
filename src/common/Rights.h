#pragma once
#include <QString>

// True when the user holds the right: the user's qxfp row for the code exists and is granted.
// No row, a row not granted and a row whose grant is empty all give false. Every action button
// of a window asks this first (with LoginUserId) and ends silently when it is false.
bool HasRight(const QString& code, const QString& userId);
