#include "Tfrm_yfqcd.h"

#include "DataSource.h"
#include "GlobalState.h"
#include "Messages.h"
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
    c.saveInBrowseMessage = QStringLiteral("请确认是否处于新增或修改状态！");
    c.numberCheckFirst = true;
    c.savedMessage = QStringLiteral("保存成功！");
    c.formatButton = false;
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

bool Tfrm_yfqcd::checkDocumentDate()
{
    // What was owed before the account set began: dated before the opening date.
    const QString date = fieldText(QStringLiteral("rq")).left(10);
    if (!G.OpeningDate.isEmpty() && date >= G.OpeningDate.trimmed().left(10)) {
        Messages::information(QStringLiteral("日期：[%1] 不能大于等于开帐日期：[%2]").arg(date, G.OpeningDate.trimmed()));
        return false;
    }
    return true;
}

bool Tfrm_yfqcd::checkHeader()
{
    Query* h = config().header;
    if (fieldText(QStringLiteral("je")).trimmed().isEmpty())
        h->setValue(QStringLiteral("je"), 0);
    if (h->field(QStringLiteral("je")).asFloat() <= 0) {
        Messages::information(QStringLiteral("应付金额不能小于等于0，请输入！"));
        return false;
    }
    return true;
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
