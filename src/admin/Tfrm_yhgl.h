#pragma once
#include "Form.h"

class Grid;
class QPushButton;

// "用户管理": the operators. "新增" and "修改" open the editor Tfrm_yhglmx; the disabled button
// tells the editor what it is doing. A deleted operator's rights go with it.
class Tfrm_yhgl : public Form {
    Q_OBJECT
public:
    explicit Tfrm_yhgl(QWidget* parent = nullptr);

    void FormShow() override;
    void BitBtn1Click();  // 新增
    void BitBtn2Click();  // 修改
    void BitBtn3Click();  // 删除
    void BitBtn4Click();  // 关闭

    Grid* DBGridEh1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
};
