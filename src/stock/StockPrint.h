#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The print variables of the stock documents: name and the header field whose editor shows it.
namespace StockPrint {

inline QList<QPair<QString, QString>> oneWarehouse()
{
    return {{QStringLiteral("单据日期"), QStringLiteral("rq")}, {QStringLiteral("单据编号"), QStringLiteral("dh")},
            {QStringLiteral("仓库"), QStringLiteral("ck")},     {QStringLiteral("部门"), QStringLiteral("bm")},
            {QStringLiteral("经办人"), QStringLiteral("jbr")},  {QStringLiteral("制单人"), QStringLiteral("zdr")},
            {QStringLiteral("审核人"), QStringLiteral("shr")},  {QStringLiteral("备注"), QStringLiteral("bz")}};
}

} // namespace StockPrint
