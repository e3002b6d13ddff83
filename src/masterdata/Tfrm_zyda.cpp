/*
 * Sets up the general master list for the employees in zyda and leads to the filter window
 * Tfrm_zydacx, which narrows the rows.
 */
#include "Tfrm_zyda.h"

#include "Tfrm_zydacx.h"
#include "WindowRegistry.h"

namespace {
SimpleMasterInfo employees()
{
    SimpleMasterInfo info;
    info.table = QStringLiteral("zyda");
    info.caption = QStringLiteral("职员档案");
    info.editorClass = QStringLiteral("Tfrm_zyzl");
    info.nameColumn = QStringLiteral("xm");
    info.columns = {{"bh", "编号"}, {"xm", "姓名"}, {"xb", "性别"}, {"bmmc", "所属部门"}, {"bz", "备注"}};
    info.rightStem = QStringLiteral("0705");
    info.emptyNameMessage = QStringLiteral("职员名称不能为空！");
    info.inUseMessage = QStringLiteral("该职员已被使用，不能删除！");
    info.pickMaster = QStringLiteral("zyda");
    info.hasQuery = true;
    return info;
}
} // namespace

Tfrm_zyda::Tfrm_zyda(QWidget* parent) : SimpleMasterList(employees(), parent) {}

// The filter window reopens the data set ado_zyda itself, so nothing is reloaded here after it
// closes.
void Tfrm_zyda::ToolButton4Click()
{
    WindowRegistry::instance<Tfrm_zydacx>()->showModal();
}
