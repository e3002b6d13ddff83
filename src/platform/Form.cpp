#include "Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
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

void Form::setDesignSize(const QSize& size)
{
    m_designSize = size;
    resize(size);
}

void Form::setVisible(bool visible)
{
    if (visible != isVisible()) {
        if (!visible) {
            m_geometry = saveGeometry();
        } else if (!m_geometry.isEmpty()) {
            // The place and size it had: a dialog shown again would otherwise be placed anew by the
            // window manager, a frame's width off each time. A state given while it was hidden
            // (maximized, or normal again) stands.
            const Qt::WindowStates state = windowState();
            restoreGeometry(m_geometry);
            setWindowState(state);
        }
    }
    QDialog::setVisible(visible);
}

void Form::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        FormShow();
        if (m_geometry.isEmpty() && m_designSize.isValid())
            fitToScreen();
    }
    // Centres a window shown for the first time, at its final size.
    QDialog::showEvent(event);
}

void Form::fitToScreen()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    QSize wanted = size().expandedTo(m_designSize);
    if (layout())
        wanted = wanted.expandedTo(layout()->totalSizeHint());
    if (screen) {
        // The frame is not known before the window is first shown: allow for a usual one.
        QSize frame = frameGeometry().size() - geometry().size();
        frame = frame.expandedTo(QSize(8, 32));
        wanted = wanted.boundedTo(screen->availableGeometry().size() - frame);
    }
    resize(wanted);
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
