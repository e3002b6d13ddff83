#pragma once
#include "Form.h"

class PosSession;
class QLineEdit;

// 删除(ESC取消): deletes the counter's line with the number typed (the grid's 序号).
class Tfrm_deljl : public Form {
    Q_OBJECT
public:
    explicit Tfrm_deljl(QWidget* parent = nullptr);
    void setSession(PosSession* session) { m_session = session; }

    QLineEdit* Edit1;  // 行号

    void Edit1Enter();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PosSession* m_session = nullptr;
};
