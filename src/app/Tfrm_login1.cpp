/*
 * Lists the account sets of the register and opens, creates or deletes one. ADOConnection2 must
 * already be open on the register and G.ConnectionPrefix set; ADOConnection1 carries the chosen
 * set. The query m_register feeds the grid, and opening and deleting read the current row from it.
 * The operator check runs in Tfrm_login2 and answers through G.LoginResult: it is set to "0"
 * before the dialog, and a value still "0" afterwards means that no operator was accepted.
 */
#include "Tfrm_login1.h"

#include "AccountSetData.h"
#include "AccountSets.h"
#include "AppPaths.h"
#include "Dialogs.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "Settings.h"
#include "Tdm.h"
#include "Tfrm_login2.h"
#include "Tfrm_login3.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

Tfrm_login1::Tfrm_login1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_login1"));
    setWindowTitle(QStringLiteral("帐套管理"));

    m_register = new Query(dm->ADOConnection2, this);
    m_source = new DataSource(m_register, this);
    DBGridEh1 = new Grid(this);
    DBGridEh1->setGridReadOnly(true);
    DBGridEh1->addColumn(QStringLiteral("code"), QStringLiteral("帐套代码"), 120);
    DBGridEh1->addColumn(QStringLiteral("ztmc"), QStringLiteral("帐套名称"), 220);
    DBGridEh1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridEh1->setDataSource(m_source);

    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn3 = new QPushButton(QStringLiteral("新建"), this);
    BitBtn4 = new QPushButton(QStringLiteral("删除"), this);
    BitBtn1->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    resize(420, 300);

    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_login1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_login1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrm_login1::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tfrm_login1::BitBtn4Click);
    connect(DBGridEh1, &Grid::rowDoubleClicked, this, &Tfrm_login1::DBGridEh1DblClick);
    // Enter on the grid presses the default button "确定".
    DBGridEh1->setEnterHook([this](int, const QString&) {
        BitBtn1Click();
        return true;
    });
}

// The register is made only when it is missing, and zt_init can return without making it. The
// second check then leaves the query closed instead of selecting from a table that does not exist.
void Tfrm_login1::FormShow()
{
    try {
        if (!AccountSets::registerExists(*dm->ADOConnection2))
            zt_init();
        m_register->close();
        if (!AccountSets::registerExists(*dm->ADOConnection2))
            return;  // what stood in the way was said
        m_register->open(QStringLiteral("select * from qxqp_ztmc order by id"));
    } catch (const DbError& e) {
        Messages::error(e.message());
    }
}

// Makes the first register and enters the demo set in it. The check of what stands in the demo
// set's place comes before createRegister, so a refusal there leaves no register and the next
// FormShow tries again.
void Tfrm_login1::zt_init()
{
    Database& reg = *dm->ADOConnection2;
    const QString prefix = G.ConnectionPrefix;
    const QString demo = QString::fromLatin1(AccountSets::DemoCode);
    // The register is made anew. A demo set that stands there already (a data folder copied
    // without its register) is the demo set and is listed as it is; one that is not an account set
    // is left untouched, and nothing is made until it is moved away.
    bool demoStands = false;
    try {
        const QString existing = AccountSets::existingSet(reg, prefix, demo);
        if (!existing.isEmpty()) {
            if (!AccountSets::isAccountSet(prefix, demo)) {
                ShowInfo(QStringLiteral("初始化帐套出现错误：%1 不是帐套文件，演示帐套不能建在它上面。\n"
                                        "请把它移出数据文件夹、保存好，再重新登录。   ")
                             .arg(existing));
                return;
            }
            demoStands = true;
        }
        AccountSets::createRegister(reg);
        if (!demoStands)
            AccountSets::createFromFile(reg, prefix, demo, AppPaths::dataDir() + QLatin1Char('/') + demo);
    } catch (const DbError&) {
        ShowInfo(QStringLiteral("初始化帐套出现错误。   "));
        return;
    }
    // Stands outside the try, so a DbError from here reaches FormShow, which shows the error's own
    // message. A demo set just made and one found standing are both entered here.
    AccountSets::addToRegister(reg, 1, demo, QStringLiteral("演示帐套"));
}

// Opens the chosen set and has an operator log in to it; with no row it does nothing. The set
// becomes the current one in G only after the login, so a cancelled login changes neither
// AccountSetCode nor AccountSetName.
void Tfrm_login1::BitBtn1Click()
{
    if (!m_register->isActive() || m_register->isEmpty())
        return;
    const QString code = m_register->field(QStringLiteral("code")).asString().trimmed();
    const QString name = m_register->field(QStringLiteral("ztmc")).asString().trimmed();
    Database& conn = *dm->ADOConnection1;
    conn.close();
    try {
        // The prefix ends in "dbname=" or "/", so the code becomes a database name or part of a
        // path; it is checked before it is joined on.
        if (!AccountSets::isValidCode(code))
            throw DbError(QStringLiteral("帐套代码不合法：%1").arg(code));
        conn.open(G.ConnectionPrefix + code);
        // A set that cannot be written is refused here, before the operator types a document
        // that only its save would find unwritable.
        conn.requireWritable();
        // Comes after requireWritable, since an upgrade has to write to the set.
        AccountSetData::upgradeSchema(conn);
    } catch (const DbError& e) {
        conn.close();
        ShowInfo(e.explain(QStringLiteral("数据库连接失败！    ")));
        return;
    }
    G.LoginResult = QStringLiteral("0");
    {
        auto login = std::make_unique<Tfrm_login2>(this);
        login->showModal();
    }
    if (G.LoginResult == QLatin1String("0"))
        return;
    G.AccountSetCode = code;
    G.AccountSetName = name;
    LoadSystemSettings();
    G.LoginResult = QStringLiteral("1");
    accept();
}

void Tfrm_login1::BitBtn2Click()
{
    reject();
}

void Tfrm_login1::BitBtn3Click()
{
    // The dialog gets the same query object that feeds the grid, not a second one.
    auto create = std::make_unique<Tfrm_login3>(this, m_register);
    create->showModal();
}

// Deletes the chosen set in steps: refuse the current one, ask, open it, confirm one of its
// operators, drop it, then take it off the list. Stopping anywhere before the drop succeeds leaves
// the register's row in place.
void Tfrm_login1::BitBtn4Click()
{
    if (!m_register->isActive() || m_register->isEmpty())
        return;
    const QString code = m_register->field(QStringLiteral("code")).asString().trimmed();
    const QString name = m_register->field(QStringLiteral("ztmc")).asString().trimmed();
    const int id = m_register->field(QStringLiteral("id")).asInteger();
    if (code == G.AccountSetCode) {
        ShowInfo(QStringLiteral("正在打开的帐套不能在这里删除！    "));
        return;
    }
    if (!AskYesNo(QStringLiteral("确实要删除吗?    ")))
        return;
    Database& conn = *dm->ADOConnection1;
    conn.close();
    try {
        if (!AccountSets::isValidCode(code))
            throw DbError(QStringLiteral("帐套代码不合法：%1").arg(code));
        conn.open(G.ConnectionPrefix + code);
    } catch (const DbError& e) {
        ShowInfo(e.explain(QStringLiteral("数据库连接失败！    ")));
        return;
    }
    // Only an operator of that set may delete it; the check starts no work on it.
    G.LoginResult = QStringLiteral("0");
    {
        auto login = std::make_unique<Tfrm_login2>(this, Tfrm_login2::Purpose::ConfirmOperator);
        login->showModal();
    }
    if (G.LoginResult == QLatin1String("0"))
        return;
    // Confirming an operator is not a login, so the mark is reset before other code can take it
    // for one.
    G.LoginResult = QStringLiteral("0");
    // The program's own connection would stand in the way of the drop: PostgreSQL refuses to drop
    // a database that still has connections.
    conn.close();
    try {
        AccountSets::drop(*dm->ADOConnection2, G.ConnectionPrefix, code);
    } catch (const AccountSets::SetInUse&) {
        ShowInfo(QStringLiteral("帐套“%1”正在被其他工作站使用，请其他工作站退出后再删除！    ").arg(name));
        return;
    } catch (const DbError&) {
        ShowInfo(QStringLiteral("删除出错！    "));
        return;
    }
    // Done only after the drop, so a set that could not be deleted stays listed and can be tried
    // again.
    AccountSets::removeFromRegister(*dm->ADOConnection2, id);
    m_register->close();
    m_register->open();
}

void Tfrm_login1::DBGridEh1DblClick()
{
    // Takes the button's path, so a double-click while the list is empty is ignored there.
    BitBtn1Click();
}
