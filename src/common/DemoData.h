#pragma once
#include <QString>
#include <functional>

class Database;

// The demo account set is filled by steps that the subsystems contribute, run in order of their
// rank by the build step that writes the demo set. A step works on the open demo set (dm is
// connected to it, the administrator is logged in) through the program's own routines.
namespace DemoData {
using Step = std::function<void(Database&)>;
void registerStep(int rank, const QString& name, Step step);
void runAll(Database& db);
} // namespace DemoData
