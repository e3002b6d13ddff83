/*
 * Supplies the settings for the list windows and query dialogs of the cash documents; the
 * behaviour itself is in the shared list and query classes. Income and expense share one pair of
 * functions driven by CashItemKind, and the transfer has its own pair because it has two accounts
 * and no lines. A list and its query dialog name the same header dataset of the data module, so
 * what the dialog selects is what the list shows.
 */
#include "CashLists.h"

#include "CashRules.h"
#include "DataSource.h"
#include "Tdm.h"

namespace CashLists {

// Derives its names from the kind's key: qtsrd gives the list key qtsrdlb, the window Tfrm_qtsrd
// and the dialog Tfrm_qtsrdcx. These must be class names registered with WindowRegistry, so
// renaming a class means changing the key.
DocumentListConfig itemList(const CashItemKind& kind, QObject* owner)
{
    const auto column = [](const char* field, const char* title, int width = 80) {
        return ListColumn{QLatin1String(field), QString::fromUtf8(title), width};
    };
    DocumentListConfig c;
    c.kind = kind.kind;
    c.caption = kind.caption + QStringLiteral("列表");
    c.key = kind.key + QStringLiteral("lb");
    c.rightStem = kind.rightStem;
    c.order = QStringLiteral("rq, id");
    c.logTitle = QStringLiteral("进入") + kind.caption;
    c.documentWindow = QStringLiteral("Tfrm_") + kind.key;
    c.queryDialog = QStringLiteral("Tfrm_") + kind.key + QStringLiteral("cx");
    // The document window uses this same dataset, so window and list work on one set of rows.
    c.header = dm->query(kind.dataSet);
    c.headerSource = new DataSource(c.header, owner);
    c.hasLines = true;
    c.rules = CashRules::itemDocument();
    // The field names are columns of ywhz. Columns without a width get 80, and je is written out
    // in full because it also needs a number format.
    c.columns = {column("rq", "日期"),
                 column("dh", "单号", 110),
                 column("bm", "部门"),
                 column("jbr", "经办人"),
                 column("yhzh", "银行帐户", 110),
                 column("pjh", "票据号"),
                 ListColumn{QStringLiteral("je"), QStringLiteral("金额"), 90, true, QStringLiteral("#,##0.00")},
                 column("sh", "审核", 40),
                 column("shr", "审核人"),
                 column("zdr", "制单人"),
                 column("bz", "备注", 120)};
    return c;
}

// The dialog offers number, voucher and account but no partner, as these documents have none. The
// key and captions are not needed here, just the kind and its dataset.
DocumentQueryConfig itemQuery(const CashItemKind& kind)
{
    DocumentQueryConfig c;
    c.kind = kind.kind;
    c.header = dm->query(kind.dataSet);
    c.order = QStringLiteral("rq, dh");
    c.hasAuditState = true;
    c.hasPartner = false;
    c.clampFromDate = true;
    c.numberEditName = QStringLiteral("Edit1");
    // The expense dialog also labels its account "收款帐户：".
    c.textBoxes = {{QStringLiteral("Edit2"), QStringLiteral("收款帐户："), QStringLiteral("yhzh")},
                   {QStringLiteral("Edit3"), QStringLiteral("票据号："), QStringLiteral("pjh")}};
    return c;
}

// Spelled out instead of derived, since a transfer has no CashItemKind. The names still follow the
// same pattern: yhcqkd, yhcqkdlb, yhcqkdcx.
DocumentListConfig transferList(QObject* owner)
{
    const auto column = [](const char* field, const char* title, int width = 80) {
        return ListColumn{QLatin1String(field), QString::fromUtf8(title), width};
    };
    DocumentListConfig c;
    c.kind = QStringLiteral("22");
    c.caption = QStringLiteral("银行存取款单列表");
    c.key = QStringLiteral("yhcqkdlb");
    c.rightStem = QStringLiteral("0603");
    c.order = QStringLiteral("rq, id");
    c.logTitle = QStringLiteral("进入其他存取款单");
    c.queryLogTitle = QStringLiteral("进入银行存取款单查询");
    c.documentWindow = QStringLiteral("Tfrm_yhcqkd");
    c.queryDialog = QStringLiteral("Tfrm_yhcqkdcx");
    c.header = dm->query(QStringLiteral("ado_yhcqkd"));
    c.headerSource = new DataSource(c.header, owner);
    // The amount and both accounts are in the header, so there are no lines to show or delete.
    c.hasLines = false;
    c.rules = DocumentRules::withoutFollowUps();
    // The two account columns carry different titles because yhzh pays and yhzh1 receives.
    c.columns = {column("rq", "日期"),
                 column("dh", "单号", 110),
                 column("bm", "部门"),
                 column("jbr", "经办人"),
                 column("yhzh", "转出银行帐户", 110),
                 column("yhzh1", "转入银行帐户", 110),
                 ListColumn{QStringLiteral("je"), QStringLiteral("金额"), 90, true, QStringLiteral("#,##0.00")},
                 column("pjh", "票据号"),
                 column("sh", "审核", 40),
                 column("shr", "审核人"),
                 column("zdr", "制单人"),
                 column("bz", "备注", 120)};
    return c;
}

DocumentQueryConfig transferQuery()
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("22");
    c.header = dm->query(QStringLiteral("ado_yhcqkd"));
    c.order = QStringLiteral("rq, dh");
    c.hasAuditState = true;
    c.hasPartner = false;
    c.clampFromDate = true;
    // Here the number's edit is named dh and Edit1 is the voucher, whereas in itemQuery Edit1 is
    // the number. Copying text boxes from one dialog to the other would therefore mix them up.
    c.numberEditName = QStringLiteral("dh");
    c.textBoxes = {{QStringLiteral("Edit2"), QStringLiteral("转出帐户："), QStringLiteral("yhzh")},
                   {QStringLiteral("Edit3"), QStringLiteral("转入帐户："), QStringLiteral("yhzh1")},
                   {QStringLiteral("Edit1"), QStringLiteral("票据号："), QStringLiteral("pjh")}};
    return c;
}

} // namespace CashLists
