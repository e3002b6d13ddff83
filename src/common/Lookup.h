#pragma once
#include <QString>
#include <QVariantMap>

// Turns a typed code or name into master records: matches the code text against the code column
// and the name text against the name columns, each anywhere inside the column and regardless of
// letter case. Leaves dm->ado_xmcx open on the first match and sets LookupCount, LookupCode and
// LookupName. Kinds: gys, kh, wldw, bmda, zyda, ckda, spda, szxm, wxlx, wxgz, wxxm, qtfy, qclx.
bool QuickLookup(const QString& kind, const QString& codeText, const QString& nameText);

// The one rule by which PartnerKind narrows every partner list, lookup and picker: kind 0 (the
// purchase side) leaves out the customers, kind 1 (the sales side) the suppliers; a partner of any
// other nature, or of none (an empty or missing sx), is neither and is listed on both sides. Any
// other kind lists every partner. Returns the condition on wldw.sx (empty when it adds none) and
// binds its value as :sx in params.
QString PartnerKindCondition(int kind, QVariantMap& params);
