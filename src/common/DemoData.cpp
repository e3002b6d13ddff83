/*
 * Keeps the demo steps in a multimap sorted by rank, created on first use; steps of equal rank run
 * in the order registered.
 */
#include "DemoData.h"

#include <map>

namespace DemoData {
namespace {
std::multimap<int, std::pair<QString, Step>>& steps()
{
    static std::multimap<int, std::pair<QString, Step>> all;
    return all;
}
} // namespace

void registerStep(int rank, const QString& name, Step step)
{
    steps().emplace(rank, std::make_pair(name, std::move(step)));
}

void runAll(Database& db)
{
    for (auto& [rank, step] : steps())
        step.second(db);
}
} // namespace DemoData
