#pragma once
#include "Form.h"

class DataSource;
class Grid;
class QPushButton;
class Query;

// "帐套管理": the register of account sets. Opens a set (connects ADOConnection1 and runs the user
// login on it), makes new sets and deletes sets; on first use it makes the register and the demo
// set. Made fresh for each use by the login chain and by the change of account set.
class Tfrm_login1 : public Form {
    Q_OBJECT
public:
    explicit Tfrm_login1(QWidget* parent = nullptr);

    void FormShow() override;
    void zt_init();
    void BitBtn1Click();  // 确定: open the current set
    void BitBtn2Click();  // 取消
    void BitBtn3Click();  // 新建
    void BitBtn4Click();  // 删除
    void DBGridEh1DblClick();

    Query* registerQuery() const { return m_register; }

    Grid* DBGridEh1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;

private:
    Query* m_register;
    DataSource* m_source;
};
