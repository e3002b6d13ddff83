/*
 * Builds a read-only window for one retail document: six value labels above a grid of its goods
 * lines. The two halves read different queries: the grid is bound to ado_lsdjmx, while the labels
 * are copied from the current row of ado_lsdjylb. Neither query is opened here.
 * Tfrm_lsdjylb::drillDown loads ado_lsdjmx for the chosen row and then opens this window.
 */
#include "Tfrm_lsdjmx.h"

#include "DataSource.h"
#include "FormWidgets.h"
#include "Grid.h"
#include "NumberFormat.h"
#include "Query.h"
#include "Tdm.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_lsdjmx::Tfrm_lsdjmx(QWidget* parent)
    : Form(parent), m_source(new DataSource(dm->query(QStringLiteral("ado_lsdjmx")), this))
{
    setWindowTitle(QStringLiteral("零售单据明细"));
    const auto value = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setMinimumWidth(120);
        return l;
    };
    dh = value("dh");
    wldw = value("wldw");
    rq = value("rq");
    yhzh = value("yhzh");
    ck = value("ck");
    je = value("je");
    auto* head = new QGridLayout;
    const QList<QPair<const char*, QLabel*>> fields = {{"单号：", dh}, {"客户：", wldw}, {"日期：", rq},
                                                      {"收款帐户：", yhzh}, {"仓库：", ck}, {"收款金额：", je}};
    // Three pairs go to a grid row, each taking a caption column and a value column. For i = 4
    // (仓库) that is row 1, caption in column 2 and value in column 3.
    for (int i = 0; i < fields.size(); ++i) {
        head->addWidget(new QLabel(QString::fromUtf8(fields.at(i).first), this), i / 3, (i % 3) * 2);
        head->addWidget(fields.at(i).second, i / 3, (i % 3) * 2 + 1);
    }

    DBGridEh1 = new Grid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSource(m_source);
    DBGridEh1->addColumn(QStringLiteral("bh"), QStringLiteral("商品编码"), 90);
    DBGridEh1->addColumn(QStringLiteral("mc"), QStringLiteral("商品名称"), 150);
    DBGridEh1->addColumn(QStringLiteral("txm"), QStringLiteral("条形码"), 100);
    DBGridEh1->addColumn(QStringLiteral("gg"), QStringLiteral("规格"), 80);
    DBGridEh1->addColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50);
    DBGridEh1->addColumn(QStringLiteral("zk"), QStringLiteral("折扣"), 50);
    DBGridEh1->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60).footer = GridFooterKind::Sum;
    DBGridEh1->addColumn(QStringLiteral("dj"), QStringLiteral("单价"), 70);
    // addColumn returns a reference to the column, so the format and the footer set through it are
    // in place before applyColumns runs.
    GridColumn& amount = DBGridEh1->addColumn(QStringLiteral("je"), QStringLiteral("折扣金额"), 90);
    amount.displayFormat = QStringLiteral("#,##0.00");
    amount.footer = GridFooterKind::Sum;
    DBGridEh1->applyColumns();
    DBGridEh1->setGridReadOnly(true);
    DBGridEh1->verticalHeader()->setVisible(true);  // 序号

    BitBtn1 = FormWidgets::makeButton("BitBtn1", QStringLiteral("退出"));
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_lsdjmx::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);
    setDesignSize(QSize(760, 420));
}

// The labels hold copies taken here, not bindings: they keep their text if the list moves to
// another row, until this runs again.
void Tfrm_lsdjmx::FormShow()
{
    Query* row = dm->query(QStringLiteral("ado_lsdjylb"));
    // Without an open list that has a row, all six labels are blanked, so nothing is left over
    // from an earlier document.
    const bool on = row->isActive() && !row->isEmpty();
    const auto text = [&](const char* f) { return on ? row->str(QLatin1String(f)) : QString(); };
    dh->setText(text("dh"));
    wldw->setText(text("wldw"));
    // Ten characters are the length of a yyyy-MM-dd date, so a time after it is cut: "2024-03-05
    // 00:00:00" shows as "2024-03-05".
    rq->setText(text("rq").left(10));
    yhzh->setText(text("yhzh"));
    ck->setText(text("ck"));
    je->setText(on ? QString::number(row->field(QStringLiteral("je")).asFloat(), 'f', 2) : QString());
    BitBtn1->setFocus();
}
