#pragma once
#include "Form.h"
#include "RepairOrders.h"

#include <QList>

class DataSource;
class DBCheckBox;
class DBEdit;
class Query;
class QToolButton;

// "车况登记(车辆移交清单)": the handover checklist of one repair work order, one qczk row per order,
// laid out like the paper form: five sections of items, each item with four independent ticks
// (√ intact, △ partly damaged, × not present, ◇ completely damaged), and fifteen written entries.
// Editable when opened from the reception (picker target "jcd"), read-only from the workshop, the
// completion settlement and the exit ("cjwx", "wgjsd", "ccdjd").
class Tfrm_qczk : public Form {
    Q_OBJECT
public:
    explicit Tfrm_qczk(QWidget* parent = nullptr);

    // Opens the checklist of the order `number` for the caller `target` (PickTarget) and shows it.
    // From the reception ("jcd") the order must be stored ("请先保存接车单！", or the deleted message
    // when the reception shows it stored and another workstation deleted it); the checklist is
    // editable only while the stored order is 待修, and an order in that state without a checklist
    // gets a new row with every tick cleared. From the viewers, and from the reception on an order
    // past 待修, an order without a checklist is refused with "车况未登记！". False when refused.
    // 保存 writes the checklist in one transaction, only while its order is stored in the state it
    // was read in when the checklist opened (a checklist is changed while the order waits for the
    // workshop), for the vehicle it was read with, and the checklist row as it was read; refused otherwise (the order named when it
    // is the order that changed), nothing written, and the window then shows what is stored (read
    // only when the order has left that state).
    static bool OpenChecklist(const QString& number, const QString& target);
    // Whether the checklist last opened found its order deleted by another workstation, on opening
    // or at a refused save.
    bool orderGone() const { return m_orderGone; }

    void ApplyChecklistAccess();
    void ClearChecklist();
    void CheckAllChecklist();

    void ToolButton1Click();  // 全选
    void ToolButton2Click();  // 全消
    void ToolButton4Click();  // 保存
    void ToolButton7Click();  // 退出

    // The tick box of a column ("5102"), nullptr when there is none.
    DBCheckBox* tickBox(const QString& column) const;
    DBEdit* textEdit(int number) const;

    // The tick columns in form order ("1011" … "5114").
    static QStringList tickColumns();

    Query* ado_qczk = nullptr;
    DataSource* ds_qczk = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton4 = nullptr;
    QToolButton* ToolButton6 = nullptr;
    QToolButton* ToolButton7 = nullptr;

protected:
    bool FormCloseQuery() override;
    void FormShow() override;

private:
    void setTicks(bool on);
    void setEditable(bool editable);
    void commitTexts();
    bool save();
    // After a refused save: the order's checklist as stored (a new row when the order has none yet).
    void showStored();

    QString m_orderNo;
    RepairOrderRead m_orderRead;  // the order's state and vehicle when the checklist was opened
    bool m_editable = false;      // opened from the reception on an order waiting for the workshop
    bool m_orderGone = false;     // the order found deleted (orderGone)
    QList<DBCheckBox*> m_ticks;
    QList<DBEdit*> m_texts;
};
