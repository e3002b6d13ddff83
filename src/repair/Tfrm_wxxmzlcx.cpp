/*
 * Collects up to four criteria and reopens the query ado_wxxm with the matching repair items.
 * Nothing is returned to the opener: the result travels through that query, which is shared by
 * name. Cancelling closes the window without touching it, so an earlier narrowing stays in force.
 */
#include "Tfrm_wxxmzlcx.h"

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

Tfrm_wxxmzlcx::Tfrm_wxxmzlcx(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("查询"));
    Edit1 = new QLineEdit;
    Edit2 = new QLineEdit;
    Edit3 = new QLineEdit;
    ComboBox1 = NewFilterBox();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("项目编号："), Edit1);
    form->addRow(QStringLiteral("项目名称："), Edit2);
    form->addRow(QStringLiteral("维修工艺："), ComboBox1);
    form->addRow(QStringLiteral("备注："), Edit3);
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
    // The chain follows the visible order and ends on 确定, so the criteria can be filled in and run
    // with Enter alone.
    keys->chain({Edit1, Edit2, ComboBox1, Edit3, BitBtn1});
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_wxxmzlcx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_wxxmzlcx::BitBtn2Click);
}

// The list opens this window as a registry instance that can be shown again, so the criteria of
// the last showing are cleared and the processes read anew.
void Tfrm_wxxmzlcx::FormShow()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    FillFilterChoices(ComboBox1, QStringLiteral("select * from wxgy"), QStringLiteral("mc"));
    Edit1->setFocus();
}

void Tfrm_wxxmzlcx::BitBtn1Click()
{
    // The condition that is always true gives the statement its where, so each criterion can be
    // appended with "and", whichever comes first.
    FilterSql filter(QStringLiteral("select * from wxxm where 1 = 1"));
    // The process is compared by the name kept in the item itself (wxgymc), not by its code.
    filter.contains(QStringLiteral("bh"), Edit1->text())
        .contains(QStringLiteral("mc"), Edit2->text())
        .contains(QStringLiteral("bz"), Edit3->text())
        .contains(QStringLiteral("wxgymc"), ComboBox1->currentText())
        .add(QStringLiteral(" order by bh"));
    dm->query(QStringLiteral("ado_wxxm"))->open(filter.sql(), filter.params());
    close();
}

void Tfrm_wxxmzlcx::BitBtn2Click()
{
    close();
}
