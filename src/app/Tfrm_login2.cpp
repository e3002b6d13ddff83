/*
 * Asks for a user name, password and working date, and on a match puts that operator's session in
 * force. FormShow refills the inputs from the users table, and BitBtn1Click then does the work: it
 * looks up the name, tries the password on the rows found, and either only confirms the operator
 * or rebuilds the global state G. Callers learn the outcome from G.LoginResult, which becomes "1"
 * just before accept(); BitBtn2Click leaves it as it was.
 */
#include "Tfrm_login2.h"

#include "DBControls.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Operators.h"
#include "Pictures.h"
#include "Rights.h"
#include "Settings.h"
#include "Tdm.h"
#include "Tfrm_main.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_login2::Tfrm_login2(QWidget* parent, Purpose purpose) : Form(parent), m_purpose(purpose)
{
    setObjectName(QStringLiteral("frm_login2"));
    setWindowTitle(QStringLiteral("用户登陆"));

    auto* picture = new QLabel(this);
    picture->setPixmap(Pictures::banner(QSize(340, 90), QStringLiteral("澜川汽修汽配管理系统")));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    // Names can be typed as well as picked, and NoInsert keeps a typed name from joining the list
    // when Enter is pressed.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Edit1 = new QLineEdit(this);
    Edit1->setEchoMode(QLineEdit::Password);
    auto* workDate = new DBDateEdit(this);
    workDate->setEmptiable(false);
    DateTimePicker1 = workDate;
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn1->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("用户名："), this), 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("口令："), this), 1, 0);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("日期："), this), 2, 0);
    grid->addWidget(DateTimePicker1, 2, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_login2::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_login2::BitBtn2Click);
}

void Tfrm_login2::FormShow()
{
    Query users(dm->ADOConnection1);
    users.open(QStringLiteral("select name from users order by bm"));
    ComboBox1->clear();
    for (users.first(); !users.eof(); users.next())
        ComboBox1->addItem(users.field(QStringLiteral("name")).asString());
    if (ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
    DateTimePicker1->setDate(QDate::currentDate());
    Edit1->clear();
    Edit1->setFocus();
}

void Tfrm_login2::BitBtn1Click()
{
    // The operator: the first user of the name whose password matches.
    Query users(dm->ADOConnection1);
    users.open(QStringLiteral("select * from users where name = :name order by bm"),
               {{"name", ComboBox1->currentText().trimmed()}});
    if (users.isEmpty()) {
        Messages::information(QStringLiteral("用户帐号错误!"));
        return;
    }
    int matchedRow = -1;
    // Several rows may share a name, so they are tried in order of bm until one matches. With two
    // rows where only the second password fits, row 0 leaves matchedRow at -1 and row 1 sets it to
    // 1, which ends the loop.
    for (int row = 0; row < users.recordCount() && matchedRow < 0; ++row) {
        users.setRow(row);
        if (PasswordMatches(Edit1->text(), users.field(QStringLiteral("password")).asString()))
            matchedRow = row;
    }
    if (matchedRow < 0) {
        Messages::information(QStringLiteral("密码错误!"));
        Edit1->setFocus();
        return;
    }
    users.setRow(matchedRow);
    const QString name = users.field(QStringLiteral("name")).asString();
    const QString userId = users.field(QStringLiteral("bm")).asString().trimmed();

    // Confirmation ends here, before the operator, date and rights are touched, so the session in
    // force goes on.
    if (m_purpose == Purpose::ConfirmOperator) {
        G.LoginResult = QStringLiteral("1");
        accept();
        return;
    }

    // The session as it stands, put back if the date is refused or a step fails.
    const GlobalState previous = G;
    try {
        G.LoginUserName = name.trimmed();
        G.LoginUserId = userId;
        LoadSystemSettings();
        G.WorkDate = DateTimePicker1->date().toString(Qt::ISODate);
        // Only the first ten characters count: "2024-03-01 00:00:00" is read as 2024-03-01, so a
        // working date of 2024-02-29 is refused and 2024-03-01 itself passes. An opening date that
        // cannot be parsed skips the check.
        const QDate opening = QDate::fromString(G.OpeningDate.left(10), Qt::ISODate);
        if (opening.isValid() && DateTimePicker1->date() < opening) {
            G = previous;
            Messages::information(QStringLiteral("登陆日期不能小于开帐日期!"));
            return;
        }
        SetCurrentPeriod();
        LoadPosSettings();
        // Rights are applied last, so a refused date or a failed earlier step does not reach them.
        ApplyUserRights(G.LoginUserId);
    } catch (...) {
        G = previous;
        throw;
    }

    // The logged-in operator's row stays open for the windows that read it.
    dm->ado_login->close();
    dm->ado_login->open(QStringLiteral("select * from users where bm = :bm"), {{"bm", userId}});

    Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
    // Panels 2, 4 and 6 are the blank ones that Tfrm_main::buildStatusBar leaves beside its
    // captions.
    main->setStatusText(2, name);
    main->setStatusText(4, G.WorkDate);
    main->setStatusText(6, G.CompanyName);

    G.LoginResult = QStringLiteral("1");
    accept();
}

void Tfrm_login2::BitBtn2Click()
{
    reject();
}
