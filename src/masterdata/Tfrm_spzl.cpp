#include "Tfrm_spzl.h"

#include "CategoryTree.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "EnterKeyFilter.h"
#include "FormWidgets.h"
#include "Grid.h"
#include "Messages.h"
#include "RecordBinder.h"
#include "SharedChecks.h"
#include "StoredRecord.h"
#include "Tdm.h"
#include "Tfrm_spda.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace FormWidgets;


Tfrm_spzl::Tfrm_spzl(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("商品资料"));
    ado_spda = dm->query(QStringLiteral("ado_spda"));
    ado_dw1 = dm->query(QStringLiteral("ado_dw1"));
    ado_fl = dm->query(QStringLiteral("ado_fl"));

    DBEditEh1 = new QLineEdit;
    DBEditEh1->setObjectName(QStringLiteral("DBEditEh1"));
    spmcEdit = new QLineEdit;
    dwBox = new QComboBox;
    ggEdit = new QLineEdit;
    txmEdit = new QLineEdit;
    cbdjEdit = new QLineEdit;
    xsdjEdit = new QLineEdit;
    DBLookupComboboxEh1 = new QComboBox;
    DBLookupComboboxEh1->setObjectName(QStringLiteral("DBLookupComboboxEh1"));
    bzEdit = new QLineEdit;

    auto* basic = new QGroupBox(QStringLiteral("基本资料："));
    auto* grid = new QGridLayout(basic);
    const auto place = [grid](int row, int column, const QString& label, QWidget* field) {
        grid->addWidget(new QLabel(label), row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
    };
    place(0, 0, QStringLiteral("商品编号："), DBEditEh1);
    place(0, 1, QStringLiteral("商品名称："), spmcEdit);
    place(1, 0, QStringLiteral("单位："), dwBox);
    place(1, 1, QStringLiteral("规格型号："), ggEdit);
    place(2, 0, QStringLiteral("条形码："), txmEdit);
    place(2, 1, QStringLiteral("成本进价："), cbdjEdit);
    place(3, 0, QStringLiteral("销售单价："), xsdjEdit);
    place(3, 1, QStringLiteral("所属分类："), DBLookupComboboxEh1);
    grid->addWidget(new QLabel(QStringLiteral("备注：")), 4, 0);
    grid->addWidget(bzEdit, 4, 1, 1, 3);

    sdwBox = new QComboBox;
    sbzEdit = new QLineEdit;
    bdwBox = new QComboBox;
    bbzEdit = new QLineEdit;
    maxkcEdit = new QLineEdit;
    minkcEdit = new QLineEdit;
    unitPage = new QWidget;
    auto* units = new QGridLayout(unitPage);
    units->addWidget(new QLabel(QStringLiteral("小件单位：")), 0, 0);
    units->addWidget(sdwBox, 0, 1);
    units->addWidget(new QLabel(QStringLiteral("内装数   ")), 0, 2);
    units->addWidget(sbzEdit, 0, 3);
    units->addWidget(new QLabel(QStringLiteral("大件单位：")), 1, 0);
    units->addWidget(bdwBox, 1, 1);
    units->addWidget(new QLabel(QStringLiteral("内装数   ")), 1, 2);
    units->addWidget(bbzEdit, 1, 3);
    stockPage = new QWidget;
    auto* stock = new QFormLayout(stockPage);
    stock->addRow(QStringLiteral("最高库存："), maxkcEdit);
    stock->addRow(QStringLiteral("最低库存："), minkcEdit);
    PageControl1 = new QTabWidget;
    PageControl1->addTab(unitPage, QStringLiteral("多计量单位"));
    PageControl1->addTab(stockPage, QStringLiteral("安全库存"));

    BitBtn1 = makeButton("BitBtn1", QStringLiteral("保存"));
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("清屏"));
    BitBtn3 = makeButton("BitBtn3", QStringLiteral("关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    m_binder = new RecordBinder(this);
    m_binder->setDataSet(ado_spda);
    m_binder->bindText(DBEditEh1, QStringLiteral("bh"));
    m_binder->bindText(spmcEdit, QStringLiteral("spmc"));
    m_binder->bindLookup(dwBox, QStringLiteral("dw"));
    m_binder->bindText(ggEdit, QStringLiteral("gg"));
    m_binder->bindText(txmEdit, QStringLiteral("txm"));
    m_binder->bindNumber(cbdjEdit, QStringLiteral("cbdj"), QStringLiteral("成本进价"), false);
    m_binder->bindNumber(xsdjEdit, QStringLiteral("xsdj"), QStringLiteral("销售单价"), false);
    // Leaving the category box copies the category's name beside its code.
    m_binder->bindLookup(DBLookupComboboxEh1, QStringLiteral("lxbm"), QStringLiteral("lxmc"));
    m_binder->bindText(bzEdit, QStringLiteral("bz"));
    m_binder->bindLookup(sdwBox, QStringLiteral("sdw"));
    m_binder->bindInteger(sbzEdit, QStringLiteral("sbz"), QStringLiteral("内装数"), false);
    m_binder->bindLookup(bdwBox, QStringLiteral("bdw"));
    m_binder->bindInteger(bbzEdit, QStringLiteral("bbz"), QStringLiteral("内装数"), false);
    m_binder->bindInteger(maxkcEdit, QStringLiteral("maxkc"), QStringLiteral("最高库存"), false);
    m_binder->bindInteger(minkcEdit, QStringLiteral("minkc"), QStringLiteral("最低库存"), false);

    auto* keys = new EnterKeyFilter(this);
    keys->chain({DBEditEh1, spmcEdit, dwBox, ggEdit, txmEdit, cbdjEdit, xsdjEdit, DBLookupComboboxEh1, bzEdit});

    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_spzl::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_spzl::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrm_spzl::BitBtn3Click);
}

Tfrm_spda* Tfrm_spzl::goods() const
{
    return WindowRegistry::instance<Tfrm_spda>();
}

bool Tfrm_spzl::adding() const
{
    return !goods()->ToolButton1->isEnabled();
}

bool Tfrm_spzl::changing() const
{
    return !goods()->ToolButton3->isEnabled();
}

void Tfrm_spzl::FormShow()
{
    xg();
}

void Tfrm_spzl::xg()
{
    ado_dw1->open(QStringLiteral("select * from dw"));
    ado_fl->open(QStringLiteral("select * from spfl where bm not in (select sjbm from spfl)"));
    for (QComboBox* box : {dwBox, sdwBox, bdwBox})
        RecordBinder::fillLookup(box, ado_dw1, QStringLiteral("mc"), QStringLiteral("mc"));
    RecordBinder::fillLookup(DBLookupComboboxEh1, ado_fl, QStringLiteral("bm"), QStringLiteral("flmc"));
    m_binder->load();
    PageControl1->setCurrentWidget(unitPage);

    const bool editing = adding() || changing();
    for (QWidget* w : std::initializer_list<QWidget*>{DBEditEh1, spmcEdit, dwBox, ggEdit, txmEdit, cbdjEdit, xsdjEdit,
                                                      DBLookupComboboxEh1, bzEdit, sdwBox, sbzEdit, bdwBox, bbzEdit,
                                                      maxkcEdit, minkcEdit})
        w->setEnabled(editing);
    if (adding()) {
        DBEditEh1->setFocus();
    } else if (changing()) {
        DBEditEh1->setEnabled(false);
        // The pack units of goods that documents carry stay as they are.
        if (IsRecordInUse(QStringLiteral("spda"), ado_spda->str(QStringLiteral("bh")))) {
            for (QWidget* w : std::initializer_list<QWidget*>{sdwBox, sbzEdit, bdwBox, bbzEdit})
                w->setEnabled(false);
        }
        spmcEdit->setFocus();
    }
}

void Tfrm_spzl::backToBrowse()
{
    goods()->ToolButton1->setEnabled(true);
    goods()->ToolButton3->setEnabled(true);
    DBEditEh1->setEnabled(true);
}

void Tfrm_spzl::BitBtn1Click()
{
    const bool isNew = adding();
    if (!isNew && !changing())
        return;
    // The goods as this window read them: the save writes them only while they are stored so.
    const QVariant key = isNew ? QVariant() : StoredRecord::readKey(*ado_spda);
    if (!m_binder->store())
        return;
    Query* q = ado_spda;
    const auto text = [q](const char* field) { return q->str(QString::fromLatin1(field)).trimmed(); };
    const QString code = text("bh");
    if (code.isEmpty()) {
        Messages::information(QStringLiteral("商品编码不能为空,请重输！"));
        return;
    }
    if (isNew && dm->ADOConnection1->scalar(QStringLiteral("select 1 from spda where bh = :code"), {{"code", code}}).isValid()) {
        Messages::information(QStringLiteral("商品编码重复,请重输！"));
        return;
    }
    if (text("spmc").isEmpty()) {
        Messages::information(QStringLiteral("商品名称不能为空,请重输！"));
        return;
    }
    const QString unit = text("dw");
    if (unit.isEmpty()) {
        Messages::information(QStringLiteral("单位不能为空,请重输！"));
        return;
    }
    if (text("lxbm").isEmpty()) {
        Messages::information(QStringLiteral("所属分类不能为空,请选择！"));
        return;
    }
    const QString small = text("sdw");
    const QString big = text("bdw");
    if (small == unit || big == unit || (!small.isEmpty() && small == big)) {
        Messages::information(QStringLiteral("单位类型不能相同！"));
        return;
    }
    if (!small.isEmpty() && q->field(QStringLiteral("sbz")).asInteger() < 1) {
        Messages::information(QStringLiteral("请确定小件单位及换算率已经设置完成！"));
        return;
    }
    if (!big.isEmpty() && q->field(QStringLiteral("bbz")).asInteger() < 1) {
        Messages::information(QStringLiteral("请确定大件单位及换算率已经设置完成！"));
        return;
    }

    // What the rules checked when the editor opened is asked again inside the save, against the
    // stored rows: pack units changed only while no document carries the goods, and a category
    // chosen here still stored and still a leaf.
    const auto changed = [q](const char* field, bool number) {
        const QString name = QString::fromLatin1(field);
        if (number)
            return q->value(name).toLongLong() != q->originalValue(name).toLongLong();
        return Query::valueToString(q->value(name)).trimmed() != Query::valueToString(q->originalValue(name)).trimmed();
    };
    const bool packUnitsChanged = !isNew
        && (changed("sdw", false) || changed("sbz", true) || changed("bdw", false) || changed("bbz", true));
    const bool categoryChosen = isNew || changed("lxbm", false);
    enum class Refused { No, PackUnits, Category } refused = Refused::No;
    QString categoryRefusal;

    // The goods row and the copies of its name, barcode, specification, unit and category on the
    // document lines are written together. A run that lost a deadlock or serialization failure to
    // another workstation is run again.
    try {
        Database& db = *dm->ADOConnection1;
        db.writeRetrying([&] {
            Transaction transaction(db);
            RequireStoredAsRead(*q);
            refused = Refused::No;
            categoryRefusal.clear();
            if (packUnitsChanged && IsRecordInUseHeld(QStringLiteral("spda"), code)) {
                refused = Refused::PackUnits;
            } else if (categoryChosen) {
                categoryRefusal = CategoryTree::heldCategoryRefusal(QStringLiteral("spfl"), text("lxbm"), text("lxmc"));
                if (!categoryRefusal.isEmpty())
                    refused = Refused::Category;
            }
            if (refused == Refused::No) {
                // The write takes the category's name as stored now, and carries what it changed
                // of the name, barcode, specification, unit and category onto the lines that still
                // copy the old value.
                q->updateBatch();
                transaction.commit();
            }
        });
    } catch (const DbError& e) {
        if (e.isStale()) {
            // Another workstation changed or deleted the goods since they were read: nothing was
            // written; the input is given up and the list shows the goods as stored.
            backToBrowse();
            StoredRecord::refuse(e, *q, key);
            close();
            return;
        }
        if (isNew && e.isUniqueViolation())
            Messages::information(QStringLiteral("商品编码重复,请重输！"));
        else
            Messages::error(e.message());
        return;
    }
    if (refused == Refused::PackUnits) {
        // A document took the goods since the editor opened: nothing was written; the pack units
        // return to the stored ones and stay locked, the rest of the input stays to be saved.
        Messages::information(QStringLiteral("该产品已被使用，不能修改多计量单位！"));
        for (const char* field : {"sdw", "sbz", "bdw", "bbz"})
            q->setValue(QString::fromLatin1(field), q->originalValue(QString::fromLatin1(field)));
        m_binder->load();
        for (QWidget* w : std::initializer_list<QWidget*>{sdwBox, sbzEdit, bdwBox, bbzEdit})
            w->setEnabled(false);
        PageControl1->setCurrentWidget(unitPage);
        return;
    }
    if (refused == Refused::Category) {
        // The category chosen is gone or has become a parent: nothing was written; the category
        // list is read again and the rest of the input stays, to be saved under another category.
        Messages::information(categoryRefusal);
        q->setValue(QStringLiteral("lxbm"), QString());
        q->setValue(QStringLiteral("lxmc"), QString());
        ado_fl->open(QStringLiteral("select * from spfl where bm not in (select sjbm from spfl)"));
        RecordBinder::fillLookup(DBLookupComboboxEh1, ado_fl, QStringLiteral("bm"), QStringLiteral("flmc"));
        // The goods window's tree shows the categories as stored too.
        goods()->AddTreeItem(goods()->TreeView2);
        m_binder->load();
        DBLookupComboboxEh1->setFocus();
        return;
    }
    backToBrowse();
    Messages::information(QStringLiteral("保存成功！"));
    close();
}

void Tfrm_spzl::BitBtn2Click()
{
    if (!adding() && !changing())
        return;
    if (adding())
        DBEditEh1->clear();
    for (QLineEdit* edit : {spmcEdit, ggEdit, cbdjEdit, xsdjEdit, bzEdit})
        edit->clear();
}

void Tfrm_spzl::BitBtn3Click()
{
    close();
}

bool Tfrm_spzl::FormCloseQuery()
{
    if (adding()) {
        if (!Messages::confirm(QStringLiteral("是否停止新增,并退出！")))
            return false;
    } else if (changing()) {
        if (!Messages::confirm(QStringLiteral("是否停止修改,并退出！")))
            return false;
    } else {
        return true;
    }
    ado_spda->cancelBatch();
    backToBrowse();
    return true;
}
