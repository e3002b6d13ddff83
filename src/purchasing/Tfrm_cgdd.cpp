#include "Tfrm_cgdd.h"

#include "Arithmetic.h"
#include "DataSource.h"
#include "Grid.h"
#include "PurchaseFields.h"
#include "PurchaseRules.h"
#include "Query.h"
#include "Stock.h"
#include "Tdm.h"

Tfrm_cgdd::Tfrm_cgdd(QWidget* parent) : DocumentWindow(parent)
{
    namespace P = PurchaseFields;
    DocumentConfig c;
    c.kind = QStringLiteral("05");
    c.kindName = QStringLiteral("采购订单");
    c.prefix = QStringLiteral("CD");
    c.rightStem = QStringLiteral("0101");
    c.key = QStringLiteral("cgdd");
    c.caption = QStringLiteral("采购订单");
    c.header = dm->query(QStringLiteral("ado_cgdd"));
    c.lines = dm->query(QStringLiteral("ado_cgddmx"));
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
                      P::amount(QStringLiteral("DBEditEh6"), QStringLiteral("预付金额："), QStringLiteral("fkje"))};
    c.footerFields = {P::remark(QStringLiteral("DBEditEh7")), P::maker(QStringLiteral("DBEditEh8")),
                      P::auditor(QStringLiteral("DBEditEh9"))};
    c.lineColumns = P::goodsColumns(true);
    c.lineColumns << DocumentColumn{QStringLiteral("gb"), QStringLiteral("关闭"), 40};
    // An order takes goods whatever its warehouse; it counts no stock.
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::None;
    c.lineRules.warehouseGate = false;
    c.lineRules.ellipsisNeedsWarehouse = false;
    using A = DocumentAction;
    c.buttons = {P::tool(A::New, "ToolButton1"),      P::tool(A::Delete, "ToolButton2"), P::tool(A::Change, "ToolButton3"),
                 P::tool(A::Save, "ToolButton4"),     separator(),
                 P::tool(A::Previous, "ToolButton6"), P::tool(A::Next, "ToolButton7"),   P::tool(A::Audit, "ToolButton8"),
                 separator(),
                 P::tool(A::Format, "ToolButton10"),  P::tool(A::Print, "ToolButton11"), P::tool(A::Exit, "ToolButton12")};
    c.saveChecks = {DocumentCheck::audited(),
                    DocumentCheck::dateFromOpening(),
                    DocumentCheck::numberEmpty(),
                    DocumentCheck::required(QStringLiteral("wldw")),
                    DocumentCheck::required(QStringLiteral("bm")),
                    DocumentCheck::required(QStringLiteral("jbr")),
                    DocumentCheck::required(QStringLiteral("ck")),
                    DocumentCheck::accountAndAmount(QStringLiteral("fkje"), QStringLiteral("yhzhid"),
                                                QStringLiteral("付款帐户已选，付款金额不能为空！"),
                                                QStringLiteral("付款金额已输入,请选择付款帐户！")),
                    DocumentCheck::noLines(),
                    DocumentCheck::numberTaken(),
                    DocumentCheck::lines()};
    c.rules = PurchaseRules::order();
    c.focusField = QStringLiteral("wldw");
    c.relatedReports = {QStringLiteral("Tfrm_cgddhzb"), QStringLiteral("Tfrm_cgddmxb"), QStringLiteral("Tfrm_yfhzb"),
                        QStringLiteral("Tfrm_yfmxb"),   QStringLiteral("Tfrm_szhzb"),   QStringLiteral("Tfrm_szmxb")};
    setupDocument(c);
    DBGridEh1->column(QStringLiteral("gb"))->kind = GridColumnKind::CheckBox;
    DBGridEh1->applyColumns();
    connect(c.lines, &Query::currentRowChanged, this, [this](int) { ApplyLineLock(); });
}

void Tfrm_cgdd::onShow()
{
    loadAccountList();
}

bool Tfrm_cgdd::lineClosed() const
{
    Query* l = config().lines;
    return l && l->isActive() && !l->isEmpty() && l->row() >= 0 && l->field(QStringLiteral("gb")).asBoolean();
}

void Tfrm_cgdd::ApplyLineLock()
{
    const bool closed = lineClosed();
    const bool editing = editState() != EditState::Browse;
    if (!closed && !editing)
        return;  // browsing: an open line stays as it is
    for (const char* f : {"bh", "dj", "hsdj", "spsl", "zk", "sl", "bz"})
        if (GridColumn* c = DBGridEh1->column(QLatin1String(f)))
            c->readOnly = closed;
    for (const char* f : {"bh", "sl"})
        if (GridColumn* c = DBGridEh1->column(QLatin1String(f)))
            c->ellipsis = editing && !closed;
    DBGridEh1->applyColumns();
}

void Tfrm_cgdd::newHeaderDefaults()
{
    Query* h = config().header;
    h->setValue(QStringLiteral("fkje"), 0);
    h->setValue(QStringLiteral("je"), 0);
    h->setValue(QStringLiteral("sppddh"), QString());
}

void Tfrm_cgdd::stampLine()
{
    Query* l = config().lines;
    l->setValue(QStringLiteral("dhsl"), 0);
    l->setValue(QStringLiteral("xz"), 0);
}

void Tfrm_cgdd::computeTotals()
{
    config().header->setValue(QStringLiteral("je"), roundMoney(DBGridEh1->fieldSum(QStringLiteral("hsje"))));
}

double Tfrm_cgdd::defaultLinePrice(const QString& code)
{
    // The price of the goods on the supplier's newest order into the same warehouse.
    Query* h = config().header;
    return LastUnitPrice(dm->ado_cx, dm->ado_cx1, h->str(QStringLiteral("wlid")), code, QStringLiteral("05"),
                         QStringLiteral("06"), h->str(QStringLiteral("ckid")));
}

PrintVariableList Tfrm_cgdd::printVariables()
{
    PrintVariableList v = PartnerPrintVariables(config().header->str(QStringLiteral("wlid")));
    const auto add = [&](const char* name, const char* field) {
        v << qMakePair(QString::fromUtf8(name), fieldText(QLatin1String(field)));
    };
    add("付款帐户", "yhzh");
    add("预付金额", "fkje");
    add("单据日期", "rq");
    add("单据编号", "dh");
    add("部门", "bm");
    add("经办人", "jbr");
    add("仓库", "ck");
    add("制单人", "zdr");
    add("审核人", "shr");
    add("备注", "bz");
    return v;
}
