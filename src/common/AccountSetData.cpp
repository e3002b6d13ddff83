#include "AccountSetData.h"

#include "Database.h"
#include "Schema.h"

#include <map>

namespace AccountSetData {

void createSchema(Database& db)
{
    Transaction transaction(db);
    db.execAll(schema::createAccountSet(db.dialect()));
    transaction.commit();
}

namespace {
std::multimap<int, std::pair<QString, TemplateStep>>& templateSteps()
{
    static std::multimap<int, std::pair<QString, TemplateStep>> steps;
    return steps;
}

void insertRow(Database& db, const QString& table, const QVariantMap& values)
{
    QStringList names, holders;
    QVariantMap params;
    int i = 0;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it, ++i) {
        names << QLatin1Char('"') + it.key() + QLatin1Char('"');
        holders << QStringLiteral(":p%1").arg(i);
        params.insert(QStringLiteral("p%1").arg(i), it.value());
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), holders.join(',')), params);
}
} // namespace

void seedTemplate(Database& db, const QString& adminPasswordHash)
{
    Transaction transaction(db);
    for (const schema::SeedRow& row : schema::templateRows())
        insertRow(db, row.table, row.values);
    insertRow(db, QStringLiteral("users"),
              {{"bm", QStringLiteral("001")}, {"name", QStringLiteral("系统管理员")}, {"password", adminPasswordHash}});
    db.exec(QStringLiteral("INSERT INTO qxfp (id, xmid, qxmx, xz) SELECT bm, '001', qxmc, 1 FROM qxmx ORDER BY bm"));
    for (auto& [rank, step] : templateSteps())
        step.second(db);
    transaction.commit();
}

void registerTemplateStep(int rank, const QString& name, TemplateStep step)
{
    templateSteps().emplace(rank, std::make_pair(name, std::move(step)));
}

void copyRows(Database& from, Database& to)
{
    Transaction transaction(to);
    for (const schema::Table& table : schema::accountSetTables()) {
        QStringList names, holders;
        for (const schema::Column& column : table.columns) {
            names << QLatin1Char('"') + column.name + QLatin1Char('"');
            holders << QLatin1Char(':') + QStringLiteral("c%1").arg(holders.size());
        }
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table.name, names.join(','), holders.join(','));
        QSqlQuery source = from.run(QStringLiteral("SELECT %1 FROM %2").arg(names.join(','), table.name));
        bool any = false;
        while (source.next()) {
            QVariantMap params;
            for (int c = 0; c < int(names.size()); ++c)
                params.insert(QStringLiteral("c%1").arg(c), source.value(c));
            to.exec(insert, params);
            any = true;
        }
        source.finish();
        // Identity columns continue after the copied rows.
        if (any && to.dialect() == Dialect::PostgreSQL) {
            for (const schema::Column& column : table.columns) {
                if (column.type == schema::ColType::Id)
                    to.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                           "(SELECT coalesce(max(%2), 0) + 1 FROM %1), false)")
                                .arg(table.name, column.name));
            }
        }
    }
    transaction.commit();
}

} // namespace AccountSetData
