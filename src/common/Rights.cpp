#include "Rights.h"

#include "RightTargets.h"
#include "Tdm.h"

bool HasRight(const QString& code, const QString& userId)
{
    Query* q = dm->ado_qxbhcx;
    q->close();
    q->open(QStringLiteral("select * from qxfp where xmid = :user and rtrim(id) = :code"), {{"code", code}, {"user", userId}});
    return !q->isEmpty() && q->field(QStringLiteral("xz")).asBoolean();
}

void ApplyUserRights(const QString& userId)
{
    // All rows of the user in one query, matched in memory; when a code has two rows the later
    // one decides.
    Query* q = dm->ado_gy1;
    q->close();
    q->open(QStringLiteral("select * from qxfp where xmid = :user"), {{"user", userId}});
    QHash<QString, bool> states;
    for (q->first(); !q->eof(); q->next())
        states.insert(q->field(QStringLiteral("id")).asString().trimmed(), q->field(QStringLiteral("xz")).asBoolean());

    RightTargets::resetAll();
    for (const QString& code : RightTargets::codes()) {
        const auto it = states.constFind(code);
        if (it != states.constEnd())
            RightTargets::setEnabled(code, *it);
    }
    RightTargets::rememberStates(states, dm);
}
