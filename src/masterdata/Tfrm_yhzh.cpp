/*
 * Sets up the general master list for the accounts in yhzh: accounts() supplies the columns,
 * messages, rights stem and editor class, and SimpleMasterList works from them.
 */
#include "Tfrm_yhzh.h"

namespace {
SimpleMasterInfo accounts()
{
    SimpleMasterInfo info;
    info.table = QStringLiteral("yhzh");
    info.caption = QStringLiteral("银行帐户");
    info.editorClass = QStringLiteral("Tfrm_yhzl");
    info.nameColumn = QStringLiteral("mc");
    info.columns = {{"bh", "编号"}, {"mc", "名称"}, {"bz", "备注"}};
    info.rightStem = QStringLiteral("0707");
    info.emptyNameMessage = QStringLiteral("帐户名称不能为空！");
    info.inUseMessage = QStringLiteral("该帐户已被使用，不能删除！");
    return info;
}
} // namespace

Tfrm_yhzh::Tfrm_yhzh(QWidget* parent) : SimpleMasterList(accounts(), parent) {}
