#pragma once
#include "ReportData.h"

class Query;

// The print hand-over: a print button sets PrintReportKey (and, when it passes variables,
// PrintVarCount, PrintVarNames, PrintVarValues), then calls OpenPrintForm with the datasets the
// templates print from (RMDBDataSet1 to RMDBDataSet4 of the printing window). The printing window
// restores each dataset's current row when it closes. A print whose caller handed over no pairs
// (SetPrintVariables) prints none: the pairs of an earlier print are dropped.
void OpenPrintForm(Query* ds1, Query* ds2 = nullptr, Query* ds3 = nullptr, Query* ds4 = nullptr);
// The same for a report whose dataset carries rows of its own beside those of its documents (its
// 合计, 上期结余 rows): the print neither sums nor counts them, and where they hold the report's
// total, the printed summary adds no second one.
void OpenPrintForm(Query* ds1, const ReportOwnRows& ownRows);

// The dataset handed over in position 1 to 4 by the last OpenPrintForm, or nullptr.
Query* PrintDataSet(int position);
// The own rows of that dataset as handed over (none unless the caller told them).
ReportOwnRows PrintOwnRows(int position);
