#pragma once
#include "Form.h"

class DataSource;
class Grid;
class Query;
class QPushButton;

// 计量单位: the units of measure. Goods store the unit's name itself, so a unit has no code, no
// change and no cascade.
class Tfrm_dw : public Form {
    Q_OBJECT
public:
    explicit Tfrm_dw(QWidget* parent = nullptr);

    Grid* DBGridEh1;
    QPushButton* BitBtn1;  // 增加
    QPushButton* BitBtn2;  // 删除
    QPushButton* BitBtn3;  // 关闭
    Query* ado_dw;
    DataSource* ds_dw;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void FormShow() override;
};
