#pragma once
#include "Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// "服务器配置": names the server and the way to log in to it, builds ConnectionPrefix, opens the
// register's connection (dm->ADOConnection2) and keeps the choices in the INI file.
// Made fresh for each use by the main window's login chain.
class Tfrm_login : public Form {
    Q_OBJECT
public:
    explicit Tfrm_login(QWidget* parent = nullptr);

    void FormShow() override;
    void RadioButton1Click();
    void RadioButton2Click();
    void BitBtn1Click();  // 连接
    void BitBtn2Click();  // 取消

    QLineEdit* Edit1;  // server
    QRadioButton* RadioButton1;  // the operating system's own authentication
    QRadioButton* RadioButton2;  // user name and password
    QLineEdit* Edit2;  // user name
    QLineEdit* Edit3;  // password (masked; never written into the INI)
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
