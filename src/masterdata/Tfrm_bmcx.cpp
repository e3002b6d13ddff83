/*
 * Sets up the generic quick picker for departments: three columns are shown, but only the name is
 * searched, and the picking itself is left to MasterQuickPicker.
 */
#include "Tfrm_bmcx.h"

namespace {
MasterQuickPickerInfo departments()
{
    MasterQuickPickerInfo info;
    info.master = QStringLiteral("bmda");
    info.caption = QStringLiteral("部门快速查询");
    info.queryName = QStringLiteral("ado_bmcx");
    info.nameColumn = QStringLiteral("mc");
    info.columns = {{"bh", "编号"}, {"mc", "部门名称"}, {"bz", "备注"}};
    info.searchColumns = {"mc"};
    info.ordered = false;
    return info;
}
} // namespace

Tfrm_bmcx::Tfrm_bmcx(QWidget* parent) : MasterQuickPicker(departments(), parent) {}
