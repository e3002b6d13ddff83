#pragma once
#include "DocumentListWindow.h"
#include "DocumentQueryDialog.h"
#include "DocumentWindow.h"

// The editors, columns, buttons and checks the stock documents share: one warehouse (two on the
// transfer), department and handler, no partner and no tax; the goods lines in base units with
// a unit price and an amount.
namespace StockFields {

inline DocumentField number()
{
    return {QStringLiteral("DBEditEh1"), QStringLiteral("单号："), QStringLiteral("dh")};
}

inline DocumentField date()
{
    return {QStringLiteral("DBDateTimeEditEh1"), QStringLiteral("日期："), QStringLiteral("rq"), DocumentField::Type::Date};
}

// A warehouse looked up by name; `codeField`/`field` hold its code and name.
inline DocumentField warehouse(const QString& editor, const QString& browseButton, const QString& label = QStringLiteral("仓库："),
                               const QString& message = QStringLiteral("仓库不能为空，请输入！"),
                               const QString& field = QStringLiteral("ck"), const QString& codeField = QStringLiteral("ckid"))
{
    return {editor, label, field, DocumentField::Type::Lookup, codeField, QStringLiteral("ckda"), QStringLiteral("Tfrm_ckcx"),
            browseButton, QStringLiteral("Tfrm_ckda"), DocumentField::Required::Always, message};
}

inline DocumentField department(const QString& editor, const QString& browseButton)
{
    return {editor, QStringLiteral("部门："), QStringLiteral("bm"), DocumentField::Type::Lookup, QStringLiteral("bmid"),
            QStringLiteral("bmda"), QStringLiteral("Tfrm_bmcx"), browseButton, QStringLiteral("Tfrm_bmda"),
            DocumentField::Required::IfDepartmentRequired, QStringLiteral("部门不能为空，请选择！")};
}

inline DocumentField handler(const QString& editor, const QString& browseButton)
{
    return {editor, QStringLiteral("经办人："), QStringLiteral("jbr"), DocumentField::Type::Lookup, QStringLiteral("jbrid"),
            QStringLiteral("zyda"), QStringLiteral("Tfrm_zycx"), browseButton, QStringLiteral("Tfrm_zyda"),
            DocumentField::Required::IfHandlerRequired, QStringLiteral("经办人不能为空，请选择！")};
}

// 备注, 制单人 and 审核人 under the lines, in editors numbered on from `first` ("DBEditEh5").
inline QList<DocumentField> footer(int first)
{
    const auto name = [first](int i) { return QStringLiteral("DBEditEh%1").arg(first + i); };
    return {{name(0), QStringLiteral("备注："), QStringLiteral("bz")},
            {name(1), QStringLiteral("制单人："), QStringLiteral("zdr"), DocumentField::Type::ReadOnly},
            {name(2), QStringLiteral("审核人："), QStringLiteral("shr"), DocumentField::Type::ReadOnly}};
}

// Date, number, warehouse, department and handler: the header of a one-warehouse document.
inline QList<DocumentField> header()
{
    return {date(), number(), warehouse(QStringLiteral("DBEditEh2"), QStringLiteral("BitBtn1")),
            department(QStringLiteral("DBEditEh3"), QStringLiteral("BitBtn2")),
            handler(QStringLiteral("DBEditEh4"), QStringLiteral("BitBtn3"))};
}

// The ten goods columns: code, name, barcode, specification, unit, quantity, packs, price,
// amount, remark.
inline QList<DocumentColumn> goodsColumns()
{
    const QString money = QStringLiteral("#,##0.00");
    return {
        {QStringLiteral("bh"), QStringLiteral("编号"), 80},
        {QStringLiteral("mc"), QStringLiteral("商品名称"), 150, true},
        {QStringLiteral("txm"), QStringLiteral("条形码"), 100, true},
        {QStringLiteral("gg"), QStringLiteral("规格"), 90, true},
        {QStringLiteral("dw"), QStringLiteral("单位"), 40, true},
        {QStringLiteral("sl"), QStringLiteral("数量"), 60, false, true},
        {QStringLiteral("js"), QStringLiteral("件数"), 70, true},
        {QStringLiteral("dj"), QStringLiteral("单价"), 75},
        {QStringLiteral("je"), QStringLiteral("金额"), 85, true, true, money},
        {QStringLiteral("bz"), QStringLiteral("备注"), 120},
    };
}

// 新增 删除 修改 保存 | 前单 后单 审核 | 格式 打印 退出, numbered from ToolButton1 with the audit button
// `audit` and the three last from `format` on.
inline QList<DocumentButton> buttons(int audit, int format)
{
    using A = DocumentAction;
    const auto b = [](A action, int n) { return DocumentWindow::button(action, QStringLiteral("ToolButton%1").arg(n)); };
    return {b(A::New, 1),         b(A::Delete, 2),     b(A::Change, 3),    b(A::Save, 4),
            DocumentWindow::separator(),
            b(A::Previous, 6),    b(A::Next, 7),       b(A::Audit, audit),
            DocumentWindow::separator(),
            b(A::Format, format), b(A::Print, format + 1), b(A::Exit, format + 2)};
}

// The checks of 保存 of a one-warehouse stock document, in their order.
inline QList<DocumentCheck> saveChecks()
{
    return {DocumentCheck::audited(),
            DocumentCheck::browseState(),
            DocumentCheck::dateFromOpening(),
            DocumentCheck::numberEmpty(),
            DocumentCheck::required(QStringLiteral("ck")),
            DocumentCheck::required(QStringLiteral("bm")),
            DocumentCheck::required(QStringLiteral("jbr")),
            DocumentCheck::noLines(),
            DocumentCheck::numberTaken(),
            DocumentCheck::lines()};
}

// The stock reports a document that moves stock re-runs when it closes.
inline QStringList stockReports()
{
    return {QStringLiteral("Tfrm_zmkchzb"), QStringLiteral("Tfrm_zmkcmxb"), QStringLiteral("Tfrm_sjkchzb"),
            QStringLiteral("Tfrm_sjkcmxb")};
}

// Stock documents are referred to by no later document.
inline DocumentRules rules()
{
    DocumentRules r;
    r.referencedChangeMessage.clear();
    r.referencedDeleteMessage.clear();
    return r;
}

// The list columns after 选择.
inline ListColumn column(const char* field, const char* title, int width = 80)
{
    return {QLatin1String(field), QString::fromUtf8(title), width};
}

inline QList<ListColumn> listColumns(bool transfer = false)
{
    QList<ListColumn> columns{column("rq", "日期"), column("dh", "单号", 110)};
    if (transfer)
        columns << column("ck", "发出仓") << column("ck1", "转入仓");
    else
        columns << column("ck", "仓库");
    columns << column("bm", "部门") << column("jbr", "经办人")
            << ListColumn{QStringLiteral("je"), QStringLiteral("金额"), 85, true, QStringLiteral("#,##0.00")}
            << column("sh", "审核", 40) << column("shr", "审核人") << column("zdr", "制单人") << column("bz", "备注", 120);
    return columns;
}

} // namespace StockFields
