#include "InnerDocument.h"

#include "Database.h"
#include "DbError.h"
#include "Numbering.h"
#include "StoredMasters.h"

#include <QRegularExpression>

namespace {
// "insert into <table> (a, b) values (:a, :b)" for the given columns.
void insertRow(Database& db, const QString& table, const QVariantMap& values)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]*$"));
    QStringList columns;
    QStringList params;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (!plain.match(it.key()).hasMatch())
            throw DbError(QStringLiteral("列名不正确：%1").arg(it.key()));
        columns << it.key();
        params << QLatin1Char(':') + it.key();
    }
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
            values);
}
} // namespace

QString WriteInnerDocument(Database& db, const InnerDocument& document)
{
    // Numbered on the connection that writes it, inside its transaction.
    const QString number = NewDocumentNumber(db, document.prefix, QStringLiteral("ywhz"), document.kind);
    if (number.isEmpty())
        throw DbError(QStringLiteral("单据号超出范围！"));
    // Lines that a deleted document of this kind and number left behind are not the new one's.
    db.exec(QStringLiteral("delete from ywmx where dh = :dh and djlx = :kind"), {{"dh", number}, {"kind", document.kind}});
    QVariantMap header = document.header;
    header.insert(QStringLiteral("djlx"), document.kind);
    header.insert(QStringLiteral("dh"), number);
    double amount = 0;
    for (const QVariantMap& line : document.lines)
        amount += line.value(QStringLiteral("je")).toDouble();
    // A document without lines (a receipt of money) keeps the amount its header names.
    if (!document.lines.isEmpty() || !header.contains(QStringLiteral("je")))
        header.insert(QStringLiteral("je"), amount);
    // Every code it stores names a record stored now, held until the caller's commit.
    QList<QVariantMap> headers{header};
    RequireStoredMasters(db, QStringLiteral("ywhz"), headers, document.kind);
    QList<QVariantMap> lines = document.lines;
    RequireStoredMasters(db, QStringLiteral("ywmx"), lines, document.kind);
    insertRow(db, QStringLiteral("ywhz"), headers.constFirst());
    for (QVariantMap line : std::as_const(lines)) {
        line.insert(QStringLiteral("djlx"), document.kind);
        line.insert(QStringLiteral("djlxmc"), document.kindName);
        line.insert(QStringLiteral("dh"), number);
        insertRow(db, QStringLiteral("ywmx"), line);
    }
    return number;
}
