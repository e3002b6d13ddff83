#pragma once
#include "CategorizedMasterWindow.h"

class DataSource;
class Query;

// 商品档案: the goods categories on page "商品分类", the goods by category on page "商品档案".
// The same window is the browse picker of goods: a double-click or Enter on a goods runs daxz.
class Tfrm_spda : public CategorizedMasterWindow {
    Q_OBJECT
public:
    explicit Tfrm_spda(QWidget* parent = nullptr);

    Query* ado_spda;
    DataSource* ds_spda;

    bool onGoodsPage() const { return onListPage(); }
    // Shown by a document as its goods picker: hint on, goods page, modal.
    Q_INVOKABLE int showAsPicker();

    void TreeView2Change() override;
    void ToolButton1Click() override;
    void ToolButton2Click() override;
    void ToolButton3Click() override;
    void ToolButton4Click() override;
    void ToolButton5Click() override;
    void ToolButton6Click() override;
    void ToolButton7Click() override;
    // The goods pick: writes the current goods into the asking document's line and closes.
    void daxz();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void reloadList() override { loadAllGoods(); }
    void pick() override { daxz(); }

private:
    void loadAllGoods();
    void addGoods();
    void changeGoods();
    void deleteGoods();
    void abandon();
};
