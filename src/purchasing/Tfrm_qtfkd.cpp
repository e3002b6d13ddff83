/*
 * Sets up the window for payments to a supplier that have a header but no lines. No line query is
 * configured, so the amount je is typed and not summed, and there is no computeTotals here. The
 * constructor hands the whole description to setupDocument, after which the overrides reach the
 * header through config().
 */
#include "Tfrm_qtfkd.h"

#include "DataSource.h"
#include "PurchaseFields.h"
#include "Query.h"
#include "Tdm.h"

Tfrm_qtfkd::Tfrm_qtfkd(QWidget* parent) : DocumentWindow(parent)
{
    namespace P = PurchaseFields;
    DocumentConfig c;
    c.kind = QStringLiteral("27");
    c.kindName = QStringLiteral("其他付款单");
    c.prefix = QStringLiteral("QF");
    c.rightStem = QStringLiteral("0105");
    c.key = QStringLiteral("qtfkd");
    c.caption = QStringLiteral("其他付款单");
    c.size = QSize(599, 253);
    c.header = dm->query(QStringLiteral("ado_qtfkd"));
    c.headerSource = new DataSource(c.header, this);
    c.partnerKind = 0;
    c.headerFields = {P::number(),
                      P::date(),
                      P::supplier(QStringLiteral("BitBtn8")),
                      P::department(QStringLiteral("BitBtn9")),
                      P::handler(QStringLiteral("BitBtn10")),
                      P::account(QStringLiteral("付款帐户："), DocumentField::Required::Always,
                                 QStringLiteral("付款帐户不能为空，请选择！")),
                      P::amount(QStringLiteral("DBEditEh5"), QStringLiteral("付款金额："), QStringLiteral("je"))};
    // last() is the amount field only because P::amount closes the list above. A field added
    // behind it would take this flag instead.
    c.headerFields.last().refusedKeyZeroes = true;  // a letter in 付款金额 leaves 0
    c.footerFields = {P::remark(QStringLiteral("DBEditEh6")), P::maker(QStringLiteral("DBEditEh7"))};
    c.savedMessage = QStringLiteral("保存成功！");
    c.buttons = P::headerOnlyToolbar();
    c.saveChecks = P::headerOnlySaveChecks(DocumentCheck::dateFromOpening(), true,
                                           QStringLiteral("付款金额不能小于等于0，请输入！"));
    // Such a payment settles no receipt, so no settled amounts have to be kept in step when it is
    // saved or deleted.
    c.rules = DocumentRules::withoutFollowUps();
    c.focusField = QStringLiteral("wldw");
    c.relatedReports = {QStringLiteral("Tfrm_yfhzb"), QStringLiteral("Tfrm_yfmxb")};
    setupDocument(c);
}

void Tfrm_qtfkd::onShow()
{
    loadAccountList();
}

// Supplier code wlid and name wldw are cleared together, so a new payment cannot show one supplier
// and store the code of another. The amount starts at 0, which the save check refuses until a real
// one is entered.
void Tfrm_qtfkd::newHeaderDefaults()
{
    Query* h = config().header;
    h->setValue(QStringLiteral("je"), 0);
    for (const char* f : {"sppddh", "wlid", "wldw"})
        h->setValue(QLatin1String(f), QString());
}

PrintVariableList Tfrm_qtfkd::printVariables()
{
    return partnerPrintVariables({{"单据日期", "rq"}, {"单据编号", "dh"}, {"供应商", "wldw"}, {"部门", "bm"}, {"经办人", "jbr"},
                                  {"付款帐户", "yhzh"}, {"付款金额", "je"}, {"制单人", "zdr"}, {"审核人", "shr"}, {"备注", "bz"}});
}
