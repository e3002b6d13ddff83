#pragma once
#include "Form.h"
#include "WorkOrderFilter.h"
#include "WorkOrderRoutes.h"

#include <QHash>

class DataSource;
class Grid;
class QAction;
class QToolButton;
class Query;

// 汽修工单管理: the work orders of a period in every state, and from the current order the way to
// the window of its state: 接车 (a new order), 车间维修, 完工结算, 出厂, 返修 (done here) and
// 查看. A button is enabled while the operator holds its right and the current order's state
// allows it.
class Tfrm_gdgl : public Form {
    Q_OBJECT
public:
    explicit Tfrm_gdgl(QWidget* parent = nullptr);
    ~Tfrm_gdgl() override;

    // The filter of the list (WorkOrderFilterSql): the period on show, the query dialog's after.
    WorkOrderFilter WorkOrderFilterSql;
    // Reopens the list on the filter, keeping the current order when it is still listed.
    void reload();
    // After a window opened from here wrote the orders `numbers`: the list shows each as stored
    // now, read alone (an order gone or no longer in the filter leaves it, a new one in the filter
    // joins it at its end), and stays on the order it stood on; other orders are not read again.
    // Read again in full when a new order belongs elsewhere than at the end.
    void followOrders(const QStringList& numbers);
    // Enables the order buttons for the current order's state and the operator's rights.
    void cdsx();

    void ToolButton1Click();  // 接车
    void ToolButton2Click();  // 车间维修
    void ToolButton3Click();  // 完工结算
    void ToolButton4Click();  // 出厂
    void ToolButton5Click();  // 返修
    void ToolButton6Click();  // 查看
    void ToolButton7Click();  // 查询
    void ToolButton8Click();  // 打印
    void ToolButton9Click();  // 退出

    Query* ado_gdgl = nullptr;
    Grid* DBGridEh1 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QToolButton* ToolButton4 = nullptr;
    QToolButton* ToolButton5 = nullptr;
    QToolButton* ToolButton6 = nullptr;
    QToolButton* ToolButton7 = nullptr;
    QToolButton* ToolButton8 = nullptr;
    QToolButton* ToolButton9 = nullptr;

protected:
    void FormShow() override;

private:
    struct OrderButton {
        WorkOrderButton button;
        QToolButton* widget;
        QAction* right;  // enabled while the operator holds the button's right
    };
    // True when the button may act on the current order (or, for 接车, at all).
    bool allowed(WorkOrderButton button) const;
    QString currentNumber() const;
    // Opens the button's window for the current order, then reloads the list.
    void openFor(WorkOrderButton button);

    DataSource* m_source = nullptr;
    QList<OrderButton> m_buttons;
    // The list's moves that set the buttons: undone as the window goes, whose closing (the
    // dialog hides as it is deleted) releases the list after the buttons are gone.
    QList<QMetaObject::Connection> m_listMoves;
};
