/*
 * Sets up the sales order window and supplies its totals and default prices. The constructor hands
 * one configuration to OrderDocumentWindow, which then calls the overrides for a new order's
 * defaults, the total, the price of a line and the print values. The same skje field that holds
 * money received on a delivery holds the deposit here, hence its label 预收金额.
 */
#include "Tfrm_xsdd.h"

#include "Arithmetic.h"
#include "DataSource.h"
#include "Grid.h"
#include "Query.h"
#include "SalesFields.h"
#include "SalesRules.h"
#include "Stock.h"
#include "Tdm.h"

Tfrm_xsdd::Tfrm_xsdd(QWidget* parent) : OrderDocumentWindow(parent)
{
    namespace S = SalesFields;
    DocumentConfig c;
    c.kind = QStringLiteral("09");
    c.kindName = QStringLiteral("销售订单");
    c.prefix = QStringLiteral("XD");
    c.rightStem = QStringLiteral("0201");
    c.key = QStringLiteral("xsdd");
    c.caption = QStringLiteral("销售订单");
    c.failedSaveMessage = QStringLiteral("存盘失败！");
    c.header = dm->query(QStringLiteral("ado_xsdd"));
    c.lines = dm->query(QStringLiteral("ado_xsddmx"));
    c.headerSource = new DataSource(c.header, this);
    c.lineSource = new DataSource(c.lines, this);
    c.partnerKind = 1;
    c.headerFields = S::goodsHeader(QStringLiteral("收款帐户："), QStringLiteral("预收金额："));
    c.footerFields = S::goodsFooter();
    c.lineColumns = S::goodsColumns(true);
    // An order takes goods whatever its warehouse; it counts no stock.
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::None;
    c.lineRules.warehouseGate = false;
    c.lineRules.ellipsisNeedsWarehouse = false;
    c.buttons = S::goodsToolbar(false);
    // Account and deposit must be given together or both left out; each message covers one half
    // being absent.
    c.saveChecks = S::goodsSaveChecks(QStringLiteral("skje"), QStringLiteral("收款帐户已选，收款金额不能为空！"),
                                      QStringLiteral("收款金额已输入,请选择收款帐户！"));
    // Tfrm_xsddlb takes the same rules, so an order meets the same conditions in the window and in
    // the list.
    c.rules = SalesRules::order();
    c.focusField = QStringLiteral("wldw");
    // Tfrm_xsd also lists the stock reports here; an order leaves them out because it moves no
    // stock.
    c.relatedReports = QStringList{QStringLiteral("Tfrm_xsddhzb"), QStringLiteral("Tfrm_xsddmxb")}
                       + S::receivableReports() + S::accountReports();
    setupOrder(c);
}

void Tfrm_xsdd::onShow()
{
    loadAccountList();
}

void Tfrm_xsdd::newHeaderDefaults()
{
    Query* h = config().header;
    // An amount of 0 stands for an order without a deposit.
    h->setValue(QStringLiteral("skje"), 0);
    h->setValue(QStringLiteral("je"), 0);
    h->setValue(QStringLiteral("sppddh"), QString());
}

void Tfrm_xsdd::computeTotals()
{
    // The order total is the rounded sum of the lines' hsje, so lines of 99.50 and 0.50 give 100.
    // The deposit does not reduce it.
    config().header->setValue(QStringLiteral("je"), roundMoney(DBGridEh1->fieldSum(QStringLiteral("hsje"))));
}

double Tfrm_xsdd::defaultLinePrice(const QString& code)
{
    // The price of the goods on the customer's newest order for the same warehouse.
    Query* h = config().header;
    // Customer and warehouse are read from the header at the time of the call, so changing either
    // can change the price offered for the next line. The lookup is given two queries of dm to
    // work with; a caller should not count on rows it left in them.
    return LastUnitPrice(dm->ado_cx, dm->ado_cx1, h->str(QStringLiteral("wlid")), code, QStringLiteral("09"),
                         QStringLiteral("10"), h->str(QStringLiteral("ckid")));
}

PrintVariableList Tfrm_xsdd::printVariables()
{
    return partnerPrintVariables({{"收款帐户", "yhzh"}, {"预收金额", "skje"}, {"单据日期", "rq"}, {"单据编号", "dh"},
                                  {"部门", "bm"}, {"经办人", "jbr"}, {"仓库", "ck"}, {"制单人", "zdr"},
                                  {"审核人", "shr"}, {"备注", "bz"}});
}
