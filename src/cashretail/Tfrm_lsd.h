#pragma once
#include "Form.h"
#include "PosSession.h"

class DataSource;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class Grid;
class QLabel;
class QLineEdit;
class QPushButton;

// 零售单（POS）: the retail counter. Worked from the code box by keyboard and scanner: a typed
// code or barcode and Enter adds a line, and the command keys act at once (the box's event filter
// takes them before the line edit sees them). The sale lives in the data module's ado_lsd and
// ado_lsdmx, which the goods picker also appends to; the PosSession does the rest.
class Tfrm_lsd : public Form {
    Q_OBJECT
public:
    explicit Tfrm_lsd(QWidget* parent = nullptr);

    PosSession& session() { return m_session; }

    QLabel* Label1;                          // 零售单 / 零售退货单
    DBDateEdit* DBDateTimeEditEh1;           // rq
    DBEdit* DBEditEh1;                       // dh
    DBEdit* DBEditEh2;                       // 购货单位
    QPushButton* BitBtn9;
    DBEdit* DBEditEh3;                       // 出货仓库
    QPushButton* BitBtn10;
    DBLookupCombo* DBLookupComboboxEh1;      // 收款帐户
    DBEdit* DBEditEh4;                       // 备注
    Grid* DBGridEh1;
    QLineEdit* DBEditEh5;                    // 条码（F5）
    QLineEdit* DBEditEh6;                    // 数量（*）
    QLineEdit* DBEditEh7;                    // 折扣（/）
    QLineEdit* DBEditEh8;                    // 单价（END）
    QPushButton* BitBtn1;                    // 挂单
    QPushButton* BitBtn2;                    // 取单
    QPushButton* BitBtn3;                    // 打印(F9)
    QPushButton* BitBtn4;                    // 退出

    // A key pressed in the code box; true when it was taken as a command.
    bool DBEditEh5KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void BitBtn3Click();
    void BitBtn9Click();
    void BitBtn10Click();
    // Shows the sale's state: the mode, the entry values, the header; focus to the code box.
    void showSale();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sx();
    void say(const PosSession::Outcome& outcome);
    bool ask(const QString& text);
    void pay();
    void suspend();
    void resume();
    void lock();
    void pickGoods();
    void lookUpCustomer();
    void lookUpWarehouse();

    DataSource* m_header;
    DataSource* m_lines;
    PosSession m_session;
};
