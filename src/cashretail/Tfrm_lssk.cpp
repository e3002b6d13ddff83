#include "Tfrm_lssk.h"

#include "DbError.h"
#include "Messages.h"
#include "NumberInput.h"
#include "NumberFormat.h"
#include "PosSession.h"
#include "WaitBox.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

void GuardCounterNumber(QLineEdit* edit, bool point)
{
    GuardNumberEdit(edit, point ? NumberKind::Money : NumberKind::Integer,
                    point ? QStringLiteral("金额") : QStringLiteral("行号"), false, RefusedKey::Clear);
}

namespace {
QLabel* figure(QWidget* parent, const char* name)
{
    auto* l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setPointSize(f.pointSize() + 12);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QString money(double value)
{
    return QString::number(value, 'f', 2);
}
} // namespace

Tfrm_lssk::Tfrm_lssk(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("零售收款(ESC取消)"));
    Label11 = figure(this, "Label11");
    Label12 = figure(this, "Label12");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    QFont f = Edit1->font();
    f.setPointSize(f.pointSize() + 12);
    Edit1->setFont(f);
    GuardCounterNumber(Edit1, true);
    Edit1->installEventFilter(this);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("应收金额："), Label11);
    form->addRow(QStringLiteral("收款金额："), Edit1);
    form->addRow(QStringLiteral("找零："), Label12);
    setDesignSize(QSize(420, 220));
    connect(Edit1, &QLineEdit::textChanged, this, &Tfrm_lssk::Edit1Change);
}

void Tfrm_lssk::FormShow()
{
    Edit1->clear();
    Label11->setText(money(m_session ? m_session->due() : 0));
    Label12->setText(QStringLiteral("0"));
    Edit1->setFocus();
}

void Tfrm_lssk::Edit1Change()
{
    // From the numbers, never from the label's text: the tender less the amount due, below zero
    // while the tender falls short of it; "0" while the tender is no number.
    const TypedNumber tender = ReadTypedNumber(Edit1->text(), NumberKind::Money, QString());
    Label12->setText(m_session && tender.ok && !tender.empty ? money(m_session->change(Edit1->text()))
                                                             : QStringLiteral("0"));
}

void Tfrm_lssk::Edit1Enter()
{
    if (!m_session || Edit1->text().trimmed().isEmpty())
        return;
    try {
        // A tender short of the amount due does nothing. The clerk types the next code at once,
        // into this window until it has gone: what was typed by now is taken in before it goes,
        // for the counter's code box, and the counter takes the keyboard as it goes.
        if (m_session->pay(Edit1->text())) {
            WaitBox::takeTypedAhead(m_counter);
            accept();
        }
    } catch (const DbError& e) {
        // Nothing was stored: the sale stays on the counter and the dialog open; unless another
        // counter has paid, deleted or changed the resumed sale since, which this counter then
        // gives up for a new one.
        Messages::information(e.message());
        if (m_session->giveUpTakenOver())
            reject();
    }
}

bool Tfrm_lssk::eventFilter(QObject* watched, QEvent* event)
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
