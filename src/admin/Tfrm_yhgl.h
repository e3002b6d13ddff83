#pragma once
#include "Form.h"

#include <QVariant>

class DbError;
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

    // A write refused because another workstation changed or deleted the operator since this
    // window read it: says so, gives up what was pending and shows the operator as stored (or no
    // longer) in the list. `key` is the operator's row key as it was read.
    static void refusedAsStale(const DbError& error, const QVariant& key);

    Grid* DBGridEh1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
};
