#pragma once
#include "CategoryTree.h"
#include "Form.h"

#include <QStringList>

class DataSource;
class Grid;
class QTabWidget;
class QToolButton;
class QTreeWidget;

// What makes a master window of records kept in a category tree.
struct CategorizedMasterSpec {
    QString caption;
    QSize size;
    QStringList buttons;         // captions of 新增, 删除, 修改, 保存, 查询, 打印, 退出
    CategoryTreeConfig categories;
    QString categoryPage;        // caption of the categories page
    QString listPage;            // caption of the records page
    int treeWidth = 200;
};

// A master file on two pages: the categories (a CategoryTree) and the records of the category
// chosen in a second tree. The same window is the browse picker of its records: a double-click or
// Enter on a record runs pick().
class CategorizedMasterWindow : public Form {
    Q_OBJECT
public:
    QToolButton* ToolButton1;  // 新增
    QToolButton* ToolButton2;  // 删除
    QToolButton* ToolButton3;  // 修改
    QToolButton* ToolButton4;  // 保存
    QToolButton* ToolButton5;  // 查询
    QToolButton* ToolButton6;  // 打印
    QToolButton* ToolButton7;  // 退出
    QTabWidget* PageControl1;
    CategoryTree* TabSheet1;   // the categories page
    QWidget* TabSheet2;        // the records page
    QTreeWidget* TreeView1;
    Grid* DBGridEh1;
    QTreeWidget* TreeView2;
    Grid* DBGridEh2;

    // Builds the category tree into one of the window's views.
    void AddTreeItem(QTreeWidget* view);
    // Selects a page without the page-change handler, as a caller does before showing the window.
    void selectPage(QWidget* page);
    bool onListPage() const;
    void setPickHint(bool on);

    void PageControl1Change();
    virtual void TreeView2Change() = 0;
    virtual void ToolButton1Click() = 0;
    virtual void ToolButton2Click() = 0;
    virtual void ToolButton3Click() = 0;
    virtual void ToolButton4Click() = 0;
    virtual void ToolButton5Click() = 0;
    virtual void ToolButton6Click() = 0;
    virtual void ToolButton7Click() = 0;

protected:
    CategorizedMasterWindow(const CategorizedMasterSpec& spec, QWidget* parent);
    // The records grid's first columns: the code with "合计：" and the name with the count.
    void addCodeAndNameColumns(const QString& codeTitle, int codeWidth, const QString& nameField,
                               const QString& nameTitle);
    // After the subclass has added its columns: binds the grid to the records.
    void finishList(DataSource* records);
    // Loads every record of the list (on switching to the records page).
    virtual void reloadList() = 0;
    // The browse pick of the current record.
    virtual void pick() = 0;

private:
    bool m_switching = false;
};
