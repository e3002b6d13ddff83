#pragma once
#include "DocumentWindow.h"

#include <QHash>

// 采购入库单: purchase receipts (kind 06, numbers "CG"), which bring goods from a supplier into a
// warehouse and may record an amount paid on the spot. Its lines may fulfil purchase-order lines
// (picked with 选单); a save, change, delete or abandoned change keeps the received quantity and
// closed flag of those order lines in step.
class Tfrm_cgd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgd(QWidget* parent = nullptr);

    // Brings the order lines linked to the receipt's stored lines back in step with the stored
    // receipts (a change being abandoned).
    void UpdateOrderProgress();
    // 选单: the order pick.
    void ToolButton8Click() override;
    // Order-line quantities that the change in progress has taken off the receipt: per link, what
    // the stored lines carry beyond the lines now on the receipt. Empty outside a change.
    QHash<QString, int> releasedOrderQuantities() const;

protected:
    void newHeaderDefaults() override;
    void computeTotals() override;
    void afterWrite() override;
    void onAbandonEdit() override;
    PrintVariableList printVariables() override;
    void onShow() override;

private:
    QStringList m_storedLinks;  // links of the stored lines, read before a save writes
};
