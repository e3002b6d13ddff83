#pragma once
#include "Form.h"

class DataSource;
class DBCheckBox;
class DBEdit;
class QComboBox;
class QPushButton;

// POS配置: the counter's default customer, warehouse and account and what the cashier may change.
// 确定 saves and stays open; the counter takes the settings with its next sale.
class Tfrm_pospz : public Form {
    Q_OBJECT
public:
    explicit Tfrm_pospz(QWidget* parent = nullptr);

    DBEdit* DBEditEh1;          // 默认购货单位
    QPushButton* BitBtn9;
    DBEdit* DBEditEh2;          // 默认供货仓库
    QPushButton* BitBtn3;
    QComboBox* DBComboBoxEh1;   // 默认收款帐户 (the code as item data)
    DBCheckBox* DBCheckBoxEh1;  // 允许修改购货单位
    DBCheckBox* DBCheckBoxEh2;  // 允许修改仓库
    DBCheckBox* DBCheckBoxEh3;  // 允许修改帐户
    DBCheckBox* DBCheckBoxEh4;  // 允许修改折扣
    DBCheckBox* DBCheckBoxEh5;  // 允许修改单价
    DBCheckBox* DBCheckBoxEh6;  // 允许进行退货
    DBCheckBox* DBCheckBoxEh7;  // 允许修改数量
    QPushButton* BitBtn1;       // 确定
    QPushButton* BitBtn2;       // 取消

    void BitBtn1Click();
    void BitBtn9Click();
    void BitBtn3Click();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lookUp(DBEdit* edit, const QString& kind, const QString& codeField, const QString& picker, QWidget* next);
    DataSource* m_source;
};
