/*
 * Adapts the simple master list to repair catalogues by changing the delete question and where a
 * pick is written.
 */
#include "RepairCatalogueList.h"

#include "GlobalState.h"
#include "Query.h"

namespace {
SimpleMasterInfo withRepairTexts(SimpleMasterInfo info)
{
    info.deleteQuestion = QStringLiteral("您确定要删除吗？删除后不可恢复！");
    return info;
}
} // namespace

RepairCatalogueList::RepairCatalogueList(SimpleMasterInfo info, std::optional<RepairPicks::Line> line, QWidget* parent)
    : SimpleMasterList(withRepairTexts(std::move(info)), parent), m_line(line)
{
}

// Without a line kind the base class writes the pick. Otherwise the caller's order line is tried
// first, and the filter dialog, which gets just the name mc, only when writeLine returns false.
bool RepairCatalogueList::writePick()
{
    if (!m_line)
        return SimpleMasterList::writePick();
    const QString key = pickTarget();
    return RepairPicks::writeLine(*m_line, key, dataSet)
        || RepairPicks::writeFilterDialog(*m_line, key, dataSet->str(QStringLiteral("mc")));
}

// Closing is never refused; a list without a pick master leaves PickTarget alone.
bool RepairCatalogueList::FormCloseQuery()
{
    if (!info().pickMaster.isEmpty())
        G.PickTarget.clear();
    return true;
}
