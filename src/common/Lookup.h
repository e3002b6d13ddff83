#pragma once
#include <QString>

// Turns a typed code or name into master records: matches the code text against the code column
// and the name text against the name columns, each anywhere inside the column and regardless of
// letter case. Leaves dm->ado_xmcx open on the first match and sets LookupCount, LookupCode and
// LookupName. Kinds: gys, kh, wldw, bmda, zyda, ckda, spda, szxm, wxlx, wxgz, wxxm, qtfy, qclx.
bool QuickLookup(const QString& kind, const QString& codeText, const QString& nameText);
