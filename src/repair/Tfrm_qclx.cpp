/*
 * Describes the car type table qclx, its columns and its messages in one SimpleMasterInfo and
 * passes it to RepairCatalogueList, which supplies the list's behaviour.
 */
#include "Tfrm_qclx.h"

namespace {
SimpleMasterInfo catalogue()
{
    SimpleMasterInfo info;
    info.table = QStringLiteral("qclx");
    info.caption = QStringLiteral("汽车类型");
    // The editor is given by class name as text, so renaming that class means changing this too.
    info.editorClass = QStringLiteral("Tfrm_qclxzl");
    info.nameColumn = QStringLiteral("mc");
    info.columns = {{"bh", "编号"}, {"mc", "车型"}, {"cj", "厂家"}};
    info.rightStem = QStringLiteral("040101");
    info.emptyNameMessage = QStringLiteral("汽车类型名称不能为空！");
    info.duplicateMessage = QStringLiteral("编号不能重复！");
    info.inUseMessage = QStringLiteral("该汽车类型已被使用，不能删除！");
    info.pickMaster = QStringLiteral("qclx");
    return info;
}
} // namespace

Tfrm_qclx::Tfrm_qclx(QWidget* parent) : RepairCatalogueList(catalogue(), std::nullopt, parent) {}
