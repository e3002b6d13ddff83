/*
 * Sets up the general quick picker for employees: it searches the name and sex columns of zyda and
 * lists code, name and sex.
 */
#include "Tfrm_zycx.h"

namespace {
MasterQuickPickerInfo employees()
{
    MasterQuickPickerInfo info;
    info.master = QStringLiteral("zyda");
    info.caption = QStringLiteral("职员快速查询");
    info.queryName = QStringLiteral("ado_zycx");
    info.nameColumn = QStringLiteral("xm");
    info.columns = {{"bh", "编号"}, {"xm", "姓名"}, {"xb", "性别"}};
    info.searchColumns = {"xm", "xb"};
    info.ordered = true;
    return info;
}
} // namespace

Tfrm_zycx::Tfrm_zycx(QWidget* parent) : MasterQuickPicker(employees(), parent) {}
