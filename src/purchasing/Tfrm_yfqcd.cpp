#include "Tfrm_yfqcd.h"

#include "DataSource.h"
#include "PurchaseFields.h"
#include "PurchaseRules.h"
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
    // No grid: no 格式.
    using A = DocumentAction;
    c.buttons = {P::tool(A::New, "ToolButton1"),      P::tool(A::Delete, "ToolButton2"), P::tool(A::Change, "ToolButton3"),
                 P::tool(A::Save, "ToolButton4"),     separator(),
                 P::tool(A::Previous, "ToolButton6"), P::tool(A::Next, "ToolButton7"),   P::tool(A::Audit, "ToolButton8"),
                 separator(),
                 P::tool(A::Print, "ToolButton12"),   P::tool(A::Exit, "ToolButton13")};
    // What was owed before the account set began is dated before the opening date.
    c.saveChecks = {DocumentCheck::audited(),
                    DocumentCheck::browseState(),
                    DocumentCheck::dateBeforeOpening(QStringLiteral("日期：[%1] 不能大于等于开帐日期：[%2]")),
                    DocumentCheck::numberTaken(),
                    DocumentCheck::numberEmpty(),
                    DocumentCheck::required(QStringLiteral("wldw")),
                    DocumentCheck::required(QStringLiteral("bm")),
                    DocumentCheck::required(QStringLiteral("jbr")),
                    DocumentCheck::positiveAmount(QStringLiteral("je"), QStringLiteral("应付金额不能小于等于0，请输入！"))};
    c.rules = PurchaseRules::headerOnly();
    c.focusField = QStringLiteral("wldw");
    setupDocument(c);
}

void Tfrm_yfqcd::newHeaderDefaults()
{
    Query* h = config().header;
    h->setValue(QStringLiteral("je"), 0);
    for (const char* f : {"sppddh", "wlid", "wldw"})
        h->setValue(QLatin1String(f), QString());
}

PrintVariableList Tfrm_yfqcd::printVariables()
{
    PrintVariableList v = PartnerPrintVariables(config().header->str(QStringLiteral("wlid")));
    const auto add = [&](const char* name, const char* field) {
        v << qMakePair(QString::fromUtf8(name), fieldText(QLatin1String(field)));
    };
    add("单据日期", "rq");
    add("单据编号", "dh");
    add("供应商", "wldw");
    add("部门", "bm");
    add("经办人", "jbr");
    add("应付金额", "je");
    add("制单人", "zdr");
    add("审核人", "shr");
    add("备注", "bz");
    return v;
}
