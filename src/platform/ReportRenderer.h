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
// rows continue on. A section's last row is kept on one page with the summary that follows it, so
// the totals never stand on a page without a row and the column titles above them.
//
// Texts: a number, and any text that does not wrap, is drawn smaller when it is wider than its box,
// never cut; a text that wraps makes its band as tall as it needs, and the items that reach the
// band's bottom grow with it, so the cells of a row keep one height.
//
// Expressions: a Field item names a field (or an alias, or "dsN.field"); a Variable item names a
// variable; a Sum item sums (or counts) a field over the band's rows: a group footer its group, a
// section summary the section, a page footer the rows of the page. The rows that the data marks as
// the report's own (ReportData::ownRows: its totals, the balance it carries forward) are neither
// summed nor counted, and a summary over a dataset that carries its own total prints no sum of it:
// the report's total row is its total. Text items replace "[...]":
// PAGE, PAGES, DATE, TIME, LINE (number of the row in its section), SUM(f), COUNT(f), a variable,
// an alias, "dsN.field", a field of the band's dataset, or a variable the template declares;
// anything else prints nothing and is listed in the prepared report's unknownNames.
namespace ReportRenderer {

PreparedReport prepare(const ReportTemplate& templ, const ReportData& data);

// The value an expression gives on a row of a dataset, as it would print (tests, designer).
QString evaluate(const QString& text, const ReportData& data, int dataSet = 1, int row = 0);

} // namespace ReportRenderer
