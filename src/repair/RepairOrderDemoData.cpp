#include "RepairOrderDemoData.h"

#include "GlobalState.h"
#include "Lookup.h"
#include "Numbering.h"
#include "RepairOrderLines.h"
#include "RepairOrders.h"
#include "Tdm.h"

#include <QSqlQuery>

namespace {
QString firstCode(Database& db, const QString& table, int skip)
{
    // The table comes from the fixed list below, never from a user's text.
    return db.scalar(QStringLiteral("SELECT bh FROM %1 ORDER BY bh LIMIT 1 OFFSET %2").arg(table).arg(skip)).toString();
}

void addLine(RepairLineList list, Query& lines, const QString& code, const QString& orderNo)
{
    if (code.isEmpty())
        return;
    QuickLookup(RepairLineCatalogueOf(list).lookupKind, code, code);
    if (G.LookupCount < 1 || !dm->ado_xmcx->locate(QStringLiteral("bh"), code))
        return;
    lines.append();
    FillRepairLine(list, lines, *dm->ado_xmcx, orderNo);
}

void copyVehicle(Query& header, Database& db, const QString& vehicle)
{
    QSqlQuery v = db.run(QStringLiteral("SELECT * FROM clda WHERE bh = :bh"), {{QStringLiteral("bh"), vehicle}});
    if (!v.next())
        return;
    for (const char* f : {"bh", "cph", "wlid", "wldw", "lxrid", "lxr", "dz", "qcmc", "qclxid", "qclx", "fdjh", "cjh", "dph",
                          "vin", "ys", "lc"})
        header.setValue(QLatin1String(f), v.value(QLatin1String(f)));
    header.setValue(QStringLiteral("tel"), v.value(QStringLiteral("dh")));
}
} // namespace

void RepairOrderDemoData::fill(Database& db)
{
    const QStringList states{RepairState::waiting(), RepairState::inWorkshop()};
    for (int i = 0; i < states.size(); ++i) {
        const QString vehicle = firstCode(db, QStringLiteral("clda"), i);
        const QString fault = firstCode(db, QStringLiteral("wxgz"), i);
        const QString item = firstCode(db, QStringLiteral("wxxm"), i);
        const QString goods = firstCode(db, QStringLiteral("spda"), i);
        if (vehicle.isEmpty() || fault.isEmpty() || (item.isEmpty() && goods.isEmpty()))
            return;
        const QString number = NewDocumentNumber(QStringLiteral("QX"), QStringLiteral("wxhz"), QStringLiteral("99"));
        if (number.isEmpty())
            return;
        RepairOrderSets sets(&db);
        sets.header.open(QStringLiteral("SELECT * FROM wxhz WHERE 1 = 0"));
        LoadRepairOrderLines(sets, {});
        sets.header.append();
        const QString today = G.WorkDate.left(10);
        const QVariantMap values{{QStringLiteral("dh"), number},   {QStringLiteral("djlx"), QStringLiteral("99")},
                                 {QStringLiteral("rq"), today},    {QStringLiteral("wgrq"), today},
                                 {QStringLiteral("zt"), states.first()}, {QStringLiteral("fx"), 0},
                                 {QStringLiteral("je"), 0},        {QStringLiteral("ybyl"), QStringLiteral("1/2")},
                                 {QStringLiteral("sxr"), i == 0 ? QStringLiteral("张先生") : QStringLiteral("李女士")},
                                 {QStringLiteral("zdr"), G.LoginUserName}, {QStringLiteral("zdrid"), G.LoginUserId}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            sets.header.setValue(it.key(), it.value());
        copyVehicle(sets.header, db, vehicle);
        addLine(RepairLineList::Faults, sets.faults, fault, number);
        addLine(RepairLineList::Labour, sets.labour, item, number);
        addLine(RepairLineList::Materials, sets.materials, goods, number);
        if (!sets.materials.isEmpty())
            RepairLineValueTyped(RepairLineList::Materials, sets.materials, QStringLiteral("sl"), QString::number(i + 1));
        addLine(RepairLineList::Fees, sets.fees, firstCode(db, QStringLiteral("qtfy"), 0), number);
        if (!SaveRepairOrder(sets, {}, states.first()))
            return;
        if (states.at(i) == RepairState::inWorkshop())
            MoveRepairOrder(db, number, RepairMove::ToWorkshop);
    }
}
