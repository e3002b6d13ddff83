/*
 * Collects search terms for goods and reopens the shared data set ado_spda with the resulting
 * statement. The goods window lists that same data set, so the result appears there without being
 * passed back. FormShow empties the boxes, BitBtn1Click builds and runs the filter, and
 * BitBtn2Click leaves the list as it was.
 */
#include "Tfrm_spdacx.h"

#include "FilterSql.h"
#include "FormWidgets.h"
#include "Query.h"
#include "Tdm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormWidgets;

Tfrm_spdacx::Tfrm_spdacx(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("查询"));
    const auto edit = [](const char* name) {
        auto* e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        return e;
    };
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    ComboBox1 = NewFilterBox(QStringLiteral("ComboBox1"));
    Edit4 = edit("Edit4");
    Edit5 = edit("Edit5");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), Edit1);
    form->addRow(QStringLiteral("商品名称："), Edit2);
    form->addRow(QStringLiteral("条形码："), Edit3);
    form->addRow(QStringLiteral("商品分类："), ComboBox1);
    form->addRow(QStringLiteral("规格："), Edit4);
    form->addRow(QStringLiteral("备注："), Edit5);
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("确定"));
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_spdacx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_spdacx::BitBtn2Click);
}

void Tfrm_spdacx::FormShow()
{
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->clear();
    // Offers only categories that are not the parent (sjbm) of another: if 0102 names 01 as its
    // parent, 01 is left out. Read at each showing, so new categories appear.
    FillFilterChoices(ComboBox1, QStringLiteral("select * from spfl where bm not in (select sjbm from spfl)"),
                      QStringLiteral("flmc"));
    Edit1->setFocus();
}

void Tfrm_spdacx::BitBtn1Click()
{
    // The condition 1 = 1 is true for every row and gives the statement a where clause that
    // further conditions can extend. The sort order must be added last, after the conditions.
    FilterSql filter(QStringLiteral("select * from spda where 1 = 1"));
    filter.contains(QStringLiteral("bh"), Edit1->text())
        .contains(QStringLiteral("spmc"), Edit2->text())
        .contains(QStringLiteral("txm"), Edit3->text())
        .contains(QStringLiteral("gg"), Edit4->text())
        .contains(QStringLiteral("bz"), Edit5->text())
        // The category by name: a typed part of a name finds every category whose name contains it.
        .contains(QStringLiteral("lxmc"), ComboBox1->currentText())
        .add(QStringLiteral(" order by bh"));
    dm->query(QStringLiteral("ado_spda"))->open(filter.sql(), filter.params());
    close();
}

void Tfrm_spdacx::BitBtn2Click()
{
    close();
}
