/*
 * Sets up the sales delivery window and keeps its header amounts. The constructor describes the
 * document to OrderFulfilmentWindow, including the dialog from which order lines are picked. After
 * that the base class works through the overrides, which zero the amounts of a new delivery,
 * recompute them from the line grid and supply the print values.
 */
#include "Tfrm_xsd.h"

#include "Arithmetic.h"
#include "DataSource.h"
#include "Grid.h"
#include "Query.h"
#include "SalesFields.h"
#include "SalesRules.h"
#include "Tdm.h"

Tfrm_xsd::Tfrm_xsd(QWidget* parent) : OrderFulfilmentWindow(parent)
{
    namespace S = SalesFields;
    DocumentConfig c;
    c.kind = QStringLiteral("10");
    c.kindName = QStringLiteral("销售出库单");
    c.prefix = QStringLiteral("XS");
    c.rightStem = QStringLiteral("0202");
    c.key = QStringLiteral("xsd");
    c.caption = QStringLiteral("销售出库单");
    c.header = dm->query(QStringLiteral("ado_xsd"));
    c.lines = dm->query(QStringLiteral("ado_xsdmx"));
    c.headerSource = new DataSource(c.header, this);
    c.lineSource = new DataSource(c.lines, this);
    c.partnerKind = 1;
    c.headerFields = S::goodsHeader(QStringLiteral("收款帐户："), QStringLiteral("收款金额："));
    c.footerFields = S::goodsFooter();
    c.lineColumns = S::goodsColumns(false);
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::Outbound;
    // Without the stock warning goods can be chosen before the warehouse.
    c.lineRules.ellipsisNeedsWarehouse = false;
    c.buttons = S::goodsToolbar(true);
    // The two messages belong together: an account without an amount is refused, and so is an
    // amount without an account.
    c.saveChecks = S::goodsSaveChecks(QStringLiteral("skje"), QStringLiteral("收款帐户已选，收款金额不能为空！"),
                                      QStringLiteral("收款金额已输入,请选择收款帐户！"));
    c.rules = SalesRules::delivery();
    c.focusField = QStringLiteral("wldw");
    c.relatedReports = QStringList{QStringLiteral("Tfrm_xshzb"), QStringLiteral("Tfrm_xsmxb")} + S::receivableReports()
                       + S::stockReports() + S::accountReports();
    // The pick settings name the order progress to update, the dialog Tfrm_xsddxz and the message
    // asking for a customer. They are given before setupDocument runs.
    setOrderPick({OrderProgress::sales(), QStringLiteral("Tfrm_xsddxz"), QStringLiteral("请选择客户！")});
    setupDocument(c);
}

void Tfrm_xsd::onShow()
{
    loadAccountList();
}

void Tfrm_xsd::newHeaderDefaults()
{
    Query* h = config().header;
    // Starting from 0 gives the amounts a number even before computeAmounts has run.
    for (const char* f : {"skje", "skje1", "skje2", "skje3", "je"})
        h->setValue(QLatin1String(f), 0);
    h->setValue(QStringLiteral("sppddh"), QString());
}

void Tfrm_xsd::computeAmounts()
{
    Query* h = config().header;
    // The document total is the sum of the lines' hsje, rounded as money: lines of 10.10 and 20.25
    // give 30.35.
    h->setValue(QStringLiteral("je"), roundMoney(DBGridEh1->fieldSum(QStringLiteral("hsje"))));
    // Money received on the spot counts as settled, so skje 30 gives skje2 30. This replaces
    // whatever skje2 held, so it must not run on a delivery whose skje2 a collection has since
    // raised.
    h->setValue(QStringLiteral("skje2"), h->field(QStringLiteral("skje")).asFloat());
}

PrintVariableList Tfrm_xsd::printVariables()
{
    return partnerPrintVariables({{"收款帐户", "yhzh"}, {"收款金额", "skje"}, {"单据日期", "rq"}, {"单据编号", "dh"},
                                  {"部门", "bm"}, {"经办人", "jbr"}, {"仓库", "ck"}, {"制单人", "zdr"},
                                  {"审核人", "shr"}, {"备注", "bz"}});
}
