/*
 * Describes table wxlx to the shared catalogue list, including the master name under which its
 * records are picked.
 */
#include "Tfrm_wxlx.h"

namespace {
SimpleMasterInfo catalogue()
{
    SimpleMasterInfo info;
    info.table = QStringLiteral("wxlx");
    info.caption = QStringLiteral("维修类型");
    info.editorClass = QStringLiteral("Tfrm_wxlxzl");
    info.nameColumn = QStringLiteral("mc");
    info.columns = {{"bh", "编号"}, {"mc", "维修类型"}, {"bz", "备注"}};
    info.rightStem = QStringLiteral("040103");
    info.emptyNameMessage = QStringLiteral("维修类型名称不能为空,请重输！");
    info.duplicateMessage = QStringLiteral("编号不能重复,请重输！");
    info.inUseMessage = QStringLiteral("该维修类型已被使用，不能删除！");
    info.pickMaster = QStringLiteral("wxlx");
    return info;
}
} // namespace

// The repair type is a column of the order header wxhz, not one of the order's lines, so no line
// kind is passed.
Tfrm_wxlx::Tfrm_wxlx(QWidget* parent) : RepairCatalogueList(catalogue(), std::nullopt, parent) {}
