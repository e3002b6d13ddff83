#pragma once
#include "DocumentListWindow.h"

// The grid columns the purchasing lists share after 选择.
namespace PurchaseLists {

inline ListColumn column(const char* field, const char* title, int width = 80)
{
    return {QLatin1String(field), QString::fromUtf8(title), width};
}

inline ListColumn amount(const char* field, const char* title)
{
    return {QLatin1String(field), QString::fromUtf8(title), 85, true, QStringLiteral("#,##0.00")};
}

} // namespace PurchaseLists
