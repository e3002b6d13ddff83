/*
 * Finds master records whose code or name contains the typed text, and leaves the matches open in
 * the shared query dm->ado_xmcx. The lookup kind picks a select, which is fitted to the back end's
 * operator and, for suppliers or customers, narrowed by partner kind. The match count and the
 * first row's code and name go to G, where the next lookup overwrites them.
 */
#include "Lookup.h"

#include "GlobalState.h"
#include "Tdm.h"

namespace {
// "LIKE" is replaced by the back end's case-insensitive operator.
QString lookupSql(const QString& kind)
{
    // Tables that name their columns otherwise alias them to bh and mc, which QuickLookup reads
    // from whatever row comes first. The wldw selects bracket their "or" because a partner
    // condition may be appended with "and", which binds tighter.
    static const QHash<QString, QString> sql = {
        {"gys", "select * from wldw where (bh LIKE :code or mc LIKE :name)"},
        {"kh", "select * from wldw where (bh LIKE :code or mc LIKE :name)"},
        {"wldw", "select * from wldw where (bh LIKE :code or mc LIKE :name)"},
        {"bmda", "select * from bmda where bh LIKE :code or mc LIKE :name"},
        {"zyda", "select bh,xm as mc,xb from zyda where bh LIKE :code or xm LIKE :name or xb LIKE :name"},
        {"ckda", "select * from ckda where bh LIKE :code or mc LIKE :name"},
        {"spda", "select *,spmc as mc from spda where bh LIKE :code or spmc LIKE :name or gg LIKE :name or txm LIKE :name"},
        {"szxm", "select bm as bh,flmc as mc from szfl where bm LIKE :code or flmc LIKE :name"},
        {"wxlx", "select bh,mc from wxlx where bh LIKE :code or mc LIKE :name"},
        {"wxgz", "select bh,mc from wxgz where bh LIKE :code or mc LIKE :name"},
        {"wxxm", "select * from wxxm where bh LIKE :code or mc LIKE :name"},
        {"qtfy", "select * from qtfy where bh LIKE :code or mc LIKE :name"},
        {"qclx", "select bh,mc from qclx where bh LIKE :code or mc LIKE :name"},
    };
    return sql.value(kind);
}

// The partner kind a partner lookup is narrowed to: suppliers' side, customers' side, or none.
int lookupPartnerKind(const QString& kind)
{
    if (kind == QLatin1String("gys"))
        return 0;
    if (kind == QLatin1String("kh"))
        return 1;
    return -1;
}
} // namespace

// Excludes the opposite kind rather than requiring the wanted one, so a partner with an empty or
// NULL sx shows in both lookups. The parameter is added only when the returned condition uses it.
QString PartnerKindCondition(int kind, QVariantMap& params)
{
    switch (kind) {
    case 0:
        params.insert(QStringLiteral("sx"), QStringLiteral("客户"));
        return QStringLiteral("coalesce(sx, '') <> :sx");
    case 1:
        params.insert(QStringLiteral("sx"), QStringLiteral("供应商"));
        return QStringLiteral("coalesce(sx, '') <> :sx");
    default:
        return QString();
    }
}

bool QuickLookup(const QString& kind, const QString& codeText, const QString& nameText)
{
    QString sql = lookupSql(kind);
    if (sql.isEmpty())
        throw DbError(QStringLiteral("未知的查找类型：%1").arg(kind));
    Database* db = dm->ADOConnection1;
    sql.replace(QLatin1String("LIKE"), db->likeOperator());
    QVariantMap params{{"code", db->likePattern(QLatin1Char('%') + codeText.trimmed() + QLatin1Char('%'))},
                       {"name", db->likePattern(QLatin1Char('%') + nameText.trimmed() + QLatin1Char('%'))}};
    const QString partnerCondition = PartnerKindCondition(lookupPartnerKind(kind), params);
    if (!partnerCondition.isEmpty())
        sql += QStringLiteral(" and ") + partnerCondition;
    Query* q = dm->ado_xmcx;
    q->close();
    q->open(sql, params);
    G.LookupCount = q->recordCount();
    G.LookupCode = q->isEmpty() ? QString() : q->str(QStringLiteral("bh"));
    G.LookupName = q->isEmpty() ? QString() : q->str(QStringLiteral("mc"));
    // True even when nothing matched; G.LookupCount is then 0 and both texts are empty.
    return true;
}
