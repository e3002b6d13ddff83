/*
 * Describes the opening receivable to the document base class as a document without lines. The
 * config names a header query but no line query, and the amount is an entry field of the header,
 * not a sum. By the messages of its save checks, a date on or after the opening date is refused,
 * as is an amount of zero or less.
 */
#include "Tfrm_ysqcd.h"

#include "DataSource.h"
#include "Query.h"
#include "SalesFields.h"
#include "Tdm.h"

Tfrm_ysqcd::Tfrm_ysqcd(QWidget* parent) : DocumentWindow(parent)
{
    namespace S = SalesFields;
    DocumentConfig c;
    // Tfrm_xsskd names this kind as its openingKind, so the two codes have to change together.
    c.kind = QStringLiteral("02");
    c.kindName = QStringLiteral("应收期初单");
    c.prefix = QStringLiteral("YS");
    c.rightStem = QStringLiteral("080102");
    c.key = QStringLiteral("ysqcd");
    c.caption = QStringLiteral("应收期初单");
    c.size = QSize(592, 228);
    c.header = dm->query(QStringLiteral("ado_ysqc"));
    c.headerSource = new DataSource(c.header, this);
    c.partnerKind = 1;
    c.headerFields = {S::number(),
                      S::date(),
                      S::customer(QStringLiteral("BitBtn8")),
                      S::department(QStringLiteral("BitBtn9")),
                      S::handler(QStringLiteral("BitBtn10")),
                      S::amount(QStringLiteral("DBEditEh5"), QStringLiteral("应收金额："), QStringLiteral("je"))};
    c.footerFields = {S::remark(QStringLiteral("DBEditEh6")), S::maker(QStringLiteral("DBEditEh7"))};
    c.savedMessage = QStringLiteral("保存成功！");
    c.buttons = S::headerOnlyToolbar();
    // What was owed before the account set began is dated before the opening date.
    c.saveChecks = S::headerOnlySaveChecks(
        DocumentCheck::dateBeforeOpening(QStringLiteral("日期：[%1] 不能大于等于开帐日期：[%2]")), false,
        QStringLiteral("应收金额不能小于等于0，请输入！"));
    // Tfrm_ysqclb sets the same rules, so the document and its list have to be changed together.
    c.rules = DocumentRules::withoutFollowUps();
    c.focusField = QStringLiteral("wldw");
    setupDocument(c);
}

void Tfrm_ysqcd::newHeaderDefaults()
{
    Query* h = config().header;
    // Zero is a starting value the amount check does not accept, so an amount has to be entered
    // before the first save.
    h->setValue(QStringLiteral("je"), 0);
    // Customer code and name are cleared together, so that a new document cannot pair the code of
    // one customer with the name of another.
    for (const char* f : {"sppddh", "wlid", "wldw"})
        h->setValue(QLatin1String(f), QString());
}

PrintVariableList Tfrm_ysqcd::printVariables()
{
    return partnerPrintVariables({{"单据日期", "rq"}, {"单据编号", "dh"}, {"客户", "wldw"}, {"部门", "bm"},
                                  {"经办人", "jbr"}, {"应收金额", "je"}, {"制单人", "zdr"}, {"审核人", "shr"},
                                  {"备注", "bz"}});
}
