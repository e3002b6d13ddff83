#pragma once
#include "Database.h"
#include "DocumentWindow.h"
#include "Query.h"
#include "MasterDemoData.h"
#include "RepairDemoData.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QSqlQuery>
#include <QSqlRecord>

// The account set the repair tests start from.
namespace RepairFixture {

enum Part {
    WithSettings = 1,    // the settings row read into the global state
    WithCatalogues = 2,  // the demo repair catalogues (car types, crafts, kinds, items, faults, fees)
};

// The demo master files (partners, goods, warehouses, staff), and the parts asked for.
inline void addDemoMasters(Database& db, int parts)
{
    MasterDemoData::fill(db);
    if (parts & WithSettings)
        LoadSystemSettings();
    if (parts & WithCatalogues)
        RepairDemoData::addRepairCatalogues(db);
}

// Each row a query gives, its cells trimmed and joined by '|'.
inline QStringList rows(Database& db, const QString& sql, const QVariantMap& params = {})
{
    QStringList list;
    QSqlQuery q = db.run(sql, params);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << Query::valueToString(q.value(i)).trimmed();
        list << cells.join('|');
    }
    return list;
}

// A document window's state: "new", "change" or "browse".
inline QString state(DocumentWindow* w)
{
    switch (w->editState()) {
    case DocumentWindow::EditState::New: return QStringLiteral("new");
    case DocumentWindow::EditState::Edit: return QStringLiteral("change");
    case DocumentWindow::EditState::Browse: return QStringLiteral("browse");
    }
    return {};
}

// Work order QX2026120001 of vehicle CL01 and customer K1 in the given state, with one labour line;
// a second customer K2 to move it to.
// Gives the document lines stored in `db` that name a stored goods item the unit and pack units
// of that item, as the windows put them on a line (for lines a fixture inserts by hand).
inline void copyGoodsUnitsOntoLines(Database& db)
{
    const QString of = QStringLiteral("(select %1 from spda where spda.bh = ywmx.bh)");
    db.exec(QStringLiteral("update ywmx set dw = %1, bdw = %2, bbz1 = %3, sdw = %4, sbz1 = %5 "
                           "where exists (select 1 from spda where spda.bh = ywmx.bh)")
                .arg(of.arg("dw"), of.arg("bdw"), of.arg("bbz"), of.arg("sdw"), of.arg("sbz")));
}

inline const QString& heldOrderNumber()
{
    static const QString number = QStringLiteral("QX2026120001");
    return number;
}

inline void addHeldOrder(Database& db, const QString& zt)
{
    db.exec("insert into wldw (bh, mc) values ('K1', '客户一'), ('K2', '客户二')");
    db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je, sxr, bh, cph, wlid, wldw) values (:dh, '99', "
            "'2026-12-10', :zt, 0, '2026-12-12', 100, '张三', 'CL01', '沪A12345', 'K1', '客户一')",
            {{"dh", heldOrderNumber()}, {"zt", zt}});
    db.exec("insert into wxxmmx (dh, bh, mc, je, wgrq) values (:dh, 'XM01', '保养', 100, '2026-12-11')",
            {{"dh", heldOrderNumber()}});
}

// A finished order QX2026120001 of 300 (labour 120, materials 130, fees 50) of partner K01, and two
// accounts (01 现金, 07 工商银行).
inline void addFinishedOrder(Database& db)
{
    db.exec("insert into yhzh (bh, mc) values ('01', '现金'), ('07', '工商银行')");
    StoreRecord(db, "wldw", "bh", {{"bh", "K01"}, {"mc", "上海顺达物流有限公司"}});
    db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je, wlid, wldw, jbr, cph) values ('QX2026120001', '99', "
            "'2026-12-10', '已完工', 0, '2026-12-11', 0, 'K01', '上海顺达物流有限公司', '周杰', '沪A12345')");
    db.exec("insert into wxxmmx (dh, bh, mc, xz, gs, dj, je) values ('QX2026120001', 'XM01', '更换机油', '维修', 1.5, 80, 120)");
    db.exec("insert into ywmx (dh, djlx, djlxmc, wxdjlx, wxdh, bh, mc, xz1, sl, dj, je) values "
            "('LL2026120001', '24', '领料单', '99', 'QX2026120001', 'JY001', '机油', '维修', 2, 65, 130)");
    db.exec("insert into wxfymx (dh, bh, mc, je) values ('QX2026120001', 'FY01', '拖车费', 50)");
}

} // namespace RepairFixture
