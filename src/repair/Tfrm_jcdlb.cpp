#include "Tfrm_jcdlb.h"

#include "DataSource.h"
#include "DbError.h"
#include "DocumentListColumns.h"
#include "DocumentStore.h"
#include "Messages.h"
#include "Query.h"
#include "RepairOrders.h"
#include "Tdm.h"

#include <QToolButton>

namespace {
void openWaiting(Query& header)
{
    OpenRepairOrders(header, {RepairState::waiting()});
}
} // namespace

Tfrm_jcdlb::Tfrm_jcdlb(QWidget* parent) : DocumentListWindow(parent)
{
    using namespace DocumentListColumns;
    DocumentListConfig c;
    c.kind = QStringLiteral("99");
    c.caption = QStringLiteral("接车单列表");
    c.key = QStringLiteral("jcdlb");
    c.rightStem = QStringLiteral("0404");
    c.order = QStringLiteral("rq, id");
    c.logTitle = QStringLiteral("进入接车单");
    c.documentWindow = QStringLiteral("Tfrm_jcd");
    c.queryDialog = QStringLiteral("Tfrm_jcdlbcx");
    c.header = dm->query(QStringLiteral("ado_jcd"));
    c.headerSource = new DataSource(c.header, this);
    c.rules = DocumentRules::withoutFollowUps();
    c.rules.makerOnly = false;
    c.ticks = false;
    c.formatButton = false;
    c.countCaption = QStringLiteral("记录数：");
    c.open = openWaiting;
    c.remove = [](Query& header) {
        const int row = header.row();
        const QString number = header.str(QStringLiteral("dh"));
        // Refused because another workstation changed or deleted it, the row shows it as stored.
        if (!DeleteRepairOrder(header, header.str(QStringLiteral("zt"))))
            return false;
        // The deleted order's row leaves the list, the next one taking its place.
        if (FollowRepairOrder(header, number, {RepairState::waiting()}) != RepairOrderFollowed::NotHeld)
            return true;
        openWaiting(header);
        if (!header.isEmpty())
            header.setRow(qMin(row, header.recordCount() - 1));
        return true;
    };
    c.ownButtons = {{QStringLiteral("ToolButton5"), QStringLiteral("转入车间"), QStringLiteral("040406"),
                     [this] { ToolButton5Click(); }}};
    // The owner is a company's name more often than a person's, and a car type names its make,
    // model and engine: their columns are set wide enough for one, as the list scrolls sideways.
    c.columns = {column("dh", "单号", 110),    column("zt", "状态", 60),      column("rq", "登记日期"),
                 column("wldw", "单位名称", 200), column("cph", "车牌号"),      column("fdjh", "发动机号", 100),
                 column("dph", "底盘号", 100),  column("lc", "里程", 70),      column("wxlx", "维修类型"),
                 column("qclx", "车型", 120),   column("qcmc", "车名"),        tick("fx", "返修", 40)};
    setupList(c);
    // 修改 reads the order again first.
    DocumentListWindow::ToolButton3->disconnect(this);
    connect(DocumentListWindow::ToolButton3, &QToolButton::clicked, this, &Tfrm_jcdlb::ToolButton3Click);
}

void Tfrm_jcdlb::ToolButton3Click()
{
    Query* h = config().header;
    if (!h->isActive() || h->isEmpty() || h->row() < 0)
        return;
    // The change starts from the order as stored now, not as the list read it: another workstation
    // may have changed, moved or deleted it since.
    try {
        if (h->rowStatus(h->row()) != Query::RowStatus::Inserted && !h->refreshRow(h->row())) {
            Messages::information(DocumentDeletedMessage());
            return;
        }
    } catch (const DbError& e) {
        Messages::information(QStringLiteral("读取单据失败：%1").arg(e.message()));
        return;
    }
    if (h->str(QStringLiteral("zt")).trimmed() != RepairState::waiting()) {
        Messages::information(RepairStateChangedMessage());
        DBGridEh1DblClick();
        return;
    }
    DocumentListWindow::ToolButton3Click();
}

void Tfrm_jcdlb::ToolButton5Click()
{
    Query* h = config().header;
    if (!h->isActive() || h->isEmpty() || h->row() < 0)
        return;
    if (Messages::show({QStringLiteral("信息"), QStringLiteral("是否确认转入车间！"), Messages::Icon::Information,
                        Messages::Buttons::YesNo, Messages::Answer::Yes})
        == Messages::Answer::No)
        return;
    // Moved or refused, the list shows the order as it is stored now (a moved one leaves it) and
    // stands on the first waiting order; the other orders are not read again. A list narrowed by
    // its query dialog shows every waiting order again.
    const QString number = h->str(QStringLiteral("dh"));
    MoveRepairOrder(*h->database(), number, RepairMove::ToWorkshop);
    const Query::RowMovesHeld shownOnce(*h);
    if (FollowRepairOrder(*h, number, {RepairState::waiting()}) == RepairOrderFollowed::NotHeld)
        openWaiting(*h);
    else if (!h->isEmpty())
        h->setRow(0);
}
