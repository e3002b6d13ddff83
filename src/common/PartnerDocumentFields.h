#pragma once
#include "DocumentWindow.h"

// The editors, line columns, toolbars and save checks that the documents made with a partner share
// (purchase and sales orders, receipts and deliveries, returns, other payments and receipts,
// opening balances): number, date, partner, department, handler, warehouse, account and amount,
// remark, maker and auditor, and the goods columns of the line grid.
namespace PartnerDocumentFields {

inline DocumentField number()
{
    return {QStringLiteral("DBEditEh1"), QStringLiteral("单号："), QStringLiteral("dh")};
}

inline DocumentField date()
{
    return {QStringLiteral("DBDateTimeEditEh1"), QStringLiteral("日期："), QStringLiteral("rq"), DocumentField::Type::Date};
}

// The partner box (wldw with its code wlid): `label` "供应商：" or "客户：", `lookupKind` "gys" or "kh".
inline DocumentField partner(const QString& label, const QString& lookupKind, const QString& requiredMessage,
                             const QString& browseButton)
{
    return {QStringLiteral("DBEditEh2"), label, QStringLiteral("wldw"), DocumentField::Type::Lookup,
            QStringLiteral("wlid"), lookupKind, QStringLiteral("Tfrm_wldwcx"), browseButton,
            QStringLiteral("Tfrm_wldwzl"), DocumentField::Required::Always, requiredMessage};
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

// The toolbar of a goods document. With the order pick (receipt, delivery): 新增 删除 修改 保存 |
// 前单 后单 选单 审核 | 格式 打印 退出 as ToolButton1 to ToolButton13 without 5 and 10; without it
// (orders, returns): 审核 is ToolButton8 and 格式 打印 退出 are ToolButton10 to ToolButton12.
inline QList<DocumentButton> goodsToolbar(bool orderPick)
{
    using A = DocumentAction;
    if (orderPick)
        return {tool(A::New, "ToolButton1"),      tool(A::Delete, "ToolButton2"), tool(A::Change, "ToolButton3"),
                tool(A::Save, "ToolButton4"),     DocumentWindow::separator(),
                tool(A::Previous, "ToolButton6"), tool(A::Next, "ToolButton7"),   tool(A::Pick, "ToolButton8"),
                tool(A::Audit, "ToolButton9"),    DocumentWindow::separator(),
                tool(A::Format, "ToolButton11"),  tool(A::Print, "ToolButton12"), tool(A::Exit, "ToolButton13")};
    return {tool(A::New, "ToolButton1"),      tool(A::Delete, "ToolButton2"), tool(A::Change, "ToolButton3"),
            tool(A::Save, "ToolButton4"),     DocumentWindow::separator(),
            tool(A::Previous, "ToolButton6"), tool(A::Next, "ToolButton7"),   tool(A::Audit, "ToolButton8"),
            DocumentWindow::separator(),
            tool(A::Format, "ToolButton10"),  tool(A::Print, "ToolButton11"), tool(A::Exit, "ToolButton12")};
}

// The toolbar of a header-only document: no grid, so no 格式.
inline QList<DocumentButton> headerOnlyToolbar()
{
    using A = DocumentAction;
    return {tool(A::New, "ToolButton1"),      tool(A::Delete, "ToolButton2"), tool(A::Change, "ToolButton3"),
            tool(A::Save, "ToolButton4"),     DocumentWindow::separator(),
            tool(A::Previous, "ToolButton6"), tool(A::Next, "ToolButton7"),   tool(A::Audit, "ToolButton8"),
            DocumentWindow::separator(),
            tool(A::Print, "ToolButton12"),   tool(A::Exit, "ToolButton13")};
}

// The save checks of a goods document in their order: audited, (browsing,) date, number, partner,
// department, handler, warehouse, account and amount, lines, number taken, each line.
inline QList<DocumentCheck> goodsSaveChecks(const QString& amountField, const QString& accountWithoutAmount,
                                            const QString& amountWithoutAccount, bool browseCheck = false)
{
    QList<DocumentCheck> checks{DocumentCheck::audited()};
    if (browseCheck)
        checks << DocumentCheck::browseState();
    checks << DocumentCheck::dateFromOpening() << DocumentCheck::numberEmpty()
           << DocumentCheck::required(QStringLiteral("wldw")) << DocumentCheck::required(QStringLiteral("bm"))
           << DocumentCheck::required(QStringLiteral("jbr")) << DocumentCheck::required(QStringLiteral("ck"))
           << DocumentCheck::accountAndAmount(amountField, QStringLiteral("yhzhid"), accountWithoutAmount,
                                              amountWithoutAccount)
           << DocumentCheck::noLines() << DocumentCheck::numberTaken() << DocumentCheck::lines();
    return checks;
}

// The save checks of a header-only document in their order: audited, browsing, the date check given,
// number taken, number, partner, department, handler, (account,) the amount above 0.
inline QList<DocumentCheck> headerOnlySaveChecks(const DocumentCheck& dateCheck, bool account,
                                                 const QString& amountMessage)
{
    QList<DocumentCheck> checks{DocumentCheck::audited(), DocumentCheck::browseState(), dateCheck,
                                DocumentCheck::numberTaken(), DocumentCheck::numberEmpty(),
                                DocumentCheck::required(QStringLiteral("wldw")),
                                DocumentCheck::required(QStringLiteral("bm")),
                                DocumentCheck::required(QStringLiteral("jbr"))};
    if (account)
        checks << DocumentCheck::required(QStringLiteral("yhzh"));
    checks << DocumentCheck::positiveAmount(QStringLiteral("je"), amountMessage);
    return checks;
}

// The goods columns of a document's line grid; `namesReadOnly` also locks the name and the 规格
// column (orders and returns; receipts and deliveries leave them open).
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

} // namespace PartnerDocumentFields
