#include "Stock.h"

#include "DbError.h"
#include "Query.h"
#include "Database.h"

#include <QHash>
#include <algorithm>
#include "Tdm.h"

namespace {

// "'01','06',…" for an IN list; the kinds are fixed codes of this file, never user input.
QString inList(const QStringList& kinds)
{
    return QLatin1Char('\'') + kinds.join(QStringLiteral("','")) + QLatin1Char('\'');
}

// The old server ignored trailing blanks when it compared texts; stored codes carry none.
QString withoutTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

// The newest header's number and kind, and as `dj` the price of the goods on its newest line of
// that kind (null when the goods are not on it), all in one statement. `headerSql` selects the
// header as `h`.
QString withLinePrice(const QString& headerSql)
{
    return QStringLiteral("select (select b.dj from ywmx b where b.dh = h.dh and b.djlx = h.djlx"
                          " and b.bh = :bh order by b.id desc limit 1) as dj from %1")
        .arg(headerSql);
}

// The header with the highest id among those that match any of the conditions.
QString newestOf(std::initializer_list<const char*> conditions)
{
    QStringList parts;
    for (const char* c : conditions)
        parts << QStringLiteral("select max(id) as id from ywhz where %1").arg(QLatin1String(c));
    return withLinePrice(QStringLiteral("ywhz h where h.id = (select max(n.id) from (%1) n)")
                             .arg(parts.join(QStringLiteral(" union all "))));
}

bool isOneOf(const QString& kind, std::initializer_list<const char*> kinds)
{
    for (const char* k : kinds)
        if (kind == QLatin1String(k))
            return true;
    return false;
}

} // namespace

namespace StockKinds {
const QStringList& fullIn()
{
    static const QStringList kinds{"01", "06", "11", "14", "18", "23", "25"};
    return kinds;
}
const QStringList& fullOut()
{
    static const QStringList kinds{"07", "10", "13", "15", "16", "19", "24"};
    return kinds;
}
const QStringList& bookIn()
{
    static const QStringList kinds{"01", "06", "11", "14", "18"};
    return kinds;
}
const QStringList& bookOut()
{
    static const QStringList kinds{"07", "10", "15", "19"};
    return kinds;
}
} // namespace StockKinds

namespace {
// The statement of CurrentStock, its goods matched by the lines' column `column` (b.bh or b.txm).
QString currentStockSql(const QString& column)
{
    static const QString sqlTemplate = QStringLiteral(
        "select coalesce(sum(case when (a.djlx in (%1) and a.ckid = :ck) or (a.djlx = '16' and a.ckid1 = :ck)"
        " then b.sl else 0 end), 0)"
        " - coalesce(sum(case when a.djlx in (%2) and a.ckid = :ck then b.sl else 0 end), 0) as sl"
        " from ywmx b join ywhz a on a.dh = b.dh and a.djlx = b.djlx"
        " where %3 = :code and (a.ckid = :ck or a.ckid1 = :ck)");
    return sqlTemplate.arg(inList(StockKinds::fullIn()), inList(StockKinds::fullOut()), column);
}

// What a stored document (kind `kind`, number storedNo) took of goods `code` out of the warehouse
// with its stored lines, there to take again when it is changed; nothing for a document not stored.
int storedIssue(Database& db, const QString& code, const QString& warehouseId, const QString& kind,
                const QString& storedNo)
{
    if (storedNo.trimmed().isEmpty())
        return 0;
    return db.scalar(QStringLiteral("select coalesce(sum(m.sl), 0) from ywmx m join ywhz h on h.dh = m.dh "
                                    "and h.djlx = m.djlx where m.dh = :dh and m.djlx = :kind and m.bh = :bh "
                                    "and h.ckid = :ck"),
                     {{"dh", storedNo.trimmed()}, {"kind", kind}, {"bh", code}, {"ck", warehouseId.trimmed()}})
        .toInt();
}

// The stock of goods `code` in the warehouse, as the stored documents leave it.
int storedStock(Database& db, const QString& code, const QString& warehouseId)
{
    return db.scalar(currentStockSql(QStringLiteral("b.bh")), {{"ck", warehouseId.trimmed()}, {"code", code}}).toInt();
}

// A line's quantity as Field::asInteger reads it (the walk reads it so).
int wholeQuantity(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double)
        return int(qint64(v.toDouble()));
    if (v.typeId() == QMetaType::QString)
        return int(qint64(v.toString().trimmed().toDouble()));
    return int(v.toLongLong());
}
} // namespace

int CurrentStock(const QString& fieldName, const QString& code, const QString& warehouseId)
{
    QString column;
    if (fieldName == QLatin1String("bh"))
        column = QStringLiteral("b.bh");
    else if (fieldName == QLatin1String("txm"))
        column = QStringLiteral("b.txm");
    else
        throw DbError(QStringLiteral("库存查询的字段名无效：%1").arg(fieldName));
    Query* q = dm->ado_gy;
    q->close();
    q->open(currentStockSql(column),
            {{QStringLiteral("ck"), warehouseId.trimmed()}, {QStringLiteral("code"), code.trimmed()}});
    return q->isEmpty() ? 0 : q->field(QStringLiteral("sl")).asInteger();
}

void HoldGoodsStock(Database& db, const QStringList& codes)
{
    if (!db.inTransaction() || db.dialect() != Dialect::PostgreSQL)
        return;
    QStringList sorted;
    for (const QString& code : codes) {
        const QString c = code.trimmed();
        if (!c.isEmpty() && !sorted.contains(c))
            sorted << c;
    }
    if (sorted.isEmpty())
        return;
    // One statement: the rows are locked as the sort hands them out, in the order of their codes.
    QStringList names;
    QVariantMap params;
    for (int i = 0; i < sorted.size(); ++i) {
        names << QStringLiteral(":g%1").arg(i);
        params.insert(QStringLiteral("g%1").arg(i), sorted.at(i));
    }
    db.run(QStringLiteral("select bh from spda where bh in (%1) order by bh%2").arg(names.join(QStringLiteral(", ")), db.lockRows()),
           params)
        .finish();
}

int StockByWarehouse(Query* query, const QString& code, const QString& warehouseId)
{
    static const QString sql = QStringLiteral(
        "select coalesce(sum(case when a.djlx in (%1) and a.ckid = :ck then b.sl end), 0) as rk,"
        " coalesce(sum(case when a.djlx in (%2) and a.ckid = :ck then b.sl end), 0) as ck,"
        " coalesce(sum(case when a.djlx = '16' and a.ckid = :ck then b.sl end), 0) as dc,"
        " coalesce(sum(case when a.djlx = '16' and a.ckid1 = :ck then b.sl end), 0) as dr"
        " from ywmx b join ywhz a on a.dh = b.dh and a.djlx = b.djlx"
        " where b.bh = :code and (a.ckid = :ck or a.ckid1 = :ck)")
                                  .arg(inList(StockKinds::bookIn()), inList(StockKinds::bookOut()));
    query->close();
    query->open(sql, {{QStringLiteral("ck"), withoutTrailingBlanks(warehouseId)},
                      {QStringLiteral("code"), withoutTrailingBlanks(code)}});
    if (query->isEmpty())
        return 0;
    return query->field(QStringLiteral("rk")).asInteger() - query->field(QStringLiteral("ck")).asInteger()
           - query->field(QStringLiteral("dc")).asInteger() + query->field(QStringLiteral("dr")).asInteger();
}

QList<OutboundStockLine> OutboundStockWalk(Database& db, Query& lines, const QString& warehouseId, const QString& kind,
                                           const QString& storedNo)
{
    QList<OutboundStockLine> walk;
    QHash<QString, OutboundStockLine> goods;  // stock and minimum of each goods, and what is taken so far
    const int current = lines.row();
    if (db.inTransaction()) {
        QStringList codes;
        const int bh = lines.fieldIndex(QStringLiteral("bh"));
        for (int r = 0; bh >= 0 && r < lines.recordCount(); ++r)
            codes << Query::valueToString(lines.valueAt(r, bh));
        HoldGoodsStock(db, codes);
    }
    for (int r = 0; r < lines.recordCount(); ++r) {
        lines.setRow(r);
        const QString code = lines.str(QStringLiteral("bh")).trimmed();
        if (code.isEmpty())
            continue;
        auto it = goods.find(code);
        if (it == goods.end()) {
            OutboundStockLine g;
            g.code = code;
            // What this document's stored lines took out of this warehouse is there to take again.
            g.stock = storedStock(db, code, warehouseId) + storedIssue(db, code, warehouseId, kind, storedNo);
            g.minStock = db.scalar(QStringLiteral("select coalesce(max(minkc), 0) from spda where bh = :bh"), {{"bh", code}})
                             .toInt();
            it = goods.insert(code, g);
        }
        it->taken += lines.field(QStringLiteral("sl")).asInteger();
        OutboundStockLine line = *it;
        line.row = r;
        walk << line;
    }
    if (current >= 0 && current < lines.recordCount())
        lines.setRow(current);
    return walk;
}

int OutboundLineAvailable(Database& db, const Query& lines, int row, const QString& code, const QString& warehouseId,
                          const QString& kind, const QString& storedNo)
{
    const QString goods = code.trimmed();
    if (goods.isEmpty())
        return 0;
    const int stock = storedStock(db, goods, warehouseId);
    if (storedNo.trimmed().isEmpty())
        return stock;
    int givenBack = storedIssue(db, goods, warehouseId, kind, storedNo);
    const int bh = lines.fieldIndex(QStringLiteral("bh"));
    const int sl = lines.fieldIndex(QStringLiteral("sl"));
    // The other lines are read where they stand: the line being typed keeps its place.
    for (int r = 0; bh >= 0 && sl >= 0 && r < lines.recordCount(); ++r)
        if (r != row && Query::valueToString(lines.valueAt(r, bh)).trimmed() == goods)
            givenBack -= wholeQuantity(lines.valueAt(r, sl));
    return stock + std::max(givenBack, 0);
}

QString StoredDocumentNumber(const Query& header)
{
    const int row = header.row();
    const int dh = header.fieldIndex(QStringLiteral("dh"));
    if (!header.isActive() || row < 0 || dh < 0 || header.rowStatus(row) == Query::RowStatus::Inserted)
        return {};
    return Query::valueToString(header.originalCell(row, dh)).trimmed();
}

int OutboundShortLine(const QList<OutboundStockLine>& walk)
{
    for (const OutboundStockLine& line : walk)
        if (line.taken > line.stock)
            return line.row;
    return -1;
}

bool IsWarehouseEmpty(Query* header)
{
    return header->field(QStringLiteral("ckid")).asString().trimmed().isEmpty();
}

double LastUnitPrice(Query* headers, Query* lines, const QString& partnerId, const QString& itemCode,
                     const QString& overrideKind, const QString& kind, const QString& warehouseId)
{
    headers->close();
    lines->close();
    const QString partner = withoutTrailingBlanks(partnerId);
    const QString warehouse = withoutTrailingBlanks(warehouseId);
    const QString goods = withoutTrailingBlanks(itemCode);
    const bool withPartner = !partner.trimmed().isEmpty();
    const QString usedKind = overrideKind.trimmed().isEmpty() ? kind.trimmed() : overrideKind.trimmed();

    // The newest header and the goods' line on it are read together, as one figure: a new line asks
    // for its price as the clerk picks the goods. The line is looked for under the header's own
    // kind, since numbers are unique within a kind only.
    QString sql;
    QVariantMap params{{QStringLiteral("ck"), warehouse}, {QStringLiteral("bh"), goods}};
    if (withPartner) {
        sql = withLinePrice(QStringLiteral("(select dh, djlx from ywhz where wlid = :wl and ckid = :ck"
                                           " and djlx = :kind order by id desc limit 1) h"));
        params.insert(QStringLiteral("wl"), partner);
        params.insert(QStringLiteral("kind"), usedKind);
    } else if (isOneOf(kind.trimmed(), {"01", "14", "17", "18"})) {
        // The newest document that brought stock into the warehouse without a partner. The newest
        // of each kind comes from its index; one statement that asks for all of them at once
        // sorts every such document of the warehouse.
        sql = newestOf({"(djlx = '01' and ckid = :ck)", "(djlx = '14' and ckid = :ck)",
                        "(djlx = '18' and ckid = :ck)", "(djlx = '16' and ckid1 = :ck)"});
    } else if (isOneOf(kind.trimmed(), {"15", "16", "19"})) {
        // The newest issue, transfer or loss out of the warehouse; a transfer looks here.
        sql = newestOf({"(djlx = '15' and ckid = :ck)", "(djlx = '16' and ckid = :ck)",
                        "(djlx = '19' and ckid = :ck)"});
    } else {
        // Requisitions and material returns take no price from earlier documents.
        return 0;
    }
    // No such document, or no line of the goods on it: no price.
    const QVariant price = headers->database()->scalar(sql, params);
    return price.isNull() ? 0 : price.toDouble();
}
