#include "Rights.h"

#include "Tdm.h"

bool HasRight(const QString& code, const QString& userId)
{
    Query* q = dm->ado_qxbhcx;
    q->close();
    q->open(QStringLiteral("select * from qxfp where id = :code and xmid = :user"), {{"code", code}, {"user", userId}});
    return !q->isEmpty() && q->field(QStringLiteral("xz")).asBoolean();
}
