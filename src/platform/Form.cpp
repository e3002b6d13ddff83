#include "Form.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace Modal {
namespace {
Hook& currentHook()
{
    static Hook hook;
    return hook;
}
} // namespace

int exec(QDialog* dialog)
{
    if (currentHook())
        return currentHook()(dialog);
    return dialog->exec();
}

Hook setHook(Hook hook)
{
    Hook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}
} // namespace Modal

Form::Form(QWidget* parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

int Form::showModal()
{
    return Modal::exec(this);
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Form::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void Form::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}
