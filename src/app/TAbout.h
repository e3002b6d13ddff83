#pragma once
#include "Form.h"

class QLabel;
class QPushButton;

// The about box "关于".
class TAbout : public Form {
    Q_OBJECT
public:
    explicit TAbout(QWidget* parent = nullptr);

    // The maker, shown here and in the main window's status bar.
    static QString makerName();
    static QString makerWebAddress();

    QLabel* WebLabel;
    QPushButton* BitBtn1;  // 返回
};
