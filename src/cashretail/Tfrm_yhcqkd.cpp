/*
 * Describes a transfer between two accounts as data and leaves its running to DocumentWindow. The
 * constructor fills a DocumentConfig with the fields, buttons, save checks and messages and hands
 * it over in one call to setupDocument(). The overrides add what the configuration does not
 * express: the account list, the starting values, the test that the two accounts differ, and the
 * print data. Fields are referred to by their column names throughout, so a name in the checks,
 * the focus field or the print variables must match one in the field lists.
 */
#include "Tfrm_yhcqkd.h"

#include "DataSource.h"
#include "Messages.h"
#include "Query.h"
#include "Tdm.h"

namespace {
// Fills the first members of DocumentField in their declared order and leaves the rest at their
// defaults. Labels go through fromUtf8 because they hold Chinese text, whereas editor and column
// names are plain ASCII and can be taken as Latin-1.
DocumentField field(const char* editor, const char* label, const char* name,
                    DocumentField::Type type = DocumentField::Type::Text)
{
    return {QLatin1String(editor), QString::fromUtf8(label), QLatin1String(name), type};
}

// Builds on field() and adds what a coded field needs: the column for the code beside the one for
// the name, the two pickers and the button. For the department, the name goes to bm and the code
// to bmid. The strings all have the same type, so swapped arguments compile without a warning.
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

// Differs from lookup() in that it names no picker or button and is required in every case, not
// depending on a setting. Both the name column and the code column are given, as checkHeader()
// compares the codes.
DocumentField account(const char* editor, const char* label, const char* name, const char* code, const char* message)
{
    DocumentField f = field(editor, label, name, DocumentField::Type::Account);
    f.codeField = QLatin1String(code);
    f.required = DocumentField::Required::Always;
    f.requiredMessage = QString::fromUtf8(message);
    return f;
}
} // namespace

Tfrm_yhcqkd::Tfrm_yhcqkd(QWidget* parent) : DocumentWindow(parent)
{
    using A = DocumentAction;
    using R = DocumentField::Required;
    // A local value that is complete only at the end of the constructor; nothing takes effect
    // until setupDocument() receives it.
    DocumentConfig c;
    c.kind = QStringLiteral("22");
    c.kindName = QStringLiteral("银行存取款单");
    c.prefix = QStringLiteral("CQ");
    c.rightStem = QStringLiteral("0603");
    c.key = QStringLiteral("yhcqkd");
    c.caption = QStringLiteral("银行存取款单");
    c.size = QSize(600, 340);
    // The header is the only dataset of this document. No lines dataset is configured, and
    // printDataSets() returns the header alone.
    c.header = dm->query(QStringLiteral("ado_yhcqkd"));
    c.headerSource = new DataSource(c.header, this);
    // The two accounts use parallel column pairs: yhzh with yhzhid for the account the money
    // leaves, yhzh1 with yhzhid1 for the one it enters. Exchanging the pairs would reverse the
    // direction of every transfer entered.
    c.headerFields = {field("DBEditEh1", "单号：", "dh"),
                      field("DBDateTimeEditEh1", "日期：", "rq", DocumentField::Type::Date),
                      lookup("DBEditEh2", "部门：", "bm", "bmid", "bmda", "Tfrm_bmcx", "BitBtn8", "Tfrm_bmda",
                             R::IfDepartmentRequired, "部门不能为空，请选择！"),
                      lookup("DBEditEh3", "经办人：", "jbr", "jbrid", "zyda", "Tfrm_zycx", "BitBtn9", "Tfrm_zyda",
                             R::IfHandlerRequired, "经办人不能为空，请选择！"),
                      account("DBLookupComboboxEh1", "转出帐户：", "yhzh", "yhzhid", "转出帐户不能为空！"),
                      account("DBLookupComboboxEh2", "转入帐户：", "yhzh1", "yhzhid1", "转入帐户不能为空！"),
                      field("DBEditEh4", "金额：", "je", DocumentField::Type::Money),
                      field("DBEditEh5", "票据号：", "pjh")};
    c.footerFields = {field("DBEditEh7", "备注：", "bz"), field("DBEditEh6", "制单人：", "zdr", DocumentField::Type::ReadOnly)};
    // Each action is bound to an object name, and the names have gaps, so the order on the bar
    // comes from this list and not from the numbers.
    c.buttons = {button(A::New, QStringLiteral("ToolButton1")),
                 button(A::Delete, QStringLiteral("ToolButton2")),
                 button(A::Change, QStringLiteral("ToolButton3")),
                 button(A::Save, QStringLiteral("ToolButton4")),
                 separator(),
                 button(A::Previous, QStringLiteral("ToolButton6")),
                 button(A::Next, QStringLiteral("ToolButton7")),
                 button(A::Audit, QStringLiteral("ToolButton8")),
                 separator(),
                 button(A::Print, QStringLiteral("ToolButton12")),
                 button(A::Exit, QStringLiteral("ToolButton13"))};
    // The number is tested before the date and before the empty number.
    c.saveChecks = {DocumentCheck::browseState(),
                    DocumentCheck::numberTaken(),
                    DocumentCheck::dateFromOpening(),
                    DocumentCheck::numberEmpty(),
                    DocumentCheck::required(QStringLiteral("bm")),
                    DocumentCheck::required(QStringLiteral("jbr")),
                    DocumentCheck::required(QStringLiteral("yhzh")),
                    DocumentCheck::required(QStringLiteral("yhzh1")),
                    DocumentCheck::positiveAmount(QStringLiteral("je"), QStringLiteral("金额不能小于等于0，请输入！")),
                    DocumentCheck::own()};
    // The checks above stand in a deliberate order. Each required() names a field by its column,
    // and the message shown is the one given with that field, so a new required field needs both
    // its entry in headerFields and its check here.
    c.savedMessage = QStringLiteral("保存成功！");
    c.auditedDeleteMessage = QStringLiteral("单据已审核，不能删除！");
    c.rules = DocumentRules::withoutFollowUps();
    c.focusField = QStringLiteral("bm");
    c.relatedReports = {QStringLiteral("Tfrm_szhzb"), QStringLiteral("Tfrm_szmxb")};
    // Comes last because the configuration is passed as a finished whole; a member of c set after
    // this call would not reach the window through it.
    setupDocument(c);
}

void Tfrm_yhcqkd::onShow()
{
    // The two account fields choose from the account list, which is loaded each time this hook
    // runs, so accounts added meanwhile can be chosen.
    loadAccountList();
}

// The amount starts at 0, which the positive-amount check refuses, so a new document cannot be
// saved until an amount is typed. The columns wlid and wldw have no field on this window and are
// set to empty strings.
void Tfrm_yhcqkd::newHeaderDefaults()
{
    Query* h = config().header;
    h->setValue(QStringLiteral("je"), 0);
    h->setValue(QStringLiteral("wlid"), QString());
    h->setValue(QStringLiteral("wldw"), QString());
}

bool Tfrm_yhcqkd::checkHeader()
{
    // A transfer into the account it leaves moves nothing: it is refused.
    Query* h = config().header;
    // The codes are compared, not the names, and blanks around them do not count, so "01 " and
    // "01" are the same account. Two empty codes are equal too and would be refused with this
    // message.
    if (h->str(QStringLiteral("yhzhid")).trimmed() == h->str(QStringLiteral("yhzhid1")).trimmed()) {
        Messages::information(QStringLiteral("转出帐户和转入帐户不能相同！"));
        return false;
    }
    return true;
}

PrintVariableList Tfrm_yhcqkd::printVariables()
{
    PrintVariableList v;
    // Pairs the name a report uses for a variable with the text of a header column. The first
    // argument is what print templates refer to, so renaming one breaks the templates that use it,
    // while the second must be a column that fieldText() can find.
    const auto add = [&](const char* name, const char* f) { v << qMakePair(QString::fromUtf8(name), fieldText(QLatin1String(f))); };
    add("单据日期", "rq");
    add("单据编号", "dh");
    add("部门", "bm");
    add("经办人", "jbr");
    add("转出帐户", "yhzh");
    add("转入帐户", "yhzh1");
    add("金额", "je");
    add("票据号", "pjh");
    add("制单人", "zdr");
    add("备注", "bz");
    return v;
}

QList<Query*> Tfrm_yhcqkd::printDataSets()
{
    // The same header dataset the window edits is handed to the report, not a copy.
    return {config().header};
}
