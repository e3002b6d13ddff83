/*
 * Collects an operator and a date range and applies them to the operation log. FormShow resets the
 * fields each time, and confirming turns them into one where clause with bound parameters.
 * LogFilterMode, set by the log window beforehand, decides whether that clause selects rows for
 * the viewer or deletes them.
 */
#include "Tfrm_sjlog1.h"

#include "DBControls.h"
#include "FilterSql.h"
#include "GlobalState.h"
#include "Tdm.h"
#include "Tfrm_sjlog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Serves both as the list entry and as the test in BitBtn1Click, so the two cannot drift apart.
const QString AllOperators = QStringLiteral("全体人员");
}

Tfrm_sjlog1::Tfrm_sjlog1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_sjlog1"));
    setWindowTitle(QStringLiteral("过滤条件"));

    // The operator is the name as typed: a typed start is no other operator's name.
    ComboBox1 = NewFilterBox({}, this);
    // Without this, pressing Enter on a typed name would add it to the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    auto* from = new DBDateEdit(this);
    auto* to = new DBDateEdit(this);
    // The public members are plain QDateEdit pointers; from and to keep the derived type, which
    // setEmptiable needs.
    DateTimePicker1 = from;
    DateTimePicker2 = to;
    for (DBDateEdit* d : {from, to}) {
        d->setEmptiable(false);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("操作员姓名："), this), 0, 0);
    grid->addWidget(ComboBox1, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("日期范围："), this), 1, 0);
    grid->addWidget(DateTimePicker1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("－"), this), 1, 2);
    grid->addWidget(DateTimePicker2, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_sjlog1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_sjlog1::BitBtn2Click);
}

void Tfrm_sjlog1::FormShow()
{
    DateTimePicker1->setDate(G.PeriodStart);
    DateTimePicker2->setDate(G.PeriodEnd);
    ComboBox1->clear();
    ComboBox1->addItem(AllOperators);
    Query* q = dm->ado_gy;
    q->close();
    q->open(QStringLiteral("select * from users order by bm"));
    for (q->first(); !q->eof(); q->next())
        ComboBox1->addItem(q->field(QStringLiteral("name")).asString());
    // The first item added to an empty combo box becomes current, so the text is cleared
    // afterwards. A blank text puts no condition on the operator, just like "全体人员".
    ComboBox1->setEditText(QString());
    ComboBox1->setFocus();
}

void Tfrm_sjlog1::BitBtn1Click()
{
    // Values are bound; the to-date takes in its whole day (rq holds "yyyy-MM-dd hh:mm").
    QString condition = QStringLiteral(" where 1=1");
    QVariantMap params;
    const QString operatorName = ComboBox1->currentText();
    if (!operatorName.isEmpty() && operatorName != AllOperators) {
        condition += QStringLiteral(" and czy = :czy");
        params.insert(QStringLiteral("czy"), operatorName);
    }
    condition += QStringLiteral(" and rq >= :dfrom and rq < :dto");
    params.insert(QStringLiteral("dfrom"), DateTimePicker1->date().toString(Qt::ISODate));
    // With a to-date of 2024-03-31 the bound is "2024-03-31" plus one day, "2024-04-01":
    // "2024-03-31 23:59" sorts before it and is included, "2024-04-01 00:00" is not. A from-date
    // later than the to-date matches no rows.
    params.insert(QStringLiteral("dto"), DateTimePicker2->date().addDays(1).toString(Qt::ISODate));

    Query* log = dm->ado_sjlog;
    log->close();
    // Both branches use the same condition, so a delete takes the rows that the filter would show
    // for the same entries.
    if (LogFilterMode == 1)
        log->open(QStringLiteral("select * from sjlog") + condition + QStringLiteral(" order by id"), params);
    else if (LogFilterMode == 2)
        log->execSql(QStringLiteral("delete from sjlog") + condition, params);
    accept();
}

void Tfrm_sjlog1::BitBtn2Click()
{
    reject();
}
