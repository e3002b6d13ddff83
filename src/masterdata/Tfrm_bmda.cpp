/*
 * Describes the department master to SimpleMasterList, which runs the whole list from this
 * description.
 */
#include "Tfrm_bmda.h"

namespace {
SimpleMasterInfo departments()
{
    SimpleMasterInfo info;
    info.table = QStringLiteral("bmda");
    info.caption = QStringLiteral("部门档案");
    info.editorClass = QStringLiteral("Tfrm_bmzl");
    info.nameColumn = QStringLiteral("mc");
    info.columns = {{"bh", "编号"}, {"mc", "名称"}, {"bz", "备注"}};
    // The list appends 01, 02 or 03 for 新增, 删除 and 修改: deleting a department asks for right
    // 070402.
    info.rightStem = QStringLiteral("0704");
    info.emptyNameMessage = QStringLiteral("部门名称不能为空！");
    info.inUseMessage = QStringLiteral("该部门已被使用，不能删除！");
    info.pickMaster = QStringLiteral("bmda");
    return info;
}
} // namespace

Tfrm_bmda::Tfrm_bmda(QWidget* parent) : SimpleMasterList(departments(), parent) {}
