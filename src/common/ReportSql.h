#pragma once
#include <QString>

// Pieces of report statements that several reports share.
namespace ReportSql {

// The pack text of a line or of a group's sums ("2箱3盒5个"): the big packs with the big unit,
// the small packs with the small unit and the loose count with the base unit, each when it is not
// 0; when none of the three is set, the quantity with the base unit. The arguments are column
// expressions (for a group: "sum(bbz)" and the unit columns).
inline QString packText(const QString& bbz, const QString& bdw, const QString& sbz, const QString& sdw,
                        const QString& sjs, const QString& sl, const QString& dw)
{
    const auto part = [](const QString& count, const QString& unit) {
        return QStringLiteral("case when %1 <> 0 then cast(abs(%1) as text) || coalesce(%2, '') else '' end")
            .arg(count, unit);
    };
    return QStringLiteral("(%1 || %2 || %3 || case when coalesce(%4, 0) = 0 and %5 <> 0 and coalesce(%6, 0) = 0"
                          " and coalesce(%7, 0) = 0 then cast(abs(%5) as text) || coalesce(%8, '') else '' end)")
        .arg(part(bbz, bdw), part(sbz, sdw), part(sjs, dw), sjs, sl, bbz, sbz, dw);
}

} // namespace ReportSql
