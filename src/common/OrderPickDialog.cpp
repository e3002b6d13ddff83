/*
 * Builds the dialog that lists order lines and carries the ticked ones into a fulfilment document.
 * setupPick creates the controls and the rows query, setDocument names the target, and prepare
 * resets the filters for a showing. BitBtn1Click then fills rows, the tick handlers mark lines in
 * it, and BitBtn4Click writes to the document's header and line queries and hands over a snapshot
 * of the orders as read. The handlers share rows, so confirming does nothing until a search has
 * returned something.
 */
#include "OrderPickDialog.h"

#include "Arithmetic.h"
#include "DBControls.h"
#include "DataSource.h"
#include "FilterSql.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Numbering.h"
#include "OrderFulfilmentWindow.h"
#include "Query.h"
#include "StoredMasters.h"
#include "Tdm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Creates no controls: the widgets and rows stay null until setupPick runs, so it has to come
// before prepare or any button handler.
OrderPickDialog::OrderPickDialog(QWidget* parent) : Form(parent) {}

void OrderPickDialog::setupPick(const OrderPickConfig& config)
{
    m_config = config;
    setWindowTitle(config.caption);
    resize(900, 520);
    rows = new Query(dm->ADOConnection1, this);
    rowsSource = new DataSource(rows, this);

    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    const auto dateEdit = [this](const char* name) {
        auto* d = new DBDateEdit(this);
        // The search binds both dates without testing for a missing one, so neither box may be
        // emptied.
        d->setEmptiable(false);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    DBEditEh1 = new QLineEdit(this);
    DBEditEh1->setObjectName(QStringLiteral("DBEditEh1"));
    // Display only, because the search compares its text with wldw and must stay on the document's
    // own partner.
    DBEditEh1->setEnabled(false);
    ComboBox1 = NewFilterBox(QStringLiteral("ComboBox1"), this);
    // The box is as wide as the longest department it lists.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    DBEditEh2 = new QLineEdit(this);
    DBEditEh2->setObjectName(QStringLiteral("DBEditEh2"));
    DBEditEh3 = new QLineEdit(this);
    DBEditEh3->setObjectName(QStringLiteral("DBEditEh3"));
    DBDateTimeEditEh1 = dateEdit("DBDateTimeEditEh1");
    DBDateTimeEditEh2 = dateEdit("DBDateTimeEditEh2");
    filters->addWidget(new QLabel(config.partnerLabel, this), 0, 0);
    filters->addWidget(DBEditEh1, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("部门："), this), 0, 2);
    filters->addWidget(ComboBox1, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("订单号："), this), 0, 4);
    filters->addWidget(DBEditEh2, 0, 5);
    filters->addWidget(new QLabel(QStringLiteral("商品编号："), this), 1, 0);
    filters->addWidget(DBEditEh3, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("订单日期："), this), 1, 2);
    filters->addWidget(DBDateTimeEditEh1, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("至"), this), 1, 4);
    filters->addWidget(DBDateTimeEditEh2, 1, 5);
    layout->addLayout(filters);

    DBGridEh1 = new Grid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSource(rowsSource);
    GridColumn& tick = DBGridEh1->addColumn(QStringLiteral("xz"), QStringLiteral("选中"), 40);
    tick.kind = GridColumnKind::CheckBox;
    const QList<std::pair<QString, QString>> columns{
        {QStringLiteral("dh"), config.numberTitle},      {QStringLiteral("rq"), QStringLiteral("订单日期")},
        {QStringLiteral("wldw"), config.partnerTitle},   {QStringLiteral("bm"), QStringLiteral("部门")},
        {QStringLiteral("bh"), QStringLiteral("商品编号")}, {QStringLiteral("mc"), QStringLiteral("商品名称")},
        {QStringLiteral("dw"), QStringLiteral("单位")},     {QStringLiteral("sl"), QStringLiteral("订购数量")},
        {QStringLiteral("dhsl"), QStringLiteral("到货数量")}};
    // Locks every column listed above, which leaves the tick column as the one not set read-only
    // here. Name and order number get 130 pixels, the others 80.
    for (const auto& [field, title] : columns)
        DBGridEh1->addColumn(field, title, field == QLatin1String("mc") || field == QLatin1String("dh") ? 130 : 80)
            .readOnly = true;
    DBGridEh1->applyColumns();
    layout->addWidget(DBGridEh1, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* text, void (OrderPickDialog::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QLatin1String(name));
        // Keeps Enter in a filter box from pressing one of these buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
    };
    button("BitBtn1", "查询", &OrderPickDialog::BitBtn1Click);
    button("BitBtn2", "全选", &OrderPickDialog::BitBtn2Click);
    button("BitBtn3", "全不选", &OrderPickDialog::BitBtn3Click);
    buttons->addStretch();
    button("BitBtn4", "确定", &OrderPickDialog::BitBtn4Click);
    button("BitBtn5", "取消", &OrderPickDialog::BitBtn5Click);
    layout->addLayout(buttons);
}

// Keeps a guarded pointer without taking ownership: it turns null if the window is destroyed,
// which is why the other methods test it before use.
void OrderPickDialog::setDocument(OrderFulfilmentWindow* document)
{
    m_document = document;
}

// The partner is read afresh from the header's current record and is blank when there is no
// document, no open header or no record. Closing rows drops the earlier result together with its
// ticks.
void OrderPickDialog::prepare()
{
    Query* h = m_document ? m_document->config().header : nullptr;
    DBEditEh1->setText(h && h->isActive() && !h->isEmpty() ? h->str(QStringLiteral("wldw")) : QString());
    DBDateTimeEditEh1->setDate(G.PeriodStart);
    DBDateTimeEditEh2->setDate(G.PeriodEnd);
    FillFilterChoices(ComboBox1, QStringLiteral("select mc from bmda order by bh"), QStringLiteral("mc"));
    // The order number and goods code boxes keep what the last pick was looked for with.
    rows->close();
}

void OrderPickDialog::FormShow()
{
    prepare();
}

// Runs the search in two stages: SQL selects the candidates, then the listed dhsl is corrected for
// quantities the unsaved change has released. The join is wrapped as o so that conditions can name
// columns such as dh without clashing between the view and ywhz.
void OrderPickDialog::BitBtn1Click()
{
    // Open lines of the orders of the document's partner; lines that the change in progress has
    // taken off the document count as fulfilled less by what it took off.
    const QHash<QString, int> released = m_document ? m_document->releasedOrderQuantities() : QHash<QString, int>();
    // Beside each line, what a save of the document relies on of its order as read now: its
    // total and audit flag (the partner and the line's figures are the view's own).
    QString sql = QStringLiteral("select * from (select v.*, h.je as ddje, h.sh as ddsh from %1 v"
                                 " join ywhz h on h.dh = v.dh and h.djlx = v.djlx) o"
                                 " where wldw = :wldw and (gb = 0")
                      .arg(m_config.view);
    QVariantMap params{{"wldw", DBEditEh1->text()},
                       {"from", DBDateTimeEditEh1->date().toString(Qt::ISODate)},
                       {"to", DBDateTimeEditEh2->date().toString(Qt::ISODate)}};
    int n = 0;
    // Adds one bound condition per released link, since a stored line may be closed (gb = 1) and
    // yet have quantity free again. Two links give "(gb = 0 or ... = :r0 or ... = :r1)"; the
    // bracket keeps the partner and date limits in force for these lines too.
    for (auto it = released.cbegin(); it != released.cend(); ++it) {
        const QString name = QStringLiteral("r%1").arg(n++);
        sql += QStringLiteral(" or %1 = :%2").arg(OrderLineReferenceSql(), name);
        params.insert(name, it.key());
    }
    sql += QStringLiteral(") and rq >= :from and rq <= :to");
    FilterSql filter(sql, params);
    // The ordering is added last because no further condition may follow it.
    filter.contains(QStringLiteral("dh"), DBEditEh2->text())
        .contains(QStringLiteral("bh"), DBEditEh3->text())
        .contains(QStringLiteral("bm"), ComboBox1->currentText())
        .add(QStringLiteral(" order by rq, dh, id"));
    rows->open(filter.sql(), filter.params());

    if (released.isEmpty())
        return;
    const int dhsl = rows->fieldIndex(QStringLiteral("dhsl"));
    // Goes from the last row up, so that removing a row does not shift those still to be visited.
    for (int r = rows->recordCount() - 1; r >= 0; --r) {
        rows->setRow(r);
        const QString link = OrderLineReference(rows->str(QStringLiteral("dh")), rows->field(QStringLiteral("id")).asLargeInt());
        if (!released.contains(link))
            continue;
        // With 10 ordered, 10 fulfilled and 4 released, the line shows 6 and stays listed. With 12
        // fulfilled and 2 released it is still at 10, so nothing is left to pick and it is
        // removed.
        const int fulfilled = rows->field(QStringLiteral("dhsl")).asInteger() - released.value(link);
        if (fulfilled >= rows->field(QStringLiteral("sl")).asInteger())
            rows->remove();
        else
            rows->setValueAt(r, dhsl, fulfilled);
    }
    rows->first();
}

// Sets the mark on every listed row, and returns early before a search, when there is no result to
// mark.
void OrderPickDialog::tickAll(bool ticked)
{
    if (!rows->isActive())
        return;
    const int xz = rows->fieldIndex(QStringLiteral("xz"));
    for (int r = 0; r < rows->recordCount(); ++r)
        rows->setValueAt(r, xz, ticked ? 1 : 0);
}

void OrderPickDialog::BitBtn2Click()
{
    tickAll(true);
}

void OrderPickDialog::BitBtn3Click()
{
    tickAll(false);
}

// Replaces the document's linked lines with the ticked ones, working on its queries in memory
// order: old lines out, new lines in, snapshot last. With a result listed but nothing ticked, the
// linked lines still go and the header keeps its values.
void OrderPickDialog::BitBtn4Click()
{
    if (!m_document || !rows->isActive() || rows->isEmpty())
        return;
    Query* h = m_document->config().header;
    Query* l = m_document->config().lines;
    const QString linkColumn = m_document->orderFlow().linkColumn;
    // Picking again replaces the linked lines; lines typed by hand stay.
    for (int r = l->recordCount() - 1; r >= 0; --r) {
        // Runs backwards for the same reason as the search's correction loop: a removal must not
        // move unchecked rows.
        l->setRow(r);
        if (!l->str(linkColumn).trimmed().isEmpty())
            l->remove();
    }
    Query* o = rows;
    QStringList codes;
    for (int r = 0; r < o->recordCount(); ++r)
        if (Query::isTrue(o->valueAt(r, o->fieldIndex(QStringLiteral("xz")))))
            codes << Query::valueToString(o->valueAt(r, o->fieldIndex(QStringLiteral("bh"))));
    // Fetches the current goods data for all ticked codes in one call, ahead of the copying loop.
    const QHash<QString, QVariantMap> goods = GoodsCopiesNow(*o->database(), codes);
    OrderProgress::DrawnLines drawn;
    for (int r = 0; r < o->recordCount(); ++r) {
        o->setRow(r);
        if (!o->field(QStringLiteral("xz")).asBoolean())
            continue;
        // The link identifies the order line both in the new line and in the snapshot, so the two
        // must carry the same text for OrderProgress::recompute to match them.
        const QString link = OrderLineReference(o->str(QStringLiteral("dh")), o->field(QStringLiteral("id")).asLargeInt());
        // As listed: the line's closed flag as stored (not as the change in progress counts it).
        drawn.insert(link, {o->str(QStringLiteral("dh")).trimmed(), o->str(QStringLiteral("wlid")).trimmed(),
                            o->field(QStringLiteral("ddje")).asFloat(), o->field(QStringLiteral("ddsh")).asBoolean(),
                            o->field(QStringLiteral("sl")).asInteger(), o->field(QStringLiteral("gb")).asBoolean()});
        l->append();
        l->setValue(linkColumn, link);
        for (const char* f : {"bh", "mc", "txm", "gg", "lxbm", "lxmc", "dw", "bdw", "sdw", "bbz1", "sbz1", "bbz", "sbz",
                              "sjs", "dj", "hsdj", "spsl", "zk", "bz"})
            l->setValue(QLatin1String(f), o->value(QLatin1String(f)));
        // The goods as they are now: the order keeps what they were when it was written.
        const auto now = goods.constFind(o->str(QStringLiteral("bh")).trimmed());
        // Applied after the order's fields so that current values overwrite them; a code not found
        // keeps what the order holds.
        if (now != goods.constEnd())
            for (auto it = now->cbegin(); it != now->cend(); ++it)
                l->setValue(it.key(), it.value());
        // The new line starts with its own flag at 0 instead of taking over the order line's.
        l->setValue(QStringLiteral("gb"), 0);
        // Only the remainder is taken: 10 ordered with 6 fulfilled gives 4. The dhsl used is the
        // one corrected by the search, while the snapshot keeps the full 10, because recompute
        // compares it with the stored ordered quantity.
        l->setValue(QStringLiteral("sl"),
                    o->field(QStringLiteral("sl")).asInteger() - o->field(QStringLiteral("dhsl")).asInteger());
        // Comes after prices, discount and quantity are in the line, since the amounts depend on
        // them.
        CalcLineAmounts(l);
        PackBreakdownText(l);
        // The last ticked line decides the header's warehouse, department and handler.
        for (const char* f : {"ckid", "ck", "bmid", "bm", "jbrid", "jbr"})
            h->setValue(QLatin1String(f), o->value(QLatin1String(f)));
    }
    m_document->setDrawnLines(drawn);
    accept();
}

// Leaves the document untouched, as ticks are held only in rows.
void OrderPickDialog::BitBtn5Click()
{
    reject();
}
