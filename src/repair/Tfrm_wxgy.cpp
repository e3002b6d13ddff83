/*
 * Describes table wxgy to the shared catalogue list, which takes its columns, rights stem, editor
 * class and messages from there.
 */
#include "Tfrm_wxgy.h"

namespace {
SimpleMasterInfo catalogue()
{
    SimpleMasterInfo info;
    info.table = QStringLiteral("wxgy");
    info.caption = QStringLiteral("维修工艺");
    info.editorClass = QStringLiteral("Tfrm_wxgyzl");
    info.nameColumn = QStringLiteral("mc");
    info.columns = {{"bh", "编号"}, {"mc", "工艺"}};
    info.rightStem = QStringLiteral("040102");
    info.emptyNameMessage = QStringLiteral("维修工艺名称不能为空,请重输！");
    info.duplicateMessage = QStringLiteral("编号不能重复,请重输！");
    info.inUseMessage = QStringLiteral("该维修工艺已被使用，不能删除！");
    return info;
}
} // namespace

// No line kind is passed, since processes are not picked into a work-order line.
Tfrm_wxgy::Tfrm_wxgy(QWidget* parent) : RepairCatalogueList(catalogue(), std::nullopt, parent) {}
