#pragma once
#include <QString>
#include <functional>

class DbError;

class Query;

// Dispatch and completion of a work order's labour lines (wxxmmx), on the dataset of the dispatch
// sheet: who works a line (wxrid/wxr), in which team (bmid/bm), who inspects it (jyyid/jyy), when
// it was dispatched (pgrq), when it is expected (yjwgrq) and when it was finished (wgrq). Every
// routine but the save works on the dataset only and leaves the change pending.

// What the dispatch dialog gives one line; an empty text clears its column.
struct DispatchEntry {
    QString mechanicId, mechanic;    // wxrid, wxr
    QString teamId, team;            // bmid, bm
    QString inspectorId, inspector;  // jyyid, jyy
    QString dispatched;              // pgrq, "yyyy-MM-dd"
    QString expected;                // yjwgrq
};

// Writes the entry into the current line.
void DispatchLine(Query& lines, const DispatchEntry& entry);

// "请先进行派工！": a completion date is given to dispatched lines only.
QString NotDispatchedMessage();

// Completes the current line on `date`; false (nothing changed) when it was never dispatched.
bool CompleteLine(Query& lines, const QString& date);

// Completes every line from the first on `date`, overwriting earlier completion dates, up to the
// first line without a dispatch date: false then, with that line current and the lines before it
// completed. True when every line was completed (the last line is then current).
bool CompleteLinesFrom(Query& lines, const QString& date);

// The date order of every line, from the first: a dispatch date after the expected completion
// ("预计完工日期不能小于派工日期！") or after the completion ("完工日期不能小于派工日期！"). The
// first refusal's message, or empty when the lines may be saved.
QString DispatchDateRefusal(Query& lines);

// True when a line of the sheet was added, changed or removed and not yet saved.
bool HasPendingDispatch(Query& lines);

// Saves the sheet of the order `orderNo` in one transaction while the order is stored in the
// workshop (在修), held locked: the date checks, every line stamped with the order number, the
// added, changed and removed lines written, each stored one only as it was read, and the order's
// amount re-totalled from its stored lines. Refusals (nothing written, the lines kept as typed): a
// date check (its message); the order no longer in the workshop or gone, or a line written or
// deleted by another workstation since it was read: these go to `refusedAsStale` (the sheet shows
// what is stored there), or show the document's state-changed or deleted message; a database
// error ("保存失败：…"). True when saved.
bool SaveRepairDispatch(Query& lines, const QString& orderNo,
                        const std::function<void(const DbError&)>& refusedAsStale = {});
