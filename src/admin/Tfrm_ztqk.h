#pragma once
#include "Form.h"

class QPushButton;

// "帐套清空": empties the account set of every document and repair work order, keeping the
// master files, the openings, users, settings and the log.
class Tfrm_ztqk : public Form {
    Q_OBJECT
public:
    explicit Tfrm_ztqk(QWidget* parent = nullptr);

    QPushButton* BitBtn1;  // "确定"
    QPushButton* BitBtn2;  // "返回"

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
};
