/*
 * Sets up the window for other receipts, which has a header and no goods lines. The constructor
 * describes fields, checks, rules and related reports in one configuration and hands it to
 * DocumentWindow, which then works through the overrides here for new-document defaults, the
 * account list and print values. These overrides reach the header through config(), so they depend
 * on the setup having run.
 */
#include "Tfrm_qtskd.h"

#include "DataSource.h"
#include "Query.h"
#include "SalesFields.h"
#include "Tdm.h"

Tfrm_qtskd::Tfrm_qtskd(QWidget* parent) : DocumentWindow(parent)
{
    namespace S = SalesFields;
    DocumentConfig c;
    c.kind = QStringLiteral("26");
    c.kindName = QStringLiteral("其他收款单");
    c.prefix = QStringLiteral("QS");
    c.rightStem = QStringLiteral("0205");
    c.key = QStringLiteral("qtskd");
    c.caption = QStringLiteral("其他收款单");
    c.size = QSize(599, 253);
    // Tfrm_qtskdlb and Tfrm_qtskdcx ask dm for this same name, so a change of name has to be made
    // in all three.
    c.header = dm->query(QStringLiteral("ado_qtskd"));
    c.headerSource = new DataSource(c.header, this);
    c.partnerKind = 1;
    c.headerFields = {S::number(),
                      S::date(),
                      S::customer(QStringLiteral("BitBtn8")),
                      S::department(QStringLiteral("BitBtn9")),
                      S::handler(QStringLiteral("BitBtn10")),
                      S::account(QStringLiteral("收款帐户："), DocumentField::Required::Always,
                                 QStringLiteral("收款帐户不能为空，请选择！")),
                      S::amount(QStringLiteral("DBEditEh5"), QStringLiteral("收款金额："), QStringLiteral("je"))};
    // This reaches the amount through its position: 收款金额 must stay the last header field, or the
    // flag lands on another one.
    c.headerFields.last().refusedKeyZeroes = true;  // a letter in 收款金额 leaves 0
    c.footerFields = {S::remark(QStringLiteral("DBEditEh6")), S::maker(QStringLiteral("DBEditEh7"))};
    c.savedMessage = QStringLiteral("保存成功！");
    c.buttons = S::headerOnlyToolbar();
    c.saveChecks = S::headerOnlySaveChecks(DocumentCheck::dateFromOpening(), true,
                                           QStringLiteral("收款金额不能小于等于0，请输入！"));
    c.rules = DocumentRules::withoutFollowUps();
    c.focusField = QStringLiteral("wldw");
    c.relatedReports = S::receivableReports() + S::accountReports();
    // The configuration is a local variable, so it must be complete before this call.
    setupDocument(c);
}

void Tfrm_qtskd::onShow()
{
    loadAccountList();
}

void Tfrm_qtskd::newHeaderDefaults()
{
    Query* h = config().header;
    // A new receipt starts at 0, an amount the save check's message refuses, so the user has to
    // enter one.
    h->setValue(QStringLiteral("je"), 0);
    for (const char* f : {"sppddh", "wlid", "wldw"})
        h->setValue(QLatin1String(f), QString());
}

PrintVariableList Tfrm_qtskd::printVariables()
{
    // Each pair joins a print label to the header field that supplies it.
    return partnerPrintVariables({{"单据日期", "rq"}, {"单据编号", "dh"}, {"客户", "wldw"}, {"部门", "bm"},
                                  {"经办人", "jbr"}, {"收款帐户", "yhzh"}, {"收款金额", "je"}, {"制单人", "zdr"},
                                  {"审核人", "shr"}, {"备注", "bz"}});
}
