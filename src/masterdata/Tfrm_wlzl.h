#pragma once
#include "Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class Query;
class RecordBinder;
class Tfrm_wldwzl;

// 往来单位资料: the editor of one partner, bound to the current row of the partner list ado_wldw.
class Tfrm_wlzl : public Form {
    Q_OBJECT
public:
    explicit Tfrm_wlzl(QWidget* parent = nullptr);

    QLineEdit* DBEditEh1;  // 编号
    QLineEdit* mcEdit;
    QComboBox* lxbmBox;    // 所属类型: leaf partner categories
    QComboBox* sxBox;      // 属性
    QComboBox* jbrBox;     // 经办人: employees
    QLineEdit* lxrEdit;
    QLineEdit* faxEdit;
    QLineEdit* telEdit;
    QLineEdit* emailEdit;
    QComboBox* dxbmBox;    // 地区: leaf regions
    QLineEdit* xyedEdit;
    QLineEdit* dzEdit;
    QLineEdit* bzEdit;
    QPushButton* BitBtn1;  // 保存
    QPushButton* BitBtn2;  // 清屏
    QPushButton* BitBtn3;  // 关闭

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    Tfrm_wldwzl* partners() const;
    bool adding() const;
    bool changing() const;

    Query* ado_wldw;
    RecordBinder* m_binder;
};
