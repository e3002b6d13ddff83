/*
 * Derives the program's folders and its ini file from one home folder, found anew at each call;
 * nothing is created here.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace AppPaths {

QString home()
{
    const QString env = qEnvironmentVariable("LANCHUAN_HOME");
    // A relative value is resolved against the current directory.
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString dataDir()
{
    return home() + QStringLiteral("/data");
}

QString bakDir()
{
    return home() + QStringLiteral("/bak");
}

QString helpDir()
{
    return home() + QStringLiteral("/help");
}

QString iniFile()
{
    return home() + QStringLiteral("/lanchuan.ini");
}

} // namespace AppPaths
