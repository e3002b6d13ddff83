#pragma once

// Copies the settings row (xtpz) of the open account set into the global state: the opening date,
// the company data, the costing method, the price decimals and tax rate, the four switches, and
// the price and money formats built from the price decimals (a number of decimals outside 0 to 6
// leaves both formats as they were). A database error reaches the caller with the values unchanged.
void LoadSystemSettings();

// Copies the retail settings row (pospz) into the global state (missing row: empty and false).
void LoadPosSettings();

// PeriodStart and PeriodEnd: the first and the last day of the month of WorkDate.
void SetCurrentPeriod();
