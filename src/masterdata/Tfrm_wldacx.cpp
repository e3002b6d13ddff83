/*
 * Builds one select over wldw from the dialog's inputs and opens it on the shared ado_wldw query,
 * so the result is handed over through that query and not returned. FormShow resets the inputs and
 * reloads both choice lists. Confirming then combines them with G.PartnerKind, while cancelling
 * leaves ado_wldw as it was.
 */
#include "Tfrm_wldacx.h"

#include "FilterSql.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Lookup.h"
#include "Tdm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormWidgets;

Tfrm_wldacx::Tfrm_wldacx(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("查询"));
    Edit1 = new QLineEdit;
    Edit2 = new QLineEdit;
    Edit3 = new QLineEdit;
    Edit4 = new QLineEdit;
    ComboBox1 = NewFilterBox();
    ComboBox2 = NewFilterBox();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("单位编号："), Edit1);
    form->addRow(QStringLiteral("单位名称："), Edit2);
    form->addRow(QStringLiteral("联系人："), Edit3);
    form->addRow(QStringLiteral("地址："), Edit4);
    form->addRow(QStringLiteral("分类："), ComboBox1);
    form->addRow(QStringLiteral("地区："), ComboBox2);
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("确定"));
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_wldacx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_wldacx::BitBtn2Click);
}

void Tfrm_wldacx::FormShow()
{
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        edit->clear();
    // Keeps only leaf categories, those whose bm is no row's sjbm. This needs sjbm to be non-null:
    // a single null makes not in match nothing.
    FillFilterChoices(ComboBox1, QStringLiteral("select * from wlfl where bm not in (select sjbm from wlfl)"),
                      QStringLiteral("flmc"));
    FillFilterChoices(ComboBox2, QStringLiteral("select * from dxfl where bm not in (select sjbm from dxfl)"),
                      QStringLiteral("flmc"));
    Edit1->setFocus();
}

void Tfrm_wldacx::BitBtn1Click()
{
    // 1 = 1 is always true, so the kind condition can start with "and" even if nothing else was
    // added.
    FilterSql filter(QStringLiteral("select * from wldw where 1 = 1"));
    filter.contains(QStringLiteral("bh"), Edit1->text())
        .contains(QStringLiteral("mc"), Edit2->text())
        .contains(QStringLiteral("lxr"), Edit3->text())
        .contains(QStringLiteral("dz"), Edit4->text())
        .contains(QStringLiteral("lxmc"), ComboBox1->currentText())
        .contains(QStringLiteral("dxfl"), ComboBox2->currentText());
    QVariantMap kind;
    // Also fills kind with the condition's parameters, so both are added together. An empty
    // condition means no limit by kind and is skipped, which avoids a dangling "and".
    const QString kindCondition = PartnerKindCondition(G.PartnerKind, kind);
    if (!kindCondition.isEmpty())
        filter.add(QStringLiteral(" and ") + kindCondition, kind);
    // Has to come last: SQL accepts no condition after order by.
    filter.add(QStringLiteral(" order by bh"));
    dm->query(QStringLiteral("ado_wldw"))->open(filter.sql(), filter.params());
    close();
}

void Tfrm_wldacx::BitBtn2Click()
{
    close();
}
