#include "SharedChecks.h"

#include "Tdm.h"

#include <QRegularExpression>

bool StrDiffers(const QString& a, const QString& b)
{
    return a.trimmed() != b.trimmed();
}

bool IsDocumentReferenced(Query* query, const QString& number, const QString& kind)
{
    query->close();
    QString sql;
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
    if (it == uses.constEnd())
        throw DbError(QStringLiteral("未知的档案类型：%1").arg(kind));
    Query* q = dm->ado_xmlxcx;
    for (const Use& use : *it) {
        q->close();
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
    db->scalar(QStringLiteral("select %2 from %1 where %2 = :code%3")
                   .arg(QLatin1String(row->first), QLatin1String(row->second), db->lockRows()),
               {{"code", code.trimmed()}});
    return IsRecordInUse(kind, code);
}

namespace {
// "update t set a = :p, b = :q where ..." touching only the rows where a or b holds another value:
// a row whose copy is already right is not written (and keeps its version, so that a window holding
// its document is not told that another workstation changed it).
QString onlyWhereDifferent(const QString& sql)
{
    static const QRegularExpression shape(QStringLiteral("^update (\\w+) set (.+) where (.+)$"));
    const QRegularExpressionMatch m = shape.match(sql);
    if (!m.hasMatch())
        return sql;
    QStringList differs;
    for (const QString& assignment : m.captured(2).split(QLatin1Char(','))) {
        const QStringList sides = assignment.split(QLatin1Char('='));
        differs << QStringLiteral("coalesce(%1, '') <> %2").arg(sides.at(0).trimmed(), sides.at(1).trimmed());
    }
    return QStringLiteral("%1 and (%2)").arg(sql, differs.join(QStringLiteral(" or ")));
}
} // namespace

void CascadeRename(const QString& kind, const QString& extra1, const QString& extra2, const QString& newValue,
                   const QString& code)
{
    // Each statement sets :new (and :x1, :x2) where the record's code is :code.
    static const QHash<QString, QStringList> statements = {
        {"spfl", {"update spda set lxmc = :new where lxbm = :code", "update ywmx set lxmc = :new where lxbm = :code"}},
        {"spdamc", {"update ywmx set mc = :new where bh = :code"}},
        {"spdatxm", {"update ywmx set txm = :new where bh = :code"}},
        {"spdagg", {"update ywmx set gg = :new where bh = :code"}},
        {"spdadw", {"update ywmx set dw = :new where bh = :code"}},
        {"spdalx", {"update ywmx set lxbm = :x1, lxmc = :new where bh = :code"}},
        {"wlfl", {"update wldw set lxmc = :new where lxbm = :code"}},
        {"wldw",
         {"update ywhz set wldw = :new where wlid = :code", "update wxhz set wldw = :new where wlid = :code",
          "update clda set wldw = :new where wlid = :code", "update clda set sbdw = :new where sbdwid = :code"}},
        {"ckda",
         {"update ywhz set ck = :new where ckid = :code", "update ywhz set ck1 = :new where ckid1 = :code",
          "update ywmx set ck = :new where ckid = :code"}},
        {"bmda",
         {"update ywhz set bm = :new where bmid = :code", "update zyda set bmmc = :new where bmbh = :code",
          "update wxhz set bm = :new where bmid = :code", "update wxxmmx set bm = :new where bmid = :code"}},
        {"zyda",
         {"update ywhz set jbr = :new where jbrid = :code", "update wldw set jbr = :new where jbrbh = :code",
          "update clda set zy = :new where zyid = :code", "update wxhz set jbr = :new where jbrid = :code",
          "update wxhz set gcs = :new where gcsid = :code", "update wxxmmx set wxr = :new where wxrid = :code",
          "update wxxmmx set jyy = :new where jyyid = :code"}},
        {"dxsz", {"update wldw set dxfl = :new where dxbm = :code"}},
        {"yhzh", {"update ywhz set yhzh = :new where yhzhid = :code"}},
        {"szxm", {"update ywmx set mc = :new where bh = :code and djlx in ('20', '21')"}},
        {"qclx", {"update clda set qclx = :new where qclxid = :code", "update wxhz set qclx = :new where qclxid = :code"}},
        {"wxgy",
         {"update wxxm set wxgymc = :new where wxgyid = :code", "update wxxmmx set wxgymc = :new where wxgyid = :code"}},
        {"wxlx", {"update wxhz set wxlx = :new where wxlxid = :code"}},
        {"wxxm", {"update wxxmmx set mc = :new, wxgyid = :x1, wxgymc = :x2 where bh = :code"}},
        {"wxgz", {"update wxgzmx set mc = :new where bh = :code"}},
        {"qtfy", {"update wxfymx set mc = :new where bh = :code"}},
    };
    const auto it = statements.constFind(kind);
    if (it == statements.constEnd())
        throw DbError(QStringLiteral("未知的更名类型：%1").arg(kind));
    const QVariantMap values{{"new", newValue.trimmed()},
                             {"code", code.trimmed()},
                             {"x1", extra1.trimmed()},
                             {"x2", extra2.trimmed()}};
    Database* db = dm->ADOConnection1;
    // Run again when it lost a deadlock to a save that holds one of the rows it writes.
    db->writeRetrying([&] {
        Transaction transaction(*db);
        for (const QString& sql : *it)
            dm->ado_yw->execSql(onlyWhereDifferent(sql), values);
        transaction.commit();
    });
}
