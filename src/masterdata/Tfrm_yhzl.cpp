/*
 * Edits one account in the general master editor, with a close button that asks before it drops an
 * unfinished add or change.
 */
#include "Tfrm_yhzl.h"

#include "Messages.h"
#include "SimpleMasterList.h"

Tfrm_yhzl::Tfrm_yhzl(QWidget* parent)
    : SimpleMasterEditor(QStringLiteral("银行帐户"), QStringLiteral("Tfrm_yhzh"), QStringLiteral("名称："),
                         QStringLiteral("mc"), parent)
{
}

void Tfrm_yhzl::BitBtn2Click()
{
    SimpleMasterList* l = list();
    if (l->adding()) {
        if (!Messages::confirm(QStringLiteral("是否停止新增并退出！")))
            return;
        discard();
    } else if (l->changing()) {
        if (!Messages::confirm(QStringLiteral("是否停止修改并退出！")))
            return;
        discard();
    }
    // Reached only after discard() or when neither mode was on.
    close();
}
