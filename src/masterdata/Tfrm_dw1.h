#pragma once
#include "Form.h"

class QLineEdit;
class QPushButton;
class Query;

// 单位: enters one new unit of measure into the units list.
class Tfrm_dw1 : public Form {
    Q_OBJECT
public:
    explicit Tfrm_dw1(QWidget* parent = nullptr);

    QLineEdit* DBEdit1;    // 单位
    QPushButton* BitBtn1;  // 保存
    QPushButton* BitBtn2;  // 取消

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    Query* ado_dw;
};
