#pragma once
#include "DocumentWindow.h"

// The editors and line columns the purchasing documents share: number, date, supplier,
// department, handler, warehouse, account and amount, remark, maker and auditor, and the goods
// columns of the line grid.
namespace PurchaseFields {

inline DocumentField number()
{
    return {QStringLiteral("DBEditEh1"), QStringLiteral("单号："), QStringLiteral("dh")};
}

inline DocumentField date()
{
    return {QStringLiteral("DBDateTimeEditEh1"), QStringLiteral("日期："), QStringLiteral("rq"), DocumentField::Type::Date};
}

inline DocumentField supplier(const QString& browseButton)
{
    return {QStringLiteral("DBEditEh2"), QStringLiteral("供应商："), QStringLiteral("wldw"), DocumentField::Type::Lookup,
            QStringLiteral("wlid"), QStringLiteral("gys"), QStringLiteral("Tfrm_wldwcx"), browseButton,
            QStringLiteral("Tfrm_wldwzl"), DocumentField::Required::Always, QStringLiteral("供应商不能为空，请选择！")};
}

inline DocumentField department(const QString& browseButton)
{
    return {QStringLiteral("DBEditEh3"), QStringLiteral("部门："), QStringLiteral("bm"), DocumentField::Type::Lookup,
            QStringLiteral("bmid"), QStringLiteral("bmda"), QStringLiteral("Tfrm_bmcx"), browseButton,
            QStringLiteral("Tfrm_bmda"), DocumentField::Required::IfDepartmentRequired,
            QStringLiteral("部门不能为空，请选择！")};
}

inline DocumentField handler(const QString& browseButton)
{
    return {QStringLiteral("DBEditEh4"), QStringLiteral("经办人："), QStringLiteral("jbr"), DocumentField::Type::Lookup,
            QStringLiteral("jbrid"), QStringLiteral("zyda"), QStringLiteral("Tfrm_zycx"), browseButton,
            QStringLiteral("Tfrm_zyda"), DocumentField::Required::IfHandlerRequired,
            QStringLiteral("经办人不能为空，请选择！")};
}

inline DocumentField warehouse()
{
    return {QStringLiteral("DBEditEh5"), QStringLiteral("仓库："), QStringLiteral("ck"), DocumentField::Type::Lookup,
            QStringLiteral("ckid"), QStringLiteral("ckda"), QStringLiteral("Tfrm_ckcx"), QStringLiteral("BitBtn4"),
            QStringLiteral("Tfrm_ckda"), DocumentField::Required::Always, QStringLiteral("仓库不能为空，请选择！")};
}

// The cash or bank account combo (yhzhid with the name yhzh beside it).
inline DocumentField account(const QString& label, DocumentField::Required required = DocumentField::Required::No,
                             const QString& message = {})
{
    DocumentField f{QStringLiteral("DBLookupComboboxEh1"), label, QStringLiteral("yhzh"), DocumentField::Type::Account,
                    QStringLiteral("yhzhid")};
    f.required = required;
    f.requiredMessage = message;
    return f;
}

inline DocumentField amount(const QString& editor, const QString& label, const QString& field)
{
    return {editor, label, field, DocumentField::Type::Money};
}

inline DocumentField remark(const QString& editor)
{
    return {editor, QStringLiteral("备注："), QStringLiteral("bz")};
}

inline DocumentField maker(const QString& editor)
{
    return {editor, QStringLiteral("制单人："), QStringLiteral("zdr"), DocumentField::Type::ReadOnly};
}

inline DocumentField auditor(const QString& editor)
{
    return {editor, QStringLiteral("审核人："), QStringLiteral("shr"), DocumentField::Type::ReadOnly};
}

// A button of the document base under the name the window gives it.
inline DocumentButton tool(DocumentAction action, const char* name)
{
    return DocumentWindow::button(action, QString::fromLatin1(name));
}

// The goods columns of a purchase document's line grid; `namesReadOnly` also locks the name and
// the 规格 column (return and order; the receipt leaves them open).
inline QList<DocumentColumn> goodsColumns(bool namesReadOnly)
{
    const QString money = QStringLiteral("#,##0.00");
    return {
        {QStringLiteral("bh"), QStringLiteral("编号"), 80},
        {QStringLiteral("mc"), QStringLiteral("商品名称"), 150, namesReadOnly},
        {QStringLiteral("txm"), QStringLiteral("条形码"), 100, true},
        {QStringLiteral("gg"), QStringLiteral("规格"), 90, namesReadOnly},
        {QStringLiteral("dw"), QStringLiteral("单位"), 40, true},
        {QStringLiteral("sl"), QStringLiteral("数量"), 60, false, true},
        {QStringLiteral("js"), QStringLiteral("件数"), 70, true},
        {QStringLiteral("dj"), QStringLiteral("不含税单价"), 75},
        {QStringLiteral("hsdj"), QStringLiteral("含税单价"), 75},
        {QStringLiteral("spsl"), QStringLiteral("税率%"), 45},
        {QStringLiteral("zk"), QStringLiteral("扣率%"), 45},
        {QStringLiteral("je"), QStringLiteral("不含税金额"), 85, true, true, money},
        {QStringLiteral("hsje"), QStringLiteral("含税金额"), 85, true, true, money},
        {QStringLiteral("se"), QStringLiteral("税额"), 75, true, true, money},
        {QStringLiteral("bz"), QStringLiteral("备注"), 100},
    };
}

} // namespace PurchaseFields
