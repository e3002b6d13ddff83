#pragma once

class Query;

// The print hand-over: a print button sets PrintReportKey (and, when it passes variables,
// PrintVarCount, PrintVarNames, PrintVarValues), then calls OpenPrintForm with the datasets the
// templates print from (RMDBDataSet1 to RMDBDataSet4 of the printing window). The printing window
// restores each dataset's current row when it closes. A print whose caller handed over no pairs
// (SetPrintVariables) prints none: the pairs of an earlier print are dropped.
void OpenPrintForm(Query* ds1, Query* ds2 = nullptr, Query* ds3 = nullptr, Query* ds4 = nullptr);

// The dataset handed over in position 1 to 4 by the last OpenPrintForm, or nullptr.
Query* PrintDataSet(int position);
