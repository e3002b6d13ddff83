/*
 * Sets up the opening stock document by adjusting the common stock configuration before setupStock
 * takes it.
 */
#include "Tfrm_kcqc.h"

#include "StockPrint.h"

Tfrm_kcqc::Tfrm_kcqc(QWidget* parent) : StockDocumentWindow(parent)
{
    DocumentConfig c = stockConfig(QStringLiteral("01"), QStringLiteral("库存期初单"), QStringLiteral("QC"), QStringLiteral("080101"),
                                   QStringLiteral("kcqcd"), QStringLiteral("库存期初"));
    c.title = QStringLiteral("库存期初单");
    // Replaces the check at index 2, so this line depends on the order in which stockConfig lists
    // its checks.
    c.saveChecks.replace(2, DocumentCheck::dateBeforeOpening(QStringLiteral("日期：[%1] 不能大于等于开帐日期：[%2]")));
    c.relatedReports.clear();
    setupStock(c, StockPrint::oneWarehouse());
}
