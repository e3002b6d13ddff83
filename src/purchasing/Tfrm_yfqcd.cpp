/*
 * Sets up the window for opening payables, a header without lines whose amount je is typed by the
 * user. The constructor hands the description to setupDocument, and the overrides supply a new
 * document's defaults and its print values. It has no account field, since it records a debt and
 * moves no money.
 */
#include "Tfrm_yfqcd.h"

#include "DataSource.h"
#include "PurchaseFields.h"
#include "Query.h"
#include "Tdm.h"

Tfrm_yfqcd::Tfrm_yfqcd(QWidget* parent) : DocumentWindow(parent)
{
    namespace P = PurchaseFields;
    DocumentConfig c;
    c.kind = QStringLiteral("03");
    c.kindName = QStringLiteral("应付期初单");
    c.prefix = QStringLiteral("YF");
    c.rightStem = QStringLiteral("080103");
    c.key = QStringLiteral("yfqcd");
    c.caption = QStringLiteral("应付期初单");
    c.size = QSize(592, 228);
    c.header = dm->query(QStringLiteral("ado_yfqc"));
    c.headerSource = new DataSource(c.header, this);
    c.partnerKind = 0;
    c.headerFields = {P::number(),
                      P::date(),
                      P::supplier(QStringLiteral("BitBtn8")),
                      P::department(QStringLiteral("BitBtn9")),
                      P::handler(QStringLiteral("BitBtn10")),
                      P::amount(QStringLiteral("DBEditEh5"), QStringLiteral("应付金额："), QStringLiteral("je"))};
    c.footerFields = {P::remark(QStringLiteral("DBEditEh6")), P::maker(QStringLiteral("DBEditEh7"))};
    c.savedMessage = QStringLiteral("保存成功！");
    c.buttons = P::headerOnlyToolbar();
    // What was owed before the account set began is dated before the opening date.
    c.saveChecks = P::headerOnlySaveChecks(
        DocumentCheck::dateBeforeOpening(QStringLiteral("日期：[%1] 不能大于等于开帐日期：[%2]")), false,
        QStringLiteral("应付金额不能小于等于0，请输入！"));
    // An opening payable changes no other document, so saving or deleting it has nothing further
    // to update.
    c.rules = DocumentRules::withoutFollowUps();
    c.focusField = QStringLiteral("wldw");
    setupDocument(c);
}

// Clearing wlid along with wldw keeps the supplier's code and name from disagreeing. An amount
// left at 0 is refused by the save check.
void Tfrm_yfqcd::newHeaderDefaults()
{
    Query* h = config().header;
    h->setValue(QStringLiteral("je"), 0);
    for (const char* f : {"sppddh", "wlid", "wldw"})
        h->setValue(QLatin1String(f), QString());
}

// Pairs a print variable name with the header field it is read from; the field names must match
// those of ado_yfqc.
PrintVariableList Tfrm_yfqcd::printVariables()
{
    return partnerPrintVariables({{"单据日期", "rq"}, {"单据编号", "dh"}, {"供应商", "wldw"}, {"部门", "bm"}, {"经办人", "jbr"},
                                  {"应付金额", "je"}, {"制单人", "zdr"}, {"审核人", "shr"}, {"备注", "bz"}});
}
