#pragma once
#include "CategorizedMasterWindow.h"

class DataSource;
class Query;

// 往来单位资料: the partner categories on page "往来单位分类", the partners by category on page
// "往来单位资料". Every partner list is narrowed by PartnerKind. The same window is the browse
// picker of partners: a double-click or Enter on a partner runs sys_gysxz.
class Tfrm_wldwzl : public CategorizedMasterWindow {
    Q_OBJECT
public:
    explicit Tfrm_wldwzl(QWidget* parent = nullptr);

    Query* ado_wldw;
    DataSource* ds_wldw;

    bool onPartnerPage() const { return onListPage(); }
    // Shown by a document as its partner picker: hint on, partner page, modal.
    Q_INVOKABLE int showAsPicker();

    // Reloads the partner list by PartnerKind.
    void wlzlsx();
    // The partner pick: writes the current partner's code and name into the asking window.
    void sys_gysxz();

    void TreeView2Change() override;
    void ToolButton1Click() override;
    void ToolButton2Click() override;
    void ToolButton3Click() override;
    void ToolButton4Click() override;
    void ToolButton5Click() override;
    void ToolButton6Click() override;
    void ToolButton7Click() override;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void reloadList() override { wlzlsx(); }
    void pick() override { sys_gysxz(); }

private:
    void addPartner();
    void changePartner();
    void deletePartner();
    void abandon();
};
