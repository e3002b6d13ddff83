#pragma once
#include "Form.h"

class QLineEdit;

// 锁屏: covers the counter until the operator's password is typed. No close box; Esc and closing
// do nothing; no attempt limit.
class Tfrm_lw : public Form {
    Q_OBJECT
public:
    explicit Tfrm_lw(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // 口令

    // Placed over the whole of the given window.
    void cover(QWidget* window);
    void Edit1Enter();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_unlocked = false;
};
