#include "RepairMaterials.h"

#include "Costing.h"
#include "FilterSql.h"
#include "GlobalState.h"
#include "Query.h"
#include "QuietFill.h"
#include "Tdm.h"
#include "WaitBox.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <optional>
#include <vector>

namespace {

struct Line {
    QVariant values[12];  // zt xz dh jsrq cph wlid wldw lxr bh mc dw dj, as read
    qint64 sl = 0;
    double je = 0;
    bool issued = false;  // a requisition header was found
    qint64 headerId = 0;
    QString issueDate;    // the requisition's rq
    QString warehouse;    // the requisition's ckid
    QString code;         // the goods' code, trimmed
};

const char* const kCopied[] = {"zt", "xz", "dh", "jsrq", "cph", "wlid", "wldw", "lxr", "bh", "mc", "dw", "dj"};

QString monthStart(const QString& date)
{
    return date.left(8) + QStringLiteral("01");
}

QString monthEnd(const QString& date)
{
    const QDate d = QDate::fromString(monthStart(date), Qt::ISODate);
    return d.isValid() ? d.addMonths(1).addDays(-1).toString(Qt::ISODate) : date;
}

} // namespace

QString RepairMaterialsColumns()
{
    return QStringLiteral("select djlxmc as zt, djlxmc as xz, dh, cgrq as jsrq, djlxmc as cph, djlxmc as wlid,"
                          " djlxmc as wldw, djlxmc as lxr, bh, mc, dw, sl, dj, je, dj as cbdj, je as cbje, je as ml"
                          " from ywmx where 1 = 2");
}

void BuildRepairMaterials(Query* result, const QString& from, const QString& to, const RepairMaterialFilters& filters)
{
    // The order's number comes from the order itself, so that an order without material lines shows it.
    FilterSql sql(QStringLiteral(
                      "select a.zt, b.xz1, a.dh, a.jsrq, a.cph, a.wlid, a.wldw, a.lxr, b.bh, b.mc, b.dw, b.dj,"
                      " b.sl, b.je, c.id, c.rq, c.ckid"
                      " from wxhz a"
                      " left join ywmx b on b.wxdh = a.dh and b.wxdjlx = :orderKind"
                      " left join ywhz c on c.dh = b.dh and c.djlx = b.djlx and c.djlx = :issueKind"
                      " where a.rq >= :from and a.rq <= :to"),
                  {{"orderKind", QStringLiteral("99")}, {"issueKind", QStringLiteral("24")}, {"from", from}, {"to", to}});
    sql.contains(QStringLiteral("a.wldw"), filters.partner);
    sql.contains(QStringLiteral("b.bh"), filters.itemCode);
    sql.contains(QStringLiteral("b.mc"), filters.itemName);
    sql.contains(QStringLiteral("c.jbr"), filters.handler);
    sql.contains(QStringLiteral("a.cph"), filters.plate);
    if (!filters.warehouse.trimmed().isEmpty())
        sql.add(QStringLiteral(" and c.ckid = :warehouse"), {{"warehouse", filters.warehouse.trimmed()}});
    sql.contains(QStringLiteral("b.xz1"), filters.nature);
    sql.contains(QStringLiteral("a.zt"), filters.state);
    // Lines without a requisition first on either back end.
    sql.add(QStringLiteral(" order by a.rq, coalesce(c.id, 0), a.id, b.id"));

    std::vector<Line> lines;
    QStringList codes;
    QSet<QString> seen;
    // The rows are read where the statement runs: under the wait box off the windows' thread, which
    // keeps the box painted meanwhile.
    dm->ADOConnection1->read(sql.sql(), sql.params(), [&](QSqlQuery& q) {
        // Read again from the start after a lost connection.
        lines.clear();
        codes.clear();
        seen.clear();
        while (q.next()) {
            Line l;
            for (int c = 0; c < 12; ++c)
                l.values[c] = q.value(c);
            // The settlement date without its time.
            const QString settled = l.values[3].toString().trimmed();
            l.values[3] = settled.isEmpty() ? QVariant() : QVariant(settled.left(10));
            l.sl = qRound64(q.value(12).toDouble());
            l.je = q.value(13).toDouble();
            l.issued = !q.value(14).isNull() && !q.value(14).toString().trimmed().isEmpty();
            if (l.issued) {
                l.headerId = q.value(14).toLongLong();
                l.issueDate = q.value(15).toString().left(10);
                l.warehouse = q.value(16).toString().trimmed();
                l.code = l.values[8].toString().trimmed();
                if (!l.code.isEmpty() && !seen.contains(l.code)) {
                    seen.insert(l.code);
                    codes << l.code;
                }
            }
            lines.push_back(std::move(l));
        }
    });

    // The goods' movements are read once; the book answers what the costing routines answer.
    std::optional<CostBook> kept(std::in_place);
    CostBook& book = *kept;
    book.loadFor(codes);
    const bool monthly = G.CostMethod == CostMethodMonthly;
    const bool moving = G.CostMethod == CostMethodMoving;

    int fields[12];
    for (int c = 0; c < 12; ++c)
        fields[c] = result->fieldIndex(QLatin1String(kCopied[c]));
    const int slField = result->fieldIndex(QStringLiteral("sl"));
    const int jeField = result->fieldIndex(QStringLiteral("je"));
    const int cbdjField = result->fieldIndex(QStringLiteral("cbdj"));
    const int cbjeField = result->fieldIndex(QStringLiteral("cbje"));
    const int mlField = result->fieldIndex(QStringLiteral("ml"));

    // The monthly average is one figure per goods, warehouse and month of issue.
    QHash<QString, double> monthlyCosts;
    std::optional<QuietFill> quiet(std::in_place, result);
    for (const Line& l : lines) {
        WaitBox::keepAlive();
        double cost = 0;
        if (l.issued && !l.code.isEmpty()) {
            if (monthly) {
                const QString key = l.code + QChar(1) + l.warehouse + QChar(1) + l.issueDate.left(7);
                auto known = monthlyCosts.constFind(key);
                if (known == monthlyCosts.constEnd())
                    known = monthlyCosts.insert(key, book.monthlyAverageCost(monthStart(l.issueDate), monthEnd(l.issueDate),
                                                                             l.code, l.warehouse));
                cost = *known;
            } else if (moving) {
                cost = book.movingAverageCost(monthStart(l.issueDate), l.issueDate, l.headerId, l.warehouse, l.code);
            }
        }
        const double lineCost = double(l.sl) * cost;
        result->append();
        const int r = result->row();
        for (int c = 0; c < 12; ++c)
            if (fields[c] >= 0)
                result->setValueAt(r, fields[c], l.values[c]);
        result->setValueAt(r, slField, l.sl);
        result->setValueAt(r, jeField, l.je);
        result->setValueAt(r, cbdjField, cost);
        result->setValueAt(r, cbjeField, lineCost);
        result->setValueAt(r, mlField, l.je - lineCost);
        result->post();
    }
    quiet.reset();
    result->first();
    // What the rows were made of is let go in memory only: off the windows' thread under the box.
    WaitBox::whileWaiting([&] {
        lines = {};
        kept.reset();
    });
}
