#pragma once
#include "AllocationLines.h"
#include "DocumentWindow.h"

class QPushButton;
namespace Ledger {
struct Book;
}

// What one settling document shows and checks: a payment or collection whose total is the money
// moved through an account now, the advance taken from the partner's order deposits and a
// discount, allocated by its lines to the partner's open goods documents and returns.
struct SettlementConfig {
    QString kind;        // "08"
    QString kindName;    // "采购付款单"
    QString prefix;      // "FK"
    QString rightStem;   // "0104"
    QString key;         // "cgfkd"
    QString headerQuery; // "ado_cgfkd"
    QString linesQuery;  // "ado_cgfkdmx"
    int partnerKind = 0;
    DocumentField partner;                // the supplier or customer box
    QString partnerMissingMessage;        // 选单 without a partner
    QString accountLabel;                 // "付款帐户："
    QString accountMissingMessage;        // "付款帐户不能为空，请选择！"
    QString amountMissingMessage;         // "请输入付款金额！"
    QString noLinesMessage;               // "单据体不能为空，请选择应付款采购单！"
    // The header's amounts: field and label.
    QPair<QString, QString> paid;         // fkje 付款金额
    QPair<QString, QString> offset;       // yfcd 预付抵应付
    QPair<QString, QString> discount;     // cgzr 采购折让
    QPair<QString, QString> total;        // je 付款合计
    QPair<QString, QString> balance;      // yfkye 应付款余额
    QPair<QString, QString> advance;      // yfkye1 预付款余额
    QStringList zeroOnNew;                // further amounts a new document starts at 0 ("fkje1", "wfkje")
    QString openTitle;                    // "未付款金额"
    QString amountTitle;                  // "本次付款"
    QString offsetTooLargeMessage;        // "预付抵应付款不能大于预付款余额！"
    QString zeroTotalMessage;             // "付款合计不能为0！"
    QString totalMismatchMessage;         // "付款合计：[%1] 不等于本次付款合计：[%2]"
    // The kinds the balances sum: opening balances, goods documents, returns, order deposits
    // (with the field of their deposit) and other receipts or payments.
    QString openingKind;
    QString goodsKind;
    QString returnKind;
    QString depositKind;
    QString depositField;
    QString otherKind;
    // The ledger of the partners' balances whose reports show what the partner owes or is owed: the
    // balances count only the documents it counts (none left out without one).
    const Ledger::Book* ledger = nullptr;
    QStringList relatedReports;
    DocumentRules rules;
    AllocationConfig allocations;
    // The print variables after the partner's: name and field of the editor shown.
    QList<QPair<QString, QString>> printFields;
};

// The window of a settling document: the header amounts and their total, the partner's balances,
// the allocation lines with their pick and 自动分配. A save, change or delete keeps the settled
// amount of every document it names in step, inside its own transaction.
class SettlementWindow : public DocumentWindow {
    Q_OBJECT
public:
    explicit SettlementWindow(QWidget* parent = nullptr);

    AllocationLines* allocations() const { return m_allocations; }
    const SettlementConfig& settlement() const { return m_settlement; }

    // The partner's balance and advance balance, from every stored document of the partner.
    void RefreshPartnerBalance();
    // The settled and open amounts of every line, from the stored documents.
    void RefreshAllocationLines();
    // 选单: the pick of the documents to settle.
    void ToolButton8Click() override;
    // 自动分配
    void BitBtn15Click();

    QPushButton* BitBtn15 = nullptr;

protected:
    void setupSettlement(const SettlementConfig& config);

    void newHeaderDefaults() override;
    bool checkHeader() override;
    bool checkLines() override;
    void computeTotals() override;
    void afterWrite() override;
    PrintVariableList printVariables() override;
    void onShow() override;
    void onEditStateApplied() override;
    void onLinesLoaded() override;
    bool writeDocument() override;

private:
    // The total of the three amounts as their editors show them, in the total's editor.
    void showTotal();
    // The header's total from the three amounts it holds.
    void storeTotal();
    // A new document whose partner changed after its pick: the lines of the documents of another
    // partner go.
    void dropOtherPartnersLines();
    // The three amounts as typed into the header.
    void takeTypedAmounts();
    // What this document may take from the partner's advances: the deposits of its orders less
    // what the other settling documents have offset.
    double advanceAvailable() const;

    SettlementConfig m_settlement;
    AllocationLines* m_allocations = nullptr;
    double m_offsetBefore = 0;  // the advance offset as stored before the save (a change)
    QString m_partnerSeen;      // the partner of the header when it last changed
};
