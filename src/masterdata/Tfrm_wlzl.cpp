/*
 * Edits one partner through fields bound to the current row of ado_wldw, which the partner window
 * has appended or put into editing before it shows this form. FormShow fills the choice boxes and
 * loads the row; a save stores the fields into the row, checks them and writes it in one
 * transaction. The mode is not kept here but read from the partner window's buttons. A successful
 * save and a confirmed close therefore both have to enable the button again, or the partner window
 * would still count as adding or changing.
 */
#include "Tfrm_wlzl.h"

#include "CategoryTree.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "EnterKeyFilter.h"
#include "FormWidgets.h"
#include "Messages.h"
#include "RecordBinder.h"
#include "SharedChecks.h"
#include "StoredRecord.h"
#include "Tdm.h"
#include "Tfrm_wldwzl.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace FormWidgets;

Tfrm_wlzl::Tfrm_wlzl(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("往来单位资料"));
    // The same named data set as the partner window's list, so what is stored here lands in the
    // list's current row.
    ado_wldw = dm->query(QStringLiteral("ado_wldw"));

    DBEditEh1 = new QLineEdit;
    DBEditEh1->setObjectName(QStringLiteral("DBEditEh1"));
    mcEdit = new QLineEdit;
    lxbmBox = new QComboBox;
    sxBox = new QComboBox;
    // The empty first entry lets the attribute stand unset, which the save refuses.
    sxBox->addItems({QString(), QStringLiteral("供应商"), QStringLiteral("客户")});
    jbrBox = new QComboBox;
    lxrEdit = new QLineEdit;
    faxEdit = new QLineEdit;
    telEdit = new QLineEdit;
    emailEdit = new QLineEdit;
    dxbmBox = new QComboBox;
    xyedEdit = new QLineEdit;
    dzEdit = new QLineEdit;
    bzEdit = new QLineEdit;

    auto* grid = new QGridLayout;
    // Each logical column takes two grid columns, the label and then the field: column 1 uses grid
    // columns 2 and 3. A span of 3 stretches a field from grid column 1 to 3, across the full
    // width.
    const auto place = [grid](int row, int column, const QString& label, QWidget* field, int span = 1) {
        grid->addWidget(new QLabel(label), row, column * 2);
        grid->addWidget(field, row, column * 2 + 1, 1, span);
    };
    place(0, 0, QStringLiteral("编号："), DBEditEh1);
    place(0, 1, QStringLiteral("名称："), mcEdit);
    place(1, 0, QStringLiteral("所属类型："), lxbmBox);
    place(1, 1, QStringLiteral("属性："), sxBox);
    place(2, 0, QStringLiteral("经办人："), jbrBox);
    place(2, 1, QStringLiteral("联系人："), lxrEdit);
    place(3, 0, QStringLiteral("传真："), faxEdit);
    place(3, 1, QStringLiteral("电话："), telEdit);
    place(4, 0, QStringLiteral("Email："), emailEdit);
    place(4, 1, QStringLiteral("地区："), dxbmBox);
    place(5, 0, QStringLiteral("授信额度："), xyedEdit);
    place(6, 0, QStringLiteral("地址："), dzEdit, 3);
    place(7, 0, QStringLiteral("备注："), bzEdit, 3);

    BitBtn1 = makeButton("BitBtn1", QStringLiteral("保存"));
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("清屏"));
    BitBtn3 = makeButton("BitBtn3", QStringLiteral("关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    m_binder = new RecordBinder(this);
    m_binder->setDataSet(ado_wldw);
    m_binder->bindText(DBEditEh1, QStringLiteral("bh"));
    m_binder->bindText(mcEdit, QStringLiteral("mc"));
    // Leaving the category, employee or region box copies the chosen name beside the code.
    m_binder->bindLookup(lxbmBox, QStringLiteral("lxbm"), QStringLiteral("lxmc"));
    m_binder->bindComboText(sxBox, QStringLiteral("sx"));
    m_binder->bindLookup(jbrBox, QStringLiteral("jbrbh"), QStringLiteral("jbr"));
    m_binder->bindText(lxrEdit, QStringLiteral("lxr"));
    m_binder->bindText(faxEdit, QStringLiteral("fax"));
    m_binder->bindText(telEdit, QStringLiteral("tel"));
    m_binder->bindText(emailEdit, QStringLiteral("email"));
    m_binder->bindLookup(dxbmBox, QStringLiteral("dxbm"), QStringLiteral("dxfl"));
    m_binder->bindNumber(xyedEdit, QStringLiteral("xyed"), QStringLiteral("授信额度"), false);
    m_binder->bindText(dzEdit, QStringLiteral("dz"));
    m_binder->bindText(bzEdit, QStringLiteral("bz"));

    // Enter moves through the fields in the order of the layout, left to right and top to bottom;
    // a field added to the grid needs its place here too.
    auto* keys = new EnterKeyFilter(this);
    keys->chain({DBEditEh1, mcEdit, lxbmBox, sxBox, jbrBox, lxrEdit, faxEdit, telEdit, emailEdit, dxbmBox, xyedEdit,
                 dzEdit, bzEdit});

    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_wlzl::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_wlzl::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrm_wlzl::BitBtn3Click);
}

Tfrm_wldwzl* Tfrm_wlzl::partners() const
{
    return WindowRegistry::instance<Tfrm_wldwzl>();
}

// addPartner disables this button before it shows the editor, so the disabled state stands for a
// new row.
bool Tfrm_wlzl::adding() const
{
    return !partners()->ToolButton1->isEnabled();
}

// changePartner disables this button before it shows the editor, so the disabled state stands for
// a change of a stored partner.
bool Tfrm_wlzl::changing() const
{
    return !partners()->ToolButton3->isEnabled();
}

// The choices are read again at each showing, so that categories, employees and regions stored
// since the last time are offered.
void Tfrm_wlzl::FormShow()
{
    Query* ado_fl = dm->query(QStringLiteral("ado_fl"));
    Query* ado_zyda = dm->query(QStringLiteral("ado_zyda"));
    Query* ado_dxfl = dm->query(QStringLiteral("ado_dxfl"));
    // Only leaves are offered: a category that another row names as its parent in sjbm is left
    // out. With 01 and its child 0101 stored, the box holds 0101 alone.
    ado_fl->open(QStringLiteral("select * from wlfl where bm not in (select sjbm from wlfl)"));
    ado_zyda->open(QStringLiteral("select * from zyda"));
    ado_dxfl->open(QStringLiteral("select * from dxfl where bm not in (select sjbm from dxfl)"));
    RecordBinder::fillLookup(lxbmBox, ado_fl, QStringLiteral("bm"), QStringLiteral("flmc"));
    RecordBinder::fillLookup(jbrBox, ado_zyda, QStringLiteral("bh"), QStringLiteral("xm"));
    RecordBinder::fillLookup(dxbmBox, ado_dxfl, QStringLiteral("bm"), QStringLiteral("flmc"));
    // Loaded after the boxes are filled, so that the stored codes find their entries.
    m_binder->load();
    if (adding())
        DBEditEh1->setFocus();
    else if (changing())
        DBEditEh1->setEnabled(false);
}

// A check that fails returns with the window open and the mode unchanged, so the user can correct
// the input and save again.
void Tfrm_wlzl::BitBtn1Click()
{
    const bool isNew = adding();
    if (!isNew && !changing())
        return;
    // The partner as this window read it: the save writes it only while it is stored so.
    const QVariant key = isNew ? QVariant() : StoredRecord::readKey(*ado_wldw);
    // The checks below read the row and not the fields, so the input has to be stored into it
    // first.
    if (!m_binder->store())
        return;
    // Trimmed, so that a field holding only blanks counts as empty.
    const auto text = [this](const char* field) { return ado_wldw->str(QString::fromLatin1(field)).trimmed(); };
    const QString code = text("bh");
    if (code.isEmpty()) {
        Messages::information(QStringLiteral("编码不能为空,请重输！"));
        return;
    }
    // An early answer for the user only. Another workstation can still take the code between this
    // query and the write; the unique violation caught below then gives the same message. A change
    // skips the query, since its own row would be found.
    if (isNew && dm->ADOConnection1->scalar(QStringLiteral("select 1 from wldw where bh = :code"), {{"code", code}}).isValid()) {
        Messages::information(QStringLiteral("单位重复,请重输！"));
        return;
    }
    if (text("mc").isEmpty()) {
        Messages::information(QStringLiteral("单位名称不能为空,请重输！"));
        return;
    }
    if (text("lxbm").isEmpty()) {
        Messages::information(QStringLiteral("所属分类不能为空,请选择！"));
        return;
    }
    if (text("sx").isEmpty()) {
        Messages::information(QStringLiteral("属性不能为空,请选择！"));
        return;
    }
    // A category chosen here must still be stored and still a leaf when the save writes it.
    const bool categoryChosen = isNew
        || text("lxbm") != Query::valueToString(ado_wldw->originalValue(QStringLiteral("lxbm"))).trimmed();
    // Set inside the transaction and read after it; empty means that the category was accepted or
    // did not need checking.
    QString categoryRefusal;
    // The partner and the copies of its name in documents, repair orders and vehicles together. A
    // run that lost a deadlock or serialization failure to another workstation is run again.
    try {
        Database& db = *dm->ADOConnection1;
        db.writeRetrying([&] {
            Transaction transaction(db);
            RequireStoredAsRead(*ado_wldw);
            // A repeated run has to start without the refusal that an earlier run left.
            categoryRefusal.clear();
            if (categoryChosen)
                categoryRefusal = CategoryTree::heldCategoryRefusal(QStringLiteral("wlfl"), text("lxbm"), text("lxmc"));
            if (categoryRefusal.isEmpty()) {
                // The write takes the category's name as stored now; a changed name reaches the
                // copies that still read the old one.
                ado_wldw->updateBatch();
                transaction.commit();
            }
        });
    } catch (const DbError& e) {
        if (e.isStale()) {
            // Another workstation changed or deleted the partner since it was read: nothing was
            // written; the input is given up and the list shows the partner as stored.
            partners()->ToolButton3->setEnabled(true);
            DBEditEh1->setEnabled(true);
            StoredRecord::refuse(e, *ado_wldw, key);
            close();
            return;
        }
        // The code box is locked during a change, so only for a new partner is a unique violation
        // reported as a repeated code. After these errors the window stays open in its mode.
        if (isNew && e.isUniqueViolation())
            Messages::information(QStringLiteral("单位重复,请重输！"));
        else
            Messages::error(e.message());
        return;
    }
    if (!categoryRefusal.isEmpty()) {
        // Nothing was written; the category list is read again and the rest of the input stays,
        // to be saved under another category.
        Messages::information(categoryRefusal);
        // Code and name are cleared together, so the next save asks for a category until one is
        // chosen.
        ado_wldw->setValue(QStringLiteral("lxbm"), QString());
        ado_wldw->setValue(QStringLiteral("lxmc"), QString());
        Query* ado_fl = dm->query(QStringLiteral("ado_fl"));
        ado_fl->open(QStringLiteral("select * from wlfl where bm not in (select sjbm from wlfl)"));
        RecordBinder::fillLookup(lxbmBox, ado_fl, QStringLiteral("bm"), QStringLiteral("flmc"));
        // The partner window's tree shows the categories as stored too.
        partners()->AddTreeItem(partners()->TreeView2);
        // The row already holds the other input from store(), so loading it shows that input again
        // with an empty category.
        m_binder->load();
        lxbmBox->setFocus();
        return;
    }
    // Both buttons are enabled before close(), so that FormCloseQuery finds neither mode, asks
    // nothing and cancels nothing.
    partners()->ToolButton1->setEnabled(true);
    partners()->ToolButton3->setEnabled(true);
    Messages::information(QStringLiteral("保存成功！"));
    close();
}

void Tfrm_wlzl::BitBtn2Click()
{
    if (!adding() && !changing())
        return;
    // The code is emptied only in an add; in a change it identifies the stored partner and stays.
    // The choice boxes keep their selections in both modes.
    if (adding())
        DBEditEh1->clear();
    for (QLineEdit* edit : {mcEdit, lxrEdit, faxEdit, telEdit, emailEdit, xyedEdit, dzEdit})
        edit->clear();
}

void Tfrm_wlzl::BitBtn3Click()
{
    close();
}

// An unfinished add or change is dropped only after a confirmation, and a refusal keeps the window
// open with its input. With neither mode on, as after a successful save, the window closes at once
// and the list is not read again.
bool Tfrm_wlzl::FormCloseQuery()
{
    if (adding()) {
        if (!Messages::confirm(QStringLiteral("是否停止新增,并退出！")))
            return false;
        ado_wldw->cancelBatch();
        partners()->ToolButton1->setEnabled(true);
    } else if (changing()) {
        if (!Messages::confirm(QStringLiteral("是否停止修改,并退出！")))
            return false;
        ado_wldw->cancelBatch();
        // The box was disabled for the change and is given back for the next use of the window.
        DBEditEh1->setEnabled(true);
        partners()->ToolButton3->setEnabled(true);
    } else {
        return true;
    }
    // Reads the list again without the cancelled input, for all categories, whichever tree node is
    // selected.
    partners()->wlzlsx();
    return true;
}
