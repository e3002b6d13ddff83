#pragma once
#include "DocumentWindow.h"
#include "RepairOrderLines.h"
#include "RepairOrders.h"

// 接车单: the reception of a vehicle, where a repair work order is born. A wxhz header with the
// vehicle copied from the vehicle file and four line sets (faults above the pages; labour,
// materials and other fees on pages), saved, changed and deleted through the work-order service
// while the order waits for the workshop (待修), handed to the workshop by 转入车间.
class Tfrm_jcd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_jcd(QWidget* parent = nullptr);

    // Operations of the openers (the reception list).
    void LoadOrderDetails();
    // The vehicle columns of the order are written only by the vehicle pick.
    Q_INVOKABLE void LockVehicleFields();
    Q_INVOKABLE void UnlockVehicleFields();
    // Copies the vehicle `code` of the vehicle file into the current order and focuses the fuel gauge.
    Q_INVOKABLE void takeVehicle(const QString& code);
    // Opens the window's list on the orders waiting for the workshop and starts a new order
    // ("进入接车单" logged); false when no number could be given.
    bool startNewOrder();

    void ToolButton9Click();   // 车况登记
    void ToolButton10Click();  // 转入车间
    void PrintClick();         // 打印

    RepairOrderSets& sets() { return m_sets; }
    // Footer sums of the line sets, as printed.
    double labourHours();

protected:
    void newHeaderDefaults() override;
    bool checkHeader() override;
    void openHeaders() override;
    void loadLineSets() override;
    bool writeDocument() override;
    bool deleteDocument() override;
    bool lineSetEnter(int set, int row, const QString& field) override;
    void lineSetEllipsis(int set, int row, const QString& field) override;
    void lineSetCellEdited(int set, int row, const QString& field) override;
    void lineSetAppended(int set) override;
    void onShow() override;

private:
    Query* lineSet(int set) const;
    void lookUpLine(int set);
    void moveToColumn(int set, int row, int column);

    RepairOrderSets m_sets;
    bool m_codeEdited = false;
    QString m_codeBefore;
};
