#pragma once
#include "Form.h"

class QComboBox;
class QDateEdit;
class QPushButton;

// "过滤条件": operator and date range of the log viewer's filter or delete (LogFilterMode).
class Tfrm_sjlog1 : public Form {
    Q_OBJECT
public:
    explicit Tfrm_sjlog1(QWidget* parent = nullptr);

    void FormShow() override;
    void BitBtn1Click();  // 确定
    void BitBtn2Click();  // 取消

    QComboBox* ComboBox1;  // operator, or "全体人员"
    QDateEdit* DateTimePicker1;  // from
    QDateEdit* DateTimePicker2;  // to (the whole day)
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
