#pragma once
#include "Form.h"

#include <QPointer>

class AllocationLines;
class DataSource;
class Grid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class Query;

// What one allocation pick dialog shows.
struct AllocationPickConfig {
    QString caption;          // "选择采购入库单"
    QString partnerLabel;     // "供应商："
    QString partnerTitle;     // the partner column's title ("供应商")
    QString settledTitle;     // "已结算金额"
    QString openTitle;        // "未结算金额"
};

// The pick of an allocating document: the documents of its partner (named as the document names
// it) that are not fully settled, with their totals, settled and open amounts (a return's total
// and open amount negative), found by date, number, department and handler. "确定" appends the
// ticked ones that are not on the lines yet. A document that the change in progress has taken off
// the lines is offered with what the change released.
class AllocationPickDialog : public Form {
    Q_OBJECT
public:
    explicit AllocationPickDialog(QWidget* parent = nullptr);

    // The lines the choice goes into (set by the document's 选单 before showing).
    void setAllocations(AllocationLines* lines);
    // What showing does: the partner, the current period, the lists, no result.
    void prepare();

    void BitBtn1Click();  // 查询
    void BitBtn2Click();  // 全选
    void BitBtn3Click();  // 全不选
    void BitBtn4Click();  // 确定
    void BitBtn5Click();  // 取消

    QLineEdit* DBEditEh1 = nullptr;  // partner (fixed)
    QComboBox* ComboBox1 = nullptr;  // 部门
    QLineEdit* DBEditEh2 = nullptr;  // 单号
    QComboBox* ComboBox2 = nullptr;  // 经办人
    QDateEdit* DBDateTimeEditEh1 = nullptr;
    QDateEdit* DBDateTimeEditEh2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    Grid* DBGridEh1 = nullptr;
    Query* ado_pick = nullptr;
    DataSource* ds_pick = nullptr;

protected:
    void setupPick(const AllocationPickConfig& config);
    void FormShow() override;

private:
    void tickAll(bool ticked);
    // The amounts and their sums take the pictures of the line columns they fill.
    void showAmountsAsTheLines();

    AllocationPickConfig m_config;
    QPointer<AllocationLines> m_lines;
};
