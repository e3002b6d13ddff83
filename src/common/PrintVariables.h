#pragma once
#include <QList>
#include <QPair>
#include <QString>

using PrintVariableList = QList<QPair<QString, QString>>;

// Hands the variable pairs of the next print to the printing window (at most 31).
void SetPrintVariables(const PrintVariableList& variables);

// True when pairs were handed over since the last print; clears the mark. The print service asks at
// each print and drops the pairs of an earlier print, so every print starts from none.
bool TakeFreshPrintVariables();

// The partner block of a print: 单位编号, 单位名称, 联系人, 单位地址, 单位电话, 单位邮箱 of the
// partner with the code (empty values when there is none).
PrintVariableList PartnerPrintVariables(const QString& partnerCode);
