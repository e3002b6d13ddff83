#include "Tfrm_cgddxz.h"

#include "Arithmetic.h"
#include "DataSource.h"
#include "FilterSql.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Numbering.h"
#include "Query.h"
#include "Tdm.h"
#include "Tfrm_cgd.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_cgddxz::Tfrm_cgddxz(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("选择采购订单"));
    resize(900, 520);
    ado_cgddxz = new Query(dm->ADOConnection1, this);
    ds_cgddxz = new DataSource(ado_cgddxz, this);

    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    const auto dateEdit = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    DBEditEh1 = new QLineEdit(this);
    DBEditEh1->setObjectName(QStringLiteral("DBEditEh1"));
    DBEditEh1->setEnabled(false);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    DBEditEh2 = new QLineEdit(this);
    DBEditEh2->setObjectName(QStringLiteral("DBEditEh2"));
    DBEditEh3 = new QLineEdit(this);
    DBEditEh3->setObjectName(QStringLiteral("DBEditEh3"));
    DBDateTimeEditEh1 = dateEdit("DBDateTimeEditEh1");
    DBDateTimeEditEh2 = dateEdit("DBDateTimeEditEh2");
    filters->addWidget(new QLabel(QStringLiteral("供应商："), this), 0, 0);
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
    DBGridEh1->setDataSource(ds_cgddxz);
    GridColumn& tick = DBGridEh1->addColumn(QStringLiteral("xz"), QStringLiteral("选中"), 40);
    tick.kind = GridColumnKind::CheckBox;
    const QList<std::pair<const char*, const char*>> columns{
        {"dh", "采购订单号"}, {"rq", "订单日期"}, {"wldw", "供应商"}, {"bm", "部门"},       {"bh", "商品编号"},
        {"mc", "商品名称"},   {"dw", "单位"},     {"sl", "订购数量"}, {"dhsl", "到货数量"}};
    for (const auto& [field, title] : columns)
        DBGridEh1->addColumn(QLatin1String(field), QString::fromUtf8(title),
                             QByteArray(field) == "mc" || QByteArray(field) == "dh" ? 130 : 80)
            .readOnly = true;
    DBGridEh1->applyColumns();
    layout->addWidget(DBGridEh1, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* text, void (Tfrm_cgddxz::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
    };
    button("BitBtn1", "查询", &Tfrm_cgddxz::BitBtn1Click);
    button("BitBtn2", "全选", &Tfrm_cgddxz::BitBtn2Click);
    button("BitBtn3", "全不选", &Tfrm_cgddxz::BitBtn3Click);
    buttons->addStretch();
    button("BitBtn4", "确定", &Tfrm_cgddxz::BitBtn4Click);
    button("BitBtn5", "取消", &Tfrm_cgddxz::BitBtn5Click);
    layout->addLayout(buttons);
}

void Tfrm_cgddxz::setReceipt(Tfrm_cgd* receipt)
{
    m_receipt = receipt;
}

void Tfrm_cgddxz::prepare()
{
    Query* h = m_receipt ? m_receipt->config().header : nullptr;
    DBEditEh1->setText(h && h->isActive() && !h->isEmpty() ? h->str(QStringLiteral("wldw")) : QString());
    DBDateTimeEditEh1->setDate(G.PeriodStart);
    DBDateTimeEditEh2->setDate(G.PeriodEnd);
    FillFilterChoices(ComboBox1, QStringLiteral("select mc from bmda order by bh"), QStringLiteral("mc"));
    DBEditEh2->clear();
    DBEditEh3->clear();
    ado_cgddxz->close();
}

void Tfrm_cgddxz::FormShow()
{
    prepare();
}

void Tfrm_cgddxz::BitBtn1Click()
{
    // Open lines of the orders of the receipt's supplier; lines that the change in progress has
    // taken off the receipt count as received less by what it took off.
    const QHash<QString, int> released = m_receipt ? m_receipt->releasedOrderQuantities() : QHash<QString, int>();
    QString sql = QStringLiteral("select * from cgddmxb where wldw = :wldw and (gb = 0");
    QVariantMap params{{"wldw", DBEditEh1->text()},
                       {"from", DBDateTimeEditEh1->date().toString(Qt::ISODate)},
                       {"to", DBDateTimeEditEh2->date().toString(Qt::ISODate)}};
    int n = 0;
    for (auto it = released.cbegin(); it != released.cend(); ++it) {
        const QString name = QStringLiteral("r%1").arg(n++);
        sql += QStringLiteral(" or %1 = :%2").arg(OrderLineReferenceSql(), name);
        params.insert(name, it.key());
    }
    sql += QStringLiteral(") and rq >= :from and rq <= :to");
    FilterSql filter(sql, params);
    filter.contains(QStringLiteral("dh"), DBEditEh2->text())
        .contains(QStringLiteral("bh"), DBEditEh3->text())
        .contains(QStringLiteral("bm"), ComboBox1->currentText())
        .add(QStringLiteral(" order by rq, dh, id"));
    ado_cgddxz->open(filter.sql(), filter.params());

    if (released.isEmpty())
        return;
    const int dhsl = ado_cgddxz->fieldIndex(QStringLiteral("dhsl"));
    for (int r = ado_cgddxz->recordCount() - 1; r >= 0; --r) {
        ado_cgddxz->setRow(r);
        const QString link = OrderLineReference(ado_cgddxz->str(QStringLiteral("dh")),
                                                ado_cgddxz->field(QStringLiteral("id")).asLargeInt());
        if (!released.contains(link))
            continue;
        const int received = ado_cgddxz->field(QStringLiteral("dhsl")).asInteger() - released.value(link);
        if (received >= ado_cgddxz->field(QStringLiteral("sl")).asInteger())
            ado_cgddxz->remove();
        else
            ado_cgddxz->setValueAt(r, dhsl, received);
    }
    ado_cgddxz->first();
}

void Tfrm_cgddxz::tickAll(bool ticked)
{
    if (!ado_cgddxz->isActive())
        return;
    const int xz = ado_cgddxz->fieldIndex(QStringLiteral("xz"));
    for (int r = 0; r < ado_cgddxz->recordCount(); ++r)
        ado_cgddxz->setValueAt(r, xz, ticked ? 1 : 0);
}

void Tfrm_cgddxz::BitBtn2Click()
{
    tickAll(true);
}

void Tfrm_cgddxz::BitBtn3Click()
{
    tickAll(false);
}

void Tfrm_cgddxz::BitBtn4Click()
{
    if (!m_receipt || !ado_cgddxz->isActive() || ado_cgddxz->isEmpty())
        return;
    Query* h = m_receipt->config().header;
    Query* l = m_receipt->config().lines;
    // Picking again replaces the linked lines; lines typed by hand stay.
    for (int r = l->recordCount() - 1; r >= 0; --r) {
        l->setRow(r);
        if (!l->str(QStringLiteral("cgddh")).trimmed().isEmpty())
            l->remove();
    }
    Query* o = ado_cgddxz;
    for (int r = 0; r < o->recordCount(); ++r) {
        o->setRow(r);
        if (!o->field(QStringLiteral("xz")).asBoolean())
            continue;
        l->append();
        l->setValue(QStringLiteral("cgddh"),
                    OrderLineReference(o->str(QStringLiteral("dh")), o->field(QStringLiteral("id")).asLargeInt()));
        for (const char* f : {"bh", "mc", "txm", "gg", "lxbm", "lxmc", "dw", "bdw", "sdw", "bbz1", "sbz1", "bbz", "sbz",
                              "sjs", "dj", "hsdj", "spsl", "zk", "bz"})
            l->setValue(QLatin1String(f), o->value(QLatin1String(f)));
        l->setValue(QStringLiteral("gb"), 0);
        l->setValue(QStringLiteral("sl"),
                    o->field(QStringLiteral("sl")).asInteger() - o->field(QStringLiteral("dhsl")).asInteger());
        CalcLineAmounts(l);
        PackBreakdownText(l);
        // The last ticked line decides the header's warehouse, department and handler.
        for (const char* f : {"ckid", "ck", "bmid", "bm", "jbrid", "jbr"})
            h->setValue(QLatin1String(f), o->value(QLatin1String(f)));
    }
    accept();
}

void Tfrm_cgddxz::BitBtn5Click()
{
    reject();
}
