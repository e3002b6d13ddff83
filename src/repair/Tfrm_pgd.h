#pragma once
#include "Form.h"

class DataSource;
class Grid;
class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class Query;

// 派工单: the labour lines of one work order with who works them, when they were dispatched and
// when finished. Editable from the workshop (lines added, changed and deleted, dispatched through
// 派工, completed through 完工 and 批量完工, all saved together by 保存), view-only from the
// settlement and exit windows, where only 打印 acts.
class Tfrm_pgd : public Form {
    Q_OBJECT
public:
    explicit Tfrm_pgd(QWidget* parent = nullptr);

    // Loads the order `dh` and its labour lines, editable or view-only; false when there is no
    // such order. Whatever was left pending from an earlier showing is dropped. The caller shows
    // the window.
    Q_INVOKABLE bool openOrder(const QString& dh, bool editable);

    bool editable() const { return m_editable; }
    QString orderNo() const { return m_orderNo; }
    Query* lines() const;

    void ToolButton1Click();  // 派工
    bool ToolButton2Click();  // 保存: true when nothing is left pending
    void ToolButton3Click();  // 完工
    void ToolButton4Click();  // 批量完工
    void ToolButton5Click();  // 打印
    void ToolButton6Click();  // 退出
    void N1Click();           // popup 新增
    void N2Click();           // popup 删除

    QToolButton* ToolButton1;
    QToolButton* ToolButton2;
    QToolButton* ToolButton3;
    QToolButton* ToolButton4;
    QToolButton* ToolButton5;
    QToolButton* ToolButton6;
    Grid* DBGridEh1;
    QMenu* PopupMenu1;
    QAction* N1;
    QAction* N2;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    void applyDispatchAccess();
    // After a save refused because another workstation changed the order or its lines.
    void showStoredOrder();
    void complete(bool batch);
    bool lineEnter(int row, const QString& field);
    void lookUpLine();
    void cellEdited(int row, const QString& field);
    void ellipsis(int row);
    void dropCodelessLines();
    // True when the editable sheet holds a change not yet saved in any line (the cell being typed
    // included; lines left without a code dropped first).
    bool pendingChanges();

    Query* m_header;
    DataSource* m_source;
    QList<QLineEdit*> m_headerEdits;
    QString m_orderNo;
    bool m_editable = false;
    bool m_codeEdited = false;
    QString m_codeBefore;
};
