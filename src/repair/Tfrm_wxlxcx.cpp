/*
 * Sets up the shared quick picker over the repair types, showing code, name and remark.
 */
#include "Tfrm_wxlxcx.h"

namespace {
MasterQuickPickerInfo catalogue()
{
    MasterQuickPickerInfo info;
    info.master = QStringLiteral("wxlx");
    info.caption = QStringLiteral("维修类型快速查询");
    info.queryName = QStringLiteral("ado_wxlxcx");
    info.nameColumn = QStringLiteral("mc");
    info.columns = {{"bh", "编号"}, {"mc", "维修类型"}, {"bz", "备注"}};
    // The name is the one column searched; code and remark are there to be read.
    info.searchColumns = {"mc"};
    info.ordered = false;
    return info;
}
} // namespace

Tfrm_wxlxcx::Tfrm_wxlxcx(QWidget* parent) : MasterQuickPicker(catalogue(), parent) {}
