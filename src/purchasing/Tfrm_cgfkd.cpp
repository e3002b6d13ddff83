#include "Tfrm_cgfkd.h"

#include "AllocationLines.h"
#include "AllocationPickDialog.h"
#include "Arithmetic.h"
#include "DBControls.h"
#include "DataSource.h"
#include "Database.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "NumberInput.h"
#include "PurchaseFields.h"
#include "PurchaseRules.h"
#include "Query.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// An amount of the header that is never typed negative: the minus key says so and leaves 0.
DocumentField unsignedAmount(const char* editor, const char* label, const char* field)
{
    DocumentField f = PurchaseFields::amount(QLatin1String(editor), QString::fromUtf8(label), QLatin1String(field));
    f.minusKeyMessage = QStringLiteral("不能输入负数！");
    f.refusedKeyZeroes = true;
    f.enterToLines = true;
    return f;
}

DocumentField shown(const char* editor, const char* label, const char* field)
{
    return {QLatin1String(editor), QString::fromUtf8(label), QLatin1String(field), DocumentField::Type::ReadOnly};
}

double amountOf(const QString& text)
{
    const TypedNumber typed = ReadTypedNumber(text, NumberKind::Money, QString());
    return typed.ok ? typed.value : 0;
}
} // namespace

Tfrm_cgfkd::Tfrm_cgfkd(QWidget* parent) : DocumentWindow(parent)
{
    namespace P = PurchaseFields;
    DocumentConfig c;
    c.kind = QStringLiteral("08");
    c.kindName = QStringLiteral("采购付款单");
    c.prefix = QStringLiteral("FK");
    c.rightStem = QStringLiteral("0104");
    c.key = QStringLiteral("cgfkd");
    c.caption = QStringLiteral("采购付款单");
    c.header = dm->query(QStringLiteral("ado_cgfkd"));
    c.lines = dm->query(QStringLiteral("ado_cgfkdmx"));
    c.headerSource = new DataSource(c.header, this);
    c.lineSource = new DataSource(c.lines, this);
    c.partnerKind = 0;
    DocumentField voucher{QStringLiteral("DBEditEh7"), QStringLiteral("票据号："), QStringLiteral("pjh")};
    voucher.enterNext = QStringLiteral("fkje");
    DocumentField paid = P::amount(QStringLiteral("DBEditEh8"), QStringLiteral("付款金额："), QStringLiteral("fkje"));
    paid.enterToLines = true;
    c.headerFields = {P::number(),
                      P::date(),
                      P::supplier(QStringLiteral("BitBtn8")),
                      P::department(QStringLiteral("BitBtn9")),
                      P::handler(QStringLiteral("BitBtn10")),
                      P::account(QStringLiteral("付款帐户："), DocumentField::Required::Always,
                                 QStringLiteral("付款帐户不能为空，请选择！")),
                      voucher,
                      shown("DBEditEh14", "付款合计：", "je"),
                      unsignedAmount("DBEditEh12", "预付抵应付：", "yfcd"),
                      unsignedAmount("DBEditEh13", "采购折让：", "cgzr"),
                      paid,
                      shown("DBEditEh10", "应付款余额：", "yfkye"),
                      shown("DBEditEh11", "预付款余额：", "yfkye1")};
    c.footerFields = {P::remark(QStringLiteral("DBEditEh5")), P::maker(QStringLiteral("DBEditEh6")),
                      P::auditor(QStringLiteral("DBEditEh9"))};
    const QString money = QStringLiteral("#,##0.00");
    c.lineColumns = {{QStringLiteral("cgrq"), QStringLiteral("单据日期"), 85, true},
                     {QStringLiteral("cgdh"), QStringLiteral("单号"), 120, true},
                     {QStringLiteral("djlx1"), QStringLiteral("单据类型"), 90, true},
                     {QStringLiteral("je"), QStringLiteral("总金额"), 95, true, true, money},
                     {QStringLiteral("jsje"), QStringLiteral("已结算金额"), 95, true, true, money},
                     {QStringLiteral("wfkje"), QStringLiteral("未付款金额"), 95, true, true, money},
                     {QStringLiteral("fkje"), QStringLiteral("本次付款"), 95, false, true, money},
                     {QStringLiteral("bz"), QStringLiteral("备注"), 150}};
    c.lineRules.goods = false;
    c.lineRules.warehouseGate = false;
    c.lineRules.ellipsisNeedsWarehouse = false;
    c.lineRules.settingsTaxRate = false;
    c.lineRules.typedLines = false;
    using A = DocumentAction;
    DocumentButton pick = P::tool(A::Pick, "ToolButton8");
    pick.enabledIn = DocumentButton::New;  // a stored payment keeps the documents it settles
    c.buttons = {P::tool(A::New, "ToolButton1"),      P::tool(A::Delete, "ToolButton2"), P::tool(A::Change, "ToolButton3"),
                 P::tool(A::Save, "ToolButton4"),     separator(),
                 P::tool(A::Previous, "ToolButton6"), P::tool(A::Next, "ToolButton7"),   pick,
                 P::tool(A::Audit, "ToolButton9"),    separator(),
                 P::tool(A::Format, "ToolButton11"),  P::tool(A::Print, "ToolButton12"), P::tool(A::Exit, "ToolButton13")};
    c.saveChecks = {DocumentCheck::audited(),
                    DocumentCheck::dateFromOpening(),
                    DocumentCheck::numberEmpty(),
                    DocumentCheck::required(QStringLiteral("wldw")),
                    DocumentCheck::required(QStringLiteral("bm")),
                    DocumentCheck::required(QStringLiteral("jbr")),
                    DocumentCheck::noLines(QStringLiteral("单据体不能为空，请选择应付款采购单！")),
                    DocumentCheck::accountAndAmount(QStringLiteral("fkje"), QStringLiteral("yhzhid"),
                                                QStringLiteral("请输入付款金额！"),
                                                QStringLiteral("付款帐户不能为空，请选择！")),
                    DocumentCheck::required(QStringLiteral("yhzh")),
                    DocumentCheck::own(),
                    DocumentCheck::numberTaken(),
                    DocumentCheck::ownLines()};
    c.rules = PurchaseRules::payment();
    c.focusField = QStringLiteral("wldw");
    c.savedMessage = QStringLiteral("保存成功！");
    c.relatedReports = {QStringLiteral("Tfrm_yfhzb"), QStringLiteral("Tfrm_yfmxb"), QStringLiteral("Tfrm_szhzb"),
                        QStringLiteral("Tfrm_szmxb")};
    setupDocument(c);

    m_allocations = new AllocationLines(this, PurchaseRules::paymentAllocations());

    // The total and the balances are shown, never typed.
    for (const char* f : {"je", "yfkye", "yfkye1"})
        if (DBEdit* e = editorOf(QLatin1String(f)))
            e->setEnabled(false);
    // The total follows the three amounts: shown as they are typed, stored as they are taken.
    for (const char* f : {"fkje", "yfcd", "cgzr"})
        if (DBEdit* e = editorOf(QLatin1String(f)))
            connect(e, &QLineEdit::textChanged, this, [this] { showTotal(); });
    connect(c.header, &Query::rowChanged, this, [this](int row) {
        if (row == config().header->row())
            storeTotal();
    });

    BitBtn15 = new QPushButton(QStringLiteral("自动分配"), this);
    BitBtn15->setObjectName(QStringLiteral("BitBtn15"));
    BitBtn15->setToolTip(QStringLiteral("自动分配"));
    BitBtn15->setAutoDefault(false);
    connect(BitBtn15, &QPushButton::clicked, this, &Tfrm_cgfkd::BitBtn15Click);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BitBtn15);
    // Under the header, above the lines it fills.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertLayout(box->indexOf(DBGridEh1), row);
    ApplyEditState();
}

void Tfrm_cgfkd::onShow()
{
    loadAccountList();
}

void Tfrm_cgfkd::newHeaderDefaults()
{
    Query* h = config().header;
    for (const char* f : {"yfcd", "cgzr", "fkje", "fkje1", "wfkje", "yfkye", "yfkye1", "je"})
        h->setValue(QLatin1String(f), 0);
    h->setValue(QStringLiteral("sppddh"), QString());
}

void Tfrm_cgfkd::onEditStateApplied()
{
    const bool editing = editState() != EditState::Browse;
    if (BitBtn15)
        BitBtn15->setEnabled(editing);
    // The supplier of a stored payment stays.
    if (editState() == EditState::Edit) {
        if (DBEdit* supplier = editorOf(QStringLiteral("wldw")))
            supplier->setReadOnly(true);
        if (auto* browse = findChild<QToolButton*>(QStringLiteral("BitBtn8")))
            browse->setEnabled(false);
    }
}

void Tfrm_cgfkd::onLinesLoaded()
{
    RefreshPartnerBalance();
    RefreshAllocationLines();
}

void Tfrm_cgfkd::showTotal()
{
    if (editState() == EditState::Browse)
        return;
    double total = 0;
    for (const char* f : {"fkje", "yfcd", "cgzr"})
        total += amountOf(fieldText(QLatin1String(f)));
    // Only the editor: writing the header now would put back the other editors' stored texts.
    if (DBEdit* e = editorOf(QStringLiteral("je")))
        e->setText(Query::valueToString(roundMoney(total)));
}

void Tfrm_cgfkd::storeTotal()
{
    Query* h = config().header;
    if (editState() == EditState::Browse || !h->isActive() || h->isEmpty())
        return;
    const double total = roundMoney(h->field(QStringLiteral("fkje")).asFloat() + h->field(QStringLiteral("yfcd")).asFloat()
                                    + h->field(QStringLiteral("cgzr")).asFloat());
    if (roundMoney(h->field(QStringLiteral("je")).asFloat()) != total)
        h->setValue(QStringLiteral("je"), total);
}

void Tfrm_cgfkd::RefreshPartnerBalance()
{
    Query* h = config().header;
    if (!h->isActive() || h->isEmpty())
        return;
    Database* db = dm->ADOConnection1;
    const QString supplier = h->str(QStringLiteral("wlid"));
    const auto sum = [&](const char* column, const char* kind) {
        return db->scalar(QStringLiteral("select sum(%1) from ywhz where djlx = :kind and wlid = :wlid").arg(QLatin1String(column)),
                          {{"kind", QLatin1String(kind)}, {"wlid", supplier}})
            .toDouble();
    };
    const double opening = sum("je", "03");
    const double receipts = sum("je", "06");
    const double deposits = sum("fkje", "05");
    const double offsets = sum("yfcd", "08");
    const double settledReceipts = sum("fkje2", "06");
    const double settledReturns = sum("fkje2", "07");
    const double returns = sum("je", "07");
    const double otherPayments = sum("je", "27");
    h->setValue(QStringLiteral("yfkye"), roundMoney(opening + receipts - settledReceipts - (deposits - offsets) + settledReturns
                                                    - returns - otherPayments));
    h->setValue(QStringLiteral("yfkye1"), roundMoney(deposits - offsets));
}

void Tfrm_cgfkd::RefreshAllocationLines()
{
    m_allocations->refresh();
}

double Tfrm_cgfkd::prepaymentAvailable() const
{
    Query* h = config().header;
    Database* db = dm->ADOConnection1;
    const QVariantMap supplier{{"wlid", h->str(QStringLiteral("wlid"))}};
    const double deposits =
        db->scalar(QStringLiteral("select sum(fkje) from ywhz where djlx = '05' and wlid = :wlid"), supplier).toDouble();
    const double offsets =
        db->scalar(QStringLiteral("select sum(yfcd) from ywhz where djlx = '08' and wlid = :wlid"), supplier).toDouble();
    // A change gives back what the payment itself had offset.
    const double own = editState() == EditState::Edit
        ? db->scalar(QStringLiteral("select sum(yfcd) from ywhz where djlx = '08' and dh = :dh"), {{"dh", G.CurrentDocNo}})
              .toDouble()
        : 0;
    return roundMoney(deposits - offsets + own);
}

bool Tfrm_cgfkd::checkHeader()
{
    Query* h = config().header;
    for (const char* f : {"yfcd", "cgzr"})
        h->setValue(QLatin1String(f), amountOf(fieldText(QLatin1String(f))));
    const double offset = roundMoney(h->field(QStringLiteral("yfcd")).asFloat());
    h->setValue(QStringLiteral("je"), roundMoney(h->field(QStringLiteral("fkje")).asFloat() + offset
                                                 + h->field(QStringLiteral("cgzr")).asFloat()));
    if (offset > prepaymentAvailable()) {
        Messages::information(QStringLiteral("预付抵应付款不能大于预付款余额！"));
        return false;
    }
    if (roundMoney(h->field(QStringLiteral("je")).asFloat()) == 0) {
        Messages::information(QStringLiteral("付款合计不能为0！"));
        return false;
    }
    return true;
}

bool Tfrm_cgfkd::checkLines()
{
    if (!m_allocations->checkLines(fieldText(QStringLiteral("dh")).trimmed(), config().kindName))
        return false;
    m_allocations->dropEmptyLines();
    const double total = roundMoney(config().header->field(QStringLiteral("je")).asFloat());
    const double lines = m_allocations->total();
    if (total != lines) {
        Messages::information(QStringLiteral("付款合计：[%1] 不等于本次付款合计：[%2]")
                                  .arg(Allocations::plain(total), Allocations::plain(lines)));
        return false;
    }
    return true;
}

void Tfrm_cgfkd::computeTotals()
{
    m_allocations->beforeWrite();
}

void Tfrm_cgfkd::afterWrite()
{
    m_allocations->afterWrite();
}

void Tfrm_cgfkd::ToolButton8Click()
{
    if (editState() == EditState::Browse)
        return;
    if (fieldText(QStringLiteral("wldw")).trimmed().isEmpty()) {
        Messages::information(QStringLiteral("请先选择供应商！"));
        return;
    }
    auto* pick = qobject_cast<AllocationPickDialog*>(WindowRegistry::window(m_allocations->config().pickDialog));
    if (!pick)
        return;
    pick->setAllocations(m_allocations);
    pick->showModal();
}

void Tfrm_cgfkd::BitBtn15Click()
{
    if (editState() == EditState::Browse) {
        Messages::information(QStringLiteral("请确认单据是否处于编辑状态！"));
        return;
    }
    Query* h = config().header;
    Query* l = config().lines;
    DBGridEh1->commitEdit();
    if (l->isEmpty()) {
        Messages::information(QStringLiteral("单据体信息不完整，请确认！"));
        h->setValue(QStringLiteral("fkje"), 0);
        return;
    }
    // The amounts as typed.
    for (const char* f : {"fkje", "yfcd", "cgzr"})
        h->setValue(QLatin1String(f), amountOf(fieldText(QLatin1String(f))));
    const double total = roundMoney(h->field(QStringLiteral("je")).asFloat());
    if (total == 0) {
        // Every line its open amount, and the money paid follows the lines.
        const double given = m_allocations->autoAllocate(0);
        h->setValue(QStringLiteral("fkje"), roundMoney(h->field(QStringLiteral("fkje")).asFloat() + given));
    } else {
        m_allocations->autoAllocate(total);
    }
}

PrintVariableList Tfrm_cgfkd::printVariables()
{
    PrintVariableList v = PartnerPrintVariables(config().header->str(QStringLiteral("wlid")));
    const auto add = [&](const char* name, const char* field) {
        v << qMakePair(QString::fromUtf8(name), fieldText(QLatin1String(field)));
    };
    add("付款帐户", "yhzh");
    add("票据号", "pjh");
    add("付款合计", "je");
    add("预付抵应付", "yfcd");
    add("采购折让", "cgzr");
    add("付款金额", "fkje");
    add("应付款余额", "yfkye");
    add("预付款余额", "yfkye1");
    add("单据日期", "rq");
    add("单据编号", "dh");
    add("部门", "bm");
    add("经办人", "jbr");
    add("制单人", "zdr");
    add("审核人", "shr");
    add("备注", "bz");
    return v;
}
