#include "Tfrm_yhgl.h"

#include "DbError.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "SharedChecks.h"
#include "Tdm.h"
#include "Tfrm_yhglmx.h"
#include "WindowRegistry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_yhgl::Tfrm_yhgl(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_yhgl"));
    setWindowTitle(QStringLiteral("用户管理"));

    DBGridEh1 = new Grid(this);
    DBGridEh1->addColumn(QStringLiteral("bm"), QStringLiteral("编号"), 100);
    DBGridEh1->addColumn(QStringLiteral("name"), QStringLiteral("用户名"), 180);
    DBGridEh1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Users are changed through the editor only: a code typed over in the list would part the
    // user from their rights.
    DBGridEh1->setGridReadOnly(true);
    DBGridEh1->setDataSource(new DataSource(dm->ado_yhgl, this));

    BitBtn1 = new QPushButton(QStringLiteral("新增"), this);
    BitBtn2 = new QPushButton(QStringLiteral("修改"), this);
    BitBtn3 = new QPushButton(QStringLiteral("删除"), this);
    BitBtn4 = new QPushButton(QStringLiteral("关闭"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_yhgl::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_yhgl::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrm_yhgl::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tfrm_yhgl::BitBtn4Click);
}

void Tfrm_yhgl::FormShow()
{
    dm->ado_yhgl->close();
    dm->ado_yhgl->open(QStringLiteral("select * from users order by bm"));
}

void Tfrm_yhgl::BitBtn1Click()
{
    BitBtn1->setEnabled(false);
    dm->ado_yhgl->append();
    WindowRegistry::instance<Tfrm_yhglmx>()->showModal();
}

void Tfrm_yhgl::BitBtn2Click()
{
    Query* users = dm->ado_yhgl;
    if (!users->isActive() || users->isEmpty())
        return;
    // The change starts from the operator as stored now, not as the list read them.
    if (!users->refreshRow(users->row())) {
        Messages::information(DbError::describe(DbError::Cause::Gone));
        return;
    }
    BitBtn2->setEnabled(false);
    WindowRegistry::instance<Tfrm_yhglmx>()->showModal();
}

void Tfrm_yhgl::BitBtn3Click()
{
    Query* users = dm->ado_yhgl;
    if (!users->isActive() || users->isEmpty())
        return;
    const QString code = users->field(QStringLiteral("bm")).asString().trimmed();
    if (code == G.LoginUserId) {
        Messages::information(QStringLiteral("当前登陆用户，不能删除！"));
        return;
    }
    if (Messages::show({QStringLiteral("信息"), QStringLiteral("确实要删除吗？"), Messages::Icon::Information,
                        Messages::Buttons::YesNo, Messages::Answer::No})
        != Messages::Answer::Yes)
        return;
    // The user and their rights go together or not at all, and only while the user is stored as
    // this window read them. Documents keep the code of their maker; while one does, the user
    // stays. The user is held while the documents are looked at, so that a document saved
    // meanwhile by the user is either seen here or waits for the delete to end.
    const QVariant key = users->originalValue(users->keyField());
    bool inUse = false;
    try {
        // A run that lost a deadlock or serialization failure to another workstation is run again.
        Database& db = *dm->ADOConnection1;
        db.writeRetrying([&] {
            Transaction transaction(db);
            inUse = IsRecordInUseHeld(QStringLiteral("yhzl"), code);
            if (!inUse) {
                dm->ado_gy->execSql(QStringLiteral("delete from qxfp where xmid = :xmid"), {{"xmid", code}});
                RemoveStoredRow(*users);
                transaction.commit();
            }
        });
    } catch (const DbError& e) {
        if (!e.isStale())
            throw;
        refusedAsStale(e, key);
        return;
    }
    if (inUse)
        Messages::information(QStringLiteral("该用户已被使用，不能删除！"));
}

void Tfrm_yhgl::refusedAsStale(const DbError& error, const QVariant& key)
{
    Messages::information(error.message());
    Query* users = dm->ado_yhgl;
    users->cancelBatch();
    try {
        if (!key.isNull() && users->locate(users->keyField(), key))
            users->refreshRow(users->row());
    } catch (const DbError&) {
        // Read again when the list is shown next.
    }
}

void Tfrm_yhgl::BitBtn4Click()
{
    accept();
}
