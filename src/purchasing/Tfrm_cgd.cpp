/*
 * Sets up the purchase receipt window, whose behaviour is mostly described by one DocumentConfig
 * handed to the base class. The constructor fills the configuration and the order pick and then
 * calls setupDocument; after that the base works through the overrides for new-document defaults,
 * amounts and print values. Header and lines live in the queries ado_cgd and ado_cgdmx of dm, and
 * the receipt list and its query dialog ask for the same ado_cgd.
 */
#include "Tfrm_cgd.h"

#include "Arithmetic.h"
#include "DataSource.h"
#include "Grid.h"
#include "PurchaseFields.h"
#include "PurchaseRules.h"
#include "Query.h"
#include "Tdm.h"

Tfrm_cgd::Tfrm_cgd(QWidget* parent) : OrderFulfilmentWindow(parent)
{
    namespace P = PurchaseFields;
    DocumentConfig c;
    c.kind = QStringLiteral("06");
    c.kindName = QStringLiteral("采购入库单");
    c.prefix = QStringLiteral("CG");
    c.rightStem = QStringLiteral("0102");
    c.key = QStringLiteral("cgd");
    c.caption = QStringLiteral("采购入库单");
    // The query comes from dm and is not created here, while the two data sources below are
    // children of this window and go when it goes.
    c.header = dm->query(QStringLiteral("ado_cgd"));
    c.lines = dm->query(QStringLiteral("ado_cgdmx"));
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
                      P::amount(QStringLiteral("DBEditEh6"), QStringLiteral("付款金额："), QStringLiteral("fkje"))};
    c.footerFields = {P::remark(QStringLiteral("DBEditEh7")), P::maker(QStringLiteral("DBEditEh8")),
                      P::auditor(QStringLiteral("DBEditEh9"))};
    c.lineColumns = P::goodsColumns(false);
    // A receipt adds stock, hence the inbound check, and choosing goods by the ellipsis needs a
    // warehouse first.
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::Inbound;
    c.lineRules.ellipsisNeedsWarehouse = true;
    c.buttons = P::goodsToolbar(true);
    // Account and fkje belong together: the first message is for an account without an amount, the
    // second for an amount without an account.
    c.saveChecks = P::goodsSaveChecks(QStringLiteral("fkje"), QStringLiteral("付款帐户已选，付款金额不能为空！"),
                                      QStringLiteral("付款金额已输入,请选择付款帐户！"));
    c.rules = PurchaseRules::receipt();
    c.focusField = QStringLiteral("wldw");
    c.relatedReports = {QStringLiteral("Tfrm_cghzb"),  QStringLiteral("Tfrm_cgmxb"),  QStringLiteral("Tfrm_yfhzb"),
                        QStringLiteral("Tfrm_yfmxb"),  QStringLiteral("Tfrm_zmkchzb"), QStringLiteral("Tfrm_zmkcmxb"),
                        QStringLiteral("Tfrm_sjkchzb"), QStringLiteral("Tfrm_sjkcmxb"), QStringLiteral("Tfrm_szhzb"),
                        QStringLiteral("Tfrm_szmxb")};
    // Given before setupDocument, so the pick is in place when setup runs. The message asks for a
    // supplier, whose orders the pick dialog lists.
    setOrderPick({OrderProgress::purchase(), QStringLiteral("Tfrm_cgddxz"), QStringLiteral("请选择供应商！")});
    setupDocument(c);
}

// Loading at show time rather than in the constructor lets a window built earlier read the
// accounts afresh.
void Tfrm_cgd::onShow()
{
    loadAccountList();
}

// The amounts start at zero rather than null, so a header without payment still holds numbers.
void Tfrm_cgd::newHeaderDefaults()
{
    Query* h = config().header;
    for (const char* f : {"fkje", "fkje1", "fkje2", "fkje3", "je"})
        h->setValue(QLatin1String(f), 0);
    h->setValue(QStringLiteral("sppddh"), QString());
}

// Derives je from the lines and copies fkje into fkje2. With hsje values of 10.10 and 20.25, je
// becomes 30.35; a typed je would be overwritten.
void Tfrm_cgd::computeAmounts()
{
    Query* h = config().header;
    h->setValue(QStringLiteral("je"), roundMoney(DBGridEh1->fieldSum(QStringLiteral("hsje"))));
    h->setValue(QStringLiteral("fkje2"), h->field(QStringLiteral("fkje")).asFloat());
}

// The first text is the name a print template uses, the second the header field; renaming the
// first breaks templates that refer to it.
PrintVariableList Tfrm_cgd::printVariables()
{
    return partnerPrintVariables({{"付款帐户", "yhzh"}, {"付款金额", "fkje"}, {"单据日期", "rq"}, {"单据编号", "dh"}, {"部门", "bm"},
                                  {"经办人", "jbr"}, {"仓库", "ck"}, {"制单人", "zdr"}, {"审核人", "shr"}, {"备注", "bz"}});
}
