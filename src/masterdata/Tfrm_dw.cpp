/*
 * Lists the units of measure and lets the user add or delete them. The list and the entry window
 * Tfrm_dw1 both work on the dataset that dm gives out as ado_dw: 增加 appends a row here, and the
 * entry window fills and stores it or drops it on closing. Deleting is done here alone, without a
 * second window.
 */
#include "Tfrm_dw.h"

#include "DataSource.h"
#include "DbError.h"
#include "FormWidgets.h"
#include "Grid.h"
#include "Messages.h"
#include "StoredRecord.h"
#include "Tdm.h"
#include "Tfrm_dw1.h"
#include "WindowRegistry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

using namespace FormWidgets;

Tfrm_dw::Tfrm_dw(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("计量单位"));
    resize(300, 400);
    ado_dw = dm->query(QStringLiteral("ado_dw"));
    ds_dw = new DataSource(ado_dw, this);
    DBGridEh1 = new Grid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->addColumn(QStringLiteral("mc"), QStringLiteral("计量单位"), 200);
    DBGridEh1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->setDataSource(ds_dw);
    DBGridEh1->setGridReadOnly(true);
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("增加"));
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("删除"));
    BitBtn3 = makeButton("BitBtn3", QStringLiteral("关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_dw::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_dw::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrm_dw::BitBtn3Click);
}

void Tfrm_dw::FormShow()
{
    ado_dw->open(QStringLiteral("select * from dw"));
}

void Tfrm_dw::BitBtn1Click()
{
    // Appending needs an open dataset, so one that is closed is opened here with the same select
    // that a showing uses.
    if (!ado_dw->isActive())
        FormShow();
    // The row has to exist before the window opens: Tfrm_dw1 appends nothing itself and writes the
    // name into the current row.
    ado_dw->append();
    WindowRegistry::instance<Tfrm_dw1>()->showModal();
}

void Tfrm_dw::BitBtn2Click()
{
    if (!ado_dw->isActive() || ado_dw->isEmpty())
        return;
    // Deleted only as it was read: a unit that another workstation deleted since is refused, and
    // the list no longer shows it.
    const QVariant key = StoredRecord::readKey(*ado_dw);
    // The key is taken before remove(), because refuse() needs it to find the unit after the
    // current row may have moved.
    try {
        ado_dw->remove();
        ado_dw->updateBatch();
    } catch (const DbError& e) {
        if (e.isStale()) {
            StoredRecord::refuse(e, *ado_dw, key);
            return;
        }
        // The failed delete is given up before the message, so that a later updateBatch() does not
        // send it again.
        ado_dw->cancelBatch();
        Messages::error(e.message());
    }
}

void Tfrm_dw::BitBtn3Click()
{
    close();
}
