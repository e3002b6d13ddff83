/*
 * Narrows the employee list by reopening the data set ado_zyda with conditions built from five
 * fields. FormShow empties the fields, so each search starts afresh. The confirm button opens the
 * new statement and closes the window, while cancel closes it and leaves the list as it was.
 */
#include "Tfrm_zydacx.h"

#include "FilterSql.h"
#include "FormWidgets.h"
#include "Tdm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormWidgets;

Tfrm_zydacx::Tfrm_zydacx(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("查询"));
    Edit1 = new QLineEdit;
    Edit2 = new QLineEdit;
    ComboBox1 = NewFilterBox();
    ComboBox2 = NewFilterBox();
    Edit3 = new QLineEdit;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("编号："), Edit1);
    form->addRow(QStringLiteral("名称："), Edit2);
    form->addRow(QStringLiteral("性别："), ComboBox1);
    form->addRow(QStringLiteral("所属部门："), ComboBox2);
    form->addRow(QStringLiteral("备注："), Edit3);
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("确定"));
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_zydacx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_zydacx::BitBtn2Click);
}

void Tfrm_zydacx::FormShow()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    // Emptied first, or the two entries would be added once more at each showing.
    ComboBox1->clear();
    ComboBox1->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // Filling an empty combo box selects its first entry, so the selection and text are reset;
    // otherwise the search would start narrowed to 男.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    FillFilterChoices(ComboBox2, QStringLiteral("select * from bmda"), QStringLiteral("mc"));
    Edit1->setFocus();
}

void Tfrm_zydacx::BitBtn1Click()
{
    // The condition 1 = 1 lets each further condition be joined on in the same way; the sort order
    // has to be added last.
    FilterSql filter(QStringLiteral("select * from zyda where 1 = 1"));
    filter.contains(QStringLiteral("bh"), Edit1->text())
        .contains(QStringLiteral("xm"), Edit2->text())
        .contains(QStringLiteral("xb"), ComboBox1->currentText())
        .contains(QStringLiteral("bz"), Edit3->text())
        .contains(QStringLiteral("bmmc"), ComboBox2->currentText())
        .add(QStringLiteral(" order by bh"));
    dm->query(QStringLiteral("ado_zyda"))->open(filter.sql(), filter.params());
    close();
}

void Tfrm_zydacx::BitBtn2Click()
{
    close();
}
