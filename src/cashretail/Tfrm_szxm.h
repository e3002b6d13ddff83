#pragma once
#include "Form.h"

class CategoryTree;
class Grid;
class Query;
class QTabWidget;
class QToolButton;
class QTreeWidget;

// 收支项目: the income and expense items, a category tree (szfl) without the duplicate and use
// tests; a changed name is carried into the lines of the other income and expense documents. The
// same window is the browse picker of the items: Enter or a double-click on an item puts it on the
// current line of the document that asked (daxz).
class Tfrm_szxm : public Form {
    Q_OBJECT
public:
    explicit Tfrm_szxm(QWidget* parent = nullptr);

    QToolButton* ToolButton1;  // 新增
    QToolButton* ToolButton2;  // 删除
    QToolButton* ToolButton3;  // 修改
    QToolButton* ToolButton4;  // 保存
    QToolButton* ToolButton5;  // 打印
    QToolButton* ToolButton6;  // 退出
    QTabWidget* PageControl1;
    CategoryTree* TabSheet1;
    QTreeWidget* TreeView1;
    Grid* DBGridEh1;
    Query* ado_szxm;

    // Shown by a document as its item picker.
    Q_INVOKABLE int showAsPicker();

    void AddTreeItem(QTreeWidget* view);
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton6Click();
    // The browse pick: the item the grid stands on goes to the caller's current line.
    void daxz();

    // The line dataset that takes a picked item for a picker key, nullptr for any other key.
    static Query* itemLineTarget(const QString& key);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
};
