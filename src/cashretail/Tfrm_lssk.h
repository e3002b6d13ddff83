#pragma once
#include "Form.h"

#include <QPointer>

class PosSession;
class QLabel;
class QLineEdit;

// Puts the rule of the counter's number boxes on an edit: digits (and the point of an amount) are
// typed; any other character says "请输入数字！" and clears the edit; what is pasted or dropped
// meets the same rule, refused whole.
void GuardCounterNumber(QLineEdit* edit, bool point);

// 零售收款(ESC取消): the amount due, the tender typed, the change. Enter with a tender that
// covers the amount (compared in cents) writes the sale and starts the next one.
class Tfrm_lssk : public Form {
    Q_OBJECT
public:
    explicit Tfrm_lssk(QWidget* parent = nullptr);
    // The sale to pay, and the counter's window, which takes the keyboard when the sale is paid.
    void setSession(PosSession* session, QWidget* counter = nullptr)
    {
        m_session = session;
        m_counter = counter;
    }

    QLabel* Label11;   // 应收金额
    QLineEdit* Edit1;  // 收款金额
    QLabel* Label12;   // 找零

    void Edit1Change();
    void Edit1Enter();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PosSession* m_session = nullptr;
    QPointer<QWidget> m_counter;
};
