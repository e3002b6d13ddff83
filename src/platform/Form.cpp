#include "Form.h"

#include "DbError.h"
#include "Grid.h"
#include "KeyFlow.h"
#include "Messages.h"
#include "WaitBox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <exception>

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
    // A window that waits for the clerk inside a write would hold the write's locks meanwhile.
    if (Messages::holdingForWrite())
        qCritical("Modal: %s shown inside a write transaction", qUtf8Printable(dialog->objectName()));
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
            KeyFlow::windowClosing(this);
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
    // The opening runs as the dialog is shown (event()); should a way of showing not tell it, it
    // runs here, once the window is shown.
    if (visible && m_openPending)
        runOpening();
}

void Form::growToContents()
{
    if (!isVisible()) {
        m_growPending = true;
        return;
    }
    const QSize before = size();
    fitToScreen();
    QScreen* screen = this->screen();
    if (!screen || size() == before)
        return;
    // A window widened on the screen stays on it: it moves left or up as far as it grew past the
    // screen's free area.
    const QRect free = screen->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint place = frame.topLeft();
    place.setX(std::max(free.left(), std::min(place.x(), free.right() + 1 - frame.width())));
    place.setY(std::max(free.top(), std::min(place.y(), free.bottom() + 1 - frame.height())));
    if (place != frame.topLeft())
        move(place);
}

void Form::setStartGrid(Grid* grid)
{
    m_startGrid = grid;
}

void Form::focusStartGrid(bool firstRow)
{
    Grid* grid = m_startGrid;
    if (!grid || !grid->isEnabled())
        return;
    grid->setFocus(Qt::OtherFocusReason);
    const QAbstractItemModel* model = grid->model();
    if (!model || model->rowCount() == 0)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = firstRow || !current.isValid() ? 0 : current.row();
    int column = current.isValid() && !grid->isColumnHidden(current.column()) ? current.column() : -1;
    for (int i = 0; column < 0 && i < model->columnCount(); ++i)
        if (!grid->isColumnHidden(i))
            column = i;
    if (column < 0)
        return;
    const QModelIndex target = model->index(row, column);
    if (target != current)
        grid->setCurrentIndex(target);
    grid->scrollTo(target);
}

void Form::showEvent(QShowEvent* event)
{
    // Shown by the program: the opening runs once the window system has been asked to put the
    // window on the screen (event()), not here, before it has: a message raised now would be drawn
    // in a window that stays off the screen while the message waits for its answer.
    if (!event->spontaneous()) {
        m_openPending = true;
        m_centred = !testAttribute(Qt::WA_Moved);
        // Put on the screen at the size it is fitted to, not fitted once it is there: the window
        // would grow and move under the clerk's pointer as it comes up. What the opening adds is
        // fitted after it.
        if (m_geometry.isEmpty() && m_designSize.isValid())
            fitToScreen();
    }
    // Centres a window shown for the first time.
    QDialog::showEvent(event);
}

bool Form::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // Sent once the window has been shown and asked onto the screen, and before the dialog gives
    // the focus to its field: the field the opening chose gets it as a field reached by Tab does.
    if (event->type() == QEvent::ShowToParent && m_openPending)
        runOpening();
    return handled;
}

void Form::runOpening()
{
    m_openPending = false;
    const QSize placedAt = size();
    try {
        // What a window reads as it is shown may take a while on a large account set.
        const WaitBox::Scope wait(this);
        FormShow();
    } catch (const DbError& e) {
        // What the first read could not do is said as any error that reaches the program is; the
        // window stays open.
        Messages::error(e.message());
    } catch (const std::exception& e) {
        Messages::error(QString::fromLocal8Bit(e.what()));
    }
    if ((m_geometry.isEmpty() && m_designSize.isValid()) || m_growPending)
        fitToScreen();
    m_growPending = false;
    // A window shown for the first time was centred at the size it had before its opening: it is
    // centred again at the size the opening gave it, unless the program has placed it since.
    if (m_centred && isVisible() && size() != placedAt && !testAttribute(Qt::WA_Moved)) {
        const Qt::WindowStates state = windowState();
        adjustPosition(parentWidget());
        setAttribute(Qt::WA_Moved, false);  // as the dialog leaves it after placing it
        if (state != windowState())
            setWindowState(state);
    }
    focusStartGrid(true);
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
