#pragma once
#include "Form.h"

class DataSource;
class Grid;
class Query;
class QToolButton;

// 收支帐户期初列表: the opening balances of the cash and bank accounts (kind "04", no number, no
// lines, no audit), one row per entry, all of them counting. Rows are added and changed in the
// editor Tfrm_szzhqc; the list knows whether an entry is in progress.
class Tfrm_szzhqclb : public Form {
    Q_OBJECT
public:
    explicit Tfrm_szzhqclb(QWidget* parent = nullptr);

    QToolButton* ToolButton1;  // 新增
    QToolButton* ToolButton2;  // 删除
    QToolButton* ToolButton3;  // 修改
    QToolButton* ToolButton5;  // 打印
    QToolButton* ToolButton6;  // 格式
    QToolButton* ToolButton7;  // 退出
    Grid* DBGridEh1;
    Query* ado_szzhqc;

    // A new row or a change opened by the list is being entered in the editor.
    bool entryInProgress() const { return m_entry; }
    void endEntry() { m_entry = false; }

    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton5Click();
    void ToolButton6Click();
    void ToolButton7Click();
    // Reopens every opening row.
    void reload();

protected:
    void FormShow() override;

private:
    DataSource* m_source;
    bool m_entry = false;
};
