#include "Tfrm_cgd.h"

#include "Arithmetic.h"
#include "DataSource.h"
#include "Database.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "OrderProgress.h"
#include "PurchaseFields.h"
#include "PurchaseRules.h"
#include "Query.h"
#include "Tdm.h"
#include "Tfrm_cgddxz.h"
#include "WindowRegistry.h"

#include <QSqlQuery>

Tfrm_cgd::Tfrm_cgd(QWidget* parent) : DocumentWindow(parent)
{
    namespace P = PurchaseFields;
    DocumentConfig c;
    c.kind = QStringLiteral("06");
    c.kindName = QStringLiteral("采购入库单");
    c.prefix = QStringLiteral("CG");
    c.rightStem = QStringLiteral("0102");
    c.key = QStringLiteral("cgd");
    c.caption = QStringLiteral("采购入库单");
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
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::Inbound;
    c.lineRules.ellipsisNeedsWarehouse = true;
    using A = DocumentAction;
    c.buttons = {P::tool(A::New, "ToolButton1"),      P::tool(A::Delete, "ToolButton2"), P::tool(A::Change, "ToolButton3"),
                 P::tool(A::Save, "ToolButton4"),     separator(),
                 P::tool(A::Previous, "ToolButton6"), P::tool(A::Next, "ToolButton7"),   P::tool(A::Pick, "ToolButton8"),
                 P::tool(A::Audit, "ToolButton9"),    separator(),
                 P::tool(A::Format, "ToolButton11"),  P::tool(A::Print, "ToolButton12"), P::tool(A::Exit, "ToolButton13")};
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
    c.rules = PurchaseRules::receipt();
    c.focusField = QStringLiteral("wldw");
    c.relatedReports = {QStringLiteral("Tfrm_cghzb"),  QStringLiteral("Tfrm_cgmxb"),  QStringLiteral("Tfrm_yfhzb"),
                        QStringLiteral("Tfrm_yfmxb"),  QStringLiteral("Tfrm_zmkchzb"), QStringLiteral("Tfrm_zmkcmxb"),
                        QStringLiteral("Tfrm_sjkchzb"), QStringLiteral("Tfrm_sjkcmxb"), QStringLiteral("Tfrm_szhzb"),
                        QStringLiteral("Tfrm_szmxb")};
    setupDocument(c);
}

void Tfrm_cgd::onShow()
{
    loadAccountList();
}

void Tfrm_cgd::newHeaderDefaults()
{
    Query* h = config().header;
    for (const char* f : {"fkje", "fkje1", "fkje2", "fkje3", "je"})
        h->setValue(QLatin1String(f), 0);
    h->setValue(QStringLiteral("sppddh"), QString());
}

void Tfrm_cgd::computeTotals()
{
    Query* h = config().header;
    h->setValue(QStringLiteral("je"), roundMoney(DBGridEh1->fieldSum(QStringLiteral("hsje"))));
    h->setValue(QStringLiteral("fkje2"), h->field(QStringLiteral("fkje")).asFloat());
    // The order lines the receipt named before this save are brought in step with it as well.
    m_storedLinks = OrderProgress::storedLinks(G.CurrentDocNo);
}

void Tfrm_cgd::afterWrite()
{
    QStringList links = m_storedLinks;
    Query* l = config().lines;
    for (int r = 0; r < l->recordCount(); ++r)
        links << Query::valueToString(l->valueAt(r, l->fieldIndex(QStringLiteral("cgddh"))));
    OrderProgress::recompute(links);
    m_storedLinks.clear();
}

void Tfrm_cgd::UpdateOrderProgress()
{
    Database* db = dm->ADOConnection1;
    try {
        Transaction transaction(*db);
        OrderProgress::recompute(OrderProgress::storedLinks(G.CurrentDocNo));
        transaction.commit();
    } catch (const DbError& e) {
        Messages::information(QStringLiteral("订单进度更新失败：%1").arg(e.message()));
    }
}

void Tfrm_cgd::onAbandonEdit()
{
    UpdateOrderProgress();
}

QHash<QString, int> Tfrm_cgd::releasedOrderQuantities() const
{
    QHash<QString, int> released;
    if (editState() != EditState::Edit)
        return released;
    QSqlQuery stored = dm->ADOConnection1->run(
        QStringLiteral("select cgddh, sum(sl) from ywmx where dh = :dh and djlx = '06' and cgddh <> '' group by cgddh"),
        {{"dh", G.CurrentDocNo}});
    while (stored.next())
        released[stored.value(0).toString()] = stored.value(1).toInt();
    stored.finish();
    Query* l = config().lines;
    const int link = l->fieldIndex(QStringLiteral("cgddh"));
    const int qty = l->fieldIndex(QStringLiteral("sl"));
    for (int r = 0; r < l->recordCount(); ++r) {
        const QString ref = Query::valueToString(l->valueAt(r, link));
        if (released.contains(ref))
            released[ref] -= l->valueAt(r, qty).toInt();
    }
    for (auto it = released.begin(); it != released.end();)
        it = it.value() > 0 ? std::next(it) : released.erase(it);
    return released;
}

void Tfrm_cgd::ToolButton8Click()
{
    if (editState() == EditState::Browse) {
        Messages::information(QStringLiteral("请确认是否处于新增或编辑状态！"));
        return;
    }
    if (fieldText(QStringLiteral("wldw")).trimmed().isEmpty()) {
        Messages::information(QStringLiteral("请选择供应商！"));
        return;
    }
    auto* pick = WindowRegistry::instance<Tfrm_cgddxz>();
    pick->setReceipt(this);
    pick->showModal();
}

PrintVariableList Tfrm_cgd::printVariables()
{
    PrintVariableList v = PartnerPrintVariables(config().header->str(QStringLiteral("wlid")));
    const auto add = [&](const char* name, const char* field) {
        v << qMakePair(QString::fromUtf8(name), fieldText(QLatin1String(field)));
    };
    add("付款帐户", "yhzh");
    add("付款金额", "fkje");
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
