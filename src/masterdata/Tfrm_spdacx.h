#pragma once
#include "Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// 查询: narrows the goods list of the goods window by code, name, barcode, specification, remark
// and category name, each matching anywhere in its column.
class Tfrm_spdacx : public Form {
    Q_OBJECT
public:
    explicit Tfrm_spdacx(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // 商品编号
    QLineEdit* Edit2;      // 商品名称
    QLineEdit* Edit3;      // 条形码
    QComboBox* ComboBox1;  // 商品分类: the leaf categories, or a typed name
    QLineEdit* Edit4;      // 规格
    QLineEdit* Edit5;      // 备注
    QPushButton* BitBtn1;  // 确定
    QPushButton* BitBtn2;  // 取消

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;
};
