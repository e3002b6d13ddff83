#pragma once
#include "Form.h"

#include <QPointer>

class DataSource;
class Grid;
class OrderFulfilmentWindow;
class QComboBox;
class QDateEdit;
class QLineEdit;
class Query;

// What makes one order pick dialog.
struct OrderPickConfig {
    QString caption;        // "选择采购订单"
    QString partnerLabel;   // "供应商："
    QString partnerTitle;   // "供应商": the grid's partner column
    QString numberTitle;    // "采购订单号"
    QString view;           // the open order lines: "cgddmxb" or "xsddmxb" (a fixed name)
};

// Lists the open order lines of the document's partner and copies the ticked ones into the
// document as lines that carry their link, with the quantity still to fulfil (选择采购订单 of the
// purchase receipt, 选择销售订单 of the sales delivery).
class OrderPickDialog : public Form {
    Q_OBJECT
public:
    explicit OrderPickDialog(QWidget* parent = nullptr);

    // The document the choice goes into (set by its 选单 before showing).
    void setDocument(OrderFulfilmentWindow* document);
    // What showing does: the partner, the current period, the department list, no result.
    void prepare();

    void BitBtn1Click();  // 查询
    void BitBtn2Click();  // 全选
    void BitBtn3Click();  // 全不选
    void BitBtn4Click();  // 确定
    void BitBtn5Click();  // 取消

    QLineEdit* DBEditEh1 = nullptr;  // the partner (fixed)
    QComboBox* ComboBox1 = nullptr;  // 部门
    QLineEdit* DBEditEh2 = nullptr;  // 订单号
    QLineEdit* DBEditEh3 = nullptr;  // 商品编号
    QDateEdit* DBDateTimeEditEh1 = nullptr;
    QDateEdit* DBDateTimeEditEh2 = nullptr;
    Grid* DBGridEh1 = nullptr;
    Query* rows = nullptr;  // the listed order lines; ticks stay in memory
    DataSource* rowsSource = nullptr;

protected:
    void setupPick(const OrderPickConfig& config);
    void FormShow() override;

private:
    void tickAll(bool ticked);

    OrderPickConfig m_config;
    QPointer<OrderFulfilmentWindow> m_document;
};
