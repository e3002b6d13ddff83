#pragma once
#include "DocumentRules.h"
#include "Form.h"

#include <QList>
#include <functional>
#include <initializer_list>

class DataSource;
class DocumentWindow;
class Grid;
class QToolButton;
class Query;

// One column of a document list (after the tick column 选择).
struct ListColumn {
    QString field;
    QString title;
    int width = 80;
    bool sum = false;
    QString picture;  // "#,##0.00" for amounts
    QString dateFormat;  // "yyyy-MM-dd": a date (and time) shown as a date
    bool tick = false;   // a 0/1 flag shown as a check box
};

// What makes one kind's document list.
struct DocumentListConfig {
    QString kind;          // "07"
    QString caption;       // "采购退货单列表"
    QString key;           // grid and print key, "cgthdlb"
    QString rightStem;     // "0103": 01 新增, 02 删除, 03 修改, 05 审核/反审, 06 查询 (applied at login)
    QString order;         // "rq, dh" or "rq, id"
    QString logTitle;      // written when a new document is started, "进入采购退货单列表"
    QString queryLogTitle; // written when the query dialog opens; empty: none
    QString auditedDeleteMessage = QStringLiteral("单据已审核，不能删除！");
    QString documentWindow;  // class name of the document window ("Tfrm_cgthd")
    QString queryDialog;     // class name of the query dialog ("Tfrm_cgthdcx")
    Query* header = nullptr;  // shared with the document window
    DataSource* headerSource = nullptr;
    bool hasLines = true;
    QList<ListColumn> columns;
    // The change and delete rules of the kind, the same as its document window's.
    DocumentRules rules;
    // The tick column 选择 with 全选, 不选, 审核 and 反审; and the 格式 button.
    bool ticks = true;
    bool formatButton = true;
    // Where set, the footer shows this text under the first column and the row count under the
    // second ("记录数："); otherwise the count stands under the number.
    QString countCaption;
    // The list's own opening of its headers; empty: every document of the kind in ywhz.
    std::function<void(Query& header)> open;
    // The list's own delete of the current document (asked and checked before); empty: the
    // kind's delete of DocumentRuleChecks.
    std::function<bool(Query& header)> remove;
    // A button of the list's own after 修改: name, caption, the right that governs it, handler.
    struct Button {
        QString name;
        QString caption;
        QString right;
        std::function<void()> handler;
    };
    QList<Button> ownButtons;
};

// A document list: the headers of one kind, the way into its document window (new, change, view),
// delete, batch audit and un-audit of the ticked rows, its query dialog, print and display format.
// Its buttons are governed by the rights applied at login; its handlers check no right themselves.
class DocumentListWindow : public Form {
    Q_OBJECT
public:
    explicit DocumentListWindow(QWidget* parent = nullptr);
    const DocumentListConfig& config() const { return m_config; }
    DocumentWindow* documentWindow() const;

    void ToolButton1Click();   // 新增
    void ToolButton2Click();   // 删除
    void ToolButton3Click();   // 修改
    void ToolButton4Click();   // 查询
    void ToolButton6Click();   // 全选
    void ToolButton7Click();   // 不选
    void ToolButton8Click();   // 审核
    void ToolButton9Click();   // 反审
    void ToolButton11Click();  // 打印
    void ToolButton12Click();  // 格式
    void ToolButton13Click();  // 退出
    void DBGridEh1DblClick();  // view

    // Reopens the list with every document of the kind.
    void reload();

    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QToolButton* ToolButton4 = nullptr;
    QToolButton* ToolButton6 = nullptr;
    QToolButton* ToolButton7 = nullptr;
    QToolButton* ToolButton8 = nullptr;
    QToolButton* ToolButton9 = nullptr;
    QToolButton* ToolButton11 = nullptr;
    QToolButton* ToolButton12 = nullptr;
    QToolButton* ToolButton13 = nullptr;
    Grid* DBGridEh1 = nullptr;

protected:
    void setupList(const DocumentListConfig& config);
    void FormShow() override;
    // A closed list gives up its rows; shown again, it reads them anew.
    void hideEvent(QHideEvent* event) override;

private:
    void batchAudit(bool audit);
    bool currentRow() const;
    // True when the header dataset is open and has every one of the columns.
    bool hasColumns(std::initializer_list<const char*> fields) const;

    DocumentListConfig m_config;
};
