/*
 * Asks for a line number and deletes that line from the session it was given. The event filter on
 * the box turns Enter into Edit1Enter and Esc into a cancel, so the caller sets the session before
 * showing the window and redraws its sale afterwards.
 */
#include "Tfrm_deljl.h"

#include "NumberInput.h"
#include "PosSession.h"
#include "Tfrm_lssk.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>

Tfrm_deljl::Tfrm_deljl(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("删除(ESC取消)"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    GuardCounterNumber(Edit1, false);
    Edit1->installEventFilter(this);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("行号："), Edit1);
    setDesignSize(QSize(260, 80));
}

void Tfrm_deljl::FormShow()
{
    Edit1->clear();
    Edit1->setFocus();
}

void Tfrm_deljl::Edit1Enter()
{
    const TypedNumber typed = ReadTypedNumber(Edit1->text(), NumberKind::Integer, QStringLiteral("行号"), false);
    Edit1->clear();
    // Empty or unreadable text keeps the window open, its box already emptied for another try.
    if (!typed.ok || typed.empty)
        return;
    // The number counts from 1, as deleteLine does: typing 3 deletes the third line.
    const int n = int(typed.value);
    // A number outside the lines deletes nothing and says nothing.
    if (m_session)
        m_session->deleteLine(n);
    accept();
}

bool Tfrm_deljl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit1Enter();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Edit1->clear();
            reject();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
