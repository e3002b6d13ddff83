#include "OrderFulfilmentWindow.h"

#include "Database.h"
#include "DbError.h"
#include "GlobalState.h"
#include "Messages.h"
#include "OrderPickDialog.h"
#include "Query.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <utility>

OrderFulfilmentWindow::OrderFulfilmentWindow(QWidget* parent) : DocumentWindow(parent) {}

void OrderFulfilmentWindow::computeTotals()
{
    // The order lines the document named before this save are brought in step with it as well.
    m_storedLinks = OrderProgress::storedLinks(m_pick.flow, G.CurrentDocNo);
    computeAmounts();
}

void OrderFulfilmentWindow::afterWrite()
{
    // A save run again after it lost a deadlock brings the same order lines in step again.
    QStringList links = std::exchange(m_storedLinks, {});
    config().header->database()->onRollback([this, stored = links] { m_storedLinks = stored; });
    // The order lines this save names anew must still be there: picked from an order that another
    // workstation has changed or deleted since, the document is not saved.
    QStringList named;
    // The orders of the lines drawn and still on the document are held as they were read.
    OrderProgress::DrawnLines relied;
    Query* l = config().lines;
    const int link = l->fieldIndex(m_pick.flow.linkColumn);
    for (int r = 0; r < l->recordCount(); ++r) {
        const QString ref = Query::valueToString(l->valueAt(r, link));
        links << ref;
        if (!m_storedLinks.contains(ref))
            named << ref;
        const auto drawn = m_drawn.constFind(ref);
        if (drawn != m_drawn.cend())
            relied.insert(ref, *drawn);
    }
    OrderProgress::recompute(m_pick.flow, links, {}, named, relied);
}

bool OrderFulfilmentWindow::writeDocument()
{
    const bool saved = DocumentWindow::writeDocument();
    if (saved)
        m_drawn.clear();
    return saved;
}

void OrderFulfilmentWindow::onLinesLoaded()
{
    m_drawn.clear();
}

void OrderFulfilmentWindow::UpdateOrderProgress()
{
    Database* db = dm->ADOConnection1;
    try {
        Transaction transaction(*db);
        OrderProgress::recompute(m_pick.flow, OrderProgress::storedLinks(m_pick.flow, G.CurrentDocNo));
        transaction.commit();
    } catch (const DbError& e) {
        Messages::information(QStringLiteral("订单进度更新失败：%1").arg(e.message()));
    }
}

void OrderFulfilmentWindow::onAbandonEdit()
{
    m_drawn.clear();
    UpdateOrderProgress();
}

QHash<QString, int> OrderFulfilmentWindow::releasedOrderQuantities() const
{
    if (editState() != EditState::Edit)
        return {};
    return OrderProgress::releasedQuantities(m_pick.flow, G.CurrentDocNo, config().lines);
}

void OrderFulfilmentWindow::ToolButton8Click()
{
    if (editState() == EditState::Browse) {
        Messages::information(QStringLiteral("请确认是否处于新增或编辑状态！"));
        return;
    }
    if (fieldText(QStringLiteral("wldw")).trimmed().isEmpty()) {
        Messages::information(m_pick.noPartnerMessage);
        return;
    }
    auto* pick = qobject_cast<OrderPickDialog*>(WindowRegistry::window(m_pick.dialog));
    if (!pick)
        return;
    pick->setDocument(this);
    pick->showModal();
}
