#pragma once
#include "Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// 查询: narrows the partner list of the partner window by code, name, contact, address, category
// and region, each matching anywhere in its column, and by PartnerKind.
class Tfrm_wldacx : public Form {
    Q_OBJECT
public:
    explicit Tfrm_wldacx(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // 单位编号
    QLineEdit* Edit2;      // 单位名称
    QLineEdit* Edit3;      // 联系人
    QLineEdit* Edit4;      // 地址
    QComboBox* ComboBox1;  // 分类
    QComboBox* ComboBox2;  // 地区
    QPushButton* BitBtn1;  // 确定
    QPushButton* BitBtn2;  // 取消

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;
};
