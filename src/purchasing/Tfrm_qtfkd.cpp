#include "Tfrm_qtfkd.h"

#include "DataSource.h"
#include "PurchaseFields.h"
#include "PurchaseRules.h"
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
    c.headerFields.last().refusedKeyZeroes = true;  // a letter in 付款金额 leaves 0
    c.footerFields = {P::remark(QStringLiteral("DBEditEh6")), P::maker(QStringLiteral("DBEditEh7"))};
    c.savedMessage = QStringLiteral("保存成功！");
    // No grid: no 格式.
    using A = DocumentAction;
    c.buttons = {P::tool(A::New, "ToolButton1"),      P::tool(A::Delete, "ToolButton2"), P::tool(A::Change, "ToolButton3"),
                 P::tool(A::Save, "ToolButton4"),     separator(),
                 P::tool(A::Previous, "ToolButton6"), P::tool(A::Next, "ToolButton7"),   P::tool(A::Audit, "ToolButton8"),
                 separator(),
                 P::tool(A::Print, "ToolButton12"),   P::tool(A::Exit, "ToolButton13")};
    c.saveChecks = {DocumentCheck::audited(),
                    DocumentCheck::browseState(),
                    DocumentCheck::dateFromOpening(),
                    DocumentCheck::numberTaken(),
                    DocumentCheck::numberEmpty(),
                    DocumentCheck::required(QStringLiteral("wldw")),
                    DocumentCheck::required(QStringLiteral("bm")),
                    DocumentCheck::required(QStringLiteral("jbr")),
                    DocumentCheck::required(QStringLiteral("yhzh")),
                    DocumentCheck::positiveAmount(QStringLiteral("je"), QStringLiteral("付款金额不能小于等于0，请输入！"))};
    c.rules = PurchaseRules::headerOnly();
    c.focusField = QStringLiteral("wldw");
    c.relatedReports = {QStringLiteral("Tfrm_yfhzb"), QStringLiteral("Tfrm_yfmxb")};
    setupDocument(c);
}

void Tfrm_qtfkd::onShow()
{
    loadAccountList();
}

void Tfrm_qtfkd::newHeaderDefaults()
{
    Query* h = config().header;
    h->setValue(QStringLiteral("je"), 0);
    for (const char* f : {"sppddh", "wlid", "wldw"})
        h->setValue(QLatin1String(f), QString());
}

PrintVariableList Tfrm_qtfkd::printVariables()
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
    add("付款帐户", "yhzh");
    add("付款金额", "je");
    add("制单人", "zdr");
    add("审核人", "shr");
    add("备注", "bz");
    return v;
}
