/*
 * Drives a document that settles a partner's open documents, set up from a SettlementConfig that
 * supplies its fields, document kinds and messages. Setup builds the base window's configuration,
 * then adds the AllocationLines and the button that spreads an amount over the lines. While the
 * user types, the total follows the paid, offset and discount amounts, in its editor first and in
 * the header once they are stored there. Before a save the header is checked against the partner's
 * advance and the lines against the total; after the write the advance is checked again on what is
 * stored. The partner's balances are computed from stored documents and serve for display.
 */
#include "SettlementWindow.h"

#include "AllocationPickDialog.h"
#include "Arithmetic.h"
#include "DBControls.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "NumberInput.h"
#include "PartnerLedger.h"
#include "PartnerDocumentFields.h"
#include "PartnerRules.h"
#include "Query.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// An amount of the header that is never typed negative: the minus key says so and leaves 0.
DocumentField unsignedAmount(const QString& editor, const QPair<QString, QString>& amount)
{
    // The configured pairs hold the field first and its label second, while the helper takes the
    // label before the field, hence the swapped order.
    DocumentField f = PartnerDocumentFields::amount(editor, amount.second, amount.first);
    f.minusKeyMessage = QStringLiteral("不能输入负数！");
    f.refusedKeyZeroes = true;
    f.enterToLines = true;
    return f;
}

DocumentField shown(const QString& editor, const QPair<QString, QString>& amount)
{
    return {editor, amount.second, amount.first, DocumentField::Type::ReadOnly};
}

double amountOf(const QString& text)
{
    // A text that is refused as a number counts as 0, so a total can still be worked out while an
    // amount is half typed.
    const TypedNumber typed = ReadTypedNumber(text, NumberKind::Money, QString());
    return typed.ok ? typed.value : 0;
}
} // namespace

SettlementWindow::SettlementWindow(QWidget* parent) : DocumentWindow(parent) {}

void SettlementWindow::setupSettlement(const SettlementConfig& s)
{
    namespace P = PartnerDocumentFields;
    // Kept before setupDocument is called, because the overrides of this class read their fields
    // and messages from it.
    m_settlement = s;
    const AllocationConfig& a = s.allocations;
    DocumentConfig c;
    c.kind = s.kind;
    c.kindName = s.kindName;
    c.prefix = s.prefix;
    c.rightStem = s.rightStem;
    c.key = s.key;
    c.caption = s.kindName;
    c.header = dm->query(s.headerQuery);
    c.lines = dm->query(s.linesQuery);
    c.headerSource = new DataSource(c.header, this);
    c.lineSource = new DataSource(c.lines, this);
    c.partnerKind = s.partnerKind;
    DocumentField voucher{QStringLiteral("DBEditEh7"), QStringLiteral("票据号："), QStringLiteral("pjh")};
    // Names the paid amount as the next field, passing over the total, offset and discount that
    // stand between the two in the header list.
    voucher.enterNext = s.paid.first;
    DocumentField paid = P::amount(QStringLiteral("DBEditEh8"), s.paid.second, s.paid.first);
    paid.enterToLines = true;
    c.headerFields = {P::number(),
                      P::date(),
                      s.partner,
                      P::department(QStringLiteral("BitBtn9")),
                      P::handler(QStringLiteral("BitBtn10")),
                      P::account(s.accountLabel, DocumentField::Required::Always, s.accountMissingMessage),
                      voucher,
                      shown(QStringLiteral("DBEditEh14"), s.total),
                      unsignedAmount(QStringLiteral("DBEditEh12"), s.offset),
                      unsignedAmount(QStringLiteral("DBEditEh13"), s.discount),
                      paid,
                      shown(QStringLiteral("DBEditEh10"), s.balance),
                      shown(QStringLiteral("DBEditEh11"), s.advance)};
    c.footerFields = {P::remark(QStringLiteral("DBEditEh5")), P::maker(QStringLiteral("DBEditEh6")),
                      P::auditor(QStringLiteral("DBEditEh9"))};
    // The amounts of the lines show the decimals they hold (66.667 open after two collections of
    // 33.333): the open amount shown is the one a line may settle, and typing it settles it.
    const QString money = QStringLiteral("#,##0.00####");
    c.lineColumns = {{a.dateField, QStringLiteral("单据日期"), 85, true},
                     {a.linkField, QStringLiteral("单号"), 120, true},
                     {a.typeField, QStringLiteral("单据类型"), 90, true},
                     {a.totalField, QStringLiteral("总金额"), 95, true, true, money},
                     {a.settledBeforeField, QStringLiteral("已结算金额"), 95, true, true, money},
                     {a.openField, s.openTitle, 95, true, true, money},
                     {a.amountField, s.amountTitle, 95, false, true, money},
                     {QStringLiteral("bz"), QStringLiteral("备注"), 150}};
    // The lines name documents to settle, not goods, so the goods, warehouse and tax rate rules of
    // ordinary document lines are switched off, and lines are not typed in by hand but come from
    // the pick.
    c.lineRules.goods = false;
    c.lineRules.warehouseGate = false;
    c.lineRules.ellipsisNeedsWarehouse = false;
    c.lineRules.settingsTaxRate = false;
    c.lineRules.typedLines = false;
    using A = DocumentAction;
    DocumentButton pick = P::tool(A::Pick, "ToolButton8");
    pick.enabledIn = DocumentButton::New;  // a stored document keeps the documents it settles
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
                    DocumentCheck::noLines(s.noLinesMessage),
                    DocumentCheck::accountAndAmount(s.paid.first, QStringLiteral("yhzhid"), s.amountMissingMessage,
                                                    s.accountMissingMessage),
                    DocumentCheck::required(QStringLiteral("yhzh")),
                    DocumentCheck::own(),
                    DocumentCheck::numberTaken(),
                    DocumentCheck::ownLines()};
    c.rules = s.rules;
    c.focusField = QStringLiteral("wldw");
    c.savedMessage = QStringLiteral("保存成功！");
    c.relatedReports = s.relatedReports;
    setupDocument(c);

    AllocationConfig allocations = a;
    // Without a title of its own the partner column takes the label of the partner box less its
    // full-width colon: "供应商：" becomes "供应商".
    if (allocations.partnerTitle.isEmpty())
        allocations.partnerTitle = QString(s.partner.label).remove(QStringLiteral("："));
    // Created after setupDocument, so m_allocations is still null while that call runs.
    m_allocations = new AllocationLines(this, allocations);

    // The total and the balances are shown, never typed, and read as amounts.
    for (const QString& f : {s.total.first, s.balance.first, s.advance.first})
        if (DBEdit* e = editorOf(f)) {
            e->setEnabled(false);
            e->setDisplayFormat(QStringLiteral("#,##0.00"));
        }
    // The total follows the three amounts: shown as they are typed, stored as they are taken.
    for (const QString& f : {s.paid.first, s.offset.first, s.discount.first})
        if (DBEdit* e = editorOf(f))
            connect(e, &QLineEdit::textChanged, this, [this] { showTotal(); });
    // Changes of rows other than the current one are ignored. The total is brought up to date
    // first, then the lines are matched to the partner.
    connect(c.header, &Query::rowChanged, this, [this](int row) {
        if (row != config().header->row())
            return;
        storeTotal();
        dropOtherPartnersLines();
    });

    BitBtn15 = new QPushButton(QStringLiteral("自动分配"), this);
    BitBtn15->setObjectName(QStringLiteral("BitBtn15"));
    BitBtn15->setToolTip(QStringLiteral("自动分配"));
    BitBtn15->setAutoDefault(false);
    connect(BitBtn15, &QPushButton::clicked, this, &SettlementWindow::BitBtn15Click);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BitBtn15);
    // Under the header, above the lines it fills.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertLayout(box->indexOf(DBGridEh1), row);
    // Applied here, once the button exists, so that it starts out enabled or disabled to suit the
    // edit state.
    ApplyEditState();
}

void SettlementWindow::onShow()
{
    loadAccountList();
}

void SettlementWindow::newHeaderDefaults()
{
    Query* h = config().header;
    const SettlementConfig& s = m_settlement;
    // Amounts that only some kinds of settling document have come in through zeroOnNew, so this
    // list stays the same for each of them.
    for (const QString& f : QStringList{s.offset.first, s.discount.first, s.paid.first, s.balance.first, s.advance.first,
                                        s.total.first} + s.zeroOnNew)
        h->setValue(f, 0);
    h->setValue(QStringLiteral("sppddh"), QString());
}

void SettlementWindow::onEditStateApplied()
{
    const bool editing = editState() != EditState::Browse;
    // The button is created late in setupSettlement, and the edit state may be applied before
    // that.
    if (BitBtn15)
        BitBtn15->setEnabled(editing);
    // The partner of a stored document stays.
    if (editState() == EditState::Edit) {
        if (DBEdit* partner = editorOf(QStringLiteral("wldw")))
            partner->setReadOnly(true);
        // The browse button is locked along with the box, as it would be a second way to change
        // the partner that the stored lines belong to.
        if (auto* browse = findChild<QToolButton*>(m_settlement.partner.browseButton))
            browse->setEnabled(false);
    }
}

void SettlementWindow::onLinesLoaded()
{
    // Both figures depend on what other documents have stored since, so they are worked out afresh
    // whenever lines are loaded.
    RefreshPartnerBalance();
    RefreshAllocationLines();
}

void SettlementWindow::showTotal()
{
    if (editState() == EditState::Browse)
        return;
    const SettlementConfig& s = m_settlement;
    double total = 0;
    // Reads the editors and not the header, which does not hold a text still being typed. Paid
    // 100, offset 20 and discount 5 show 125.
    for (const QString& f : {s.paid.first, s.offset.first, s.discount.first})
        total += amountOf(fieldText(f));
    // Only the editor: writing the header now would put back the other editors' stored texts.
    if (DBEdit* e = editorOf(s.total.first))
        e->showValue(Allocations::held(total));
}

void SettlementWindow::storeTotal()
{
    Query* h = config().header;
    if (editState() == EditState::Browse || !h->isActive() || h->isEmpty())
        return;
    const SettlementConfig& s = m_settlement;
    const double total = Allocations::held(h->field(s.paid.first).asFloat() + h->field(s.offset.first).asFloat()
                                    + h->field(s.discount.first).asFloat());
    // Both sides have gone through Allocations::held, so they can be compared exactly. Writing
    // only on a difference keeps an unchanged header unmodified, and a row change that the write
    // itself reports finds nothing more to do.
    if (Allocations::held(h->field(s.total.first).asFloat()) != total)
        h->setValue(s.total.first, total);
}

void SettlementWindow::dropOtherPartnersLines()
{
    Query* h = config().header;
    // The row change that leads here can come before the allocations are created.
    if (!m_allocations || !h->isActive() || h->isEmpty())
        return;
    const QString partner = h->str(QStringLiteral("wlid")).trimmed();
    // A row change reports a change to other fields too; comparing with the partner last seen lets
    // typing an amount pass without touching the lines. The partner is remembered in each edit
    // state, so that a later comparison starts from the one really shown before.
    if (partner == m_partnerSeen)
        return;
    m_partnerSeen = partner;
    // Only a new document's partner can change; a stored one keeps its partner and its lines.
    if (editState() == EditState::New)
        m_allocations->dropOtherPartners(partner);
}

bool SettlementWindow::writeDocument()
{
    // The base class does the saving; this override adds only what must follow a save that failed,
    // and passes the result on unchanged.
    if (DocumentWindow::writeDocument())
        return true;
    // A document that the lines settle changed since it was read: its line now relies on what is
    // stored, so that the next save (or a pick of the same document) can pass.
    m_allocations->takeRefusedAsStored();
    return false;
}

void SettlementWindow::takeTypedAmounts()
{
    Query* h = config().header;
    const SettlementConfig& s = m_settlement;
    // Copies the editors' texts into the header, an unreadable one as 0. The total is not set
    // here: storeTotal does that through the header's rowChanged connection.
    for (const QString& f : {s.paid.first, s.offset.first, s.discount.first})
        h->setValue(f, amountOf(fieldText(f)));
}

void SettlementWindow::RefreshPartnerBalance()
{
    Query* h = config().header;
    if (!h->isActive() || h->isEmpty())
        return;
    const SettlementConfig& s = m_settlement;
    const QString partner = h->str(QStringLiteral("wlid"));
    // An empty book stands in when the configuration names no ledger, so that no document is left
    // out of the sums.
    static const Ledger::Book everything;
    const Ledger::Book& ledger = s.ledger ? *s.ledger : everything;
    const auto sum = [&](const QString& column, const QString& kind) {
        return Ledger::partnerSum(ledger, kind, column, partner);
    };
    const QString settled = s.allocations.settledField;
    const double opening = sum(QStringLiteral("je"), s.openingKind);
    const double goods = sum(QStringLiteral("je"), s.goodsKind);
    const double deposits = sum(s.depositField, s.depositKind);
    // Offsets are summed over documents of this window's own kind, as these are the ones that use
    // up the deposits.
    const double offsets = sum(s.offset.first, s.kind);
    const double settledGoods = sum(settled, s.goodsKind);
    const double settledReturns = sum(settled, s.returnKind);
    const double returns = sum(QStringLiteral("je"), s.returnKind);
    const double others = sum(QStringLiteral("je"), s.otherKind);
    // What is still open on goods and the opening balance, less the unused advance, the open
    // returns and the other payments. With opening 100, goods 1000 of which 600 settled, deposits
    // 200 of which 50 offset, returns 80 of which 30 settled, and others 40, the balance is 100 +
    // 1000 - 600 - 150 + 30 - 80 - 40 = 260 and the advance 150.
    h->setValue(s.balance.first, roundMoney(opening + goods - settledGoods - (deposits - offsets) + settledReturns - returns - others));
    h->setValue(s.advance.first, roundMoney(deposits - offsets));
}

void SettlementWindow::RefreshAllocationLines()
{
    m_allocations->refresh();
}

double SettlementWindow::advanceAvailable() const
{
    Query* h = config().header;
    const SettlementConfig& s = m_settlement;
    Database* db = dm->ADOConnection1;
    const QVariantMap partner{{"wlid", h->str(QStringLiteral("wlid"))}};
    // Asks the database directly instead of using the advance shown in the header, which may be
    // older. Field names come from the configuration and are put into the SQL, while values are
    // bound. A sum over no rows is null and reads as 0.
    const double deposits =
        db->scalar(QStringLiteral("select sum(%1) from ywhz where djlx = :kind and wlid = :wlid").arg(s.depositField),
                   {{"kind", s.depositKind}, {"wlid", partner.value("wlid")}})
            .toDouble();
    const double offsets =
        db->scalar(QStringLiteral("select sum(%1) from ywhz where djlx = :kind and wlid = :wlid").arg(s.offset.first),
                   {{"kind", s.kind}, {"wlid", partner.value("wlid")}})
            .toDouble();
    // A change gives back what the document itself had offset.
    const double own = editState() == EditState::Edit
        ? db->scalar(QStringLiteral("select sum(%1) from ywhz where djlx = :kind and dh = :dh").arg(s.offset.first),
                     {{"kind", s.kind}, {"dh", G.CurrentDocNo}})
              .toDouble()
        : 0;
    // The offsets summed above include the stored offset of the document being changed, so it is
    // added back. With deposits of 500 and offsets of 300, of which 120 are its own, 500 - 300 +
    // 120 = 320 may be taken; without the addition, saving it unchanged could be refused.
    return Allocations::held(deposits - offsets + own);
}

bool SettlementWindow::checkHeader()
{
    Query* h = config().header;
    const SettlementConfig& s = m_settlement;
    // Offset and discount are taken from their editors again, so that the checks below work on
    // what the user sees. The paid amount is used as the header holds it.
    for (const QString& f : {s.offset.first, s.discount.first})
        h->setValue(f, amountOf(fieldText(f)));
    const double offset = Allocations::held(h->field(s.offset.first).asFloat());
    h->setValue(s.total.first, Allocations::held(h->field(s.paid.first).asFloat() + offset + h->field(s.discount.first).asFloat()));
    // An early answer for the user, given before anything is written; afterWrite repeats the test
    // on the stored figures.
    if (offset > advanceAvailable()) {
        Messages::information(s.offsetTooLargeMessage);
        return false;
    }
    // Tested after rounding, so a remainder too small to be held counts as 0 too.
    if (Allocations::held(h->field(s.total.first).asFloat()) == 0) {
        Messages::information(s.zeroTotalMessage);
        return false;
    }
    return true;
}

bool SettlementWindow::checkLines()
{
    // The document's own number is passed along with its kind, and the lines are judged before the
    // empty ones are removed.
    if (!m_allocations->checkLines(fieldText(QStringLiteral("dh")).trimmed(), config().kindName))
        return false;
    m_allocations->dropEmptyLines();
    const double total = Allocations::held(config().header->field(m_settlement.total.first).asFloat());
    const double lines = m_allocations->total();
    // Both totals are held to the same precision, which makes the exact comparison valid. The
    // header's total was set by checkHeader, so that check has to come before this one.
    if (total != lines) {
        Messages::information(m_settlement.totalMismatchMessage.arg(Allocations::plain(total), Allocations::plain(lines)));
        return false;
    }
    return true;
}

void SettlementWindow::computeTotals()
{
    // Comes first because the change test below also covers the lines, and must see them as they
    // will be written.
    m_allocations->beforeWrite();
    Query* h = config().header;
    // The partner's balances are shown as they stand now: a save that changes nothing else keeps
    // them as stored, and so writes nothing.
    QVariantMap balances;
    for (const QString& f : {m_settlement.balance.first, m_settlement.advance.first}) {
        balances.insert(f, h->value(f));
        // Putting the stored balances back hides them from the change test. If 300 is stored, 260
        // is current and nothing else was changed, the header keeps 300 and there is nothing to
        // write; with another change, 260 is restored and saved as well.
        h->setValue(f, h->originalValue(f));
    }
    if (h->hasChangesToWrite() || config().lines->hasChangesToWrite())
        for (auto it = balances.cbegin(); it != balances.cend(); ++it)
            h->setValue(it.key(), it.value());
    // What the document offset as it was read (a change), before this save.
    m_offsetBefore = editState() == EditState::Edit
        ? Allocations::held(h->originalValue(m_settlement.offset.first).toDouble())
        : 0;
}

void SettlementWindow::afterWrite()
{
    m_allocations->afterWrite();
    // The advance it offsets is counted again inside the save, on what is stored, the partner
    // locked (after the documents it settles, as every settling save locks them): a second
    // workstation offsetting the same advance, or deleting the order that made it, meanwhile
    // leaves this save nothing to take.
    Query* h = config().header;
    const SettlementConfig& s = m_settlement;
    // Only a raised offset takes more of the advance: going from 120 to 100 ends here, going from
    // 120 to 150 goes on to the locked count.
    if (Allocations::held(h->field(s.offset.first).asFloat()) <= m_offsetBefore)
        return;
    // A negative result means that more is offset than was deposited, with this document's new
    // offset already counted. The hook returns nothing, so an exception is how it makes the save
    // fail.
    if (PartnerRules::lockedAdvance(h->str(QStringLiteral("wlid")), s.depositKind, s.depositField, s.kind, s.offset.first) < 0)
        throw DbError(DbError::Cause::Other, s.offsetTooLargeMessage);
}

void SettlementWindow::ToolButton8Click()
{
    if (editState() == EditState::Browse)
        return;
    if (fieldText(QStringLiteral("wldw")).trimmed().isEmpty()) {
        Messages::information(m_settlement.partnerMissingMessage);
        return;
    }
    // The dialog is looked up by its configured name; if no window of the right class is found,
    // the click does nothing.
    auto* pick = qobject_cast<AllocationPickDialog*>(WindowRegistry::window(m_allocations->config().pickDialog));
    if (!pick)
        return;
    // Must be set before the dialog opens, as it is through these allocations that the dialog
    // works on this document's lines.
    pick->setAllocations(m_allocations);
    pick->showModal();
    // The balances as the documents picked find them.
    RefreshPartnerBalance();
}

void SettlementWindow::BitBtn15Click()
{
    if (editState() == EditState::Browse) {
        Messages::information(QStringLiteral("请确认单据是否处于编辑状态！"));
        return;
    }
    Query* h = config().header;
    Query* l = config().lines;
    const QString paid = m_settlement.paid.first;
    // Brings an amount still being typed in the grid into the lines before they are looked at.
    DBGridEh1->commitEdit();
    if (l->isEmpty()) {
        Messages::information(QStringLiteral("单据体信息不完整，请确认！"));
        // With no documents to settle, the paid amount is cleared as well.
        h->setValue(paid, 0);
        return;
    }
    // Has to come before the total is read, so that amounts still standing in the editors are
    // counted.
    takeTypedAmounts();
    const double total = Allocations::held(h->field(m_settlement.total.first).asFloat());
    if (total == 0) {
        // Every line its open amount, and the money moved follows the lines.
        const double given = m_allocations->autoAllocate(0);
        // Added to the paid amount, not put in its place, because a total of 0 can also come from
        // amounts that cancel out. With nothing entered and 500 given to the lines, paid becomes
        // 500; with paid -20 and offset 20 it becomes 480, and the total is again the 500 on the
        // lines.
        h->setValue(paid, Allocations::held(h->field(paid).asFloat() + given));
    } else {
        // The amounts entered set the limit here: their total is spread over the lines and the
        // header stays as typed.
        m_allocations->autoAllocate(total);
    }
}

PrintVariableList SettlementWindow::printVariables()
{
    PrintVariableList v = PartnerPrintVariables(config().header->str(QStringLiteral("wlid")));
    for (const auto& [name, field] : m_settlement.printFields)
        v << qMakePair(name, fieldText(field));
    return v;
}
