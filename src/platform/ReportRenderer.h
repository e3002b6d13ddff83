#pragma once
#include "PreparedReport.h"
#include "ReportData.h"
#include "ReportTemplate.h"

// Lays a template out over its data into pages.
//
// Order on paper: the title (first page), the page header (every page), then for each detail band
// in template order its section: the column header, the rows with their group headers and footers,
// the section's summary; after the last section the report's summaries (dataset 0). The page footer
// closes every page. A column header marked to repeat is printed again at the top of each page its
// rows continue on.
//
// Expressions: a Field item names a field (or an alias, or "dsN.field"); a Variable item names a
// variable; a Sum item sums (or counts) a field over the band's rows: a group footer its group, a
// section summary the section, a page footer the rows of the page. Text items replace "[...]":
// PAGE, PAGES, DATE, TIME, LINE (number of the row in its section), SUM(f), COUNT(f), a variable,
// an alias, "dsN.field" or a field of the band's dataset; anything else prints nothing.
namespace ReportRenderer {

PreparedReport prepare(const ReportTemplate& templ, const ReportData& data);

// The value an expression gives on a row of a dataset, as it would print (tests, designer).
QString evaluate(const QString& text, const ReportData& data, int dataSet = 1, int row = 0);

} // namespace ReportRenderer
