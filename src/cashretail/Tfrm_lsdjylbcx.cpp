#include "Tfrm_lsdjylbcx.h"

#include "FilterSql.h"
#include "Tfrm_lsdjylb.h"
#include "WindowRegistry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

Tfrm_lsdjylbcx::Tfrm_lsdjylbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    // Warehouse, maker and category match their codes exactly (below).
    c.rows = {{ReportFilter::Warehouse, {}},
              {ReportFilter::Maker, {}},
              {ReportFilter::Category, {}},
              {ReportFilter::GoodsName, QStringLiteral("b.mc")}};
    c.fromName = QStringLiteral("DateTimePicker1");
    c.toName = QStringLiteral("DateTimePicker2");
    setupQuery(c);
    Edit5 = new QLineEdit(this);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(QStringLiteral("单号："), this), row, 0);
        grid->addWidget(Edit5, row, 1);
    }
}

void Tfrm_lsdjylbcx::FormShow()
{
    ReportQueryDialog::FormShow();
    Edit5->clear();
}

bool Tfrm_lsdjylbcx::runQuery()
{
    FilterSql sql(Tfrm_lsdjylb::statement(), {{QStringLiteral("from"), fromDate().toString(Qt::ISODate)},
                                              {QStringLiteral("to"), toDate().toString(Qt::ISODate)}});
    const QString number = Edit5->text().trimmed();
    if (!number.isEmpty())
        sql.add(QStringLiteral(" and a.dh = :dh"), {{QStringLiteral("dh"), number}});
    const QString warehouse = text(ReportFilter::Warehouse);
    if (!warehouse.isEmpty())
        sql.add(QStringLiteral(" and a.ckid in (select bh from ckda where mc = :ck)"), {{QStringLiteral("ck"), warehouse}});
    const QString maker = text(ReportFilter::Maker);
    if (!maker.isEmpty())
        sql.add(QStringLiteral(" and a.zdrid in (select bm from users where name = :zdr)"), {{QStringLiteral("zdr"), maker}});
    // The category's own goods only; the root "商品分类" filters nothing.
    const QString category = text(ReportFilter::Category);
    if (!category.isEmpty() && category != QLatin1String("商品分类"))
        sql.add(QStringLiteral(" and b.lxbm in (select bm from spfl where flmc = :fl)"), {{QStringLiteral("fl"), category}});
    addFilters(sql);
    sql.add(QStringLiteral(" order by a.rq, a.id, b.id"));
    auto* report = WindowRegistry::instance<Tfrm_lsdjylb>();
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}
