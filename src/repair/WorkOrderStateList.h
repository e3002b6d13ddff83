#pragma once
#include "DocumentListWindow.h"

#include <QStringList>

// What makes one work-order state list.
struct WorkOrderStateListConfig {
    QString caption;      // "车间维修列表"
    QString key;          // grid and print key, "cjwxlb"
    QString rightStem;    // "0405"
    QString headerName;   // the header dataset shared with the order window, "ado_cjwx"
    QString queryDialog;  // "Tfrm_cjwxdlbcx"
    QStringList states;   // the states listed on opening
    bool settlementDate = false;  // the column 结算日期 after 登记日期
    QList<DocumentListConfig::Button> buttons;
};

// A list of the work orders in one state (or two), sharing its header dataset with the order
// window of that state: its own order buttons, 查询, 打印 and 退出. The buttons are governed by
// the rights applied at login, and a button whose right is withheld does nothing when called.
class WorkOrderStateList : public DocumentListWindow {
    Q_OBJECT
public:
    explicit WorkOrderStateList(QWidget* parent = nullptr);

    // Reopens the list on the orders in `states` (the opening states when empty) and goes back
    // to the order it stood on while that is still listed.
    void reopen(const QStringList& states = {});
    // After a move or a write of the order `number`, here or in a window opened from here: the
    // list shows that order, and the one it stands on, as stored now, and goes back to the one it
    // stood on while that is still listed (else to the first), as reopen() would; a moved order
    // leaves it. Its other orders are not read again (FollowRepairOrder), unless the list was
    // narrowed by its query dialog or opened on other states: then it reopens.
    void followOrder(const QString& number);

protected:
    void setupStateList(const WorkOrderStateListConfig& config);
    // The number of the current order when there is one and the button may act (its right is
    // held); empty otherwise.
    QString orderFor(const QString& buttonName) const;
    // The order's state as the list shows it.
    QString shownState() const;
    // Prepares the window through its opener for `number` and shows it; then the list follows the
    // order (followOrder).
    void openWindow(const QString& window, const QString& method, const QString& number);

private:
    WorkOrderStateListConfig m_stateConfig;
};
