#pragma once
#include "Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// 查询: narrows the repair-item list by code, name, remark and process, each matching anywhere in
// its column.
class Tfrm_wxxmzlcx : public Form {
    Q_OBJECT
public:
    explicit Tfrm_wxxmzlcx(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // 项目编号
    QLineEdit* Edit2;      // 项目名称
    QLineEdit* Edit3;      // 备注
    QComboBox* ComboBox1;  // 维修工艺
    QPushButton* BitBtn1;  // 确定
    QPushButton* BitBtn2;  // 取消

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;
};
