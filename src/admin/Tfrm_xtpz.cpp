/*
 * Shows the single settings row of the account set in a tabbed dialog and writes it back. FormShow
 * reads the row through dm->ado_xtpz and leaves that query open, and BitBtn1Click later edits the
 * same open row, so showing has to come before saving. Two tables pair the line edits and check
 * boxes with their columns, and both directions loop over them. The save runs in a retried
 * transaction, and a stale row brings the dialog back to the stored values through FormShow.
 * Whether business documents exist decides if the opening date can still be changed.
 */
#include "Tfrm_xtpz.h"

#include "DBControls.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "MainStatus.h"
#include "Messages.h"
#include "Settings.h"
#include "Tdm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Pairs a line edit with its column through a pointer to member, so the table can be constant and
// is applied to whichever window runs the loop.
struct TextField {
    QLineEdit* Tfrm_xtpz::*edit;
    const char* field;
};
// The constructor creates exactly the edits listed here, and loading and saving use the same list.
// An edit declared in the header but left out of this table would be an uninitialised pointer when
// the layout below takes it.
const TextField TextFields[] = {{&Tfrm_xtpz::dwmc, "dwmc"}, {&Tfrm_xtpz::dwjc, "dwjc"},   {&Tfrm_xtpz::cz, "cz"},
                                {&Tfrm_xtpz::dh, "dh"},     {&Tfrm_xtpz::yb, "yb"},       {&Tfrm_xtpz::dz, "dz"},
                                {&Tfrm_xtpz::swdjh, "swdjh"}, {&Tfrm_xtpz::khyh, "khyh"}, {&Tfrm_xtpz::khyhzh, "khyhzh"},
                                {&Tfrm_xtpz::fzr, "fzr"}};
struct FlagField {
    QCheckBox* Tfrm_xtpz::*box;
    const char* field;
};
// Used for loading and saving only; the boxes themselves are created one by one in the constructor
// because each has its own caption.
const FlagField FlagFields[] = {{&Tfrm_xtpz::ackc, "ackc"}, {&Tfrm_xtpz::fkc, "fkc"}, {&Tfrm_xtpz::jbr, "jbr"},
                                {&Tfrm_xtpz::bm, "bm"}};
} // namespace

Tfrm_xtpz::Tfrm_xtpz(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_xtpz"));
    setWindowTitle(QStringLiteral("系统配置"));

    for (const TextField& f : TextFields)
        this->*f.edit = new QLineEdit(this);
    cbhs = new QComboBox(this);
    cbhs->addItems({QStringLiteral("全月一次加权平均法"), QStringLiteral("移动加权平均法")});
    djxs = new QSpinBox(this);
    // The spin boxes clamp what they are given: a stored 8 would show as 6, and the next save
    // would write 6.
    djxs->setRange(0, 6);
    slxs = new QSpinBox(this);
    slxs->setRange(0, 100);
    ackc = new QCheckBox(QStringLiteral("超过安全库存提示"), this);
    fkc = new QCheckBox(QStringLiteral("允许负库存"), this);
    jbr = new QCheckBox(QStringLiteral("录入单据时必须录入经手人"), this);
    bm = new QCheckBox(QStringLiteral("录入单据时必须录入部门"), this);
    // Kept in a DBDateEdit pointer first because setEmptiable is not part of QDateEdit, the type
    // of kzrq. The save writes the date without checking for an empty one, so the edit must not
    // allow it.
    auto* opening = new DBDateEdit(this);
    opening->setEmptiable(false);
    kzrq = opening;
    kzrq->setCalendarPopup(true);
    kzrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ztzt = new QLabel(this);

    PageControl1 = new QTabWidget(this);
    // The page has no parent here; addTab hands it to the tab widget, which then owns it and the
    // controls laid out on it.
    auto* company = new QWidget;
    auto* companyForm = new QFormLayout(company);
    companyForm->addRow(QStringLiteral("单位全称："), dwmc);
    companyForm->addRow(QStringLiteral("单位简称："), dwjc);
    companyForm->addRow(QStringLiteral("传真："), cz);
    companyForm->addRow(QStringLiteral("成本核算："), cbhs);
    companyForm->addRow(QStringLiteral("电话："), dh);
    companyForm->addRow(QStringLiteral("邮编："), yb);
    companyForm->addRow(QStringLiteral("地址："), dz);
    companyForm->addRow(QStringLiteral("税务登记号："), swdjh);
    companyForm->addRow(QStringLiteral("开户银行："), khyh);
    companyForm->addRow(QStringLiteral("开户银行帐号："), khyhzh);
    companyForm->addRow(QStringLiteral("联系人："), fzr);
    companyForm->addRow(QStringLiteral("单价小数位数："), djxs);
    auto* taxRow = new QHBoxLayout;
    taxRow->addWidget(slxs);
    taxRow->addWidget(new QLabel(QStringLiteral("%")));
    taxRow->addStretch();
    companyForm->addRow(QStringLiteral("税率："), taxRow);
    PageControl1->addTab(company, QStringLiteral("本单位信息"));

    auto* options = new QWidget;
    auto* optionsLayout = new QVBoxLayout(options);
    for (QCheckBox* box : {ackc, fkc, jbr, bm})
        optionsLayout->addWidget(box);
    optionsLayout->addStretch();
    PageControl1->addTab(options, QStringLiteral("配置选项"));

    auto* system = new QWidget;
    auto* systemForm = new QFormLayout(system);
    systemForm->addRow(QStringLiteral("账套启用日期："), kzrq);
    systemForm->addRow(QStringLiteral("账套状态："), ztzt);
    PageControl1->addTab(system, QStringLiteral("系统参数"));

    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    // The window keeps the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_xtpz::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_xtpz::BitBtn2Click);
}

// Asks for one id only, so the query can stop at the first match. A set with only kinds '01' to
// '04' yields no row, hence an invalid value and false; one document of kind '05' is enough for
// true. A row whose djlx is null is not counted, because "not in" is not true for null.
bool Tfrm_xtpz::hasBusinessDocuments()
{
    return dm->ADOConnection1
        ->scalar(QStringLiteral("select id from ywhz where djlx not in ('01', '02', '03', '04') limit 1"))
        .isValid();
}

// Closes and reopens the query so that the row is read afresh on each showing. BitBtn1Click
// compares against this reading, and also calls this method to reload after a stale save.
void Tfrm_xtpz::FormShow()
{
    Query* q = dm->ado_xtpz;
    q->close();
    q->open(QStringLiteral("select * from xtpz"));
    PageControl1->setCurrentIndex(0);

    for (const TextField& f : TextFields)
        (this->*f.edit)->setText(q->field(QLatin1String(f.field)).asString());
    // Trimmed because the combo box selects an entry only when the text matches it exactly;
    // padding from the column would prevent that.
    cbhs->setCurrentText(q->field(QStringLiteral("cbhs")).asString().trimmed());
    djxs->setValue(q->field(QStringLiteral("djxs")).asInteger());
    slxs->setValue(q->field(QStringLiteral("slxs")).asInteger());
    for (const FlagField& f : FlagFields)
        (this->*f.box)->setChecked(q->field(QLatin1String(f.field)).asBoolean());
    // Only the date part is parsed: "2024-03-01 00:00:00" is cut to "2024-03-01". An empty or
    // unreadable value falls back to today.
    const QDate opening = QDate::fromString(q->field(QStringLiteral("kzrq")).asString().left(10), Qt::ISODate);
    kzrq->setDate(opening.isValid() ? opening : QDate::currentDate());

    const bool inUse = hasBusinessDocuments();
    ztzt->setText(inUse ? QStringLiteral("已启用") : QStringLiteral("未启用"));
    // Set in both directions, since the same window can be shown again after the documents have
    // changed.
    kzrq->setReadOnly(inUse);
}

void Tfrm_xtpz::BitBtn1Click()
{
    Query* q = dm->ado_xtpz;
    // Without an open query holding a row there is nothing to edit, so the click does nothing.
    if (!q->isActive() || q->isEmpty())
        return;
    q->edit();
    for (const TextField& f : TextFields)
        q->setValue(QLatin1String(f.field), (this->*f.edit)->text().trimmed());
    q->setValue(QStringLiteral("cbhs"), cbhs->currentText());
    q->setValue(QStringLiteral("djxs"), djxs->value());
    q->setValue(QStringLiteral("slxs"), slxs->value());
    // Flags are stored as the numbers 1 and 0 and read back with asBoolean.
    for (const FlagField& f : FlagFields)
        q->setValue(QLatin1String(f.field), (this->*f.box)->isChecked() ? 1 : 0);
    // The opening date stays as it is once business documents exist, also when they arrived
    // after the window opened.
    if (!hasBusinessDocuments())
        q->setValue(QStringLiteral("kzrq"), kzrq->date().toString(Qt::ISODate));
    // Ends the edit of the row in the query; the database is written by updateBatch below.
    q->post();
    try {
        // Written only while the settings are stored as this window read them. A run that lost a
        // deadlock or serialization failure to another workstation is run again.
        Database& db = *dm->ADOConnection1;
        // The block may run several times, so it holds database work only; the field values are
        // set once, before it.
        db.writeRetrying([&db, q] {
            Transaction transaction(db);
            RequireStoredAsRead(*q);
            q->updateBatch();
            transaction.commit();
        });
    } catch (const DbError& e) {
        if (!e.isStale())
            throw;
        // Another workstation saved the settings since this window read them: nothing was
        // written, and the window shows them as stored.
        Messages::information(e.message());
        // The pending edit is dropped before FormShow replaces the typed input with the stored
        // row.
        q->cancelBatch();
        FormShow();
        return;
    }
    // Runs after the commit, so the shared settings are loaded from what was saved, and before the
    // status panel takes the company name from them.
    LoadSystemSettings();
    MainStatus::setPanel(6, G.CompanyName);
    Messages::information(QStringLiteral("保存成功！"));
}

void Tfrm_xtpz::BitBtn2Click()
{
    reject();
}
