/*
 * Shows the operation log in a read-only grid and starts filtering, deleting and printing. Filter
 * and delete share one condition dialog, Tfrm_sjlog1, and differ only in the LogFilterMode set
 * before it opens. The dialog works directly on dm->ado_sjlog, so no condition or result is passed
 * back here.
 */
#include "Tfrm_sjlog.h"

#include "GlobalState.h"
#include "Grid.h"
#include "PrintService.h"
#include "Tdm.h"
#include "Tfrm_sjlog1.h"
#include "WindowRegistry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

// 0 is the state before either button was used; the dialog then runs no statement.
int LogFilterMode = 0;

Tfrm_sjlog::Tfrm_sjlog(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_sjlog"));
    setWindowTitle(QStringLiteral("上机日志"));

    DBGridEh1 = new Grid(this);
    DBGridEh1->addColumn(QStringLiteral("title"), QStringLiteral("内容"), 300);
    DBGridEh1->addColumn(QStringLiteral("czy"), QStringLiteral("操作员"), 120);
    DBGridEh1->addColumn(QStringLiteral("rq"), QStringLiteral("时间"), 140);
    DBGridEh1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The log is a record of what was done: it is read here, not edited.
    DBGridEh1->setGridReadOnly(true);
    DBGridEh1->setDataSource(dm->ds_sjlog);

    BitBtn1 = new QPushButton(QStringLiteral("过滤"), this);
    BitBtn2 = new QPushButton(QStringLiteral("删除"), this);
    BitBtn3 = new QPushButton(QStringLiteral("打印"), this);
    BitBtn4 = new QPushButton(QStringLiteral("返回"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    resize(640, 480);

    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_sjlog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_sjlog::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrm_sjlog::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tfrm_sjlog::BitBtn4Click);
}

void Tfrm_sjlog::FormShow()
{
    // Each showing reads the whole log again, so a filter from an earlier showing does not last.
    dm->ado_sjlog->close();
    dm->ado_sjlog->open(QStringLiteral("select * from sjlog order by id"));
}

void Tfrm_sjlog::BitBtn1Click()
{
    // Must be set before showModal, because the dialog reads it when its condition is confirmed.
    LogFilterMode = 1;
    WindowRegistry::instance<Tfrm_sjlog1>()->showModal();
}

void Tfrm_sjlog::BitBtn2Click()
{
    LogFilterMode = 2;
    WindowRegistry::instance<Tfrm_sjlog1>()->showModal();
}

void Tfrm_sjlog::BitBtn3Click()
{
    G.PrintReportKey = QStringLiteral("sjlog");
    // The query is passed as it stands, so a filter applied before also decides which rows the
    // print form receives.
    OpenPrintForm(dm->ado_sjlog);
}

void Tfrm_sjlog::BitBtn4Click()
{
    accept();
}
