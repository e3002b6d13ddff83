#pragma once
#include "SimpleMasterEditor.h"

class QComboBox;

// 维修项目资料: the editor of one repair item: standard hours, price per hour and its process.
class Tfrm_wxxmzl : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit Tfrm_wxxmzl(QWidget* parent = nullptr);

    QLineEdit* gsEdit;                  // 工时
    QLineEdit* gsdjEdit;                // 工时单价
    QComboBox* DBLookupComboboxEh1;     // 维修工艺

protected:
    void FormShow() override;
    bool checkFields() override;
};
