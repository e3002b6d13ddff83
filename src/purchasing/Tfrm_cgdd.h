#pragma once
#include "DocumentWindow.h"

// 采购订单: purchase orders (kind 05, numbers "CD"): what is to be bought from a supplier into a
// warehouse, line by line, with an optional prepayment. Receipts record what arrives against the
// lines (dhsl) and close them (gb); an order with anything received can no longer be changed or
// deleted, and a closed line takes no entry.
class Tfrm_cgdd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_cgdd(QWidget* parent = nullptr);

    // Locks the current line while it is closed, and opens it again while the order is entered.
    void ApplyLineLock();

    // The prepayment rule of deleting an order: the supplier's prepayment balance (the deposits
    // of all its orders less what its payments have offset) must cover the order's deposit.
    // Shows "预付款余额不足，不能删除！" and returns false when it does not.
    static bool prepaymentCoversDelete(const QString& supplierId, double deposit);

protected:
    void newHeaderDefaults() override;
    bool checkHeader() override;
    void computeTotals() override;
    void stampLine() override;
    bool checkDelete() override;
    QString referencedChangeMessage() const override { return QStringLiteral("单据已被执行，不能修改！"); }
    QString referencedDeleteMessage() const override { return QStringLiteral("单据已被执行，不能删除！"); }
    PrintVariableList printVariables() override;
    void onShow() override;
    double defaultLinePrice(const QString& code) override;
    void beforeLineEntry() override { ApplyLineLock(); }
    bool lineClosed() const override;
};
