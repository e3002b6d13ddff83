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
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // A visible dialog closes through reject(), which must not ask again.
    m_closeApproved = true;
    QDialog::closeEvent(event);
    m_closeApproved = false;
}

void Form::reject()
{
    if (m_closeApproved || FormCloseQuery())
        QDialog::reject();
}
