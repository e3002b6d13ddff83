#pragma once
#include "DocumentWindow.h"
#include "OrderProgress.h"

#include <QHash>

// A document window whose lines may fulfil order lines picked with 选单 (the purchase receipt and
// the sales delivery). A save, change, delete or abandoned change keeps the fulfilled quantity and
// closed flag of those order lines in step, in the same transaction as the document.
class OrderFulfilmentWindow : public DocumentWindow {
    Q_OBJECT
public:
    explicit OrderFulfilmentWindow(QWidget* parent = nullptr);

    // Brings the order lines linked to the document's stored lines back in step with the stored
    // documents (a change being abandoned).
    void UpdateOrderProgress();
    // 选单: the order pick, in the new and edit states and once the partner is there.
    void ToolButton8Click() override;
    // Order-line quantities that the change in progress has taken off the document: per link, what
    // the stored lines carry beyond the lines now on it. Empty outside a change.
    QHash<QString, int> releasedOrderQuantities() const;
    const OrderProgress::Flow& orderFlow() const { return m_pick.flow; }
    // 选单 drew these order lines onto the document, as they were listed: they replace what the
    // window held of earlier draws. A save compares the orders of the lines it names with what was
    // read of them here, and is refused when another workstation has changed them since.
    void setDrawnLines(const OrderProgress::DrawnLines& drawn) { m_drawn = drawn; }
    const OrderProgress::DrawnLines& drawnLines() const { return m_drawn; }
    // Class name of the order pick dialog.
    const QString& orderPickDialog() const { return m_pick.dialog; }

protected:
    struct OrderPick {
        OrderProgress::Flow flow;
        QString dialog;             // class name of the pick dialog ("Tfrm_cgddxz")
        QString noPartnerMessage;   // 选单 before the partner is chosen ("请选择供应商！")
    };
    void setOrderPick(const OrderPick& pick) { m_pick = pick; }

    // Remembers the links the stored lines named before the save writes, then computeAmounts.
    void computeTotals() final;
    // The header's totals computed just before writing.
    virtual void computeAmounts() {}
    void afterWrite() override;
    void onAbandonEdit() override;
    // A document shown (or shown again) starts from nothing drawn.
    void onLinesLoaded() override;
    // What was drawn is given up once it is stored.
    bool writeDocument() override;

private:
    OrderPick m_pick;
    QStringList m_storedLinks;  // links of the stored lines, read before a save writes
    OrderProgress::DrawnLines m_drawn;  // the order lines drawn since the document was shown
};
