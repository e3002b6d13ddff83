#pragma once
#include "RepairOrderWindow.h"

// 车间维修: the workshop's window on a work order in repair (在修). It never begins an order: it
// browses and changes the orders in the workshop, deletes one, opens the dispatch sheet of its
// labour lines and the requisition of its materials, shows the handover checklist, prints the order
// and hands it on to settlement (转出车间) once every labour line is finished.
class Tfrm_cjwx : public RepairOrderWindow {
    Q_OBJECT
public:
    explicit Tfrm_cjwx(QWidget* parent = nullptr);

    // Opens the order `dh` among the orders in the workshop in the change state (the manager's and
    // the workshop list's 车间维修), without the right of 修改 being asked; false when the order is
    // not in the workshop. The caller shows the window.
    Q_INVOKABLE bool editOrder(const QString& dh);

    void ToolButton8Click();   // 派工
    void ToolButton9Click();   // 领料
    void ToolButton10Click();  // 车况查看
    void ToolButton11Click();  // 转出车间

private:
    // The order `dh` shown again, after a window it opened has written it.
    void showOrderAgain(const QString& dh);
};
