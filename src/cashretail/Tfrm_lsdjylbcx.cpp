#include "Tfrm_lsdjylbcx.h"

#include "FilterSql.h"
#include "Tfrm_lsdjylb.h"
#include "WindowRegistry.h"

#include <QLineEdit>

Tfrm_lsdjylbcx::Tfrm_lsdjylbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    // Every row matches its code exactly (below). The category and goods pickers write the name
    // and the code into the edits of these names. The number is the last row of the fields.
    c.rows = {{ReportFilter::Warehouse, {}},
              {ReportFilter::Maker, {}},
              {ReportFilter::Category, {}},
              {ReportFilter::GoodsName, {}},
              {ReportFilter::Text, {}, QStringLiteral("单号："), QStringLiteral("Edit5")}};
    c.fromName = QStringLiteral("DateTimePicker1");
    c.toName = QStringLiteral("DateTimePicker2");
    c.categoryEdit = QStringLiteral("edit1");
    c.categoryCodeEdit = QStringLiteral("Edit3");
    c.goodsEdit = QStringLiteral("edit2");
    c.goodsCodeEdit = QStringLiteral("Edit4");
    setupQuery(c);
    Edit5 = findChild<QLineEdit*>(QStringLiteral("Edit5"));
    // A goods name typed over a picked one is what the list is asked for: the pick is forgotten.
    // The picker writes with setText, which leaves its code.
    connect(spmc, &QLineEdit::textEdited, goodsCodeBox, &QLineEdit::clear);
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
    // The picked category's own goods: a category name alone restricts nothing; the root
    // "商品分类" names no category.
    const QString category = categoryCode();
    if (!category.isEmpty())
        sql.add(QStringLiteral(" and b.lxbm = :lxbm"), {{QStringLiteral("lxbm"), category}});
    // The picked goods by its code; a name typed (over a pick or without one) by that name.
    const QString goods = goodsCode();
    const QString goodsName = text(ReportFilter::GoodsName);
    if (!goods.isEmpty())
        sql.add(QStringLiteral(" and b.bh = :bh"), {{QStringLiteral("bh"), goods}});
    else if (!goodsName.isEmpty())
        sql.add(QStringLiteral(" and b.mc = :mc"), {{QStringLiteral("mc"), goodsName}});
    sql.add(QStringLiteral(" order by a.rq, a.id, b.id"));
    auto* report = WindowRegistry::instance<Tfrm_lsdjylb>();
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}
