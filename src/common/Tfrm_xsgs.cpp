/*
 * Edits the stored column settings of one grid, picked by G.GridFormatKey, and carries them over
 * to that grid while it is on screen. FormShow loads the rows, and writeLeftRow saves pending
 * changes whenever the current row changes. ToolButton1Click saves the row in hand and then
 * applies all rows to the live grid. Both ways out go through dropRowInHand, so what has not been
 * written by then is lost, while rows already written stay.
 */
#include "Tfrm_xsgs.h"

#include "DataSource.h"
#include "DbError.h"
#include "DisplayFormats.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "Query.h"
#include "Tdm.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

Tfrm_xsgs::Tfrm_xsgs(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("显示格式"));
    ado_xsgs = new Query(dm->ADOConnection1, this);
    ado_xsgs->setTableName(QStringLiteral("xsgs"));
    ds_xsgs = new DataSource(ado_xsgs, this);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolButton1 = new QToolButton(bar);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setText(QStringLiteral("保 存"));
    ToolButton2 = new QToolButton(bar);
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton2->setText(QStringLiteral("退 出"));
    bar->addWidget(ToolButton1);
    bar->addWidget(ToolButton2);

    DBGridEh1 = new Grid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->addColumn(QStringLiteral("name"), QStringLiteral("名称"), 160);
    DBGridEh1->addColumn(QStringLiteral("caption"), QStringLiteral("标题"), 160);
    GridColumn& check = DBGridEh1->addColumn(QStringLiteral("check"), QStringLiteral("选取"), 50);
    check.kind = GridColumnKind::CheckBox;
    DBGridEh1->setDataSource(ds_xsgs);
    DBGridEh1->applyColumns();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(DBGridEh1, 1);
    resize(440, 480);

    connect(ToolButton1, &QToolButton::clicked, this, &Tfrm_xsgs::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &Tfrm_xsgs::ToolButton2Click);
    // Leaving a row writes it, as the dataset of the dialog does not batch its edits.
    connect(ado_xsgs, &Query::currentRowChanged, this, &Tfrm_xsgs::writeLeftRow);
}

// The key is read at each showing, so one window can serve different grids in turn.
void Tfrm_xsgs::FormShow()
{
    ado_xsgs->close();
    ado_xsgs->setSql(QStringLiteral("select * from xsgs where tbname = :key order by id"));
    ado_xsgs->setParam(QStringLiteral("key"), G.GridFormatKey);
    ado_xsgs->open();
}

// Reports a failed write here and turns it into false. writeLeftRow runs from a Qt signal, through
// which an exception must not escape; ToolButton1Click uses the result to stop before touching the
// grid.
bool Tfrm_xsgs::writeRows()
{
    try {
        ado_xsgs->updateBatch();
        return true;
    } catch (const DbError& e) {
        Messages::error(QStringLiteral("保存显示格式失败：%1").arg(e.message()));
        return false;
    }
}

void Tfrm_xsgs::writeLeftRow()
{
    // Moving through the list without edits writes nothing.
    if (ado_xsgs->isActive() && ado_xsgs->hasPendingChanges())
        writeRows();
}

void Tfrm_xsgs::ToolButton1Click()
{
    if (!ado_xsgs->isActive())
        return;
    // The order matters: the open cell editor goes into the row, the row is posted, and then it is
    // written. Without the first step, text still being typed would be missing from both the table
    // and the grid.
    DBGridEh1->commitEdit();
    ado_xsgs->post();
    if (!writeRows())
        return;
    // With no grid for the key there is nothing to update, but the rows are already saved.
    Grid* grid = DisplayFormatGrid(G.GridFormatKey);
    if (!grid)
        return;
    for (int r = 0; r < ado_xsgs->recordCount(); ++r) {
        const int bh = ado_xsgs->fieldIndex(QStringLiteral("bh"));
        const int caption = ado_xsgs->fieldIndex(QStringLiteral("caption"));
        const int check = ado_xsgs->fieldIndex(QStringLiteral("check"));
        // check may arrive as text or as a number. Text is trimmed and read as a number, so " 1 "
        // shows the column, while "0", an empty text or one that is no number hides it.
        const QVariant shown = ado_xsgs->valueAt(r, check);
        ApplyDisplayFormatRow(G.GridFormatKey, grid, ado_xsgs->valueAt(r, bh).toString(),
                              ado_xsgs->valueAt(r, caption).toString(),
                              shown.typeId() == QMetaType::QString ? shown.toString().trimmed().toDouble() != 0 : shown.toDouble() != 0);
    }
    // Called once after the loop, when every row's title and visibility has been handed over.
    grid->applyColumns();
}

// Undoes from the outside in: the open cell editor, then the row being edited, then changes posted
// but not written, such as those left by a failed save.
void Tfrm_xsgs::dropRowInHand()
{
    DBGridEh1->cancelEdit();
    if (!ado_xsgs->isActive())
        return;
    ado_xsgs->cancel();
    ado_xsgs->cancelBatch();
}

void Tfrm_xsgs::ToolButton2Click()
{
    dropRowInHand();
    close();
}

bool Tfrm_xsgs::FormCloseQuery()
{
    // Closing by the window's box drops the row in hand as "退 出" does.
    dropRowInHand();
    // Nothing is left to save at this point, so closing is never refused.
    return true;
}
