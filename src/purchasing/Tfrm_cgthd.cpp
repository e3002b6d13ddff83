/*
 * Sets up the purchase return window and supplies what is particular to a return. The constructor
 * describes fields, line columns, checks and rules in one DocumentConfig and passes it to
 * setupDocument; the overrides then work on the same header query through config(). Two amounts
 * stay apart: je is the value of the returned goods, summed from the lines, and fkje is the refund
 * typed by the user.
 */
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
    c.failedSaveMessage = QStringLiteral("存盘失败！");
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
    // A return takes goods out of the warehouse, so its lines are checked against stock as
    // outbound ones.
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::Outbound;
    // Without the stock warning the goods window opens without a warehouse too.
    c.lineRules.ellipsisNeedsWarehouse = false;
    c.buttons = P::goodsToolbar(false);
    // Account and refund belong together: the two messages cover an account without an amount and
    // an amount without an account. A return with neither has no refund.
    c.saveChecks = P::goodsSaveChecks(QStringLiteral("fkje"), QStringLiteral("收款帐户已选，收款金额不能为空！"),
                                      QStringLiteral("收款金额已输入,请选择收款帐户！"), true);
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

// The amounts start at 0 rather than null, so that a return saved without a refund still holds
// numbers in them.
void Tfrm_cgthd::newHeaderDefaults()
{
    Query* h = config().header;
    for (const char* f : {"fkje", "fkje1", "fkje2", "fkje3", "je"})
        h->setValue(QLatin1String(f), 0);
    h->setValue(QStringLiteral("sppddh"), QString());
}

// Sums the tax-inclusive line amounts hsje into je and copies the refund to fkje2. With lines of
// 100.10 and 50.25 and a refund of 50, je becomes 150.35 and fkje2 becomes 50. Any edit of je by
// other means is overwritten here.
void Tfrm_cgthd::computeTotals()
{
    Query* h = config().header;
    h->setValue(QStringLiteral("je"), roundMoney(DBGridEh1->fieldSum(QStringLiteral("hsje"))));
    h->setValue(QStringLiteral("fkje2"), h->field(QStringLiteral("fkje")).asFloat());
}

// The left text of a pair names the print variable, the right one the header field it is read
// from. Both are plain strings, so a renamed field is not noticed by the compiler.
PrintVariableList Tfrm_cgthd::printVariables()
{
    return partnerPrintVariables({{"收款帐户", "yhzh"}, {"收款金额", "fkje"}, {"单据日期", "rq"}, {"单据编号", "dh"}, {"部门", "bm"},
                                  {"经办人", "jbr"}, {"仓库", "ck"}, {"制单人", "zdr"}, {"审核人", "shr"}, {"备注", "bz"}});
}
