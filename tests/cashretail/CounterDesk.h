#pragma once
#include "Database.h"
#include "PosFixture.h"
#include "Query.h"
#include "Tdm.h"
#include "Tfrm_lsd.h"
#include "WindowRegistry.h"

#include <QStringList>

// The retail counter of the on-screen tests.

// The counter on a set with its records and plenty of stock of A1 (code 6901) and A2 (code 6902)
// for every round, a sale started.
inline Tfrm_lsd* openCounter(Database& db)
{
    PosFixture::addMasters(db);
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI202611010009', '14', '2026-11-01', 'C1', '门市库')");
    db.exec("insert into ywmx (dh, djlx, bh, mc, txm, sl, dj, je) values ('QI202611010009', '14', 'A1', 'A1', '6901', 1000, 10, 10000),"
            " ('QI202611010009', '14', 'A2', 'A2', '6902', 1000, 10, 10000)");
    dm->query("ado_yhzh2")->open("select * from yhzh");
    auto* counter = WindowRegistry::instance<Tfrm_lsd>();
    return counter->session().startSale() ? counter : nullptr;
}

// The codes on the counter's sale, in their order.
inline QString saleCodes(Tfrm_lsd* counter)
{
    Query* lines = counter->session().lines();
    QStringList codes;
    for (int i = 0; i < lines->recordCount(); ++i)
        codes << Query::valueToString(lines->valueAt(i, lines->fieldIndex("bh"))).trimmed();
    return codes.join(',');
}
