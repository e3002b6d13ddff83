/*
 * Locks the screen behind a password box. Every way out depends on m_unlocked, which is cleared
 * when the form is shown and set only by a password that passes the check. Closing and rejecting
 * both consult that flag.
 */
#include "Tfrm_lw.h"

#include "GlobalState.h"
#include "Operators.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

Tfrm_lw::Tfrm_lw(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("锁屏"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("Tfrm_lw { background: #2b3a4a; } QLabel { color: white; font-size: 18pt; }"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setMaximumWidth(260);
    Edit1->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("口令："), this));
    row->addWidget(Edit1);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    setDesignSize(QSize(400, 200));
}

void Tfrm_lw::cover(QWidget* window)
{
    // A frameless window has no border of its own, so taking the other window's outer frame covers
    // its title bar too. With a null window the current geometry stays.
    if (window)
        setGeometry(window->frameGeometry());
}

void Tfrm_lw::FormShow()
{
    m_unlocked = false;
    Edit1->clear();
    Edit1->setFocus();
}

void Tfrm_lw::Edit1Enter()
{
    // Checked against the operator's stored hash; blanks around the typed text do not count.
    if (CheckOperatorPassword(G.LoginUserId, Edit1->text().trimmed())) {
        // Set before accept(), so that a close query raised by it already finds the form unlocked.
        m_unlocked = true;
        accept();
        return;
    }
    Edit1->clear();
}

bool Tfrm_lw::FormCloseQuery()
{
    return m_unlocked;
}

void Tfrm_lw::reject()
{
    // While locked the call is dropped here and never reaches the base class, which would dismiss
    // the form.
    if (m_unlocked)
        Form::reject();
}

bool Tfrm_lw::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit1Enter();
            return true;
        }
        // Swallowed in the edit, so Escape does not travel on to the dialog.
        if (key == Qt::Key_Escape)
            return true;
    }
    return Form::eventFilter(watched, event);
}
