#include "RightsCatalogue.h"
#include "Schema.h"

// Starting rows of the template account set. The opening date xtpz.kzrq stays NULL here: it is
// written when an account set is made from the template.

namespace schema {

QList<SeedRow> templateRows()
{
    QList<SeedRow> rows;
    const QString empty = QStringLiteral(""); // an empty text, not NULL

    QVariantMap settings;
    for (const char* c : {"dwmc", "dwjc", "cz", "dz", "dh", "yb", "swdjh", "khyh", "khyhzh", "fzr"})
        settings.insert(QString::fromUtf8(c), empty);
    settings.insert(QStringLiteral("cbhs"), QStringLiteral("全月一次加权平均法"));
    settings.insert(QStringLiteral("djxs"), 2);
    settings.insert(QStringLiteral("slxs"), 13);
    for (const char* c : {"jbr", "bm", "fkc", "ackc"})
        settings.insert(QString::fromUtf8(c), 0);
    rows << SeedRow{QStringLiteral("xtpz"), settings};

    // The cashier may change everything until the settings say otherwise: with an empty default
    // customer and no right to change it the counter could not sell at all.
    QVariantMap retail;
    for (const char* c : {"wlid", "wldw", "ckid", "ck", "yhzhid", "yhzh"})
        retail.insert(QString::fromUtf8(c), empty);
    for (const char* c : {"dwxg", "ckxg", "yhxg", "slxg", "zkxg", "djxg", "thxg"})
        retail.insert(QString::fromUtf8(c), 1);
    rows << SeedRow{QStringLiteral("pospz"), retail};

    for (const RightsEntry& r : rightsCatalogue())
        rows << SeedRow{QStringLiteral("qxmx"),
                        {{QStringLiteral("bm"), QString::fromUtf8(r.bm)},
                         {QStringLiteral("qxmc"), QString::fromUtf8(r.qxmc)},
                         {QStringLiteral("sjbm"), QString::fromUtf8(r.sjbm)}}};
    return rows;
}

} // namespace schema
