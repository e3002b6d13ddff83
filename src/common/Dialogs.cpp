/*
 * Wraps Messages::show with fixed captions, icons and buttons. Both questions return true for Yes
 * alone and differ only in the preselected answer.
 */
#include "Dialogs.h"

#include "Messages.h"

using namespace Messages;

void ShowInfo(const QString& text)
{
    show({QStringLiteral("提示信息"), text, Icon::Information, Buttons::Ok, Answer::Ok});
}

bool AskYesNo(const QString& text)
{
    return show({QStringLiteral("操作确认"), text, Icon::Question, Buttons::YesNo, Answer::No}) == Answer::Yes;
}

bool AskYesNoDefaultYes(const QString& text)
{
    return show({QStringLiteral("操作确认"), text, Icon::Question, Buttons::YesNo, Answer::Yes}) == Answer::Yes;
}
