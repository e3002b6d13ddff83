/*
 * Stores a small stock of goods and enters documents through the document window's own actions,
 * then reads back what its lines or the database hold. addStockedGoods has to run first, because
 * the other functions use its customer K1 (客户甲), warehouse C1 and article A1.
 */
#include "DesktopDocuments.h"

#include "Database.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Query.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

void addStockedGoods(Database& db)
{
    db.exec("insert into ckda (bh, mc) values ('C1', '一号库')");
    db.exec("insert into wldw (bh, mc, sx) values ('K1', '客户甲', '客户')");
    db.exec("insert into spda (bh, spmc, dw) values ('A1', '机油', '桶')");
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI2026110001', '14', '2026-11-01', 'C1', '一号库')");
    // Tied to the receipt above by dh and djlx; the amount is quantity times price, 17 x 5 = 85.
    db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values ('QI2026110001', '14', 'A1', '机油', 17, 5, 85)");
}

QVariant lineValue(DocumentWindow* w, int row, const QString& field)
{
    Query* l = w->config().lines;
    return l->valueAt(row, l->fieldIndex(field));
}

void addDocuments(Database& db, const QString& kind)
{
    for (const char* dh : {"DJ2026120001", "DJ2026120002"})
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, ckid, ck, zdr) values (:dh, :kind, '2026-12-10', 'K1',"
                " '客户甲', 'C1', '一号库', :maker)",
                {{"dh", dh}, {"kind", kind}, {"maker", G.LoginUserName}});
}

int documents(Database& db, const QString& kind)
{
    // Counts by kind alone, whoever made the document: for '14', after addStockedGoods and
    // addDocuments, the receipt counts too and the result is 3.
    return db.scalar("select count(*) from ywhz where djlx = :kind", {{"kind", kind}}).toInt();
}

bool enterGoodsLine(DocumentWindow* w, bool stored, const QString& partner)
{
    MessageRecorder saving;
    w->ToolButton1Click();
    w->commitField("wldw", partner);
    w->commitField("ck", "一号库");
    w->N1Click();
    w->config().lines->setValue("bh", "A1");
    w->lineCodeTyped(QString());
    w->lineEnterPressed();
    w->lineCellEdited("sl", "2");
    w->lineCellEdited("dj", "5");
    if (!stored)
        return saving.texts().isEmpty();
    w->ToolButton4Click();
    // The whole list is compared, so a warning recorded earlier during entry fails the call even
    // when the save message follows it.
    if (saving.texts() != QStringList{"存盘完成！"})
        return false;
    w->ToolButton3Click();
    return true;
}

DocumentWindow* storedDeliveryInEdit()
{
    auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_xsd"));
    return w && enterGoodsLine(w, true) ? w : nullptr;
}
