#pragma once
#include "Form.h"

class DataSource;
class Grid;
class QLabel;
class QPushButton;

// 零售单据明细: the lines of the retail document on the current row of the retail list.
class Tfrm_lsdjmx : public Form {
    Q_OBJECT
public:
    explicit Tfrm_lsdjmx(QWidget* parent = nullptr);

    QLabel* dh;
    QLabel* wldw;
    QLabel* rq;
    QLabel* yhzh;
    QLabel* ck;
    QLabel* je;
    Grid* DBGridEh1;
    QPushButton* BitBtn1;  // 退出

protected:
    void FormShow() override;

private:
    DataSource* m_source;
};
