#pragma once
class Database;

// Statements slowed on purpose, so that a piece of work takes its time wherever the time goes.
// defineHold gives the account set two functions a statement can call: lc_hold() waits until the
// work started last has run its time (a server that takes its time, a table another workstation
// holds); lc_hold_row() makes a row late by the work's row pause while the work runs (many rows
// read one after the other). On SQLite they are functions of the test's own, on every connection
// opened from then on too (a report may read with connections of its own); on PostgreSQL they are
// functions of the database, reading the moment and the pause from a table.
void defineHold(Database& db);

// The work started now runs `workMs` milliseconds; each row read through lc_hold_row() meanwhile
// comes `rowPauseMs` milliseconds late.
void startWork(Database& db, int workMs, int rowPauseMs);

// No work runs any more: lc_hold() and lc_hold_row() answer at once (on SQLite; call it in cleanup).
void endWork();

// The functions are no longer given to the connections opened from now on (in cleanupTestCase).
void forgetHold();
