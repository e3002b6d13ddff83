#pragma once
#include <QString>

// Writes one row of the operation log: the next number, the operator's name, the title and the
// time to the minute. The log holds at most 20000 numbers; when they are used up nothing is written.
void WriteOperationLog(const QString& title);
