/*
 * Describes the qtfy table to the shared catalogue list: its columns, messages, rights stem,
 * editor and opening select. The constructor passes that description on with the fee line kind, so
 * everything the window does comes from the base class.
 */
#include "Tfrm_qtfy.h"

namespace {
SimpleMasterInfo catalogue()
{
    SimpleMasterInfo info;
    info.table = QStringLiteral("qtfy");
    info.caption = QStringLiteral("其他费用");
    info.editorClass = QStringLiteral("Tfrm_qtfyzl");
    info.nameColumn = QStringLiteral("mc");
    info.columns = {{"bh", "编号"}, {"mc", "费用名称"}, {"je", "费用金额"}, {"bz", "备注"}};
    info.rightStem = QStringLiteral("040106");
    info.emptyNameMessage = QStringLiteral("费用名称不能为空,请重输！");
    info.duplicateMessage = QStringLiteral("编号不能重复,请重输！");
    info.inUseMessage = QStringLiteral("该费用项目已被使用，不能删除！");
    info.pickMaster = QStringLiteral("qtfy");
    info.openSql = QStringLiteral("select * from qtfy order by bh");
    // A new fee starts with an amount of 0.0 instead of an empty field.
    info.newValues = {{"je", 0.0}};
    return info;
}
} // namespace

Tfrm_qtfy::Tfrm_qtfy(QWidget* parent) : RepairCatalogueList(catalogue(), RepairPicks::Line::Fee, parent) {}
