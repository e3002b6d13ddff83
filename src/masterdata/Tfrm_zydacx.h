#pragma once
#include "Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// 查询: narrows the employee list by code, name, sex, remark and department, each matching
// anywhere in its column.
class Tfrm_zydacx : public Form {
    Q_OBJECT
public:
    explicit Tfrm_zydacx(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // 编号
    QLineEdit* Edit2;      // 名称
    QComboBox* ComboBox1;  // 性别
    QComboBox* ComboBox2;  // 所属部门
    QLineEdit* Edit3;      // 备注
    QPushButton* BitBtn1;  // 确定
    QPushButton* BitBtn2;  // 取消

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;
};
