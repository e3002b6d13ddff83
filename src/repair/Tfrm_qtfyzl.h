#pragma once
#include "SimpleMasterEditor.h"

// 其他费用资料: the editor of one other fee with its standard amount.
class Tfrm_qtfyzl : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit Tfrm_qtfyzl(QWidget* parent = nullptr);

    QLineEdit* jeEdit;  // 费用金额
};
