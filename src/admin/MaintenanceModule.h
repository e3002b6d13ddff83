#pragma once
class QString;
class QWidget;

// Registers the maintenance windows "帐套清空" (Tfrm_ztqk) and "数据清理" (Tfrm_sjql).
void registerMaintenanceWindows();

// The right check of the maintenance commands and windows: true when the logged-in operator
// holds the right; otherwise says "您没有此项权限！   ", as the main window's shortcuts do, and
// returns false.
bool HasMaintenanceRight(const QString& code);

// "数据备份" of the main window: asks, lets the user choose the file (in bak/, today's suggested
// name), shows the wait box while the backup runs and reports the result (a failure with its
// reason on a second line).
void RunBackup(QWidget* parent);

// "数据恢复" of the main window: asks, lets the user choose the file (in bak/), shows the wait box
// while the restore runs and reports the result (a failure with its reason on a second line).
// True when the account set has been replaced: its users and rights may differ, so the operator
// must log in to it again.
bool RunRestore(QWidget* parent);
