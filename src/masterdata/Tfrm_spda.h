#pragma once
#include "Form.h"

class CategoryTree;
class DataSource;
class Grid;
class Query;
class QTabWidget;
class QToolButton;
class QTreeWidget;

// 商品档案: the goods categories on page "商品分类", the goods by category on page "商品档案".
// The same window is the browse picker of goods: a double-click or Enter on a goods runs daxz.
class Tfrm_spda : public Form {
    Q_OBJECT
public:
    explicit Tfrm_spda(QWidget* parent = nullptr);

    QToolButton* ToolButton1;  // 新增
    QToolButton* ToolButton2;  // 删除
    QToolButton* ToolButton3;  // 修改
    QToolButton* ToolButton4;  // 保存
    QToolButton* ToolButton5;  // 查询
    QToolButton* ToolButton6;  // 打印
    QToolButton* ToolButton7;  // 退出
    QTabWidget* PageControl1;
    CategoryTree* TabSheet1;   // 商品分类
    QWidget* TabSheet2;        // 商品档案
    QTreeWidget* TreeView1;
    Grid* DBGridEh1;
    QTreeWidget* TreeView2;
    Grid* DBGridEh2;
    Query* ado_spda;
    DataSource* ds_spda;

    // Builds the goods category tree into one of the window's views.
    void AddTreeItem(QTreeWidget* view);
    // Selects a page without the page-change handler, as a caller does before showing the window.
    void selectPage(QWidget* page);
    bool onGoodsPage() const;
    // Shown by a document as its goods picker: hint on, goods page, modal.
    Q_INVOKABLE int showAsPicker();
    void setPickHint(bool on);

    void PageControl1Change();
    void TreeView2Change();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton6Click();
    void ToolButton7Click();
    // The goods pick: writes the current goods into the asking document's line and closes.
    void daxz();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    void loadAllGoods();
    void addGoods();
    void changeGoods();
    void deleteGoods();
    void abandon();

    bool m_switching = false;
};
