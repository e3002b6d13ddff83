#pragma once
#include "DocumentWindow.h"

// What tells the other-income document from the other-expense document.
struct CashItemKind {
    QString kind;          // "20"
    QString kindName;      // the lines' djlxmc, "其他收入"
    QString caption;       // "其他收入单"
    QString prefix;        // "QS"
    QString rightStem;     // "0601"
    QString key;           // picker, display-format and print key, "qtsrd"
    QString dataSet;       // header dataset of the data module, "ado_qtsrd" (lines: + "mx")
    QString accountLabel;  // "收款帐户："
    QString itemTitle;     // "收入项目"
};

// The other income and other expense documents: money into or out of one cash or bank account
// for reasons other than trade. A header naming the account, with one line per income or expense
// item and its amount; the header's amount is the sum of the lines.
class CashItemDocument : public DocumentWindow {
    Q_OBJECT
public:
    static CashItemKind income();
    static CashItemKind expense();

    const CashItemKind& cashKind() const { return m_kind; }

protected:
    CashItemDocument(const CashItemKind& kind, QWidget* parent = nullptr);

    void newHeaderDefaults() override;
    void computeTotals() override;
    PrintVariableList printVariables() override;
    QList<Query*> printDataSets() override;
    void onShow() override;

private:
    CashItemKind m_kind;
};
