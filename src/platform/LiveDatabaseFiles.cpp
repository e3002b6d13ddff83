/*
 * Decides whether a path leads to a live database file by comparing file identities instead of
 * names. Connections register their paths in a map under one mutex; the check merges a copy of
 * those paths with a listing of the data folder and stops at the first match.
 */
#include "LiveDatabaseFiles.h"

#include "AppPaths.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <optional>
#include <sys/stat.h>
#include <utility>

namespace LiveDatabaseFiles {
namespace {
QMutex registryMutex;

// Returns the map unlocked: callers hold registryMutex for as long as they use the reference.
QHash<const void*, QString>& registry()
{
    static QHash<const void*, QString> files;
    return files;
}

// The device and inode of a file (links followed), read without opening it; nothing when it
// cannot be read.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return std::make_pair(st.st_dev, st.st_ino);
}

const char* const journalSuffixes[] = {"", "-wal", "-shm", "-journal"};
} // namespace

void opened(const void* connection, const QString& path)
{
    const QMutexLocker lock(&registryMutex);
    // Keyed by connection, not path: when two connections share a file, closing one leaves the
    // other's entry.
    registry().insert(connection, path);
}

void closed(const void* connection)
{
    const QMutexLocker lock(&registryMutex);
    registry().remove(connection);
}

bool contains(const QString& file)
{
    const auto chosen = fileIdentity(file);
    if (!chosen)
        return false;
    QStringList candidates;
    const QDir data(AppPaths::dataDir());
    // Not recursive, so a database outside this folder is found only through the registry.
    for (const QString& name : data.entryList({QStringLiteral("*.db"), QStringLiteral("*.db-wal"), QStringLiteral("*.db-shm"),
                                               QStringLiteral("*.db-journal")},
                                              QDir::Files | QDir::Hidden | QDir::System))
        candidates << data.filePath(name);
    QStringList databases;
    {
        // Held just for the copy, so opened and closed never wait for the stat calls below.
        const QMutexLocker lock(&registryMutex);
        databases = registry().values();
    }
    for (const QString& database : std::as_const(databases)) {
        // Appended after the extension: a.db gives a.db-wal.
        for (const char* suffix : journalSuffixes)
            candidates << database + QLatin1String(suffix);
    }
    for (const QString& candidate : std::as_const(candidates)) {
        // An unreadable candidate yields nullopt, which cannot equal chosen, known to hold a value
        // here.
        if (fileIdentity(candidate) == chosen)
            return true;
    }
    return false;
}

QString refusal()
{
    return QStringLiteral("所选文件是帐套的数据文件（帐套、帐套登记或它们的日志）");
}

} // namespace LiveDatabaseFiles
