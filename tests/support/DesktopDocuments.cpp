#include "DesktopDocuments.h"

#include "Database.h"
#include "DocumentWindow.h"
#include "Query.h"

void addStockedGoods(Database& db)
{
    db.exec("insert into ckda (bh, mc) values ('C1', '一号库')");
    db.exec("insert into wldw (bh, mc, sx) values ('K1', '客户甲', '客户')");
    db.exec("insert into spda (bh, spmc, dw) values ('A1', '机油', '桶')");
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI2026110001', '14', '2026-11-01', 'C1', '一号库')");
    db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values ('QI2026110001', '14', 'A1', '机油', 17, 5, 85)");
}

QVariant lineValue(DocumentWindow* w, int row, const QString& field)
{
    Query* l = w->config().lines;
    return l->valueAt(row, l->fieldIndex(field));
}
