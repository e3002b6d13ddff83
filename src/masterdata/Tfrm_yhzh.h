#pragma once
#include "SimpleMasterList.h"

// 银行帐户: the cash and bank accounts. Documents pick accounts from lists of their own.
class Tfrm_yhzh : public SimpleMasterList {
    Q_OBJECT
public:
    explicit Tfrm_yhzh(QWidget* parent = nullptr);
};
