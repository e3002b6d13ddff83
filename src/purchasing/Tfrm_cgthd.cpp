#include "Tfrm_cgthd.h"

#include "Arithmetic.h"
#include "DataSource.h"
#include "Grid.h"
#include "PurchaseFields.h"
#include "PurchaseRules.h"
#include "Query.h"
#include "Tdm.h"

Tfrm_cgthd::Tfrm_cgthd(QWidget* parent) : DocumentWindow(parent)
{
    namespace P = PurchaseFields;
    DocumentConfig c;
    c.kind = QStringLiteral("07");
    c.kindName = QStringLiteral("采购退货单");
    c.prefix = QStringLiteral("CT");
    c.rightStem = QStringLiteral("0103");
    c.key = QStringLiteral("cgthd");
    c.caption = QStringLiteral("采购退货单");
    c.header = dm->query(QStringLiteral("ado_cgthd"));
    c.lines = dm->query(QStringLiteral("ado_cgthdmx"));
    c.headerSource = new DataSource(c.header, this);
    c.lineSource = new DataSource(c.lines, this);
    c.partnerKind = 0;
    c.headerFields = {P::number(),
                      P::date(),
                      P::supplier(QStringLiteral("BitBtn1")),
                      P::department(QStringLiteral("BitBtn2")),
                      P::handler(QStringLiteral("BitBtn3")),
                      P::warehouse(),
                      P::account(QStringLiteral("收款帐户：")),
                      P::amount(QStringLiteral("DBEditEh6"), QStringLiteral("收款金额："), QStringLiteral("fkje"))};
    c.footerFields = {P::remark(QStringLiteral("DBEditEh7")), P::maker(QStringLiteral("DBEditEh8")),
                      P::auditor(QStringLiteral("DBEditEh9"))};
    c.lineColumns = P::goodsColumns(true);
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::Outbound;
    // Without the stock warning the goods window opens without a warehouse too.
    c.lineRules.ellipsisNeedsWarehouse = false;
    using A = DocumentAction;
    c.buttons = {P::tool(A::New, "ToolButton1"),      P::tool(A::Delete, "ToolButton2"), P::tool(A::Change, "ToolButton3"),
                 P::tool(A::Save, "ToolButton4"),     separator(),
                 P::tool(A::Previous, "ToolButton6"), P::tool(A::Next, "ToolButton7"),   P::tool(A::Audit, "ToolButton8"),
                 separator(),
                 P::tool(A::Format, "ToolButton10"),  P::tool(A::Print, "ToolButton11"), P::tool(A::Exit, "ToolButton12")};
    c.saveChecks = {DocumentCheck::audited(),
                    DocumentCheck::browseState(),
                    DocumentCheck::dateFromOpening(),
                    DocumentCheck::numberEmpty(),
                    DocumentCheck::required(QStringLiteral("wldw")),
                    DocumentCheck::required(QStringLiteral("bm")),
                    DocumentCheck::required(QStringLiteral("jbr")),
                    DocumentCheck::required(QStringLiteral("ck")),
                    DocumentCheck::accountAndAmount(QStringLiteral("fkje"), QStringLiteral("yhzhid"),
                                                QStringLiteral("收款帐户已选，收款金额不能为空！"),
                                                QStringLiteral("收款金额已输入,请选择收款帐户！")),
                    DocumentCheck::noLines(),
                    DocumentCheck::numberTaken(),
                    DocumentCheck::lines()};
    c.rules = PurchaseRules::purchaseReturn();
    c.focusField = QStringLiteral("wldw");
    c.relatedReports = {QStringLiteral("Tfrm_yfhzb"),   QStringLiteral("Tfrm_yfmxb"),   QStringLiteral("Tfrm_zmkchzb"),
                        QStringLiteral("Tfrm_zmkcmxb"), QStringLiteral("Tfrm_sjkchzb"), QStringLiteral("Tfrm_sjkcmxb"),
                        QStringLiteral("Tfrm_szhzb"),   QStringLiteral("Tfrm_szmxb")};
    setupDocument(c);
}

void Tfrm_cgthd::onShow()
{
    loadAccountList();
}

void Tfrm_cgthd::newHeaderDefaults()
{
    Query* h = config().header;
    for (const char* f : {"fkje", "fkje1", "fkje2", "fkje3", "je"})
        h->setValue(QLatin1String(f), 0);
    h->setValue(QStringLiteral("sppddh"), QString());
}

void Tfrm_cgthd::computeTotals()
{
    Query* h = config().header;
    h->setValue(QStringLiteral("je"), roundMoney(DBGridEh1->fieldSum(QStringLiteral("hsje"))));
    h->setValue(QStringLiteral("fkje2"), h->field(QStringLiteral("fkje")).asFloat());
}

PrintVariableList Tfrm_cgthd::printVariables()
{
    PrintVariableList v = PartnerPrintVariables(config().header->str(QStringLiteral("wlid")));
    const auto add = [&](const char* name, const char* field) {
        v << qMakePair(QString::fromUtf8(name), fieldText(QLatin1String(field)));
    };
    add("收款帐户", "yhzh");
    add("收款金额", "fkje");
    add("单据日期", "rq");
    add("单据编号", "dh");
    add("部门", "bm");
    add("经办人", "jbr");
    add("仓库", "ck");
    add("制单人", "zdr");
    add("审核人", "shr");
    add("备注", "bz");
    return v;
}
