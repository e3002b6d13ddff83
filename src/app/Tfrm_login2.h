#pragma once
#include "Form.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "用户登陆": checks an operator's name and password on the account set that ADOConnection1 is
// connected to, takes the working date and starts the operator's work (global state, settings,
// period, retail settings, rights). Made fresh for each use.
//
// Nothing of the session changes unless the whole login succeeds: a refused password or a refused
// date leaves the previous operator, settings and rights in force.
class Tfrm_login2 : public Form {
    Q_OBJECT
public:
    enum class Purpose {
        StartWork,        // the login of the chain and of a change of operator
        ConfirmOperator,  // the login before an account set is deleted: checks name and password only
    };

    explicit Tfrm_login2(QWidget* parent = nullptr, Purpose purpose = Purpose::StartWork);

    void FormShow() override;
    void BitBtn1Click();  // 确定
    void BitBtn2Click();  // 取消

    QComboBox* ComboBox1;  // user name
    QLineEdit* Edit1;  // password
    QDateEdit* DateTimePicker1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    Purpose m_purpose;
};
