#pragma once
#include "Form.h"

class DataSource;
class Grid;
class PosSession;

// 挂单/取单: the suspended sales, one row per line. Enter resumes the row's sale on the counter,
// Delete deletes another suspended sale after asking, Esc and every other key close.
class Tfrm_gqd : public Form {
    Q_OBJECT
public:
    explicit Tfrm_gqd(QWidget* parent = nullptr);
    void setSession(PosSession* session) { m_session = session; }

    Grid* DBGridEh1;

    void DBGridEh1KeyDown(int key);

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataSource* m_source;
    PosSession* m_session = nullptr;
};
