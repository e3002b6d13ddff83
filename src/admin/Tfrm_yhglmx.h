#pragma once
#include "Form.h"

class QLineEdit;
class QPushButton;

// "用户资料": the editor of one operator, on the current row of the user list (dm->ado_yhgl).
// Adding ("新增" of the list disabled) also gives the new operator every right of the catalogue.
// The password box is masked; the password is stored as a hash. While an operator is changed,
// the password stays as it is unless something is typed into the box.
class Tfrm_yhglmx : public Form {
    Q_OBJECT
public:
    explicit Tfrm_yhglmx(QWidget* parent = nullptr);

    void FormShow() override;
    bool FormCloseQuery() override;
    void BitBtn1Click();  // 确定
    void BitBtn2Click();  // 取消

    QLineEdit* DBEditEh1;  // bm
    QLineEdit* DBEditEh2;  // name
    QLineEdit* DBEditEh3;  // password
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool adding() const;
    bool changing() const;
    bool m_passwordTyped = false;
};
