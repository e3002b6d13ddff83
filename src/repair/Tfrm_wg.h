#pragma once
#include "Form.h"

class QDateEdit;
class QPushButton;

// 完工登记 / 批量完工登记: one completion date, written into the dispatch sheet's current line, or
// into every line from the first (batch). A line never dispatched takes no completion date.
class Tfrm_wg : public Form {
    Q_OBJECT
public:
    explicit Tfrm_wg(QWidget* parent = nullptr);

    // The mode of the next showing: the current line, or every line from the first.
    void setBatch(bool batch);
    bool batch() const { return m_batch; }

    void BitBtn1Click();  // 完工
    void BitBtn2Click();  // 取消

    QDateEdit* DateTimePicker1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void FormShow() override;

private:
    bool m_batch = false;
};
