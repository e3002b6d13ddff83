/*
 * Edits the counter settings kept in the pospz table. The name boxes and check boxes are bound
 * through m_source to the ado_pospz dataset, while the account combo is filled and read by hand. A
 * name gets its code by Enter, by leaving the box or from a picker button, and the code lands in
 * the row, not on screen. Saving therefore takes codes from the row and names from the boxes,
 * stores them as one PosSettings and reloads the settings in use. G.PickTarget is "pospz" while
 * the window is in use and is cleared on closing.
 */
#include "Tfrm_pospz.h"

#include "DBControls.h"
#include "DataSource.h"
#include "DbError.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Lookup.h"
#include "Messages.h"
#include "PosSession.h"
#include "Query.h"
#include "RecordLookupField.h"
#include "Settings.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {
// The data source, the lookups and the save go through this one dataset, so a code written by a
// lookup is there when the save reads it.
Query* row()
{
    return dm->query(QStringLiteral("ado_pospz"));
}
} // namespace

Tfrm_pospz::Tfrm_pospz(QWidget* parent) : Form(parent), m_source(new DataSource(row(), this))
{
    setWindowTitle(QStringLiteral("POS配置"));
    const auto edit = [this](const char* name, const char* field) {
        auto* e = new DBEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(m_source);
        e->setDataField(QLatin1String(field));
        // Sends the key presses of the box through eventFilter, which is how Enter starts a
        // lookup.
        e->installEventFilter(this);
        return e;
    };
    const auto check = [this](const char* name, const char* text, const char* field) {
        auto* c = new DBCheckBox(QString::fromUtf8(text), this);
        c->setObjectName(QLatin1String(name));
        c->setDataSource(m_source);
        c->setDataField(QLatin1String(field));
        return c;
    };
    DBEditEh1 = edit("DBEditEh1", "wldw");
    BitBtn9 = makeButton("BitBtn9", QStringLiteral("…"));
    DBEditEh2 = edit("DBEditEh2", "ck");
    BitBtn3 = makeButton("BitBtn3", QStringLiteral("…"));
    // A plain combo without a data field: FormShow selects the stored account and BitBtn1Click
    // reads the choice, so changing it leaves the row untouched.
    DBComboBoxEh1 = new QComboBox(this);
    DBComboBoxEh1->setObjectName(QStringLiteral("DBComboBoxEh1"));
    DBCheckBoxEh1 = check("DBCheckBoxEh1", "允许修改购货单位", "dwxg");
    DBCheckBoxEh2 = check("DBCheckBoxEh2", "允许修改仓库", "ckxg");
    DBCheckBoxEh3 = check("DBCheckBoxEh3", "允许修改帐户", "yhxg");
    DBCheckBoxEh4 = check("DBCheckBoxEh4", "允许修改折扣", "zkxg");
    DBCheckBoxEh5 = check("DBCheckBoxEh5", "允许修改单价", "djxg");
    DBCheckBoxEh6 = check("DBCheckBoxEh6", "允许进行退货", "thxg");
    DBCheckBoxEh7 = check("DBCheckBoxEh7", "允许修改数量", "slxg");
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("确定"));
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("取消"));

    auto* page = new QGroupBox(QStringLiteral("配置选项"), this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("默认购货单位："), page), 0, 0);
    grid->addWidget(DBEditEh1, 0, 1);
    grid->addWidget(BitBtn9, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("默认供货仓库："), page), 1, 0);
    grid->addWidget(DBEditEh2, 1, 1);
    grid->addWidget(BitBtn3, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("默认收款帐户："), page), 2, 0);
    grid->addWidget(DBComboBoxEh1, 2, 1);
    // Rows 0 to 2 hold the three defaults, so the seven check boxes take rows 3 to 9.
    int r = 3;
    for (DBCheckBox* c : {DBCheckBoxEh1, DBCheckBoxEh2, DBCheckBoxEh3, DBCheckBoxEh4, DBCheckBoxEh5, DBCheckBoxEh6, DBCheckBoxEh7})
        grid->addWidget(c, r++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    layout->addLayout(buttons);
    setDesignSize(QSize(420, 380));

    // A customer or warehouse typed over and left is looked up as on Enter: one match is taken, else
    // the quick picker opens on the text and nothing picked puts back the pair that stood.
    using Lookup = RecordLookupField::Config;
    // Both lookup fields are given the window as their last argument; BitBtn1Click searches only
    // the window's direct children for them. The field names and pickers here have to agree with
    // those eventFilter passes to lookUp.
    new RecordLookupField(DBEditEh1, nullptr,
                          Lookup{"wlid", "wldw", "kh", "Tfrm_wldwcx", {}, "pospz", true, 1}, this);
    new RecordLookupField(DBEditEh2, nullptr, Lookup{"ckid", "ck", "ckda", "Tfrm_ckcx", {}, "pospz", true}, this);

    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_pospz::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_pospz::close);
    connect(BitBtn9, &QPushButton::clicked, this, &Tfrm_pospz::BitBtn9Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrm_pospz::BitBtn3Click);
}

void Tfrm_pospz::FormShow()
{
    G.PickTarget = QStringLiteral("pospz");
    G.PartnerKind = 1;
    // Each showing starts from the stored row; an empty table starts a new one.
    Query* r = row();
    r->close();
    r->open(QStringLiteral("select * from pospz order by rid"));
    if (r->isEmpty())
        r->append();
    // The window can be shown again, so the old items go first; otherwise the accounts would be
    // listed twice.
    DBComboBoxEh1->clear();
    // Item 0 is blank and stands for no default account.
    DBComboBoxEh1->addItem(QString(), QString());
    // A query of its own, so that reading the accounts leaves the settings row where it is.
    Query accounts(dm->ADOConnection1);
    accounts.open(QStringLiteral("select bh, mc from yhzh order by bh"));
    for (bool more = accounts.first(); more; more = accounts.next())
        DBComboBoxEh1->addItem(accounts.str(QStringLiteral("mc")), accounts.str(QStringLiteral("bh")).trimmed());
    // Codes are trimmed here and in the item data, so a stored "01  " still finds "01". A code
    // whose account is gone gives -1 and falls back to the blank item 0.
    const int index = DBComboBoxEh1->findData(r->str(QStringLiteral("yhzhid")).trimmed());
    DBComboBoxEh1->setCurrentIndex(index < 0 ? 0 : index);
    DBEditEh1->setFocus();
}

// Takes Enter, from the main keys or the keypad, in the two name boxes and returns true so that
// the key goes no further. Other events and keys pass on to Form.
bool Tfrm_pospz::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == DBEditEh1) {
                lookUp(DBEditEh1, QStringLiteral("kh"), QStringLiteral("wlid"), QStringLiteral("Tfrm_wldwcx"), DBEditEh2);
                return true;
            }
            if (watched == DBEditEh2) {
                lookUp(DBEditEh2, QStringLiteral("ckda"), QStringLiteral("ckid"), QStringLiteral("Tfrm_ckcx"), DBComboBoxEh1);
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

// Turns the text of a name box into a code and name on the row, in one of three ways. Text that
// differs from the stored name goes to the box's RecordLookupField; an unchanged name is accepted
// only if QuickLookup succeeds with exactly one match; an empty box, or any other result, opens
// the picker. Focus moves to next only if a name stands in the box afterwards.
void Tfrm_pospz::lookUp(DBEdit* edit, const QString& kind, const QString& codeField, const QString& picker, QWidget* next)
{
    const QString text = edit->text().trimmed();
    G.PickTarget = QStringLiteral("pospz");
    // The untrimmed text is compared: with "A" stored, "AB" or "A " goes to commit, while "A" goes
    // on to the quick lookup.
    if (!text.isEmpty() && edit->text() != edit->link()->fieldValue().toString()) {
        // A name typed over is taken as leaving the box takes it: looked up, or picked, once.
        RecordLookupField::of(this, edit)->commit();
    } else if (!text.isEmpty() && QuickLookup(kind, text, text) && G.LookupCount == 1) {
        // Code and name are written together, so the row does not pair the code of one record with
        // the name of another.
        row()->setValue(codeField, G.LookupCode);
        row()->setValue(edit->link()->dataField(), G.LookupName);
    } else {
        WindowRegistry::open(picker);
    }
    // Brings the box back in line with the row, whichever branch ran, before its text decides
    // about the focus.
    edit->link()->refresh();
    if (!edit->text().trimmed().isEmpty())
        next->setFocus();
}

// Target and kind are set again just before opening because other windows change the same G
// fields; this window itself leaves PartnerKind at 3 when it closes.
void Tfrm_pospz::BitBtn9Click()
{
    G.PickTarget = QStringLiteral("pospz");
    G.PartnerKind = 1;
    WindowRegistry::open(QStringLiteral("Tfrm_wldwzl"));
    DBEditEh1->link()->refresh();
}

void Tfrm_pospz::BitBtn3Click()
{
    G.PickTarget = QStringLiteral("pospz");
    WindowRegistry::open(QStringLiteral("Tfrm_ckda"));
    DBEditEh2->link()->refresh();
}

void Tfrm_pospz::BitBtn1Click()
{
    // A name still being typed is looked up first; then the names as they stand in the boxes: a
    // cleared one clears its code.
    for (RecordLookupField* lookup : findChildren<RecordLookupField*>(Qt::FindDirectChildrenOnly))
        lookup->commit();
    Query* r = row();
    PosSettings s;
    // The boxes show names only; the codes are in the row, which is why the pending lookups have
    // to be committed before this point.
    s.customerId = r->str(QStringLiteral("wlid"));
    s.customerName = DBEditEh1->text();
    s.warehouseId = r->str(QStringLiteral("ckid"));
    s.warehouseName = DBEditEh2->text();
    // The blank item yields an empty code together with an empty name.
    s.accountId = DBComboBoxEh1->currentData().toString();
    s.accountName = DBComboBoxEh1->currentText();
    s.allowCustomerChange = DBCheckBoxEh1->isChecked();
    s.allowWarehouseChange = DBCheckBoxEh2->isChecked();
    s.allowAccountChange = DBCheckBoxEh3->isChecked();
    s.allowDiscountChange = DBCheckBoxEh4->isChecked();
    s.allowPriceChange = DBCheckBoxEh5->isChecked();
    s.allowReturn = DBCheckBoxEh6->isChecked();
    s.allowQtyChange = DBCheckBoxEh7->isChecked();
    try {
        PosSettings::save(*dm->ADOConnection1, s);
        Messages::information(QStringLiteral("存盘成功！"));
        // The save wrote through the connection and not through this dataset, so the row's own
        // pending edits are dropped and the stored row is read again.
        r->cancelBatch();
        r->open(QStringLiteral("select * from pospz order by rid"));
    } catch (const DbError& e) {
        // What was typed stays in the dialog; a customer, warehouse or account deleted meanwhile
        // is named.
        Messages::information(e.isRelatedChange() ? e.message() : QStringLiteral("存盘失败，请重试！"));
    }
    // Runs after a successful save and after a reported DbError alike, so the settings in use are
    // loaded again in both cases.
    LoadPosSettings();
}

// Closes without asking. Unsaved edits may stay in the dataset, but the next FormShow closes and
// reopens it, so they do not come back.
bool Tfrm_pospz::FormCloseQuery()
{
    G.PickTarget.clear();
    G.PartnerKind = 3;
    return true;
}
