#include "Tfrm_ckcx.h"

#include "GlobalState.h"

namespace {
MasterQuickPickerInfo warehouses()
{
    MasterQuickPickerInfo info;
    info.master = QStringLiteral("ckda");
    info.caption = QStringLiteral("仓库快速查询");
    info.queryName = QStringLiteral("ado_ckcx");
    info.nameColumn = QStringLiteral("mc");
    info.columns = {{"bh", "编号"}, {"mc", "名称"}, {"bz", "备注"}};
    info.searchColumns = {"mc"};
    info.ordered = false;
    return info;
}
} // namespace

Tfrm_ckcx::Tfrm_ckcx(QWidget* parent) : MasterQuickPicker(warehouses(), parent) {}

void Tfrm_ckcx::closing()
{
    MasterQuickPicker::closing();
    // The transfer's receiving-warehouse pick lasts one showing; its other picks act on the
    // sending side again.
    if (G.PickTarget == QLatin1String("spdbd1"))
        G.PickTarget = QStringLiteral("spdbd");
}
