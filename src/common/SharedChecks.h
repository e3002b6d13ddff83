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

// Writes a master record's new name (or barcode, specification, unit, category) into every stored
// copy, in one transaction. extra1/extra2 carry the second and third values of the kinds that
// copy more than one value (spdalx: the category code; wxxm: the process code and name).
void CascadeRename(const QString& kind, const QString& extra1, const QString& extra2, const QString& newValue,
                   const QString& code);
