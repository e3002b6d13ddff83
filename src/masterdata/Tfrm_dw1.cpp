/*
 * Takes the name of one new unit and writes it into the row that the units list appended before
 * opening this window. 保存 checks the name, stores the row and closes; a refused name leaves the
 * window open for another try. 取消 only closes, since the closing query is what drops a row not yet
 * stored.
 */
#include "Tfrm_dw1.h"

#include "DbError.h"
#include "FormWidgets.h"
#include "Messages.h"
#include "Tdm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormWidgets;

Tfrm_dw1::Tfrm_dw1(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("单位"));
    ado_dw = dm->query(QStringLiteral("ado_dw"));
    DBEdit1 = new QLineEdit;
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("保存"));
    BitBtn1->setDefault(true);  // Enter saves
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("取消"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("单位：")));
    row->addWidget(DBEdit1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_dw1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_dw1::BitBtn2Click);
}

void Tfrm_dw1::FormShow()
{
    // Filled anew at each showing, so text typed in an earlier one does not linger; without a
    // current row the edit is blank.
    DBEdit1->setText(ado_dw->isActive() && ado_dw->row() >= 0 ? ado_dw->str(QStringLiteral("mc")) : QString());
    DBEdit1->setFocus();
}

void Tfrm_dw1::BitBtn1Click()
{
    // A name of blanks alone would be stored empty: it counts as no input.
    const QString name = DBEdit1->text().trimmed();
    if (name.isEmpty()) {
        Messages::information(QStringLiteral("请输入数据！"));
        return;
    }
    // Finds a duplicate before anything is written. Another workstation can still store the same
    // name between this query and updateBatch(), and the unique violation caught below then gives
    // the same message.
    if (dm->ADOConnection1->scalar(QStringLiteral("select 1 from dw where mc = :name"), {{"name", name}}).isValid()) {
        Messages::information(QStringLiteral("有重名记录存在，请重输！"));
        return;
    }
    if (!ado_dw->isActive() || ado_dw->row() < 0)
        return;
    ado_dw->setValue(QStringLiteral("mc"), name);
    try {
        ado_dw->updateBatch();
    } catch (const DbError& e) {
        if (e.isUniqueViolation())
            Messages::information(QStringLiteral("有重名记录存在，请重输！"));
        else
            Messages::error(e.message());
        // The row is not cancelled here: it stays current, so the user can correct the name and
        // press 保存 again.
        return;
    }
    close();
}

void Tfrm_dw1::BitBtn2Click()
{
    close();
}

bool Tfrm_dw1::FormCloseQuery()
{
    // Leaving without 保存 drops the new unit.
    if (ado_dw->isActive() && ado_dw->hasPendingChanges())
        ado_dw->cancelBatch();
    return true;
}
