#pragma once
#include "Form.h"

#include <QDate>
#include <QList>
#include <QStringList>

class FilterSql;
class QComboBox;
class QDateEdit;
class QLineEdit;

// The filter rows a report's query dialog can offer.
enum class ReportFilter {
    Department,  // 部门： list of bmda.mc, matched anywhere in the column
    Handler,     // 经办人： list of zyda.xm, matched anywhere
    Warehouse,   // 仓库： list of ckda.mc, matched anywhere
    Supplier,    // 供应商： name (gys) with the partner picker, matched anywhere; the picked code in gys1
    Category,    // 商品分类： the category picker; the picked code and its sub-categories
    GoodsCode,   // 商品编号： typed, matched exactly
    GoodsName,   // 商品名称： with the goods picker, matched exactly
    Maker,       // 制单人： list of users.name, matched anywhere
    Account,     // 帐户： list of yhzh.mc, matched anywhere
    AccountName, // 帐户名称： list of yhzh.mc, each with its code (accountCode)
    ItemType,    // 收支类型： "其他收入" or "其他支出"
    ItemName,    // 收支项目： list of szfl.flmc, each with its code (itemCode)
    ToWarehouse, // 转入仓： a second list of ckda.mc, matched anywhere
    Text,        // a typed edit (the row's name and label), matched anywhere
    Choice,      // a list (the row's name and label) of fixed items or of the first column of a
                 // select, matched anywhere
    Picked,      // a typed edit (the row's name and label) with the browse button "BitBtn3", which
                 // opens the row's picker window with PickTarget := the row's pickTarget; matched anywhere
};

// One filter row: what it filters and the column its condition compares.
struct ReportFilterRow {
    ReportFilter filter;
    QString column;  // "bm", "b.bm"; empty for a row that only collects (the supplier's code)
    QString label = {};  // a caption other than the filter's own ("发出仓：")
    QString name = {};   // the object name of the row's edit or list, where not the filter's own
    QStringList items = {};  // Choice: the fixed items
    QString select = {};     // Choice: the select whose first column gives the items
    QString picker = {};     // Picked: the class name of the picker window
    QString pickTarget = {}; // Picked: the PickTarget it is opened with
};

// What makes one report's query dialog.
struct ReportQueryConfig {
    QList<ReportFilterRow> rows;  // in screen order, two to a line after the dates
    bool raiseFromDate = true;    // a from-date before the opening date becomes the opening date
    bool supplierCode = false;    // the supplier picker also writes the code into the hidden gys1
    int partnerKind = 0;          // PartnerKind for the partner picker
    QString fromName = QStringLiteral("DBDateTimeEditEh1");
    QString toName = QStringLiteral("DBDateTimeEditEh2");
    // The partner row's caption and the names of the partner, category and goods edits, where the
    // pickers write; a code edit's name adds a hidden edit that its picker writes the code into,
    // emptied with the name.
    QString partnerLabel = QStringLiteral("供应商：");
    QString handlerLabel = QStringLiteral("经办人：");
    QString partnerEdit = QStringLiteral("gys");
    QString partnerCodeEdit = QStringLiteral("gys1");
    QString categoryEdit = QStringLiteral("spfl");
    QString categoryCodeEdit;
    QString goodsEdit = QStringLiteral("spmc");
    QString goodsCodeEdit;
    QString goodsCodeTypedEdit = QStringLiteral("spbh");
    // The department, handler and warehouse lists carry each name's code (code()); warehouseCodes
    // gives the warehouse list alone its codes (warehouseCode()).
    bool codedChoices = false;
    bool warehouseCodes = false;
};

// The query dialog "查询" of a report: a date range and the configured filter rows. On showing, the
// dates are the period of the working date and every filter is empty; "确定" raises the from-date to
// the opening date, then runs the window's own query, which reads the filters through addFilters
// (each bound, in the rows' order) and the values; the dialog closes when the query ran.
class ReportQueryDialog : public Form {
    Q_OBJECT
public:
    explicit ReportQueryDialog(QWidget* parent = nullptr);
    const ReportQueryConfig& config() const { return m_config; }

    void BitBtn1Click();  // 确定
    void BitBtn2Click();  // 取消
    void BitBtn8Click();  // supplier picker
    void BitBtn3Click();  // category picker
    void BitBtn4Click();  // goods picker

    QDate fromDate() const;
    QDate toDate() const;
    // The trimmed text of a filter row ("" when the dialog has none).
    QString text(ReportFilter filter) const;
    // The trimmed text of the row whose edit or list has this object name ("" when none).
    QString value(const QString& name) const;
    // The supplier code the picker wrote (empty when the name was typed or cleared).
    QString supplierCode() const;
    // The code of the account or item whose name the row shows (empty when the name is blank or
    // not in the list).
    QString accountCode() const;
    QString itemCode() const;
    // The code of the department, handler or warehouse the row shows (codedChoices; empty when the
    // name is blank or not in the list), and of the warehouse with warehouseCodes.
    QString code(ReportFilter filter) const;
    QString warehouseCode() const;
    // The codes the category and goods pickers wrote (empty when none was picked or the name was
    // emptied; the category tree's root names no category).
    QString categoryCode() const;
    QString goodsCode() const;
    // Appends the condition of every filled row: " and <column> like :fN" for the texts, a prefix
    // match of the picked category's code, equality for the goods code and name.
    void addFilters(FilterSql& sql) const;

    QDateEdit* dateFrom = nullptr;
    QDateEdit* dateTo = nullptr;
    QComboBox* ComboBox1 = nullptr;  // department
    QComboBox* ComboBox2 = nullptr;  // handler
    QComboBox* ComboBox3 = nullptr;  // warehouse
    QComboBox* ComboBox4 = nullptr;  // maker
    QComboBox* accountBox = nullptr;
    QComboBox* accountNameBox = nullptr;
    QComboBox* itemTypeBox = nullptr;
    QComboBox* itemNameBox = nullptr;
    QLineEdit* gys = nullptr;
    QLineEdit* gys1 = nullptr;  // hidden: the picked supplier's code
    QLineEdit* spfl = nullptr;
    QLineEdit* spbh = nullptr;
    QLineEdit* spmc = nullptr;
    QComboBox* warehouseTo = nullptr;
    QLineEdit* categoryCodeBox = nullptr;  // hidden, with categoryCodeEdit
    QLineEdit* goodsCodeBox = nullptr;     // hidden, with goodsCodeEdit

protected:
    void setupQuery(const ReportQueryConfig& config);
    // Builds and runs the report from the dialog's values; false keeps the dialog open.
    virtual bool runQuery() = 0;
    void FormShow() override;

private:
    QWidget* rowWidget(ReportFilter filter) const;

    ReportQueryConfig m_config;
    QList<QWidget*> m_rowFields;  // the edit or list of each row, in the rows' order
    QString m_categoryCode;  // code of the category picked in this dialog
};
