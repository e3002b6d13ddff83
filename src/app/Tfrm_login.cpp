#include "Tfrm_login.h"

#include "Dialogs.h"
#include "GlobalState.h"
#include "Messages.h"
#include "ServerConnection.h"
#include "Tdm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {
// The password box takes no line break, whatever way it comes (a paste, a drop, an input method):
// such a text is refused whole and the password that stood is kept.
class PasswordValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return ServerConnection::passwordRefusal(input).isEmpty() ? Acceptable : Invalid;
    }
};
} // namespace

Tfrm_login::Tfrm_login(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_login"));
    setWindowTitle(QStringLiteral("服务器配置"));

    Edit1 = new QLineEdit(this);
    RadioButton1 = new QRadioButton(QStringLiteral("使用 WINDOWS NT 集成安全设置"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("使用指定的用户名称和密码"), this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit3->setEchoMode(QLineEdit::Password);
    Edit3->setValidator(new PasswordValidator(Edit3));
    BitBtn1 = new QPushButton(QStringLiteral("连接"), this);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn1->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("以下设置链接SQL Server2000数据库"), this));
    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(new QLabel(QStringLiteral("1.输入服务器名称："), this));
    serverRow->addWidget(Edit1, 1);
    layout->addLayout(serverRow);
    layout->addWidget(new QLabel(QStringLiteral("2.输入登陆服务器的信息："), this));
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    auto* loginGrid = new QGridLayout;
    loginGrid->setContentsMargins(24, 0, 0, 0);
    loginGrid->addWidget(new QLabel(QStringLiteral("用户名称："), this), 0, 0);
    loginGrid->addWidget(Edit2, 0, 1);
    loginGrid->addWidget(new QLabel(QStringLiteral("密码："), this), 1, 0);
    loginGrid->addWidget(Edit3, 1, 1);
    layout->addLayout(loginGrid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(RadioButton1, &QRadioButton::clicked, this, &Tfrm_login::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &Tfrm_login::RadioButton2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_login::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_login::BitBtn2Click);
    // A refused text is undone by the box; why is said once the box has settled.
    connect(Edit3, &QLineEdit::inputRejected, this, [this] {
        const QString refused = Edit3->text();
        QMetaObject::invokeMethod(
            this,
            [this, refused] {
                const QString refusal = ServerConnection::passwordRefusal(refused);
                if (Edit3->text() != refused && !refusal.isEmpty())
                    Messages::information(refusal);
            },
            Qt::QueuedConnection);
    });
}

void Tfrm_login::FormShow()
{
    const ServerConnection::Settings s = ServerConnection::readIni();
    // "#local#" stays as it is: it names the embedded database, not a computer.
    Edit1->setText(s.server);
    Edit2->setText(s.user);
    Edit3->clear();
    if (s.integrated) {
        RadioButton1->setChecked(true);
        RadioButton1Click();
    } else {
        RadioButton2->setChecked(true);
        RadioButton2Click();
    }
}

void Tfrm_login::RadioButton1Click()
{
    Edit2->setEnabled(false);
    Edit3->setEnabled(false);
}

void Tfrm_login::RadioButton2Click()
{
    Edit2->setEnabled(true);
    Edit3->setEnabled(true);
}

void Tfrm_login::BitBtn1Click()
{
    const bool integrated = RadioButton1->isChecked();
    // A password the file cannot keep as typed is refused before anything is tried or written.
    const QString refusal = integrated ? QString() : ServerConnection::passwordRefusal(Edit3->text());
    if (!refusal.isEmpty()) {
        Messages::information(refusal);
        Edit3->setFocus();
        return;
    }
    G.ConnectionPrefix = ServerConnection::buildPrefix(Edit1->text(), integrated, Edit2->text());
    try {
        // A password typed here is tried from a pending password file; it is kept only when the
        // connection succeeds.
        ServerConnection::PendingPassword password(Edit1->text(), Edit2->text(), integrated ? QString() : Edit3->text());
        ServerConnection::openRegister(*dm->ADOConnection2, G.ConnectionPrefix);
        password.commit();
    } catch (const DbError& e) {
        dm->ADOConnection2->close();
        ShowInfo(e.explain(QStringLiteral("数据库连接失败！    ")));
        return;
    }
    ServerConnection::Settings s;
    s.server = Edit1->text();
    s.user = Edit2->text();
    s.integrated = integrated;
    ServerConnection::writeIni(s);
    G.LoginResult = QStringLiteral("1");
    accept();
}

void Tfrm_login::BitBtn2Click()
{
    reject();
}
