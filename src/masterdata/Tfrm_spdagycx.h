#pragma once
#include "Form.h"

class DataSource;
class Grid;
class Query;
class QLineEdit;
class QPushButton;

// 商品档案查询: the goods picker of the report filter dialogs. The chosen goods' name (and, where
// the dialog keeps one, its code) goes into whichever of its dialogs is on screen.
class Tfrm_spdagycx : public Form {
    Q_OBJECT
public:
    explicit Tfrm_spdagycx(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // search text
    QPushButton* BitBtn8;  // search
    Grid* DBGridEh1;
    QPushButton* BitBtn1;  // 选取
    QPushButton* BitBtn2;  // 取消
    Query* ado_spdagycx;
    DataSource* ds_spdagycx;

    void Edit1Change();
    void BitBtn8Click();
    void DBGridEh1KeyDown();  // Backspace
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;

private:
    void search(bool withBarcode);
};
