#pragma once
#include "RepairOrders.h"
#include "StockDocumentWindow.h"

#include <QHash>
#include <QVariant>

// 领料单: goods issued from one warehouse to the workshop (kind 24, numbers "LL"). A requisition
// taken for a repair order issues the order's material lines: they carry its number once saved,
// and the order's amount is re-totalled with every save and delete. Which order a requisition
// serves is the one 领料 opened it for, or the one its stored lines belong to; a requisition begun
// from the list serves none.
class Tfrm_lld : public StockDocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_lld(QWidget* parent = nullptr);

    // 领料 of the workshop for the order `dh`: a new requisition of the order's material lines that
    // no requisition has issued (all of them for an order without a requisition, or when every
    // requisition of the order is audited); the order's open requisition in the change state, with
    // the material lines added to the order since then joining it; or, when every requisition is
    // audited and nothing is left to issue, "单据已审核不能修改，请先取消审核！" and the newest one
    // for browsing. False when there is no such order.
    Q_INVOKABLE bool openForOrder(const QString& dh);

    // The repair order of the requisition at hand; empty for a free stock issue.
    Q_INVOKABLE QString currentOrder() const;

    // 新增 of the window: refused while the order 领料 opened the window for has material lines.
    void newRequisition();

protected:
    void newHeaderDefaults() override;
    void stampLine() override;
    bool checkLines() override;
    bool writeDocument() override;
    void onLinesLoaded() override;
    bool FormCloseQuery() override;

private:
    // The stored lines the window holds, as they were read: by their keys.
    void rememberReadLines();
    void takeDrawnGoodsNow();
    // After a refused new requisition: the lines it took over as they are stored now, those that
    // another requisition has issued since (or that are gone) dropped; the lines typed in stay.
    void showLinesAsStored();
    // The orders the requisition at hand serves, as they are stored now: what a save compares.
    void readOrders(const QStringList& orders);

    QHash<QString, QVariant> m_readLines;
    QList<RepairOrderRead> m_ordersRead;  // the orders of the requisition at hand: their state as read
    QString m_workshopOrder;  // the order 领料 opened the window for, until it closes
    QString m_storedOrder;    // the order the loaded requisition's stored lines belong to
    bool m_forWorkshopOrder = false;  // the new requisition being begun is the workshop order's
};
