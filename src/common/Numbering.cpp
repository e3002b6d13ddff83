#include "Numbering.h"

#include "GlobalState.h"
#include "Messages.h"
#include "Schema.h"
#include "Tdm.h"

#include <QBitArray>

namespace {
// The first free number read through q, on q's connection (and inside its transaction).
QString firstFreeNumber(Query* q, const QString& prefix, const QString& table, const QString& kind)
{
    if (table != QLatin1String("ywhz") && table != QLatin1String("wxhz"))
        throw DbError(QStringLiteral("单据表不正确：%1").arg(table));
    QDate date = QDate::fromString(G.WorkDate, Qt::ISODate);
    if (!date.isValid())
        date = QDate::currentDate();
    const QString stem = prefix + date.toString(QStringLiteral("yyyyMM"));

    // Every number of this kind and month in one indexed range read; the gaps are found here.
    q->close();
    q->open(QStringLiteral("select dh from %1 where djlx = :kind and dh >= :low and dh <= :high").arg(table),
            {{"kind", kind}, {"low", stem + QStringLiteral("0001")}, {"high", stem + QStringLiteral("9999")}});
    QBitArray taken(10000);
    for (q->first(); !q->eof(); q->next()) {
        const QString dh = q->str(QStringLiteral("dh"));
        if (dh.size() != stem.size() + 4 || !dh.startsWith(stem))
            continue;
        bool ok = false;
        const int n = dh.mid(stem.size()).toInt(&ok);
        if (ok && n >= 1 && n <= 9999 && dh.mid(stem.size()).at(0).isDigit())
            taken.setBit(n);
    }
    for (int n = 1; n <= 9999; ++n)
        if (!taken.testBit(n))
            return stem + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
    Messages::error(QStringLiteral("单据号超出范围！"));
    return {};
}
} // namespace

QString NewDocumentNumber(const QString& prefix, const QString& table, const QString& kind)
{
    return firstFreeNumber(dm->ado_gy, prefix, table, kind);
}

QString NewDocumentNumber(Database& db, const QString& prefix, const QString& table, const QString& kind)
{
    Query q(&db);
    return firstFreeNumber(&q, prefix, table, kind);
}

void HoldDocumentNumbers(Database& db, const QString& table, const QString& kind)
{
    // The first key of the advisory locks that stand for the numbers of a kind (the second is the
    // table and kind hashed); the partners' advances use the first key 1.
    constexpr int NumbersLockSpace = 2;
    if (db.inTransaction() && db.dialect() == Dialect::PostgreSQL)
        db.run(QStringLiteral("select pg_advisory_xact_lock(%1, hashtext(cast(:key as text)))").arg(NumbersLockSpace),
               {{"key", table + QLatin1Char('/') + kind}})
            .finish();
}

bool IsDocumentNumberTaken(const QString& previousNo, const QString& number, const QString& kind)
{
    if (number == previousNo)
        return false;
    Query* q = dm->ado_gy;
    q->close();
    q->open(QStringLiteral("select * from ywhz where dh = :dh and djlx = :kind"), {{"dh", number}, {"kind", kind}});
    return !q->isEmpty();
}

QString OrderLineReference(const QString& orderNo, qint64 lineId)
{
    return orderNo + QString::number(lineId);
}

QString OrderLineReferenceSql()
{
    return schema::orderLineReference();
}
