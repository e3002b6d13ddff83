/*
 * Configures the list of kind 25 documents and names the windows it opens for a document and for a
 * query.
 */
#include "Tfrm_tldlb.h"

#include "DataSource.h"
#include "Query.h"
#include "StockLists.h"

Tfrm_tldlb::Tfrm_tldlb(QWidget* parent) : DocumentListWindow(parent)
{
    DocumentListConfig c = StockLists::config(QStringLiteral("25"), QStringLiteral("退料单列表"), QStringLiteral("tldlb"),
                                              QStringLiteral("0504"), QStringLiteral("rq, id"), QStringLiteral("进入退料单"),
                                              QStringLiteral("Tfrm_tld"), QStringLiteral("Tfrm_tldcx"), false);
    // The source needs c.header, so it is made after StockLists::config; the window owns it.
    c.headerSource = new DataSource(c.header, this);
    setupList(c);
}
