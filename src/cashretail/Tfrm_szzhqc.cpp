#include "Tfrm_szzhqc.h"

#include "DbError.h"
#include "DocumentStore.h"
#include "EnterKeyFilter.h"
#include "FormWidgets.h"
#include "Messages.h"
#include "NumberInput.h"
#include "Query.h"
#include "StoredRecord.h"
#include "Tdm.h"
#include "Tfrm_szzhqclb.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace FormWidgets;

namespace {
Tfrm_szzhqclb* list()
{
    return qobject_cast<Tfrm_szzhqclb*>(WindowRegistry::window(QStringLiteral("Tfrm_szzhqclb")));
}

Query* rows()
{
    return dm->query(QStringLiteral("ado_szzhqc"));
}
} // namespace

Tfrm_szzhqc::Tfrm_szzhqc(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("收支帐户期初"));
    DBLookupComboboxEh1 = new QComboBox(this);
    DBLookupComboboxEh1->setObjectName(QStringLiteral("DBLookupComboboxEh1"));
    DBEditEh1 = new QLineEdit(this);
    DBEditEh1->setObjectName(QStringLiteral("DBEditEh1"));
    // Digits and one point: no negative amount, no text the amount cannot hold; any other key
    // says so and empties the amount.
    GuardNumberEdit(DBEditEh1, NumberKind::Money, QStringLiteral("金额"), false, RefusedKey::Clear);
    DBEditEh2 = new QLineEdit(this);
    DBEditEh2->setObjectName(QStringLiteral("DBEditEh2"));
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("确定"));
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("取消"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("帐户名称："), DBLookupComboboxEh1);
    form->addRow(QStringLiteral("金额："), DBEditEh1);
    form->addRow(QStringLiteral("备注："), DBEditEh2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setDesignSize(QSize(340, 170));

    // Enter moves from the account to the amount, to the remark, to 确定.
    auto* enter = new EnterKeyFilter(this);
    enter->chain({DBLookupComboboxEh1, DBEditEh1, DBEditEh2, BitBtn1});
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_szzhqc::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_szzhqc::BitBtn2Click);
}

void Tfrm_szzhqc::FormShow()
{
    Query* accounts = dm->query(QStringLiteral("ado_yhzh2"));
    accounts->open(QStringLiteral("select * from yhzh order by bh"));
    DBLookupComboboxEh1->clear();
    DBLookupComboboxEh1->addItem(QString(), QString());
    for (bool more = accounts->first(); more; more = accounts->next())
        DBLookupComboboxEh1->addItem(accounts->str(QStringLiteral("mc")), accounts->str(QStringLiteral("bh")).trimmed());
    Query* r = rows();
    const bool row = r->isActive() && !r->isEmpty();
    const int index = row ? DBLookupComboboxEh1->findData(r->str(QStringLiteral("yhzhid")).trimmed()) : 0;
    DBLookupComboboxEh1->setCurrentIndex(index < 0 ? 0 : index);
    const double amount = row ? r->field(QStringLiteral("je")).asFloat() : 0;
    DBEditEh1->setText(amount == 0 ? QString() : QString::number(amount, 'f', 2));
    m_shownAmount = DBEditEh1->text();
    DBEditEh2->setText(row ? r->str(QStringLiteral("bz")) : QString());
    DBLookupComboboxEh1->setFocus();
}

void Tfrm_szzhqc::BitBtn1Click()
{
    const QString code = DBLookupComboboxEh1->currentData().toString().trimmed();
    if (code.isEmpty() || DBLookupComboboxEh1->currentText().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("帐户不能为空！"));
        return;
    }
    const TypedNumber amount = ReadTypedNumber(DBEditEh1->text(), NumberKind::Money, QStringLiteral("金额"));
    if (!amount.ok) {
        Messages::information(amount.refusal);
        return;
    }
    Query* r = rows();
    // The row as this window read it: it is written only while it is stored so.
    const QVariant key = StoredRecord::readKey(*r);
    r->setValue(QStringLiteral("yhzhid"), code);
    r->setValue(QStringLiteral("yhzh"), DBLookupComboboxEh1->currentText().trimmed());
    // The amount is shown to the cent; written back untouched it would round what is stored.
    if (DBEditEh1->isModified() || DBEditEh1->text() != m_shownAmount)
        r->setValue(QStringLiteral("je"), amount.value);
    r->setValue(QStringLiteral("bz"), DBEditEh2->text().trimmed());
    try {
        r->post();
        // A run that lost a deadlock or serialization failure to another workstation is run again.
        Database& db = *dm->ADOConnection1;
        db.writeRetrying([&db, r] {
            Transaction transaction(db);
            RequireStoredAsRead(*r);
            // The write holds the account it names until the commit.
            r->updateBatch();
            transaction.commit();
        });
    } catch (const DbError& e) {
        if (e.isStale()) {
            // Another workstation changed or deleted the balance since it was read: nothing was
            // written; the input is given up, the list shows the balance as stored, and the editor
            // closes.
            if (Tfrm_szzhqclb* l = list())
                l->endEntry();
            StoredRecord::refuse(e, *r, key);
            close();
            return;
        }
        // The row stays pending and the editor open (an account deleted meanwhile is named as
        // the refusal stands).
        Messages::information(e.isRelatedChange() ? e.message() : QStringLiteral("保存失败：%1").arg(e.message()));
        return;
    }
    if (Tfrm_szzhqclb* l = list())
        l->endEntry();
    close();
}

void Tfrm_szzhqc::BitBtn2Click()
{
    close();
}

bool Tfrm_szzhqc::FormCloseQuery()
{
    Tfrm_szzhqclb* l = list();
    if (!l || !l->entryInProgress())
        return true;
    const Messages::Answer answer =
        Messages::show({QStringLiteral("提示"), QStringLiteral("是否停止当前操作并退出？"), Messages::Icon::Information,
                        Messages::Buttons::YesNo, Messages::Answer::No});
    if (answer != Messages::Answer::Yes)
        return false;
    rows()->cancelBatch();
    l->endEntry();
    return true;
}
