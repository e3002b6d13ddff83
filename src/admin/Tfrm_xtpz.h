#pragma once
#include "Form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// "系统配置": edits the settings row xtpz of the account set and reloads the shared settings when
// it saves. The opening date can change only while the set holds no business document.
class Tfrm_xtpz : public Form {
    Q_OBJECT
public:
    explicit Tfrm_xtpz(QWidget* parent = nullptr);

    void FormShow() override;
    void BitBtn1Click();  // 确定
    void BitBtn2Click();  // 取消

    QTabWidget* PageControl1;
    QLineEdit* dwmc;
    QLineEdit* dwjc;
    QLineEdit* cz;
    QComboBox* cbhs;
    QLineEdit* dh;
    QLineEdit* yb;
    QLineEdit* dz;
    QLineEdit* swdjh;
    QLineEdit* khyh;
    QLineEdit* khyhzh;
    QLineEdit* fzr;
    QSpinBox* djxs;
    QSpinBox* slxs;
    QCheckBox* ackc;
    QCheckBox* fkc;
    QCheckBox* jbr;
    QCheckBox* bm;
    QDateEdit* kzrq;
    QLabel* ztzt;  // 账套状态: 未启用 / 已启用
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    // True when the set holds a document other than the opening balances (kinds 01 to 04).
    static bool hasBusinessDocuments();
};
