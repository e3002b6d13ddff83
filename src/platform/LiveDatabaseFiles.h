#pragma once
#include <QString>

// The files that SQLite may hold open for this program: the account sets and the register in the
// data folder, the file of every open SQLite connection, and the journals of each. The program
// opens none of them outside SQLite while they may be held: closing any descriptor of a file drops
// every lock this process holds on it, which SQLite relies on to keep another workstation from
// removing the journals it writes into. A file the user chooses is checked before it is opened.
namespace LiveDatabaseFiles {

// Kept by Database: a connection's file from before SQLite opens it until the connection closes.
// Safe from any thread; closing a connection that has no file registered does nothing.
void opened(const void* connection, const QString& path);
void closed(const void* connection);

// True when file is, under this name or another (a link), one of those files. Told by the file's
// device and inode (links followed), never by opening it; a file that does not exist is not one.
bool contains(const QString& file);

// Why such a file is refused where the user chose it ("所选文件是帐套的数据文件（…）"); the caller
// adds what cannot be done with it.
QString refusal();

} // namespace LiveDatabaseFiles
