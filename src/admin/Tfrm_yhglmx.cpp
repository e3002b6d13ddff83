/*
 * Edits one operator on the current row of dm->ado_yhgl, which the list window has already
 * appended or refreshed before showing this dialog. The mode is not passed in: it is read from
 * which button of the list is disabled, so each way out has to enable that button again. Saving
 * writes the row and, for a new operator, the rights in one retried transaction. Cancelling goes
 * through FormCloseQuery, which asks first and then drops the pending row.
 */
#include "Tfrm_yhglmx.h"

#include "DbError.h"
#include "DocumentStore.h"
#include "Messages.h"
#include "Operators.h"
#include "Tdm.h"
#include "Tfrm_yhgl.h"
#include "WindowRegistry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Gets the list window from the same registry that opens the dialogs, so its button states are the
// ones the list has just set.
Tfrm_yhgl* list()
{
    return WindowRegistry::instance<Tfrm_yhgl>();
}

// "No" is the preset answer, and any answer other than "Yes" counts as staying in the editor.
bool askToStop(const QString& text)
{
    return Messages::show({QStringLiteral("提示"), text, Messages::Icon::Information, Messages::Buttons::YesNo,
                           Messages::Answer::No})
        == Messages::Answer::Yes;
}
} // namespace

Tfrm_yhglmx::Tfrm_yhglmx(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_yhglmx"));
    setWindowTitle(QStringLiteral("用户资料"));

    DBEditEh1 = new QLineEdit(this);
    DBEditEh2 = new QLineEdit(this);
    DBEditEh3 = new QLineEdit(this);
    DBEditEh3->setEchoMode(QLineEdit::Password);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("编号："), DBEditEh1);
    form->addRow(QStringLiteral("用户名："), DBEditEh2);
    form->addRow(QStringLiteral("密码："), DBEditEh3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The filter sees the keys before the edits do, which lets Enter move the focus instead of
    // acting on the dialog.
    for (QLineEdit* edit : {DBEditEh1, DBEditEh2, DBEditEh3})
        edit->installEventFilter(this);
    // textEdited reports changes made by the user, unlike textChanged, which also fires for
    // setText.
    connect(DBEditEh3, &QLineEdit::textEdited, this, [this] { m_passwordTyped = true; });
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_yhglmx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_yhglmx::BitBtn2Click);
}

bool Tfrm_yhglmx::adding() const
{
    return !list()->BitBtn1->isEnabled();
}

bool Tfrm_yhglmx::changing() const
{
    return !list()->BitBtn2->isEnabled();
}

// Enter walks from the code to the name, then to the password, then to the confirm button.
// Returning true consumes the key, so it does not travel on to the dialog and press a default
// button. Other keys and events go to the base class.
bool Tfrm_yhglmx::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == DBEditEh1)
                DBEditEh2->setFocus();
            else if (watched == DBEditEh2)
                DBEditEh3->setFocus();
            else
                BitBtn1->setFocus();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void Tfrm_yhglmx::FormShow()
{
    Query* users = dm->ado_yhgl;
    DBEditEh1->setText(users->field(QStringLiteral("bm")).asString());
    DBEditEh2->setText(users->field(QStringLiteral("name")).asString());
    // The stored value is a hash, so it is not loaded into the box. The flag is reset after the
    // clearing, so each showing starts as "nothing typed".
    DBEditEh3->clear();
    m_passwordTyped = false;
    if (adding()) {
        DBEditEh1->setEnabled(true);
        DBEditEh1->setFocus();
    } else if (changing()) {
        // The rights in qxfp refer to the operator by this code, so it stays fixed while an
        // existing operator is changed.
        DBEditEh1->setEnabled(false);
        DBEditEh2->setFocus();
    }
}

void Tfrm_yhglmx::BitBtn1Click()
{
    const QString code = DBEditEh1->text().trimmed();
    const QString name = DBEditEh2->text().trimmed();
    if (code.isEmpty()) {
        Messages::information(QStringLiteral("用户编号不能为空！"));
        return;
    }
    if (name.isEmpty()) {
        Messages::information(QStringLiteral("用户姓名不能为空！"));
        return;
    }
    // Taken once, because adding() depends on a button that is enabled again further down.
    const bool isNew = adding();
    Database& db = *dm->ADOConnection1;
    // Only a new code can clash; when changing, the operator's own row would be found.
    if (isNew && db.scalar(QStringLiteral("select bm from users where bm = :bm"), {{"bm", code}}).isValid()) {
        Messages::information(QStringLiteral("用户编号重复，请重输！"));
        return;
    }

    Query* users = dm->ado_yhgl;
    // The row key as it was read, taken before the edit. For a new operator it is null, and
    // refusedAsStale then skips looking the row up.
    const QVariant key = isNew ? QVariant() : users->originalValue(users->keyField());
    users->edit();
    if (isNew)
        users->setValue(QStringLiteral("bm"), code);
    users->setValue(QStringLiteral("name"), name);
    // An untouched box leaves the password column out of the change, so the old hash stays.
    if (isNew || m_passwordTyped)
        users->setValue(QStringLiteral("password"), HashOperatorPassword(DBEditEh3->text()));
    users->post();
    try {
        // The user and, for a new user, every right of the catalogue: together or not at all; a
        // changed user only while stored as this window read them. A run that lost a deadlock or
        // serialization failure to another workstation is run again.
        db.writeRetrying([&] {
            Transaction transaction(db);
            RequireStoredAsRead(*users);
            users->updateBatch();
            // Copies the catalogue into the operator's rights, one row for each entry with xz set
            // to 1: with three rows in qxmx, code "05" gets three rows in qxfp.
            if (isNew)
                db.exec(QStringLiteral("insert into qxfp (id, xmid, qxmx, xz) select bm, :xmid, qxmc, 1 from qxmx order by bm"),
                        {{"xmid", code}});
            transaction.commit();
        });
    } catch (const DbError& e) {
        if (!e.isStale())
            throw;
        // Nothing was written: the input is given up, the list shows the operator as stored and
        // the editor closes.
        list()->BitBtn1->setEnabled(true);
        list()->BitBtn2->setEnabled(true);
        Tfrm_yhgl::refusedAsStale(e, key);
        // The qualified call goes straight to QDialog's reject, past any override.
        QDialog::reject();
        return;
    }
    // Both buttons are enabled before the dialog closes, so adding() and changing() are false from
    // here on and FormCloseQuery would have nothing to ask.
    list()->BitBtn1->setEnabled(true);
    list()->BitBtn2->setEnabled(true);
    Messages::box(QStringLiteral("提示"), QStringLiteral("保存成功！"));
    accept();
}

void Tfrm_yhglmx::BitBtn2Click()
{
    if (FormCloseQuery())
        QDialog::reject();
}

// Returns whether the window may close. A "Yes" enables the list button and drops the pending row,
// so a second call finds neither mode active and returns true without asking again. A "No" changes
// nothing and keeps the input.
bool Tfrm_yhglmx::FormCloseQuery()
{
    if (adding()) {
        if (!askToStop(QStringLiteral("是否停止新增并退出！")))
            return false;
        list()->BitBtn1->setEnabled(true);
        dm->ado_yhgl->cancelBatch();
    }
    if (changing()) {
        if (!askToStop(QStringLiteral("是否停止修改并退出！")))
            return false;
        list()->BitBtn2->setEnabled(true);
        dm->ado_yhgl->cancelBatch();
    }
    return true;
}
