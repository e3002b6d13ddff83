#pragma once
#include "Form.h"

class DataSource;
class Grid;
class QToolButton;
class Query;

// "显示格式": the stored columns of one window's grid (G.GridFormatKey) with their names, titles
// and whether they show. A row is written as soon as the user leaves it; "保 存" writes the row in
// hand and applies the rows to the window's grid at once; "退 出" drops the row in hand.
class Tfrm_xsgs : public Form {
    Q_OBJECT
public:
    explicit Tfrm_xsgs(QWidget* parent = nullptr);

    Query* ado_xsgs;
    DataSource* ds_xsgs;
    Grid* DBGridEh1;
    QToolButton* ToolButton1;  // "保 存"
    QToolButton* ToolButton2;  // "退 出"

    void ToolButton1Click();
    void ToolButton2Click();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    void writeLeftRow();
    bool writeRows();
    void dropRowInHand();
};
