#pragma once
#include "PartnerDocumentFields.h"

// The supplier box of the purchasing documents: partners that are not customers only; the other
// editors, columns, toolbars and checks are those of every document made with a partner.
namespace PurchaseFields {

using namespace PartnerDocumentFields;

inline DocumentField supplier(const QString& browseButton)
{
    return partner(QStringLiteral("供应商："), QStringLiteral("gys"), QStringLiteral("供应商不能为空，请选择！"), browseButton);
}

} // namespace PurchaseFields
