#pragma once
#include "Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// 收支帐户期初: the editor of one opening balance, on the current row of the list's dataset.
class Tfrm_szzhqc : public Form {
    Q_OBJECT
public:
    explicit Tfrm_szzhqc(QWidget* parent = nullptr);

    QComboBox* DBLookupComboboxEh1;  // 帐户名称 (the code as item data)
    QLineEdit* DBEditEh1;            // 金额
    QLineEdit* DBEditEh2;            // 备注
    QPushButton* BitBtn1;            // 确定
    QPushButton* BitBtn2;            // 取消

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    // The amount as the editor showed it: an amount not typed over is not written, so the stored
    // figure stays as it is, whatever its decimals.
    QString m_shownAmount;
};
