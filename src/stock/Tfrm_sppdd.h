#pragma once
#include "StockDocumentWindow.h"

// 商品盘点单: the book and counted quantities of goods in one warehouse (kind 17, numbers "PD").
// The sheet moves no stock itself; 盈亏 turns its differences into one gain document (18) and one
// loss document (19), written in the sheet's own save, and marks the sheet processed (gb), which
// locks it until both are deleted again. 导入 fills it with the goods of ticked categories.
class Tfrm_sppdd : public StockDocumentWindow {
    Q_OBJECT
public:
    explicit Tfrm_sppdd(QWidget* parent = nullptr);

    // 导入: the import dialog, once the warehouse is chosen.
    void ToolButton10Click();
    // 盈亏: checks the sheet, writes its gain and loss documents and saves it, all in one
    // transaction; the sheet is then processed.
    void ToolButton11Click();
    // Puts the goods of every category code into new lines after dropping the lines not saved.
    void importCategories(const QStringList& categories);

    QToolButton* ToolButton10 = nullptr;
    QToolButton* ToolButton11 = nullptr;

protected:
    bool lineComplete() const override;
    void afterGoodsFill() override;
    bool lineCellOwn(const QString& field, double value) override;
    bool documentLocked() const override;
};
