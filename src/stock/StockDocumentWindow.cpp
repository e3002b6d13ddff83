/*
 * Supplies the common behaviour of the stock document windows on top of DocumentWindow. A derived
 * window takes the configuration from stockConfig, adjusts it and hands it to setupStock, which
 * adds the data sources and builds the window. After that the overrides work on the header dataset
 * named in the configuration: they set the defaults of a new document, write its total and collect
 * its print texts.
 */
#include "StockDocumentWindow.h"

#include "Arithmetic.h"
#include "DataSource.h"
#include "Grid.h"
#include "Query.h"
#include "StockFields.h"
#include "Tdm.h"

StockDocumentWindow::StockDocumentWindow(QWidget* parent) : DocumentWindow(parent) {}

DocumentConfig StockDocumentWindow::stockConfig(const QString& kind, const QString& kindName, const QString& prefix,
                                                const QString& rightStem, const QString& key, const QString& caption,
                                                const QString& headerDataSet, const QString& lineDataSet)
{
    DocumentConfig c;
    c.kind = kind;
    c.kindName = kindName;
    c.prefix = prefix;
    c.rightStem = rightStem;
    c.key = key;
    c.caption = caption;
    c.size = QSize(900, 600);
    c.header = dm->query(headerDataSet.isEmpty() ? QStringLiteral("ado_") + key : headerDataSet);
    c.lines = dm->query(lineDataSet.isEmpty() ? QStringLiteral("ado_") + key + QStringLiteral("mx") : lineDataSet);
    c.partnerKind = 3;
    c.headerFields = StockFields::header();
    // The common header uses DBEditEh1 to DBEditEh4, so the footer is numbered from 5. A window
    // that adds a header editor has to move this start, or two editors share a name.
    c.footerFields = StockFields::footer(5);
    c.lineColumns = StockFields::goodsColumns();
    c.lineRules.settingsTaxRate = false;
    c.lineRules.warehouseGate = false;
    c.lineRules.ellipsisNeedsWarehouse = false;
    c.lineRules.dropUntouchedLines = true;
    c.buttons = StockFields::buttons(8, 10);
    c.saveChecks = StockFields::saveChecks();
    c.rules = StockFields::rules();
    c.focusField = QStringLiteral("ck");
    c.relatedReports = StockFields::stockReports();
    return c;
}

// The data sources are made here and not in stockConfig, which is static and has no window to own
// them. They must be in the configuration before setupDocument receives it.
void StockDocumentWindow::setupStock(DocumentConfig config, const QList<QPair<QString, QString>>& print)
{
    config.headerSource = new DataSource(config.header, this);
    config.lineSource = new DataSource(config.lines, this);
    m_print = print;
    setupDocument(config);
}

void StockDocumentWindow::newHeaderDefaults()
{
    Query* h = config().header;
    for (const char* f : {"wlid", "wldw", "sppddh"})
        h->setValue(QLatin1String(f), QString());
    h->setValue(QStringLiteral("gb"), 0);
    h->setValue(QStringLiteral("je"), 0);
}

// Sums the je column of the grid and rounds once, after adding: lines of 560.00 and 1600.00 put
// 2160.00 into the header.
void StockDocumentWindow::computeTotals()
{
    config().header->setValue(QStringLiteral("je"), roundMoney(DBGridEh1->fieldSum(QStringLiteral("je"))));
}

PrintVariableList StockDocumentWindow::printVariables()
{
    PrintVariableList v;
    for (const auto& [name, field] : std::as_const(m_print))
        v << qMakePair(name, fieldText(field));
    return v;
}
