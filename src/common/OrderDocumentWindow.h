#pragma once
#include "DocumentWindow.h"

// The document window of an order (purchase or sales): its lines carry the fulfilled quantity
// dhsl, which every save of the order sets back to 0, and the closed flag 关闭 (gb), ticked by the
// fulfilling documents or by hand; a closed line takes no entry until it is opened again.
class OrderDocumentWindow : public DocumentWindow {
    Q_OBJECT
public:
    explicit OrderDocumentWindow(QWidget* parent = nullptr);

    // Locks the goods, quantity, price, tax, discount and remark of a closed current line; opens
    // them again on an open line while the order is entered or changed.
    void ApplyLineLock();

protected:
    // Builds the window from the configuration with the 关闭 column after the goods columns.
    void setupOrder(DocumentConfig config);
    bool lineClosed() const override;
    void stampLine() override;
    void beforeLineEntry() override { ApplyLineLock(); }
};
