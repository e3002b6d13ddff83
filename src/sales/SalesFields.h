#pragma once
#include "PartnerDocumentFields.h"

// The customer box of the sales documents: partners that are not suppliers only.
namespace SalesFields {

using namespace PartnerDocumentFields;

inline DocumentField customer(const QString& browseButton)
{
    return partner(QStringLiteral("客户："), QStringLiteral("kh"), QStringLiteral("客户不能为空，请选择！"), browseButton);
}

// The header of a goods document of the sales side: number, date, customer, department, handler,
// warehouse, the account and the amount received or refunded with it (skje).
inline QList<DocumentField> goodsHeader(const QString& accountLabel, const QString& amountLabel)
{
    return {number(),
            date(),
            customer(QStringLiteral("BitBtn1")),
            department(QStringLiteral("BitBtn2")),
            handler(QStringLiteral("BitBtn3")),
            warehouse(),
            account(accountLabel),
            amount(QStringLiteral("DBEditEh6"), amountLabel, QStringLiteral("skje"))};
}

inline QList<DocumentField> goodsFooter()
{
    return {remark(QStringLiteral("DBEditEh7")), maker(QStringLiteral("DBEditEh8")), auditor(QStringLiteral("DBEditEh9"))};
}

// The reports a sales document's close runs again after its own: receivables and accounts.
inline QStringList receivableReports()
{
    return {QStringLiteral("Tfrm_yshzb"), QStringLiteral("Tfrm_ysmxb")};
}
inline QStringList stockReports()
{
    return {QStringLiteral("Tfrm_zmkchzb"), QStringLiteral("Tfrm_zmkcmxb"), QStringLiteral("Tfrm_sjkchzb"),
            QStringLiteral("Tfrm_sjkcmxb")};
}
inline QStringList accountReports()
{
    return {QStringLiteral("Tfrm_szhzb"), QStringLiteral("Tfrm_szmxb")};
}

} // namespace SalesFields
