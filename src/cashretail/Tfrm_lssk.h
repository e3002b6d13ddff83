#pragma once
#include "Form.h"

class PosSession;
class QLabel;
class QLineEdit;

// Lets digits (and the point, when allowed), Backspace, Enter, Esc and shortcuts into an edit of
// the counter's dialogs; any other character says "请输入数字！" and clears the edit. What is
// pasted or dropped passes the same rule through the edit's NumberValidator.
class PosDigitFilter : public QObject {
    Q_OBJECT
public:
    PosDigitFilter(QLineEdit* edit, bool point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    bool m_point;
};

// 零售收款(ESC取消): the amount due, the tender typed, the change. Enter with a tender that
// covers the amount (compared in cents) writes the sale and starts the next one.
class Tfrm_lssk : public Form {
    Q_OBJECT
public:
    explicit Tfrm_lssk(QWidget* parent = nullptr);
    void setSession(PosSession* session) { m_session = session; }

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
};
