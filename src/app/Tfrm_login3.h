#pragma once
#include "Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class Query;

// "新建帐套": makes a new account set from the template data/first.bak, registers it and sets its
// opening date. Made fresh for each use by the account-set manager, whose register it reloads.
class Tfrm_login3 : public Form {
    Q_OBJECT
public:
    explicit Tfrm_login3(QWidget* parent = nullptr, Query* managerRegister = nullptr);

    void FormShow() override;
    // Checks the code when the focus leaves its box; false when it was refused (and cleared).
    bool Edit1Exit();
    void BitBtn1Click();  // 确定
    void BitBtn2Click();  // 取消

    QLineEdit* Edit1;  // code
    QLineEdit* Edit2;  // name
    QDateEdit* DateTimePicker1;  // opening date
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Query* m_register;
};
