/*
 * Describes the labour items of table wxxm to the shared catalogue list and opens Tfrm_wxxmzlcx
 * from its query button to narrow the rows.
 */
#include "Tfrm_wxxm.h"

#include "Tfrm_wxxmzlcx.h"
#include "WindowRegistry.h"

namespace {
SimpleMasterInfo catalogue()
{
    SimpleMasterInfo info;
    info.table = QStringLiteral("wxxm");
    info.caption = QStringLiteral("维修项目");
    info.editorClass = QStringLiteral("Tfrm_wxxmzl");
    info.nameColumn = QStringLiteral("mc");
    info.columns = {{"bh", "编号"}, {"mc", "项目名称"}, {"gs", "工时"}, {"gsdj", "工时单价"}, {"wxgymc", "维修工艺"}, {"bz", "备注"}};
    info.rightStem = QStringLiteral("040104");
    info.emptyNameMessage = QStringLiteral("项目名称不能为空,请重输！");
    info.duplicateMessage = QStringLiteral("编号不能重复,请重输！");
    info.inUseMessage = QStringLiteral("该维修项目已被使用，不能删除！");
    info.pickMaster = QStringLiteral("wxxm");
    info.hasQuery = true;
    // Sorted by code like the statement Tfrm_wxxmzlcx builds, so narrowing the list does not
    // reorder it.
    info.openSql = QStringLiteral("select * from wxxm order by bh");
    // A new item starts with zero hours at a zero price.
    info.newValues = {{"gs", 0.0}, {"gsdj", 0.0}};
    return info;
}
} // namespace

Tfrm_wxxm::Tfrm_wxxm(QWidget* parent) : RepairCatalogueList(catalogue(), RepairPicks::Line::Labour, parent) {}

void Tfrm_wxxm::ToolButton4Click()
{
    WindowRegistry::instance<Tfrm_wxxmzlcx>()->showModal();
}
