#pragma once
#include <QString>

// Folders beside the program: the executable's folder, or LANCHUAN_HOME when it is set.
namespace AppPaths {
QString home();
QString dataDir();   // home/data: account sets, the register, the template and demo sets
QString bakDir();    // home/bak: backups
QString helpDir();   // home/help
QString iniFile();   // home/lanchuan.ini
} // namespace AppPaths
