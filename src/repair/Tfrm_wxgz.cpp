/*
 * Describes table wxgz to the shared catalogue list and ties it to the fault lines of the work
 * orders.
 */
#include "Tfrm_wxgz.h"

namespace {
SimpleMasterInfo catalogue()
{
    SimpleMasterInfo info;
    info.table = QStringLiteral("wxgz");
    info.caption = QStringLiteral("维修故障");
    info.editorClass = QStringLiteral("Tfrm_gzzl");
    info.nameColumn = QStringLiteral("mc");
    info.columns = {{"bh", "编号"}, {"mc", "故障名称"}, {"bz", "备注"}};
    info.rightStem = QStringLiteral("040105");
    // An empty code has a message of its own here; the process, type and item catalogues leave
    // this one unset.
    info.emptyCodeMessage = QStringLiteral("编号不能为空！");
    info.emptyNameMessage = QStringLiteral("故障名称不能为空！");
    info.duplicateMessage = QStringLiteral("编号不能重复！");
    info.inUseMessage = QStringLiteral("该维修故障已被使用，不能删除！");
    info.pickMaster = QStringLiteral("wxgz");
    return info;
}
} // namespace

Tfrm_wxgz::Tfrm_wxgz(QWidget* parent) : RepairCatalogueList(catalogue(), RepairPicks::Line::Fault, parent) {}
