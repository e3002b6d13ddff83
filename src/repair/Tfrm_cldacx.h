#pragma once
#include "Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// 查询: narrows the vehicle file by code, plate, name, car type, engine and chassis numbers,
// owner, warranty unit and remark, each matching anywhere in its column.
class Tfrm_cldacx : public Form {
    Q_OBJECT
public:
    explicit Tfrm_cldacx(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // 编号
    QLineEdit* Edit2;      // 车牌号码
    QLineEdit* Edit3;      // 车名
    QComboBox* ComboBox1;  // 车型
    QLineEdit* Edit4;      // 发动机号
    QLineEdit* Edit5;      // 底盘号
    QLineEdit* Edit6;      // 车主
    QLineEdit* Edit7;      // 三包单位
    QLineEdit* Edit8;      // 备注
    QPushButton* BitBtn1;  // 确定
    QPushButton* BitBtn2;  // 取消

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;
};
