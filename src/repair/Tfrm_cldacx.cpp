/*
 * Narrows the vehicle list by nine criteria without holding a pointer to that list. The dialog
 * fetches the query ado_clda from dm by name and reopens it, so whatever shows that query shows
 * the result. Each showing starts from blank fields; 确定 builds, runs and closes, while 取消 closes
 * and leaves the query as it was.
 */
#include "Tfrm_cldacx.h"

#include "EnterKeyFilter.h"
#include "FilterSql.h"
#include "FormWidgets.h"
#include "Tdm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormWidgets;

Tfrm_cldacx::Tfrm_cldacx(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("查询"));
    Edit1 = new QLineEdit;
    Edit2 = new QLineEdit;
    Edit3 = new QLineEdit;
    ComboBox1 = NewFilterBox();
    Edit4 = new QLineEdit;
    Edit5 = new QLineEdit;
    Edit6 = new QLineEdit;
    Edit7 = new QLineEdit;
    Edit8 = new QLineEdit;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("编号："), Edit1);
    form->addRow(QStringLiteral("车牌号码："), Edit2);
    form->addRow(QStringLiteral("车名："), Edit3);
    form->addRow(QStringLiteral("车型："), ComboBox1);
    form->addRow(QStringLiteral("发动机号："), Edit4);
    form->addRow(QStringLiteral("底盘号："), Edit5);
    form->addRow(QStringLiteral("车主："), Edit6);
    form->addRow(QStringLiteral("三包单位："), Edit7);
    form->addRow(QStringLiteral("备注："), Edit8);
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("确定"));
    BitBtn1->setAutoDefault(true);
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    auto* keys = new EnterKeyFilter(this);
    keys->chain({Edit1, Edit2, Edit3, ComboBox1, Edit4, Edit5, Edit6, Edit7, Edit8, BitBtn1});
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_cldacx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_cldacx::BitBtn2Click);
}

void Tfrm_cldacx::FormShow()
{
    // The fields keep their text between showings, so the previous search is wiped here.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8})
        e->clear();
    // Read from qclx at each showing, so that car types added meanwhile can be chosen.
    FillFilterChoices(ComboBox1, QStringLiteral("select * from qclx"), QStringLiteral("mc"));
    Edit1->setFocus();
}

void Tfrm_cldacx::BitBtn1Click()
{
    // The condition 1 = 1 is true for every row: it gives later conditions a where clause to
    // extend.
    FilterSql filter(QStringLiteral("select * from clda where 1 = 1"));
    // Columns must match the labels set in the constructor: Edit6 is 车主 and searches wldw, Edit7
    // is 三包单位 and searches sbdw. The order by goes last, since SQL takes no condition after it.
    filter.contains(QStringLiteral("bh"), Edit1->text())
        .contains(QStringLiteral("cph"), Edit2->text())
        .contains(QStringLiteral("qcmc"), Edit3->text())
        .contains(QStringLiteral("qclx"), ComboBox1->currentText())
        .contains(QStringLiteral("fdjh"), Edit4->text())
        .contains(QStringLiteral("dph"), Edit5->text())
        .contains(QStringLiteral("wldw"), Edit6->text())
        .contains(QStringLiteral("sbdw"), Edit7->text())
        .contains(QStringLiteral("bz"), Edit8->text())
        .add(QStringLiteral(" order by bh"));
    dm->query(QStringLiteral("ado_clda"))->open(filter.sql(), filter.params());
    close();
}

void Tfrm_cldacx::BitBtn2Click()
{
    close();
}
