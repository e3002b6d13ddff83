#include "Schema.h"

// The four report views: document lines beside their header. Lines join their header on number
// and kind; the warehouse comes from the header, every column the line has (amounts, flags,
// remark, id) from the line. Returns keep the positive quantities and amounts they are stored
// with; the reports split receipts and returns by djlx. Plain column references only, so the
// columns keep their type and the pickers' "gb=0" works on both back ends.

namespace schema {
namespace {

// Header columns every view carries.
const char* const kHeaderColumns = "h.rq, h.wlid, h.wldw, h.bmid, h.bm, h.jbrid, h.jbr, h.ckid, h.ck, h.zdrid, h.zdr";

QString linesView(const char* kinds)
{
    // Receipt/return and delivery/return lines.
    return QStringLiteral("SELECT m.id, m.dh, m.djlx, %1,\n"
                          "       m.bh, m.mc, m.txm, m.gg, m.lxbm, m.lxmc, m.dw,\n"
                          "       m.sl, m.dj, m.hsdj, m.spsl, m.zk, m.je, m.hsje, m.se,\n"
                          "       m.bbz, m.bdw, m.sbz, m.sdw, m.sjs, m.bbz1, m.sbz1, m.bz\n"
                          "FROM ywmx m JOIN ywhz h ON h.dh = m.dh AND h.djlx = m.djlx\n"
                          "WHERE m.djlx IN (%2)")
        .arg(QLatin1String(kHeaderColumns), QLatin1String(kinds));
}

QString orderLinesView(const char* kind)
{
    // Order lines with their progress (dhsl, gb) and the pick's tick (xz).
    return QStringLiteral("SELECT m.id, m.dh, m.djlx, %1,\n"
                          "       m.bh, m.mc, m.txm, m.gg, m.lxbm, m.lxmc, m.dw,\n"
                          "       m.sl, m.dhsl, m.gb,\n"
                          "       m.bbz, m.bdw, m.sbz, m.sdw, m.sjs, m.bbz1, m.sbz1,\n"
                          "       m.dj, m.hsdj, m.spsl, m.zk, m.je, m.hsje, m.se, m.bz, m.xz\n"
                          "FROM ywmx m JOIN ywhz h ON h.dh = m.dh AND h.djlx = m.djlx\n"
                          "WHERE m.djlx = %2")
        .arg(QLatin1String(kHeaderColumns), QLatin1String(kind));
}

} // namespace

const QList<View>& accountSetViews()
{
    static const QList<View> views{
        {QStringLiteral("cgmxb"), linesView("'06', '07'")},
        {QStringLiteral("cgddmxb"), orderLinesView("'05'")},
        {QStringLiteral("xsmxb"), linesView("'10', '11'")},
        {QStringLiteral("xsddmxb"), orderLinesView("'09'")},
    };
    return views;
}

QStringList viewNames()
{
    QStringList names;
    for (const View& v : accountSetViews())
        names << v.name;
    return names;
}

} // namespace schema
