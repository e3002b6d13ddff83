/*
 * Runs the settlement dialog of one work order. setOrder comes first; FormShow then loads the
 * accounts and the proposal, typing a discount recomputes the received amount, and 确定 hands the
 * entries to SettleRepairOrder together with what was shown. m_proposal and m_shown record what
 * the user has seen, so both are read again whenever a settlement is refused.
 */
#include "Tfrm_wxjs.h"

#include "Database.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "NumberInput.h"
#include "RepairOrders.h"
#include "Tdm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {
// The read-only amounts are computed ones: they take no focus, so Tab and mouse pass them by, and
// the grey background marks them as not for typing.
QLineEdit* amountEdit(QWidget* parent, const char* name, bool readOnly)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignRight);
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #d4d0c8; }"));
    }
    return e;
}

// An amount with two decimals, or with the more it holds (a discount typed 33.333 and the
// 66.667 it leaves): what is shown is what is booked.
QString amountText(double value)
{
    // At least two decimals and at most six: 100 shows as 100.00.
    return formatFloat(QStringLiteral("0.00####"), value);
}

// Qt reports the main Enter key and the one on the keypad as different codes.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

Tfrm_wxjs::Tfrm_wxjs(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("维修结算"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Without this, Enter in the editable box would add the typed text to the list as a new
    // account.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Edit1 = amountEdit(this, "Edit1", true);
    Edit2 = amountEdit(this, "Edit2", true);
    Edit3 = amountEdit(this, "Edit3", true);
    Edit4 = amountEdit(this, "Edit4", false);
    Edit5 = amountEdit(this, "Edit5", true);
    Edit6 = amountEdit(this, "Edit6", true);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // With auto-default off, Enter does not press a button on its own; eventFilter decides where
    // it goes.
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("收款方式："), ComboBox1);
    form->addRow(QStringLiteral("工时费："), Edit1);
    form->addRow(QStringLiteral("材料费："), Edit2);
    form->addRow(QStringLiteral("其他费用："), Edit3);
    form->addRow(QStringLiteral("优惠金额："), Edit4);
    form->addRow(QStringLiteral("应收金额："), Edit5);
    form->addRow(QStringLiteral("实收金额："), Edit6);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setDesignSize(QSize(300, 250));

    ComboBox1->installEventFilter(this);
    Edit4->installEventFilter(this);
    GuardNumberEdit(Edit4, NumberKind::Money, QStringLiteral("优惠金额"), false, RefusedKey::Clear);
    BitBtn1->installEventFilter(this);
    BitBtn2->installEventFilter(this);
    connect(Edit4, &QLineEdit::textChanged, this, &Tfrm_wxjs::Edit4Change);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_wxjs::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_wxjs::reject);
}

void Tfrm_wxjs::setOrder(const QString& number, const QString& state, const RepairOrderRead& shown)
{
    m_number = number.trimmed();
    m_state = state.trimmed();
    // A caller that passes no order, seen by its blank number, gets the stored one read here, so
    // that the later comparison has something to compare with.
    m_shown = shown.number.trimmed().isEmpty() ? ReadRepairOrder(*dm->ADOConnection1, m_number) : shown;
    // The settlement itself compares the state; the dialog holds the vehicle and the customer.
    m_shown.number = m_number;
    m_shown.state.reset();
}

void Tfrm_wxjs::FormShow()
{
    ComboBox1->clear();
    // Clearing Edit4 fires Edit4Change, which may write an amount of the previous order into
    // Edit6; Edit6 is cleared after it, so nothing old remains.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        e->clear();
    Database& db = *dm->ADOConnection1;
    // The columns are read by position: value(1) is the name shown, value(0) the code kept as item
    // data.
    QSqlQuery accounts = db.run(QStringLiteral("select bh, mc from yhzh order by bh"));
    while (accounts.next())
        ComboBox1->addItem(accounts.value(1).toString(), accounts.value(0).toString());
    if (ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
    showProposal();
    // Setting the discount fires Edit4Change, which already fills Edit6 from m_proposal. Edit6 is
    // therefore set after it, so that the proposal's own received amount is what stays.
    Edit4->setText(amountText(m_proposal.discount));
    Edit6->setText(amountText(m_proposal.received));
    ApplySettleState();
}

// Leaves Edit4 and Edit6 alone so that a typed discount survives a refresh. The caller has to
// bring Edit6 up to date itself, because a new receivable raises no signal.
void Tfrm_wxjs::showProposal()
{
    m_proposal = ProposeRepairSettlement(*dm->ADOConnection1, m_number);
    Edit1->setText(amountText(m_proposal.labour));
    Edit2->setText(amountText(m_proposal.materials));
    Edit3->setText(amountText(m_proposal.fees));
    Edit5->setText(amountText(m_proposal.receivable));
}

// A settled order locks the entries and puts the focus on 确定, which then just reports the
// settlement. Both branches set the enabled flags, as the window may still carry those of an
// earlier order. In any other state the widgets stay as they are.
void Tfrm_wxjs::ApplySettleState()
{
    if (m_state == RepairState::settled()) {
        ComboBox1->setEnabled(false);
        Edit4->setEnabled(false);
        BitBtn1->setFocus();
    } else if (m_state == RepairState::finished()) {
        ComboBox1->setEnabled(true);
        Edit4->setEnabled(true);
        ComboBox1->setFocus();
    }
}

// With a receivable of 100, a discount of 33.333 leaves 66.667, and all three decimals are shown.
void Tfrm_wxjs::Edit4Change()
{
    Edit6->setText(amountText(RepairSettlementReceived(m_proposal.receivable, Edit4->text())));
}

void Tfrm_wxjs::BitBtn1Click()
{
    if (m_state == RepairState::settled()) {
        Messages::information(QStringLiteral("已结算！"));
        return;
    }
    // The account is passed as the text of the box, not as the code in the item data, so a name
    // typed by hand goes through as well.
    if (!SettleRepairOrder(*dm->ADOConnection1, m_number, ComboBox1->currentText(), Edit4->text(),
                           m_proposal.receivable, m_shown)) {
        // What another seat saved meanwhile is shown; the account and the discount stay as typed.
        // Settled there meanwhile, the order is shown settled.
        const QString stored = dm->ADOConnection1
                                   ->scalar(QStringLiteral("select zt from wxhz where dh = :dh"),
                                            {{QStringLiteral("dh"), m_number}})
                                   .toString()
                                   .trimmed();
        // Just the change to settled is taken over; any other stored state leaves m_state and the
        // enabled fields as they were.
        if (stored == RepairState::settled() && m_state != stored) {
            m_state = stored;
            ApplySettleState();
        }
        // The order matters: Edit4Change computes from the receivable that showProposal has just
        // read. It is called by hand because the text of Edit4 has not changed.
        showProposal();
        Edit4Change();
        // The order as it is stored now is what the next 确定 settles.
        m_shown = ReadRepairOrder(*dm->ADOConnection1, m_number);
        m_shown.number = m_number;
        m_shown.state.reset();
        return;
    }
    m_state = RepairState::settled();
    Messages::information(QStringLiteral("结算完成！"));
    accept();
}

// Enter walks from the account to the discount to 确定, and on a button it clicks that button.
// Returning true consumes the key, so the widget does not handle it a second time.
bool Tfrm_wxjs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == ComboBox1 && isEnter(key->key())) {
        Edit4->setFocus(Qt::TabFocusReason);
        Edit4->selectAll();
        return true;
    }
    if (watched == Edit4) {
        if (isEnter(key->key())) {
            BitBtn1->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;  // the other keys are the edit's guard's
    }
    if ((watched == BitBtn1 || watched == BitBtn2) && isEnter(key->key())) {
        static_cast<QPushButton*>(watched)->click();
        return true;
    }
    return Form::eventFilter(watched, event);
}
