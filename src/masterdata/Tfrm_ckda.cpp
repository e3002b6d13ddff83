#include "Tfrm_ckda.h"

#include "GlobalState.h"

namespace {
SimpleMasterInfo warehouses()
{
    SimpleMasterInfo info;
    info.table = QStringLiteral("ckda");
    info.caption = QStringLiteral("仓库档案");
    info.editorClass = QStringLiteral("Tfrm_ckzl");
    info.nameColumn = QStringLiteral("mc");
    info.columns = {{"bh", "编号"}, {"mc", "名称"}, {"bz", "备注"}};
    info.rightStem = QStringLiteral("0703");
    info.emptyNameMessage = QStringLiteral("仓库名称不能为空！");
    info.inUseMessage = QStringLiteral("该仓库已被使用，不能删除！");
    info.pickMaster = QStringLiteral("ckda");
    return info;
}
} // namespace

Tfrm_ckda::Tfrm_ckda(QWidget* parent) : SimpleMasterList(warehouses(), parent) {}

bool Tfrm_ckda::FormCloseQuery()
{
    // The transfer's receiving-warehouse pick lasts one showing; its other picks act on the
    // sending side again.
    if (G.PickTarget == QLatin1String("spdbd1"))
        G.PickTarget = QStringLiteral("spdbd");
    return true;
}
