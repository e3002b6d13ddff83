#pragma once
#include <QString>

// The three shared boxes of the helper routines.
void ShowInfo(const QString& text);            // "提示信息", information icon, OK
bool AskYesNo(const QString& text);            // "操作确认", question icon, Yes/No, No preselected
bool AskYesNoDefaultYes(const QString& text);  // the same with Yes preselected
