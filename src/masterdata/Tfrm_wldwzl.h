#pragma once
#include "Form.h"

class CategoryTree;
class DataSource;
class Grid;
class Query;
class QTabWidget;
class QToolButton;
class QTreeWidget;

// 往来单位资料: the partner categories on page "往来单位分类", the partners by category on page
// "往来单位资料". Every partner list is narrowed by PartnerKind. The same window is the browse
// picker of partners: a double-click or Enter on a partner runs sys_gysxz.
class Tfrm_wldwzl : public Form {
    Q_OBJECT
public:
    explicit Tfrm_wldwzl(QWidget* parent = nullptr);

    QToolButton* ToolButton1;  // 新 增
    QToolButton* ToolButton2;  // 删 除
    QToolButton* ToolButton3;  // 修 改
    QToolButton* ToolButton4;  // 保 存
    QToolButton* ToolButton5;  // 查 询
    QToolButton* ToolButton6;  // 打 印
    QToolButton* ToolButton7;  // 退 出
    QTabWidget* PageControl1;
    CategoryTree* TabSheet1;   // 往来单位分类
    QWidget* TabSheet2;        // 往来单位资料
    QTreeWidget* TreeView1;
    Grid* DBGridEh1;
    QTreeWidget* TreeView2;
    Grid* DBGridEh2;
    Query* ado_wldw;
    DataSource* ds_wldw;

    // The condition PartnerKind adds to a partner query (" and sx <> :sx"), with the value of :sx;
    // empty for the kinds that list every partner.
    static QString kindCondition(QVariantMap& params);

    void AddTreeItem(QTreeWidget* view);
    void selectPage(QWidget* page);
    bool onPartnerPage() const;
    // Shown by a document as its partner picker: hint on, partner page, modal.
    Q_INVOKABLE int showAsPicker();
    void setPickHint(bool on);

    // Reloads the partner list by PartnerKind.
    void wlzlsx();
    // The partner pick: writes the current partner's code and name into the asking window.
    void sys_gysxz();

    void PageControl1Change();
    void TreeView2Change();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton6Click();
    void ToolButton7Click();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    void addPartner();
    void changePartner();
    void deletePartner();
    void abandon();

    bool m_switching = false;
};
