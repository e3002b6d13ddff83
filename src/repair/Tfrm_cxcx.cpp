/*
 * Describes the car type table qclx to the generic quick picker: three columns are listed, but
 * only the name column mc is searched.
 */
#include "Tfrm_cxcx.h"

namespace {
MasterQuickPickerInfo catalogue()
{
    MasterQuickPickerInfo info;
    info.master = QStringLiteral("qclx");
    info.caption = QStringLiteral("车型快速查询");
    info.queryName = QStringLiteral("ado_cxcx");
    info.nameColumn = QStringLiteral("mc");
    info.columns = {{"bh", "编号"}, {"mc", "车型"}, {"cj", "厂家"}};
    info.searchColumns = {"mc"};
    info.ordered = false;
    return info;
}
} // namespace

Tfrm_cxcx::Tfrm_cxcx(QWidget* parent) : MasterQuickPicker(catalogue(), parent) {}
