/*
 * Takes a code, a name and an opening date and turns them into a new, registered account set that
 * the main connection then uses. The code is checked twice by Edit1Exit, once when the focus
 * leaves its box and again on confirmation. BitBtn1Click then works in a fixed order: refuse codes
 * that are taken, create the set from the template, write its opening date, register it, connect
 * to it and reload the caller's register. Two connections are involved: ADOConnection2 holds the
 * register, and ADOConnection1 is the one moved to the new set.
 */
#include "Tfrm_login3.h"

#include "AccountSets.h"
#include "AppPaths.h"
#include "DBControls.h"
#include "Dialogs.h"
#include "GlobalState.h"
#include "Tdm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
bool isAsciiLetterOrDigit(QChar c)
{
    // The ranges are tested by hand because QChar::isLetterOrNumber() also accepts Chinese
    // characters and full-width digits, which a code may not hold.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
} // namespace

Tfrm_login3::Tfrm_login3(QWidget* parent, Query* managerRegister) : Form(parent), m_register(managerRegister)
{
    setObjectName(QStringLiteral("frm_login3"));
    setWindowTitle(QStringLiteral("新建帐套"));

    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(AccountSets::MaxCodeLength);
    Edit2 = new QLineEdit(this);
    Edit2->setMaxLength(AccountSets::MaxNameLength);
    auto* opening = new DBDateEdit(this);
    opening->setEmptiable(false);
    DateTimePicker1 = opening;
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn1->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("注意：帐套代码不能用汉字并且第一位不能用数字"), this));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("帐套代码："), this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("帐套名称："), this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("开帐日期："), this), 2, 0);
    grid->addWidget(DateTimePicker1, 2, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_login3::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_login3::BitBtn2Click);
}

bool Tfrm_login3::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter moves from code to name to the confirm button. Returning true swallows the key, so
        // it cannot also press the default button and submit a half-filled form.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Edit1)
                Edit2->setFocus();
            else if (watched == Edit2)
                BitBtn1->setFocus();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == Edit1) {
        Edit1Exit();
    }
    return Form::eventFilter(watched, event);
}

void Tfrm_login3::FormShow()
{
    DateTimePicker1->setDate(QDate::currentDate());
}

bool Tfrm_login3::Edit1Exit()
{
    const QString code = Edit1->text().trimmed();
    QString refusal;
    // isDigit() is also true of full-width digits, hence the limit of 128: "1ab" is refused for
    // its first digit, while a full-width 1 falls through to the character check and gets the
    // other message. An empty code passes here, since BitBtn1Click asks for it separately.
    if (!code.isEmpty() && code.at(0).isDigit() && code.at(0).unicode() < 128) {
        refusal = QStringLiteral("帐套代号第一位不能用数字");
    } else {
        for (QChar c : code)
            if (!isAsciiLetterOrDigit(c) && c != QLatin1Char('_'))
                refusal = QStringLiteral("注意：帐套代码不能用汉字  ");
    }
    if (refusal.isEmpty())
        return true;
    // Cleared before the box shows, so that the box taking the focus does not ask again.
    Edit1->clear();
    ShowInfo(refusal);
    Edit1->setFocus();
    return false;
}

void Tfrm_login3::BitBtn1Click()
{
    // The code names a file or a database: it is checked here again, before anything is touched.
    if (!Edit1Exit())
        return;
    const QString code = Edit1->text().trimmed();
    const QString name = Edit2->text().trimmed();
    if (code.isEmpty()) {
        ShowInfo(QStringLiteral("请输入帐套代号。   "));
        Edit1->setFocus();
        return;
    }
    if (name.isEmpty()) {
        ShowInfo(QStringLiteral("请输入帐套名称。   "));
        Edit2->setFocus();
        return;
    }
    Database& reg = *dm->ADOConnection2;
    // A malformed, a reserved and a registered code all get the same answer, and the text stays in
    // the box to be edited.
    if (!AccountSets::isValidCode(code) || AccountSets::isReservedCode(code) || AccountSets::isRegistered(reg, code)) {
        ShowInfo(QStringLiteral("帐套代码已经使用。   "));
        return;
    }

    // The new set, with its opening date, before it is registered: a set that fails on the way is
    // never listed.
    const QString prefix = G.ConnectionPrefix;
    // A set left under this code (its file in the data folder, or its database) is never replaced.
    QString existing;
    try {
        existing = AccountSets::existingSet(reg, prefix, code);
    } catch (const DbError& e) {
        ShowInfo(e.explain(QStringLiteral("建立帐套出现错误，请重新输入一个新的帐套代码再试。   ")));
        return;
    }
    if (!existing.isEmpty()) {
        ShowInfo(AccountSets::setExistsMessage(existing));
        Edit1->setFocus();
        return;
    }
    bool created = false;
    try {
        // If this call throws, created stays false, so the handler below drops only a set that was
        // made here.
        AccountSets::createFromFile(reg, prefix, code, AppPaths::dataDir() + QStringLiteral("/first.bak"));
        created = true;
        Database set;
        set.open(prefix + code);
        // There is no where clause, so every row of xtpz takes the opening date.
        set.exec(QStringLiteral("update xtpz set kzrq = :kzrq"), {{"kzrq", DateTimePicker1->date()}});
        set.close();
        AccountSets::addToRegister(reg, code, name);
    } catch (const DbError&) {
        // A set that did reach the register is kept. A second failure while dropping is swallowed
        // so that the message below still appears.
        try {
            if (created && !AccountSets::isRegistered(reg, code))
                AccountSets::drop(reg, prefix, code);
        } catch (const DbError&) {
        }
        ShowInfo(QStringLiteral("建立帐套出现错误，请重新输入一个新的帐套代码再试。   "));
        reject();
        return;
    }

    // The set is complete and registered by now; a failed connection is reported but does not
    // remove it.
    Database& conn = *dm->ADOConnection1;
    conn.close();
    try {
        conn.open(prefix + code);
    } catch (const DbError& e) {
        ShowInfo(e.explain(QStringLiteral("数据库连接失败！    ")));
        reject();
        return;
    }
    Edit1->clear();
    // The register is optional and null by default; when given, it is reopened so that the
    // caller's list takes in the new set.
    if (m_register) {
        m_register->close();
        m_register->open();
    }
    Edit2->clear();
    ShowInfo(QStringLiteral("成功完成！   "));
    accept();
}

void Tfrm_login3::BitBtn2Click()
{
    reject();
}
