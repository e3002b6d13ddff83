#pragma once
#include "DbError.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class Query;

// The message of an action refused because another workstation changed the document's state (or
// what it settles) since this one read it: "单据状态已被其他工作站改变，请刷新后重试！".
QString DocumentStateChangedMessage();
// The message of an action refused because another workstation deleted the document since this
// one read it.
QString DocumentDeletedMessage();
// The message of a refused write that DbError::isStale() tells: the document's wording of it.
QString StaleDocumentMessage(const DbError& error);

// The refusal of a write over another record than the one it writes, which another workstation
// deleted or changed since the window read it (the delivery a collection settles, the order a
// receipt is drawn from, the work order of a checklist): a DbError of cause RelatedChanged whose
// message names that record, `record` being its kind and number ("销售出库单 XS0001"):
// "销售出库单 XS0001 已被其他工作站删除，单据没有保存。请去掉与它有关的内容后再保存！" or
// "… 已被其他工作站修改，单据没有保存。请重新选取后再保存！". Thrown inside the save's transaction;
// every save of the document bases shows its message as it stands and keeps what was typed (the
// saved document itself was not stale). A refusal worded otherwise is thrown as
// DbError(DbError::Cause::RelatedChanged, text) and shown as it stands too. `what` is what was not
// saved: 单据, or 记录 for a master record.
DbError RelatedRecordRefusal(const QString& record, bool deleted, const QString& what = QStringLiteral("单据"));

// Inside a write transaction: reads the stored header of the header dataset's current row again,
// locked until the transaction ends, and refuses (DbError, cause Gone or Changed) when it is no
// longer stored or was written since the dataset read it. A header not yet stored passes; so does
// one whose version moved only by copies of another record (Query::copyColumns), which it then
// takes as stored. The records that the dataset's rows to be written name are held first
// (HoldNamedMasters), as every write holds them before its own rows.
void RequireStoredAsRead(Query& header);
// The same for a write that has held the records its rows name already (HoldNamedMasters over the
// header and its lines at once).
void LockStoredAsRead(Query& header);

// Inside a write transaction: takes the current row of `records` out and writes the removal (only
// as the row was read, as every batch write does). When the transaction is rolled back (a run that
// lost a deadlock to another workstation, to be run again), the row is put back and made current
// again, so that the next run removes the same record and not its neighbour.
void RemoveStoredRow(Query& records);
// After a refused write: the header's current row as it is stored now (dropped from the dataset
// when it is gone), its pending input given up; the lines of `kind` under it read again.
void ShowStoredDocument(Query& header, Query* lines, const QString& kind);
// Inside a document's write transaction, after its writes: raises the header's version (lines
// written alone change the document too) and lets the datasets take what is stored: the header's
// current row and every line read again (one read of each), so that the window shows, and prints,
// the document as stored, the copies taken at the save included. A save that wrote no value
// (`written` false: neither the header nor a line changed) leaves the version as it stands.
void TakeStoredDocument(Query& header, const QList<Query*>& lines, bool written = true);
// Says why a document's save failed: a write refused because another workstation deleted or wrote
// the document since it was read goes to `refusedAsStale` (or StaleDocumentMessage is shown), a
// refusal over another record (DbError::isRelatedChange) shows its message as it stands, a number
// taken meanwhile gives "单号已存在，请重新输入！", anything else "保存失败：" and the reason.
void ReportDocumentSaveFailure(const DbError& error, const std::function<void(const DbError&)>& refusedAsStale = {});

// Writes one document in one transaction: re-checks inside the transaction that no other document
// of the kind holds its number (unless it keeps previousNo, the number it was created or loaded
// with); then `check` runs and may refuse (it shows its message and returns false: the place of a
// compare-and-set of the stored document's state); then it writes the header, then the lines (none
// for a header-only document), then whatever alsoWrite adds (progress fields of the documents it
// refers to, a log row). All or nothing: on failure the database is unchanged, both datasets still
// hold the user's input, the reason is shown and false is returned.
// A number taken meanwhile, also by another workstation, gives "单号已存在，请重新输入！".
// A document stored before is written only as it was read: RequireStoredAsRead runs first, and a
// document deleted or written by another workstation since is refused with its message; the
// datasets then show the document as stored (ShowStoredDocument). Every save that writes a value
// raises the header's version, also one that changed only lines, so that a window holding the
// document finds out; a save that changes no value writes nothing and moves no version.
// Lines that another, since deleted, document of the same kind and number left behind are not
// taken over by a new one: they go.
// It is StoreDocument told as true when saved, or found stored after a lost answer.
bool SaveDocument(Query& header, Query* lines, const QString& kind, const QString& previousNo,
                  const std::function<void()>& alsoWrite = {}, const std::function<bool()>& check = {});

// How StoreDocument ended.
enum class SaveOutcome {
    Refused,      // nothing written: the reason is shown, both datasets hold the user's input (also
                  // after a refusal over another record, DbError::isRelatedChange, said as it stands)
    Stale,        // nothing written: another workstation deleted or wrote the document since it
                  // was read; that is shown and the datasets show it as stored
    Saved,        // written
    FoundStored,  // the connection was lost with the commit's answer, and the document was found
                  // stored as the datasets held it: that is shown, and the datasets are reopened on
                  // it (the header's own select, standing on its number if it lists it; its lines)
    Unanswered,   // the connection was lost and the server could not be asked whether the document
                  // was stored: that is shown, the datasets hold the input (see SettleUnansweredSave)
};

// SaveDocument, told apart. A numbered header without a number, or
// with a lines dataset that holds no line, is never written (kind 04 carries neither). When the
// connection is lost on the way, the document is looked up by kind and number and its header and
// lines compared with what the datasets would write: found so, the save counts as done
// (FoundStored); not found, the message says that nothing was saved and the input is kept
// (Refused).
// `failedMessage`, when given, is what a failed write says before its reason ("存盘失败！").
SaveOutcome StoreDocument(Query& header, Query* lines, const QString& kind, const QString& previousNo,
                          const std::function<bool()>& check = {}, const std::function<void()>& alsoWrite = {},
                          const QString& failedMessage = {});

// Before saving again after an Unanswered save under `number`: whether the document is stored
// under that number as the datasets hold it (whatever number they have been given since).
// FoundStored (said, the datasets reopened on it); Unanswered (the server still cannot be asked;
// said); Refused when it is not stored (nothing said: the save may go on).
SaveOutcome SettleUnansweredSave(Query& header, Query* lines, const QString& kind, const QString& number);

// One line set of a document saved by SaveDocumentSets: its dataset, the column that carries the
// header's number on each line, and the values every line of the set carries besides.
struct DocumentLineSet {
    Query* lines = nullptr;
    QString numberField = QStringLiteral("dh");
    QVariantMap fixed;
};

// Writes a document kept in its own header table with several line sets, in one transaction, by
// the rule StoreDocument follows: a header stored before is written only as it was read
// (RequireStoredAsRead runs first); then `check` runs inside it and may refuse (it shows its
// message and returns false); then a number that another header of headerTable holds is refused
// unless the document keeps previousNo; the header's number and each set's fixed values are
// stamped on every line of every set; rows that another, since deleted, document left in a set
// under a new number are not taken over: they go; `alsoWrite` runs; the sets are written in their
// order, each stored line only as it was read; then `beforeHeader` runs (a figure of the header
// summed from the stored lines is set there), then the header is written, its version raised
// also when only lines changed (not when no value changed at all), and the datasets take what the writes left stored (the header's
// row read again, the lines' versions). All or nothing, as SaveDocument: on a refusal or failure
// the datasets keep the user's input. A write refused because another workstation deleted or
// wrote the document (or one of its lines) since it was read goes to `refusedAsStale` with its
// error, which shows it (DocumentWindow::refusedAsStale); without one, StaleDocumentMessage is
// shown. headerTable is one of the program's own table names, never a user's text.
bool SaveDocumentSets(Query& header, const QString& headerTable, const QList<DocumentLineSet>& sets,
                      const QString& previousNo, const std::function<bool()>& check = {},
                      const std::function<void()>& alsoWrite = {},
                      const std::function<void()>& beforeHeader = {},
                      const std::function<void(const DbError&)>& refusedAsStale = {});
