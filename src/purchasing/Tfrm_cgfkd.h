#pragma once
#include "DocumentWindow.h"

class AllocationLines;
class QPushButton;

// 采购付款单: a payment to a supplier (kind 08, numbers "FK") that settles its unpaid receipts and
// returns. Its total is the money paid now from an account, the prepayment taken from the
// supplier's order deposits and a discount; its lines allocate the total to the receipts (positive)
// and returns (negative) picked with 选单. A save, change or delete keeps the settled amount of
// every receipt and return it names in step, inside its own transaction.
class Tfrm_cgfkd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgfkd(QWidget* parent = nullptr);

    AllocationLines* allocations() const { return m_allocations; }

    // The supplier's payable and prepayment balances, from every stored document of the supplier.
    void RefreshPartnerBalance();
    // The settled and open amounts of every line, from the stored receipts and returns.
    void RefreshAllocationLines();
    // 选单: the receipt pick.
    void ToolButton8Click() override;
    // 自动分配
    void BitBtn15Click();

    QPushButton* BitBtn15 = nullptr;

protected:
    void newHeaderDefaults() override;
    bool checkHeader() override;
    bool checkLines() override;
    void computeTotals() override;
    void afterWrite() override;
    PrintVariableList printVariables() override;
    void onShow() override;
    void onEditStateApplied() override;
    void onLinesLoaded() override;

private:
    // The total of the three amounts as their editors show them, in the total's editor.
    void showTotal();
    // The header's total from the three amounts it holds.
    void storeTotal();
    // What this payment may take from the supplier's prepayments: the deposits of its orders less
    // what the other payments have offset.
    double prepaymentAvailable() const;

    AllocationLines* m_allocations = nullptr;
};
