#pragma once
#include "SimpleMasterEditor.h"

class QComboBox;

// 职员资料: the editor of one employee, with sex and department.
class Tfrm_zyzl : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit Tfrm_zyzl(QWidget* parent = nullptr);

    QComboBox* xbBox;    // 性别
    QComboBox* bmbhBox;  // 所属部门

protected:
    void FormShow() override;
};
