#pragma once
#include "Form.h"

class Grid;
class QPushButton;

// What the filter dialog does with its condition: 1 filters the viewer, 2 deletes the rows.
extern int LogFilterMode;

// "上机日志": the operation log, filtered by operator and date range, deleted by filter, printed.
class Tfrm_sjlog : public Form {
    Q_OBJECT
public:
    explicit Tfrm_sjlog(QWidget* parent = nullptr);

    void FormShow() override;
    void BitBtn1Click();  // 过滤
    void BitBtn2Click();  // 删除
    void BitBtn3Click();  // 打印
    void BitBtn4Click();  // 返回

    Grid* DBGridEh1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
};
