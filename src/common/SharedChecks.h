#pragma once
#include <QString>

class Query;

// True when the two texts differ once leading and trailing blanks are dropped (case counts).
// The maker check: a document may be changed or deleted only by the operator named as its maker.
bool StrDiffers(const QString& a, const QString& b);

// True when the document already has follow-up documents: an order with a partly received or
// delivered line, a receipt, return or delivery that a payment or collection settles.
// Runs on the given query (closed first); other kinds are never referenced.
bool IsDocumentReferenced(Query* query, const QString& number, const QString& kind);

// True when a master record is still named by a document or another record, so it may not be
// deleted. Kinds: spda, wldw, yhzl, qclx, wxgy, wxlx, wxxm, wxgz, qtfy, clda, ckda, bmda, zyda, yhzh.
bool IsRecordInUse(const QString& kind, const QString& code);
// The same question asked again where a write relies on its answer, inside the write's
// transaction: the record's own row is locked first (on a server; SQLite's write transaction holds
// the whole set), so that the answer holds until the write commits against every writer that
// locks the record too. Same kinds as IsRecordInUse.
bool IsRecordInUseHeld(const QString& kind, const QString& code);
