/*
 * Sets up one window class for two documents, other income and other expense, from a CashItemKind
 * that holds all that differs between them. The constructor turns the kind into a DocumentConfig
 * (datasets, fields, line columns, save checks, rules) and hands it to DocumentWindow, which runs
 * the document and calls back the overrides here. Those give a new header its starting values,
 * keep its amount equal to the sum of the lines, and supply the values for printing.
 */
#include "CashItemDocument.h"

#include "CashRules.h"
#include "DataSource.h"
#include "Query.h"
#include "Tdm.h"

namespace {
// Editor and field names are plain ASCII identifiers, while labels are Chinese and must be decoded
// as UTF-8. Keep to that split when adding fields.
DocumentField field(const char* editor, const char* label, const char* name,
                    DocumentField::Type type = DocumentField::Type::Text)
{
    return {QLatin1String(editor), QString::fromUtf8(label), QLatin1String(name), type};
}

// A field that stores a name together with its code: name is the column shown and code the column
// kept beside it. Two pickers belong to it, a quick one and the one behind the button. The message
// is shown when the required rule finds the field empty.
DocumentField lookup(const char* editor, const char* label, const char* name, const char* code, const char* kind,
                     const char* quickPicker, const char* button, const char* browsePicker,
                     DocumentField::Required required, const char* message)
{
    DocumentField f = field(editor, label, name, DocumentField::Type::Lookup);
    f.codeField = QLatin1String(code);
    f.lookupKind = QLatin1String(kind);
    f.quickPicker = QLatin1String(quickPicker);
    f.browseButton = QLatin1String(button);
    f.browsePicker = QLatin1String(browsePicker);
    f.required = required;
    f.requiredMessage = QString::fromUtf8(message);
    return f;
}
} // namespace

// The values are positional and must follow the member order of CashItemKind. All members are
// strings, so a swap compiles without complaint.
CashItemKind CashItemDocument::income()
{
    return {QStringLiteral("20"), QStringLiteral("其他收入"), QStringLiteral("其他收入单"), QStringLiteral("QS"),
            QStringLiteral("0601"), QStringLiteral("qtsrd"), QStringLiteral("ado_qtsrd"), QStringLiteral("收款帐户："),
            QStringLiteral("收入项目")};
}

// Same order as income(). The key qtzcd and the data set also serve CashLists, which derives its
// window and dialog names from them.
CashItemKind CashItemDocument::expense()
{
    return {QStringLiteral("21"), QStringLiteral("其他支出"), QStringLiteral("其他支出单"), QStringLiteral("QZ"),
            QStringLiteral("0602"), QStringLiteral("qtzcd"), QStringLiteral("ado_qtzcd"), QStringLiteral("付款帐户："),
            QStringLiteral("支出项目")};
}

// Needs the data module: dm must exist before the first window of this kind is created. The config
// is completed first and passed on in one piece at the end.
CashItemDocument::CashItemDocument(const CashItemKind& kind, QWidget* parent) : DocumentWindow(parent), m_kind(kind)
{
    using R = DocumentField::Required;
    DocumentConfig c;
    c.kind = kind.kind;
    c.kindName = kind.kindName;
    c.prefix = kind.prefix;
    c.rightStem = kind.rightStem;
    c.key = kind.key;
    c.caption = kind.caption;
    c.size = QSize(640, 480);
    c.header = dm->query(kind.dataSet);
    // The lines' dataset is found by name: ado_qtsrd gives ado_qtsrdmx.
    c.lines = dm->query(kind.dataSet + QStringLiteral("mx"));
    c.headerSource = new DataSource(c.header, this);
    c.lineSource = new DataSource(c.lines, this);
    // Built apart from the list because its label comes from the kind. yhzh holds the account's
    // name and yhzhid its code, and the account is required whatever the settings say, unlike
    // department and handler.
    DocumentField account = field("DBLookupComboboxEh1", "", "yhzh", DocumentField::Type::Account);
    account.label = kind.accountLabel;
    account.codeField = QStringLiteral("yhzhid");
    account.required = R::Always;
    // Both kinds refuse an empty account with the income's text.
    account.requiredMessage = QStringLiteral("收款帐户不能为空！");
    c.headerFields = {field("DBEditEh1", "单号：", "dh"),
                      field("DBDateTimeEditEh1", "日期：", "rq", DocumentField::Type::Date),
                      lookup("DBEditEh2", "部门：", "bm", "bmid", "bmda", "Tfrm_bmcx", "BitBtn1", "Tfrm_bmda",
                             R::IfDepartmentRequired, "部门不能为空，请选择！"),
                      lookup("DBEditEh3", "经办人：", "jbr", "jbrid", "zyda", "Tfrm_zycx", "BitBtn2", "Tfrm_zyda",
                             R::IfHandlerRequired, "经办人不能为空，请选择！"),
                      account,
                      field("DBEditEh5", "票据号：", "pjh")};
    c.footerFields = {field("DBEditEh6", "备注：", "bz"), field("DBEditEh7", "制单人：", "zdr", DocumentField::Type::ReadOnly),
                      field("DBEditEh8", "审核人：", "shr", DocumentField::Type::ReadOnly)};
    // Just item, amount and remark; the item column's title is the only difference between the two
    // kinds.
    c.lineColumns = {{QStringLiteral("mc"), kind.itemTitle, 180},
                     {QStringLiteral("je"), QStringLiteral("金额"), 110, false, true, QStringLiteral("#,##0.00")},
                     {QStringLiteral("bz"), QStringLiteral("备注"), 220}};
    // A line names an income or expense item, not goods, so nothing about a warehouse may hold up
    // its entry.
    c.lineRules.goods = false;
    c.lineRules.items = true;
    c.lineRules.warehouseGate = false;
    c.lineRules.ellipsisNeedsWarehouse = false;
    // bm, jbr and yhzh must be names of header fields set above, which carry the condition and the
    // message for the check. A new required field needs an entry here as well.
    c.saveChecks = {DocumentCheck::audited(),
                    DocumentCheck::browseState(),
                    DocumentCheck::dateFromOpening(),
                    DocumentCheck::numberEmpty(),
                    DocumentCheck::required(QStringLiteral("bm")),
                    DocumentCheck::required(QStringLiteral("jbr")),
                    DocumentCheck::required(QStringLiteral("yhzh")),
                    DocumentCheck::noLines(),
                    DocumentCheck::numberTaken(),
                    DocumentCheck::lines()};
    // The list window takes its rules from the same function, so both treat a change or delete
    // alike.
    c.rules = CashRules::itemDocument();
    c.focusField = QStringLiteral("bm");
    c.relatedReports = {QStringLiteral("Tfrm_szhzb"), QStringLiteral("Tfrm_szmxb"), QStringLiteral("Tfrm_szxmhzb")};
    setupDocument(c);
}

void CashItemDocument::onShow()
{
    loadAccountList();
}

// The amount starts at 0 until lines are added. ywhz is shared with kinds that have a partner, so
// the partner columns are set to empty text here.
void CashItemDocument::newHeaderDefaults()
{
    Query* h = config().header;
    h->setValue(QStringLiteral("je"), 0);
    h->setValue(QStringLiteral("wlid"), QString());
    h->setValue(QStringLiteral("wldw"), QString());
}

// The header's je is what AccountLedger counts for the account, so it must follow every change of
// the lines. Lines of 3500 and 126.4 give 3626.4.
void CashItemDocument::computeTotals()
{
    Query* l = config().lines;
    double total = 0;
    // Looked up once, as the column does not change from row to row.
    const int je = l->fieldIndex(QStringLiteral("je"));
    // Reads by row number and so leaves the current line where it is. Without lines the total is
    // 0, and a value that is no number adds 0.
    for (int row = 0; row < l->recordCount(); ++row)
        total += l->valueAt(row, je).toDouble();
    config().header->setValue(QStringLiteral("je"), total);
}

// The names are the keys by which the registered report finds its values, so a renamed one must
// change in registerReports too. The amount is not among them, since the report takes je from the
// header dataset.
PrintVariableList CashItemDocument::printVariables()
{
    PrintVariableList v;
    const auto add = [&](const QString& name, const char* f) { v << qMakePair(name, fieldText(QLatin1String(f))); };
    add(QStringLiteral("单据日期"), "rq");
    add(QStringLiteral("单据编号"), "dh");
    add(QStringLiteral("部门"), "bm");
    add(QStringLiteral("经办人"), "jbr");
    // Drops the full-width colon: 收款帐户： becomes 收款帐户, the name under which the report expects the
    // account.
    add(m_kind.accountLabel.chopped(1), "yhzh");
    add(QStringLiteral("票据号"), "pjh");
    add(QStringLiteral("制单人"), "zdr");
    add(QStringLiteral("审核人"), "shr");
    add(QStringLiteral("备注"), "bz");
    return v;
}

QList<Query*> CashItemDocument::printDataSets()
{
    // The header alone goes to the print.
    return {config().header};
}
