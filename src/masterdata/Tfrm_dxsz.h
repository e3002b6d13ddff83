#pragma once
#include "Form.h"

class CategoryTree;
class Grid;
class Query;
class QTabWidget;
class QToolButton;
class QTreeWidget;

// 地区设置: the region tree dxfl. Regions follow the category-tree rules without the duplicate and
// use tests; partners keep a region's full code and name.
class Tfrm_dxsz : public Form {
    Q_OBJECT
public:
    explicit Tfrm_dxsz(QWidget* parent = nullptr);

    QToolButton* ToolButton1;  // 新增
    QToolButton* ToolButton2;  // 删除
    QToolButton* ToolButton3;  // 修改
    QToolButton* ToolButton4;  // 保存
    QToolButton* ToolButton5;  // 打印
    QToolButton* ToolButton6;  // 退出
    QTabWidget* PageControl1;
    CategoryTree* TabSheet1;   // 地区设置
    QTreeWidget* TreeView1;
    Grid* DBGridEh1;
    Query* ado_dxsz;

    void AddTreeItem(QTreeWidget* view);
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton6Click();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
};
