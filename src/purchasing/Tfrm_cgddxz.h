#pragma once
#include "Form.h"

#include <QPointer>

class DataSource;
class Grid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class Query;
class Tfrm_cgd;

// 选择采购订单: lists the open purchase-order lines of the receipt's supplier and copies the ticked
// ones into the receipt as lines that carry their link, with the quantity still to receive.
class Tfrm_cgddxz : public Form {
    Q_OBJECT
public:
    explicit Tfrm_cgddxz(QWidget* parent = nullptr);

    // The receipt the choice goes into (set by its 选单 before showing).
    void setReceipt(Tfrm_cgd* receipt);
    // What showing does: the supplier, the current period, the department list, no result.
    void prepare();

    void BitBtn1Click();  // 查询
    void BitBtn2Click();  // 全选
    void BitBtn3Click();  // 全不选
    void BitBtn4Click();  // 确定
    void BitBtn5Click();  // 取消

    QLineEdit* DBEditEh1 = nullptr;  // 供应商 (fixed)
    QComboBox* ComboBox1 = nullptr;  // 部门
    QLineEdit* DBEditEh2 = nullptr;  // 订单号
    QLineEdit* DBEditEh3 = nullptr;  // 商品编号
    QDateEdit* DBDateTimeEditEh1 = nullptr;
    QDateEdit* DBDateTimeEditEh2 = nullptr;
    Grid* DBGridEh1 = nullptr;
    Query* ado_cgddxz = nullptr;
    DataSource* ds_cgddxz = nullptr;

protected:
    void FormShow() override;

private:
    void tickAll(bool ticked);

    QPointer<Tfrm_cgd> m_receipt;
};
