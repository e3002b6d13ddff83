/*
 * Sets up the purchase order window through a DocumentConfig passed to setupOrder, with overrides
 * for defaults, the total, print values and the suggested price. It resembles the receipt window
 * but moves no stock, so the warehouse checks on its lines are switched off. Header and lines sit
 * in ado_cgdd and ado_cgddmx of dm, and the order list and its query dialog ask for the same
 * header query by name.
 */
#include "Tfrm_cgdd.h"

#include "Arithmetic.h"
#include "DataSource.h"
#include "Grid.h"
#include "PurchaseFields.h"
#include "PurchaseRules.h"
#include "Query.h"
#include "Stock.h"
#include "Tdm.h"

Tfrm_cgdd::Tfrm_cgdd(QWidget* parent) : OrderDocumentWindow(parent)
{
    namespace P = PurchaseFields;
    DocumentConfig c;
    c.kind = QStringLiteral("05");
    c.kindName = QStringLiteral("采购订单");
    c.prefix = QStringLiteral("CD");
    c.rightStem = QStringLiteral("0101");
    c.key = QStringLiteral("cgdd");
    c.caption = QStringLiteral("采购订单");
    c.failedSaveMessage = QStringLiteral("存盘失败！");
    c.header = dm->query(QStringLiteral("ado_cgdd"));
    c.lines = dm->query(QStringLiteral("ado_cgddmx"));
    c.headerSource = new DataSource(c.header, this);
    c.lineSource = new DataSource(c.lines, this);
    c.partnerKind = 0;
    c.headerFields = {P::number(),
                      P::date(),
                      P::supplier(QStringLiteral("BitBtn1")),
                      P::department(QStringLiteral("BitBtn2")),
                      P::handler(QStringLiteral("BitBtn3")),
                      P::warehouse(),
                      P::account(QStringLiteral("付款帐户：")),
                      P::amount(QStringLiteral("DBEditEh6"), QStringLiteral("预付金额："), QStringLiteral("fkje"))};
    c.footerFields = {P::remark(QStringLiteral("DBEditEh7")), P::maker(QStringLiteral("DBEditEh8")),
                      P::auditor(QStringLiteral("DBEditEh9"))};
    // The receipt passes false here; the order's lines also have the closed flag gb to show.
    c.lineColumns = P::goodsColumns(true);
    // An order takes goods whatever its warehouse; it counts no stock.
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::None;
    // With the gate off, lines can be entered before a warehouse is chosen, and the ellipsis works
    // without one as well.
    c.lineRules.warehouseGate = false;
    c.lineRules.ellipsisNeedsWarehouse = false;
    c.buttons = P::goodsToolbar(false);
    c.saveChecks = P::goodsSaveChecks(QStringLiteral("fkje"), QStringLiteral("付款帐户已选，付款金额不能为空！"),
                                      QStringLiteral("付款金额已输入,请选择付款帐户！"));
    // The order list uses the same rule set, so both places must keep taking it from
    // PurchaseRules::order.
    c.rules = PurchaseRules::order();
    c.focusField = QStringLiteral("wldw");
    c.relatedReports = {QStringLiteral("Tfrm_cgddhzb"), QStringLiteral("Tfrm_cgddmxb"), QStringLiteral("Tfrm_yfhzb"),
                        QStringLiteral("Tfrm_yfmxb"),   QStringLiteral("Tfrm_szhzb"),   QStringLiteral("Tfrm_szmxb")};
    // Comes last, because the whole configuration has to be filled before it is handed over.
    setupOrder(c);
}

// Accounts are read at show time, so a window built earlier does not depend on the list as it was
// then.
void Tfrm_cgdd::onShow()
{
    loadAccountList();
}

// Only fkje and je are zeroed; the order does not use the receipt's numbered copies of fkje.
void Tfrm_cgdd::newHeaderDefaults()
{
    Query* h = config().header;
    h->setValue(QStringLiteral("fkje"), 0);
    h->setValue(QStringLiteral("je"), 0);
    h->setValue(QStringLiteral("sppddh"), QString());
}

// The total follows the lines: hsje of 99.90 and 0.10 gives a je of 100.00. The prepayment fkje is
// left alone.
void Tfrm_cgdd::computeTotals()
{
    config().header->setValue(QStringLiteral("je"), roundMoney(DBGridEh1->fieldSum(QStringLiteral("hsje"))));
}

// The lookup uses the header's supplier and warehouse, so both should be chosen before goods are
// entered. It is handed the shared ado_cx and ado_cx1, so a caller should not rely on rows left in
// either.
double Tfrm_cgdd::defaultLinePrice(const QString& code)
{
    // The price of the goods on the supplier's newest order into the same warehouse.
    Query* h = config().header;
    return LastUnitPrice(dm->ado_cx, dm->ado_cx1, h->str(QStringLiteral("wlid")), code, QStringLiteral("05"),
                         QStringLiteral("06"), h->str(QStringLiteral("ckid")));
}

// The same header field fkje is printed as 预付金额 here and as 付款金额 on a receipt, so templates of the
// two are not interchangeable.
PrintVariableList Tfrm_cgdd::printVariables()
{
    return partnerPrintVariables({{"付款帐户", "yhzh"}, {"预付金额", "fkje"}, {"单据日期", "rq"}, {"单据编号", "dh"}, {"部门", "bm"},
                                  {"经办人", "jbr"}, {"仓库", "ck"}, {"制单人", "zdr"}, {"审核人", "shr"}, {"备注", "bz"}});
}
