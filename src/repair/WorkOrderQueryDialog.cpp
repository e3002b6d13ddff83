/*
 * Fits the shared document query dialog to repair work orders and reads its boxes back as a
 * WorkOrderFilter. Setup hands the base a config whose run callback calls filter() when it fires,
 * so the list is reloaded on what the boxes hold at that moment. The state box is made only on
 * request, and its pointer then tells filter() and FormShow() whether there is a state to read or
 * clear.
 */
#include "WorkOrderQueryDialog.h"

#include "FilterSql.h"
#include "Query.h"
#include "RepairOrders.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

WorkOrderQueryDialog::WorkOrderQueryDialog(QWidget* parent) : DocumentQueryDialog(parent) {}

void WorkOrderQueryDialog::setupWorkOrderQuery(Query* header, bool stateChoice,
                                               std::function<bool(const WorkOrderFilter&)> apply)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("99");
    c.header = header;
    c.headerTable = QStringLiteral("wxhz");
    c.order = QStringLiteral("rq, id");
    c.partnerKind = 2;
    c.partnerLabel = QStringLiteral("单位名称：");
    c.numberEditName = QStringLiteral("Edit1");
    c.partnerEditName = QStringLiteral("Edit5");
    // The order of these boxes is a contract with filter(), which reads them back by position: 0
    // plate, 1 engine number, 2 chassis number.
    c.textBoxes = {{QStringLiteral("Edit2"), QStringLiteral("车牌号："), QStringLiteral("cph")},
                   {QStringLiteral("Edit3"), QStringLiteral("发动机号："), QStringLiteral("fdjh")},
                   {QStringLiteral("Edit4"), QStringLiteral("底盘号："), QStringLiteral("dph")}};
    c.run = [this, apply = std::move(apply)] { return apply(filter()); };
    setupQuery(c);
    if (!stateChoice)
        return;
    // 状态 goes on a row of its own above the buttons.
    auto* grid = static_cast<QGridLayout*>(layout());
    // The buttons fill the last grid row, so they are lifted out and put back one row lower. With
    // 6 rows, last is 5: the state box takes row 5 and the buttons land in row 6. removeItem only
    // detaches the item, so the same one can be added again.
    const int last = grid->rowCount() - 1;
    QLayoutItem* buttons = grid->itemAtPosition(last, 0);
    grid->removeItem(buttons);
    stateBox = new QComboBox(this);
    stateBox->setObjectName(QStringLiteral("ComboBox5"));
    stateBox->addItems({RepairState::waiting(), RepairState::inWorkshop(), RepairState::finished(),
                        RepairState::settled(), RepairState::gone()});
    // The box takes what is typed: "已" stays "已" and matches every state that holds it.
    MakeFilterBox(stateBox);
    grid->addWidget(new QLabel(QStringLiteral("状态："), this), last, 0);
    grid->addWidget(stateBox, last, 1);
    grid->addItem(buttons, last + 1, 0, 1, 4);
    setTabOrder(textEdits.last(), stateBox);
}

void WorkOrderQueryDialog::setupStateListQuery(Query* header, const QStringList& states)
{
    // The callback holds its own copy of the states but only a pointer to the dataset, which must
    // live as long as the dialog can run it.
    setupWorkOrderQuery(header, false, [header, states](const WorkOrderFilter& f) {
        const FilterSql sql = WorkOrderStateSql(f, states);
        header->open(sql.sql(), sql.params());
        return true;
    });
}

WorkOrderFilter WorkOrderQueryDialog::filter() const
{
    WorkOrderFilter f;
    f.from = DBDateTimeEditEh1->date();
    f.to = DBDateTimeEditEh2->date();
    f.number = numberEdit->text();
    f.partner = partnerEdit->text();
    f.department = ComboBox1->currentText();
    f.handler = ComboBox2->currentText();
    f.maker = ComboBox3->currentText();
    f.plate = textEdits.at(0)->text();
    f.engine = textEdits.at(1)->text();
    f.chassis = textEdits.at(2)->text();
    if (stateBox)
        f.state = stateBox->currentText();
    return f;
}

void WorkOrderQueryDialog::FormShow()
{
    DocumentQueryDialog::FormShow();
    if (stateBox) {
        stateBox->setCurrentIndex(-1);
        stateBox->setEditText(QString());
    }
}
