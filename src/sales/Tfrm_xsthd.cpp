/*
 * Describes the sales return to the document base class and supplies what is particular to it. The
 * constructor fills the config and hands it to setupDocument; the overrides then give a new header
 * its starting values, derive the totals from the lines and name the printed fields. They reach
 * the header through config(), so they rely on that setup having run.
 */
#include "Tfrm_xsthd.h"

#include "Arithmetic.h"
#include "DataSource.h"
#include "Grid.h"
#include "Query.h"
#include "SalesFields.h"
#include "SalesRules.h"
#include "Tdm.h"

Tfrm_xsthd::Tfrm_xsthd(QWidget* parent) : DocumentWindow(parent)
{
    namespace S = SalesFields;
    DocumentConfig c;
    c.kind = QStringLiteral("11");
    c.kindName = QStringLiteral("销售退货单");
    c.prefix = QStringLiteral("XT");
    c.rightStem = QStringLiteral("0203");
    c.key = QStringLiteral("xsthd");
    c.caption = QStringLiteral("销售退货单");
    c.failedSaveMessage = QStringLiteral("存盘失败！");
    c.header = dm->query(QStringLiteral("ado_xsthd"));
    c.lines = dm->query(QStringLiteral("ado_xsthdmx"));
    c.headerSource = new DataSource(c.header, this);
    c.lineSource = new DataSource(c.lines, this);
    c.partnerKind = 1;
    c.headerFields = S::goodsHeader(QStringLiteral("付款帐户："), QStringLiteral("付款金额："));
    c.footerFields = S::goodsFooter();
    c.lineColumns = S::goodsColumns(true);
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::Inbound;
    // Without the stock warning goods can be chosen before the warehouse.
    c.lineRules.ellipsisNeedsWarehouse = false;
    c.buttons = S::goodsToolbar(false);
    // Refund account and amount belong together: an account without an amount brings the first
    // message, an amount of 50 without an account the second.
    c.saveChecks = S::goodsSaveChecks(QStringLiteral("skje"), QStringLiteral("付款帐户已选，付款金额不能为空！"),
                                      QStringLiteral("付款金额已输入,请选择付款帐户！"));
    c.rules = SalesRules::salesReturn();
    c.focusField = QStringLiteral("wldw");
    c.relatedReports = S::receivableReports() + S::stockReports() + S::accountReports();
    // Called from this constructor and not from the base's, so virtual calls made during setup
    // already reach the overrides below.
    setupDocument(c);
}

void Tfrm_xsthd::onShow()
{
    loadAccountList();
}

void Tfrm_xsthd::newHeaderDefaults()
{
    Query* h = config().header;
    // The amounts start as real zeros, so a new return has numbers in them before any line or
    // refund is entered.
    for (const char* f : {"skje", "skje1", "skje2", "skje3", "je"})
        h->setValue(QLatin1String(f), 0);
    h->setValue(QStringLiteral("sppddh"), QString());
}

void Tfrm_xsthd::computeTotals()
{
    Query* h = config().header;
    // The line amounts are added first and rounded once as a sum, which keeps the small tails of
    // floating-point addition out of the stored total.
    h->setValue(QStringLiteral("je"), roundMoney(DBGridEh1->fieldSum(QStringLiteral("hsje"))));
    // skje2 follows skje on each run, so a value written to it elsewhere lasts only until the next
    // one.
    h->setValue(QStringLiteral("skje2"), h->field(QStringLiteral("skje")).asFloat());
}

PrintVariableList Tfrm_xsthd::printVariables()
{
    return partnerPrintVariables({{"付款帐户", "yhzh"}, {"付款金额", "skje"}, {"单据日期", "rq"}, {"单据编号", "dh"},
                                  {"部门", "bm"}, {"经办人", "jbr"}, {"仓库", "ck"}, {"制单人", "zdr"},
                                  {"审核人", "shr"}, {"备注", "bz"}});
}
