#pragma once
#include "DocumentWindow.h"
#include "RepairOrderLines.h"
#include "RepairOrders.h"

// What sets one work-order window apart from another on the common form.
struct RepairOrderSetup {
    QString datasets;  // the header dataset's name; the line sets add gzmx, xmmx, clmx and fymx ("ado_jcd")
    QString key;       // pick target, layout and print key ("jcd"); the engineer's pick key adds "1"
    QString caption;   // "接车单"
    QString rightStem; // "0404"
    QString state;     // the orders the window browses, and the state its saves and deletes expect
};

// The form every work-order window shows: a wxhz header with the vehicle copied from the vehicle
// file and four line sets (faults above the pages; labour, materials and other fees on pages),
// saved and deleted through the work-order service while the order is stored in the window's state.
// A window builds its configuration from orderConfig(), adds its toolbar and calls setupOrder().
class RepairOrderWindow : public DocumentWindow {
    Q_OBJECT
public:
    // Browses the order `dh` among the orders of the window's state; false when it is not one of them.
    // The caller shows the window.
    Q_INVOKABLE bool openOrder(const QString& dh);

    // Operations of the openers (the lists).
    void LoadOrderDetails();
    // The vehicle columns of the order are written only by the vehicle pick.
    Q_INVOKABLE void LockVehicleFields();
    Q_INVOKABLE void UnlockVehicleFields();
    // Copies the vehicle `code` of the vehicle file into the current order and focuses the fuel gauge.
    Q_INVOKABLE void takeVehicle(const QString& code);

    void PrintClick();  // 打印

    // A material line that a requisition has issued (its dh stamped) belongs to the requisition:
    // its code, nature, quantity and price take no typing, its goods no pick, and it is not
    // removed here ("该材料已领料，不能修改！", "该材料已领料，不能删除！").
    bool materialIssued(int row) const;

    // After a refused action: the current order as it is stored now, for browsing (the next one
    // when it is gone, in a walk of the orders as among the orders held).
    void showStoredOrder();

    // 修改 of the toolbar: the order read again as stored; one that another workstation moved out
    // of the window's state since is said so (RepairStateChangedMessage) and shown as stored, for
    // browsing; otherwise the change starts as every document window's does.
    void changeOrder();

    // The orders the window browses: those stored in these states.
    virtual QStringList headerStates() const { return {m_setup.state}; }
    // After a move, save or delete of the order `number` made here: the window's orders show it as
    // stored now, read alone (FollowRepairOrder); NotHeld when they are narrowed otherwise.
    RepairOrderFollowed followOrder(const QString& number);

    // The numbers of the orders this window has saved, deleted or moved on since
    // forgetWrittenOrders() (a changed number under both): what its opener's list follows.
    QStringList writtenOrders() const { return m_written; }
    void forgetWrittenOrders() { m_written.clear(); }

    // 前单 and 后单 of the toolbar. The window walking the orders of its state (opened on one of
    // them, OpenFirstRepairOrder) reads the order before or after the one it shows, alone; otherwise
    // the move is every document window's, among the orders it holds.
    void moveOrder(int step);

    RepairOrderSets& sets() { return m_sets; }
    const RepairOrderSetup& orderSetup() const { return m_setup; }
    // Footer sums of the line sets, as printed.
    double labourHours();

protected:
    RepairOrderWindow(const RepairOrderSetup& setup, QWidget* parent);
    // The header form and the four line sets, with the rules every order window shares.
    DocumentConfig orderConfig();
    void setupOrder(const DocumentConfig& c);

    bool checkHeader() override;
    void openHeaders() override;
    void loadLineSets() override;
    bool writeDocument() override;
    bool deleteDocument() override;
    bool lineSetEnter(int set, int row, const QString& field) override;
    void lineSetEllipsis(int set, int row, const QString& field) override;
    void lineSetCellEdited(int set, int row, const QString& field) override;
    void lineSetAppended(int set) override;
    QString lineSetTextRefusal(int set, int row, const QString& field, const QString& text) override;
    bool lineSetLineRemovable(int set, int row) override;
    void onShow() override;
    // An order shown in another state than the window's (moved on by another workstation, as a
    // refusal found it) is not offered for 修改 or 删除.
    void onEditStateApplied() override;

    // An order this window wrote: its opener's list follows it (writtenOrders).
    void noteWritten(const QString& number);
    // After an action on the order `number`, standing at `place` before it, was refused: when the
    // refusal found the order deleted by another workstation and the window walks the orders of its
    // state (its one row gone), the walk gives way to the order after it, or before it when it was
    // the last, as the window's list of every order does, and the opener's list follows the order.
    // True when it gave way; the caller shows the order.
    bool giveWayFrom(const QString& number, const RepairOrderPlace& place);

private:
    Query* lineSet(int set) const;
    void lookUpLine(int set);
    void moveToColumn(int set, int row, int column);

    RepairOrderSetup m_setup;
    RepairOrderSets m_sets;
    QStringList m_written;
    bool m_codeEdited = false;
    QString m_codeBefore;
};
