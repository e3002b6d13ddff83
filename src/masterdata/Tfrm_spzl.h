#pragma once
#include "Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Query;
class RecordBinder;
class Tfrm_spda;

// 商品资料: the editor of one goods, bound to the current row of the goods list ado_spda. An add
// or a change of the goods window lasts as long as this editor is open.
class Tfrm_spzl : public Form {
    Q_OBJECT
public:
    explicit Tfrm_spzl(QWidget* parent = nullptr);

    QLineEdit* DBEditEh1;  // 商品编号
    QLineEdit* spmcEdit;
    QComboBox* dwBox;
    QLineEdit* ggEdit;
    QLineEdit* txmEdit;
    QLineEdit* cbdjEdit;
    QLineEdit* xsdjEdit;
    QComboBox* DBLookupComboboxEh1;  // 所属分类
    QLineEdit* bzEdit;
    QTabWidget* PageControl1;
    QWidget* unitPage;   // 多计量单位
    QWidget* stockPage;  // 安全库存
    QComboBox* sdwBox;
    QLineEdit* sbzEdit;
    QComboBox* bdwBox;
    QLineEdit* bbzEdit;
    QLineEdit* maxkcEdit;
    QLineEdit* minkcEdit;
    QPushButton* BitBtn1;  // 保存
    QPushButton* BitBtn2;  // 清屏
    QPushButton* BitBtn3;  // 关闭

    // Loads the lists and sets which fields can be edited.
    void xg();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    Tfrm_spda* goods() const;
    bool adding() const;
    bool changing() const;
    void backToBrowse();

    Query* ado_spda;
    Query* ado_dw1;
    Query* ado_fl;
    RecordBinder* m_binder;
};
