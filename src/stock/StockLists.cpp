/*
 * Builds the configurations from which the stock document lists and their query dialogs are made.
 * Both functions fill a plain structure and fetch the header dataset from dm; the transfer flag
 * switches between one warehouse and two, in the columns of the list and in the filters of the
 * dialog.
 */
#include "StockLists.h"

#include "StockFields.h"
#include "Tdm.h"

namespace StockLists {

DocumentListConfig config(const QString& kind, const QString& caption, const QString& key, const QString& rightStem,
                          const QString& order, const QString& logTitle, const QString& documentWindow,
                          const QString& queryDialog, bool transfer)
{
    DocumentListConfig c;
    c.kind = kind;
    c.caption = caption;
    c.key = key;
    c.rightStem = rightStem;
    c.order = order;
    c.logTitle = logTitle;
    c.queryLogTitle = logTitle + QStringLiteral("查询");
    c.documentWindow = documentWindow;
    c.queryDialog = queryDialog;
    // The last two characters are cut off unchecked, so the key must end in "lb": qtrkdlb leads to
    // ado_qtrkd, the dataset stockConfig picks by default for the key qtrkd.
    c.header = dm->query(QStringLiteral("ado_") + key.chopped(2));
    c.columns = StockFields::listColumns(transfer);
    c.rules = StockFields::rules();
    return c;
}

DocumentQueryConfig query(const QString& kind, const QString& headerDataSet, bool transfer)
{
    DocumentQueryConfig c;
    c.kind = kind;
    c.header = dm->query(headerDataSet);
    c.order = QStringLiteral("rq, dh");
    c.hasAuditState = true;
    c.hasPartner = false;
    c.clampFromDate = true;
    if (transfer)
        c.warehouseFilters = {{QStringLiteral("转出仓库："), QStringLiteral("ck")}, {QStringLiteral("转入仓库："), QStringLiteral("ck1")}};
    else
        c.warehouseFilters = {{QStringLiteral("仓库："), QStringLiteral("ck")}};
    return c;
}

} // namespace StockLists
