#pragma once
#include "DocumentQueryDialog.h"
#include "WorkOrderFilter.h"

// The query dialog of the work-order lists: period, number, partner, department, handler, plate,
// engine and chassis number, maker, and in the manager's dialog the state. "确定" hands the
// filter to the list, which reloads on it.
class WorkOrderQueryDialog : public DocumentQueryDialog {
    Q_OBJECT
public:
    explicit WorkOrderQueryDialog(QWidget* parent = nullptr);

    // The filter the boxes show now.
    WorkOrderFilter filter() const;

    QComboBox* stateBox = nullptr;  // 状态 (the manager's dialog only)

protected:
    // `header` is the list's dataset; `apply` reloads the list on the filter and is true when it
    // could; a dialog with `stateChoice` offers the states as a filter of their own.
    void setupWorkOrderQuery(Query* header, bool stateChoice, std::function<bool(const WorkOrderFilter&)> apply);
    // A list of the orders in `states`: its dataset reloaded on the filter's orders in them.
    void setupStateListQuery(Query* header, const QStringList& states);
    void FormShow() override;
};
