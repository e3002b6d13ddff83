#pragma once
#include "DocumentListWindow.h"

// The grid columns of the document lists after 选择.
namespace DocumentListColumns {

inline ListColumn column(const char* field, const char* title, int width = 80)
{
    return {QLatin1String(field), QString::fromUtf8(title), width};
}

// An amount summed in the footer, shown with "#,##0.00" unless another picture is given.
inline ListColumn amount(const char* field, const char* title, const char* picture = "#,##0.00")
{
    return {QLatin1String(field), QString::fromUtf8(title), 85, true, QString::fromLatin1(picture)};
}

// A date (or date and time) shown as "yyyy-MM-dd".
inline ListColumn date(const char* field, const char* title, int width = 80)
{
    ListColumn c = column(field, title, width);
    c.dateFormat = QStringLiteral("yyyy-MM-dd");
    return c;
}

// A 0/1 flag shown as a tick.
inline ListColumn tick(const char* field, const char* title, int width = 40)
{
    ListColumn c = column(field, title, width);
    c.tick = true;
    return c;
}

} // namespace DocumentListColumns
