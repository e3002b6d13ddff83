#pragma once
#include "Form.h"
#include "RepairSettlement.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// 维修结算: the settlement of one work order. Shows the labour, material and fee amounts of the
// stored order, takes the receiving account and a discount, and settles the order on 确定 for the
// receivable shown; when another seat has changed the order meanwhile, it is refused and the new
// figures are shown.
class Tfrm_wxjs : public Form {
    Q_OBJECT
public:
    explicit Tfrm_wxjs(QWidget* parent = nullptr);

    // The order to settle and the state the caller shows it in; set before the dialog is shown.
    // `shown` is the order as the caller shows it (its vehicle and customer): the settlement is
    // refused when the stored order is no longer so. Without it, the order as stored now.
    void setOrder(const QString& number, const QString& state, const RepairOrderRead& shown = {});

    QComboBox* ComboBox1;  // 收款方式: account names, their codes as item data
    QLineEdit* Edit1;      // 工时费
    QLineEdit* Edit2;      // 材料费
    QLineEdit* Edit3;      // 其他费用
    QLineEdit* Edit4;      // 优惠金额
    QLineEdit* Edit5;      // 应收金额
    QLineEdit* Edit6;      // 实收金额
    QPushButton* BitBtn1;  // 确定
    QPushButton* BitBtn2;  // 取消

    void ApplySettleState();
    void Edit4Change();
    void BitBtn1Click();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the stored order's figures and shows its amounts and receivable.
    void showProposal();

    QString m_number;
    QString m_state;
    RepairOrderRead m_shown;
    RepairSettlementProposal m_proposal;
};
