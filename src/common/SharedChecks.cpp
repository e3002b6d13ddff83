/*
 * Answers the questions put before a document or master record is changed or deleted, each by
 * looking for a matching row. The checks on master records share the query dm->ado_xmlxcx, so
 * whatever it held is lost. IsRecordInUseHeld takes a row lock first and then hands the question
 * to IsRecordInUse, so both must know the same kinds.
 */
#include "SharedChecks.h"

#include "Tdm.h"


bool StrDiffers(const QString& a, const QString& b)
{
    return a.trimmed() != b.trimmed();
}

bool IsDocumentReferenced(Query* query, const QString& number, const QString& kind)
{
    // The caller's query loses its result here even when the kind turns out to have no follow-ups
    // and false is returned.
    query->close();
    QString sql;
    // Orders carry the evidence in their own lines, while the other kinds are searched for in the
    // lines of the settling document: 06 and 07 through cgdh of kind 08, 10 and 11 through xsdh of
    // kind 12.
    if (kind == QLatin1String("05") || kind == QLatin1String("09"))
        sql = QStringLiteral("select dh,dhsl from ywmx where dh = :dh and dhsl <> 0 and djlx = :kind");
    else if (kind == QLatin1String("06") || kind == QLatin1String("07"))
        sql = QStringLiteral("select * from ywmx where djlx = '08' and cgdh = :dh");
    else if (kind == QLatin1String("10") || kind == QLatin1String("11"))
        sql = QStringLiteral("select * from ywmx where djlx = '12' and xsdh = :dh");
    else
        return false;
    query->open(sql, {{"dh", number}, {"kind", kind}});
    return !query->isEmpty();
}

bool IsRecordInUse(const QString& kind, const QString& code)
{
    struct Use {
        const char* table;
        const char* column;
    };
    // A column that names a master record has to be listed here, or the record can be deleted
    // while that column still names it.
    static const QHash<QString, QList<Use>> uses = {
        {"spda", {{"ywmx", "bh"}}},
        // A partner is kept while a work order or a vehicle names it too.
        {"wldw", {{"ywhz", "wlid"}, {"wxhz", "wlid"}, {"clda", "wlid"}, {"clda", "sbdwid"}}},
        {"yhzl", {{"ywhz", "zdrid"}}},
        {"qclx", {{"clda", "qclxid"}}},
        {"wxgy", {{"wxxm", "wxgyid"}}},
        {"wxlx", {{"wxhz", "wxlxid"}}},
        {"wxxm", {{"wxxmmx", "bh"}}},
        {"wxgz", {{"wxgzmx", "bh"}}},
        {"qtfy", {{"wxfymx", "bh"}}},
        {"clda", {{"wxhz", "bh"}}},
        // Warehouses, departments, employees and accounts named by documents are kept too, so
        // that no document is left naming a record that no longer exists.
        {"ckda", {{"ywhz", "ckid"}, {"ywhz", "ckid1"}, {"ywmx", "ckid"}}},
        {"bmda", {{"ywhz", "bmid"}, {"wxhz", "bmid"}, {"wxxmmx", "bmid"}}},
        {"zyda",
         {{"ywhz", "jbrid"}, {"wxhz", "jbrid"}, {"wxhz", "gcsid"}, {"wxxmmx", "wxrid"}, {"wxxmmx", "jyyid"},
          {"clda", "zyid"}}},
        {"yhzh", {{"ywhz", "yhzhid"}, {"ywhz", "yhzhid1"}}},
    };
    const auto it = uses.constFind(kind);
    // An unknown kind throws, because false would read as permission to delete.
    if (it == uses.constEnd())
        throw DbError(QStringLiteral("未知的档案类型：%1").arg(kind));
    Query* q = dm->ado_xmlxcx;
    for (const Use& use : *it) {
        q->close();
        // Table and column come from the fixed map above and go into the text; the code is bound
        // as a parameter.
        q->open(QStringLiteral("select * from %1 where %2 = :code limit 1")
                    .arg(QLatin1String(use.table), QLatin1String(use.column)),
                {{"code", code.trimmed()}});
        if (!q->isEmpty())
            return true;
    }
    return false;
}

bool IsRecordInUseHeld(const QString& kind, const QString& code)
{
    // The row of each kind of record: its table and key.
    static const QHash<QString, std::pair<const char*, const char*>> rows = {
        {"spda", {"spda", "bh"}}, {"wldw", {"wldw", "bh"}}, {"yhzl", {"users", "bm"}}, {"qclx", {"qclx", "bh"}},
        {"wxgy", {"wxgy", "bh"}}, {"wxlx", {"wxlx", "bh"}}, {"wxxm", {"wxxm", "bh"}}, {"wxgz", {"wxgz", "bh"}},
        {"qtfy", {"qtfy", "bh"}}, {"clda", {"clda", "bh"}}, {"ckda", {"ckda", "bh"}}, {"bmda", {"bmda", "bh"}},
        {"zyda", {"zyda", "bh"}}, {"yhzh", {"yhzh", "bh"}},
    };
    const auto row = rows.constFind(kind);
    if (row == rows.constEnd())
        throw DbError(QStringLiteral("未知的档案类型：%1").arg(kind));
    Database* db = dm->ADOConnection1;
    // The value read is dropped; the statement runs for its lock.
    db->scalar(QStringLiteral("select %2 from %1 where %2 = :code%3")
                   .arg(QLatin1String(row->first), QLatin1String(row->second), db->lockRows()),
               {{"code", code.trimmed()}});
    // Asked after the lock, since a reference could otherwise be added between the answer and the
    // lock.
    return IsRecordInUse(kind, code);
}
