#include "Tfrm_lld.h"

#include "Arithmetic.h"
#include "Database.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Messages.h"
#include "OperationLog.h"
#include "Query.h"
#include "RepairRequisitions.h"
#include "StockPrint.h"
#include "StoredMasters.h"
#include "Tdm.h"

#include <QScopedValueRollback>
#include <QSet>
#include <QToolButton>

Tfrm_lld::Tfrm_lld(QWidget* parent) : StockDocumentWindow(parent)
{
    DocumentConfig c = stockConfig(Requisition::kind(), Requisition::kindName(), Requisition::prefix(), QStringLiteral("0503"),
                                   QStringLiteral("lld"), QStringLiteral("领料单"));
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::Outbound;
    // No opening date, department or handler is asked for; the stock of every line is checked
    // again at the end, the lines taken over from the order included.
    c.saveChecks = {DocumentCheck::audited(),  DocumentCheck::browseState(),          DocumentCheck::numberEmpty(),
                    DocumentCheck::required(QStringLiteral("ck")), DocumentCheck::noLines(), DocumentCheck::numberTaken(),
                    DocumentCheck::lines(),    DocumentCheck::ownLines()};
    c.rules = RequisitionRules();
    setupStock(c, StockPrint::oneWarehouse());
    // 新增 first asks about the order the window was opened for.
    ToolButton1->disconnect(this);
    connect(ToolButton1, &QToolButton::clicked, this, &Tfrm_lld::newRequisition);
}

QString Tfrm_lld::currentOrder() const
{
    return editState() == EditState::New ? m_workshopOrder : m_storedOrder;
}

bool Tfrm_lld::openForOrder(const QString& dh)
{
    Database& db = *dm->ADOConnection1;
    const QString order = dh.trimmed();
    if (order.isEmpty() || db.scalar(QStringLiteral("select count(*) from wxhz where dh = :dh"), {{"dh", order}}).toInt() == 0)
        return false;
    Query* h = config().header;
    Query* l = config().lines;
    if (editState() != EditState::Browse) {
        setEditState(EditState::Browse);
        cancelPending();
    }
    m_workshopOrder = order;
    h->open(QStringLiteral("select * from ywhz where djlx = '24' and dh in (select dh from ywmx where djlx = '24' "
                           "and wxdjlx = '99' and wxdh = :order) order by rq, id"),
            {{"order", order}});
    const QString open = OpenOrderRequisition(db, order);
    const QStringList all = OrderRequisitions(db, order);
    const QString unissued = QStringLiteral("wxdjlx = '99' and wxdh = :order and trim(coalesce(dh, '')) = ''");

    if (open.isEmpty() && (all.isEmpty() || UnissuedRepairMaterials(db, order) > 0)) {
        // A new requisition of what the order has not drawn yet.
        const QScopedValueRollback<bool> forOrder(m_forWorkshopOrder, true);
        if (!startNewDocument())
            return false;
        l->open(QStringLiteral("select * from ywmx where %1 order by id").arg(unissued), {{"order", order}});
        rememberReadLines();
        takeDrawnGoodsNow();
        readOrders({order});
        WriteOperationLog(QStringLiteral("进入领料单"));
        ApplyEditState();
        RefreshAuditCaption();
        return true;
    }
    if (open.isEmpty()) {
        h->locate(QStringLiteral("dh"), all.last());
        ReloadDocument();
        RefreshAuditCaption();
        Messages::information(QStringLiteral("单据已审核不能修改，请先取消审核！"));
        return true;
    }
    // The open requisition, changed; the order's lines added since join it.
    h->locate(QStringLiteral("dh"), open);
    G.CurrentDocNo = open;
    setEditState(EditState::Edit);
    l->open(QStringLiteral("select * from ywmx where (dh = :dh and djlx = '24') or (%1) order by id").arg(unissued),
            {{"dh", open}, {"order", order}});
    rememberReadLines();
    takeDrawnGoodsNow();
    m_storedOrder = order;
    readOrders(RequisitionOrders(db, open) << order);
    RefreshAuditCaption();
    h->edit();
    ApplyEditState();
    return true;
}

void Tfrm_lld::newRequisition()
{
    if (!hasRight(QStringLiteral("01")))
        return;
    if (!m_workshopOrder.isEmpty()) {
        if (editState() == EditState::Edit) {
            if (!Messages::confirm(QStringLiteral("是否确认取消修改并新增！")))
                return;
            cancelPending();
            setEditState(EditState::Browse);
        }
        if (dm->ADOConnection1
                ->scalar(QStringLiteral("select count(*) from ywmx where wxdjlx = '99' and wxdh = :order"),
                         {{"order", m_workshopOrder}})
                .toInt()
            > 0) {
            Messages::information(QStringLiteral("该维修单已存在领料单，不能再次新增！"));
            ApplyEditState();
            return;
        }
    }
    const QScopedValueRollback<bool> forOrder(m_forWorkshopOrder, true);
    ToolButton1Click();
}

void Tfrm_lld::newHeaderDefaults()
{
    StockDocumentWindow::newHeaderDefaults();
    // Begun from the list, a requisition serves no order, whatever 领料 opened the window for before.
    if (!m_forWorkshopOrder)
        m_workshopOrder.clear();
    // A new requisition holds nothing of the one shown before: no line of it was read here.
    m_readLines.clear();
    readOrders(m_workshopOrder.isEmpty() ? QStringList() : QStringList{m_workshopOrder});
}

void Tfrm_lld::readOrders(const QStringList& orders)
{
    m_ordersRead.clear();
    QStringList numbers = orders;
    numbers.removeAll(QString());
    numbers.removeDuplicates();
    for (const QString& number : std::as_const(numbers)) {
        RepairOrderRead read = ReadRepairOrder(*dm->ADOConnection1, number);
        if (read.number.isEmpty())  // one gone is refused by the save, which names it
            continue;
        // The requisition relies on the order's state (and on the lines it issues, held line by
        // line): the customer and the vehicle are the order's own business.
        read.vehicle.reset();
        read.customer.reset();
        m_ordersRead << read;
    }
}

void Tfrm_lld::stampLine()
{
    const QString order = currentOrder();
    if (order.isEmpty())
        return;
    Query* l = config().lines;
    l->setValue(QStringLiteral("wxdjlx"), QStringLiteral("99"));
    l->setValue(QStringLiteral("wxdh"), order);
}

bool Tfrm_lld::checkLines()
{
    Query* l = config().lines;
    const QString stored = editState() == EditState::Edit ? G.CurrentDocNo : QString();
    const QList<RequisitionStockLine> walk =
        RequisitionStockWalk(*dm->ADOConnection1, *l, config().header->str(QStringLiteral("ckid")), stored);
    if (G.WarnSafeStock) {
        QSet<QString> asked;
        for (const RequisitionStockLine& line : walk) {
            const int left = line.stock - line.taken;
            if (line.minStock <= 0 || left >= line.minStock || asked.contains(line.code))
                continue;
            asked.insert(line.code);
            const Messages::Box question{QStringLiteral("警告"),
                                         QStringLiteral("%1小于最小库存：%2是否继续？").arg(left).arg(line.minStock),
                                         Messages::Icon::Warning, Messages::Buttons::YesNo, Messages::Answer::Yes};
            if (Messages::show(question) != Messages::Answer::Yes) {
                l->setRow(line.row);
                return false;
            }
        }
    }
    const int shortLine = G.AllowNegativeStock ? -1 : RequisitionShortLine(walk);
    if (shortLine >= 0) {
        l->setRow(shortLine);
        Messages::box(QStringLiteral("提示"), QStringLiteral("库存不足，不能出库 ！"));
        return false;
    }
    return true;
}

bool Tfrm_lld::writeDocument()
{
    const QString order = currentOrder();
    const QString stored = editState() == EditState::Edit ? G.CurrentDocNo : QString();
    // The stored lines read into the window that are no longer in it: each is deleted only while
    // it is still the requisition's own or free.
    Query* l = config().lines;
    QHash<QString, QVariant> removed = m_readLines;
    const int id = l->fieldIndex(QStringLiteral("id"));
    for (int r = 0; id >= 0 && r < l->recordCount(); ++r)
        removed.remove(Query::valueToString(l->valueAt(r, id)));
    // Refused because another workstation wrote or deleted the requisition or one of its lines
    // since it was read: a stored requisition is shown as stored, for browsing; a new one keeps
    // what was typed, with the lines it took over shown as they are stored now.
    const auto stale = [this](const DbError& e) {
        const QString message = RepairRefusalMessage(e);
        if (editState() == EditState::Edit) {
            if (message == StaleDocumentMessage(e)) {
                refusedAsStale(e);
                return;
            }
            // A work order of the requisition changed: named, and the requisition shown as stored.
            Messages::information(message);
            config().lines->cancelBatch();
            ShowStoredDocument(*config().header, config().lines, Requisition::kind());
            showStoredAfterRefusal();
            return;
        }
        Messages::information(message);
        showLinesAsStored();
        readOrders({currentOrder()});
    };
    if (!SaveRequisition(*config().header, *l, stored, order, stale, removed.values(), m_ordersRead))
        return false;
    m_storedOrder = order;
    rememberReadLines();
    return true;
}

void Tfrm_lld::takeDrawnGoodsNow()
{
    // The order's lines that no requisition issued yet are drawn with the goods as they are now;
    // the order copied them when its lines were written.
    Query* l = config().lines;
    const int number = l->fieldIndex(QStringLiteral("dh"));
    const int code = l->fieldIndex(QStringLiteral("bh"));
    if (!l->isActive() || number < 0 || code < 0)
        return;
    QList<int> drawn;
    QStringList codes;
    for (int r = 0; r < l->recordCount(); ++r) {
        if (!Query::valueToString(l->valueAt(r, number)).trimmed().isEmpty())
            continue;
        drawn << r;
        codes << Query::valueToString(l->valueAt(r, code)).trimmed();
    }
    const QHash<QString, QVariantMap> goods = GoodsCopiesNow(*l->database(), codes);
    const int current = l->row();
    for (int r : std::as_const(drawn)) {
        const auto now = goods.constFind(Query::valueToString(l->valueAt(r, code)).trimmed());
        if (now == goods.constEnd())
            continue;
        bool moved = false;
        for (auto it = now->cbegin(); it != now->cend(); ++it) {
            const int column = l->fieldIndex(it.key());
            if (column < 0 || Query::valueToString(l->valueAt(r, column)) == Query::valueToString(it.value()))
                continue;
            l->setValueAt(r, column, it.value());
            moved = true;
        }
        if (moved) {
            l->setRow(r);
            PackBreakdownText(l);
        }
    }
    if (current >= 0 && current < l->recordCount() && l->row() != current)
        l->setRow(current);
}

void Tfrm_lld::rememberReadLines()
{
    m_readLines.clear();
    Query* l = config().lines;
    const int id = l->fieldIndex(QStringLiteral("id"));
    for (int r = 0; l->isActive() && id >= 0 && r < l->recordCount(); ++r)
        if (l->rowStatus(r) != Query::RowStatus::Inserted && !l->valueAt(r, id).isNull())
            m_readLines.insert(Query::valueToString(l->valueAt(r, id)), l->valueAt(r, id));
}

void Tfrm_lld::showLinesAsStored()
{
    Query* l = config().lines;
    if (!l->isActive())
        return;
    // The lines typed in stay; every stored one still in the grid is read again, and stays while
    // it is free to issue: one that another requisition issued meanwhile, or that is gone, leaves
    // the grid (it is not this requisition's to write or delete).
    QList<QVector<QVariant>> typed;
    QStringList kept;
    QVariantMap ids;
    const int id = l->fieldIndex(QStringLiteral("id"));
    for (int r = 0; r < l->recordCount(); ++r) {
        if (l->rowStatus(r) == Query::RowStatus::Inserted) {
            QVector<QVariant> values;
            for (int c = 0; c < l->fieldCount(); ++c)
                values << l->valueAt(r, c);
            typed << values;
        } else if (id >= 0 && !l->valueAt(r, id).isNull()) {
            const QString name = QStringLiteral("id%1").arg(kept.size());
            kept << QLatin1Char(':') + name;
            ids.insert(name, l->valueAt(r, id));
        }
    }
    l->cancelBatch();
    try {
        if (kept.isEmpty())
            l->open(QStringLiteral("select * from ywmx where 1 <> 1"));
        else
            l->open(QStringLiteral("select * from ywmx where id in (%1) and trim(coalesce(dh, '')) = '' order by id")
                        .arg(kept.join(QStringLiteral(", "))),
                    ids);
    } catch (const DbError&) {
        // Read again by the window's next action.
    }
    for (const QVector<QVariant>& values : std::as_const(typed))
        l->appendRow(values);
    rememberReadLines();
    if (!l->isEmpty())
        l->first();
}

void Tfrm_lld::onLinesLoaded()
{
    Query* h = config().header;
    const bool stored = h->isActive() && !h->isEmpty() && h->row() >= 0
        && h->rowStatus(h->row()) != Query::RowStatus::Inserted;
    const QStringList orders = stored ? RequisitionOrders(*dm->ADOConnection1, h->str(QStringLiteral("dh"))) : QStringList();
    m_storedOrder = orders.value(0);
    rememberReadLines();
    readOrders(stored ? orders : QStringList{currentOrder()});
}

bool Tfrm_lld::FormCloseQuery()
{
    const bool allow = StockDocumentWindow::FormCloseQuery();
    if (allow)
        m_workshopOrder.clear();
    return allow;
}
