/*
 * Sets up the transfer document, which differs from the other stock documents in having two
 * warehouses. The constructor builds a header with a sending and a receiving warehouse, adds two
 * save checks and spells out the print fields. newHeaderDefaults blanks the receiving side of a
 * new document, and checkHeader refuses a transfer whose two warehouse names are equal.
 */
#include "Tfrm_spdbd.h"

#include "Messages.h"
#include "Query.h"
#include "StockFields.h"

Tfrm_spdbd::Tfrm_spdbd(QWidget* parent) : StockDocumentWindow(parent)
{
    namespace F = StockFields;
    DocumentConfig c = stockConfig(QStringLiteral("16"), QStringLiteral("商品调拨单"), QStringLiteral("DB"), QStringLiteral("0505"),
                                   QStringLiteral("spdbd"), QStringLiteral("商品调拨单"));
    // Built by the same function as the sending warehouse; the two extra arguments direct it to
    // ck1 and ckid1.
    DocumentField receiving = F::warehouse(QStringLiteral("DBEditEh3"), QStringLiteral("BitBtn2"), QStringLiteral("转入仓："),
                                           QStringLiteral("转入仓不能为空，请输入！"), QStringLiteral("ck1"), QStringLiteral("ckid1"));
    // The receiving warehouse's pickers write ckid1/ck1.
    receiving.pickKey = QStringLiteral("spdbd1");
    c.headerFields = {F::date(),
                      F::number(),
                      F::warehouse(QStringLiteral("DBEditEh2"), QStringLiteral("BitBtn1"), QStringLiteral("发出仓："),
                                   QStringLiteral("发出仓不能为空，请输入！")),
                      receiving,
                      F::department(QStringLiteral("DBEditEh4"), QStringLiteral("BitBtn3")),
                      F::handler(QStringLiteral("DBEditEh5"), QStringLiteral("BitBtn4"))};
    c.footerFields = F::footer(6);
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::Outbound;
    c.lineRules.startsWithEmptyLine = true;
    c.buttons = F::buttons(9, 11);
    // The order of the two inserts matters: the required check of ck1 lands at 5 and the own check
    // right behind it at 6, while the check that stood at 5 moves to 7.
    c.saveChecks.insert(5, DocumentCheck::required(QStringLiteral("ck1")));
    c.saveChecks.insert(6, DocumentCheck::own());
    // The print fields are listed here because StockPrint::oneWarehouse(), used by the
    // single-warehouse documents, does not fit a form with both ck and ck1.
    setupStock(c, {{QStringLiteral("单据日期"), QStringLiteral("rq")},
                   {QStringLiteral("单据编号"), QStringLiteral("dh")},
                   {QStringLiteral("发出仓库"), QStringLiteral("ck")},
                   {QStringLiteral("转入仓库"), QStringLiteral("ck1")},
                   {QStringLiteral("部门"), QStringLiteral("bm")},
                   {QStringLiteral("经办人"), QStringLiteral("jbr")},
                   {QStringLiteral("制单人"), QStringLiteral("zdr")},
                   {QStringLiteral("审核人"), QStringLiteral("shr")},
                   {QStringLiteral("备注"), QStringLiteral("bz")}});
}

void Tfrm_spdbd::newHeaderDefaults()
{
    StockDocumentWindow::newHeaderDefaults();
    // Set after the base defaults, and both together, so that id and name of the receiving
    // warehouse cannot disagree on a new document.
    config().header->setValue(QStringLiteral("ckid1"), QString());
    config().header->setValue(QStringLiteral("ck1"), QString());
}

bool Tfrm_spdbd::checkHeader()
{
    // The names as the two editors show them, compared exactly: two warehouses of one name are
    // one warehouse to the clerk.
    if (fieldText(QStringLiteral("ck")).trimmed() == fieldText(QStringLiteral("ck1")).trimmed()) {
        Messages::information(QStringLiteral("转入、转出仓不能相同！"));
        return false;
    }
    // Two blank editors also compare as equal, so getting here means that at least one name is
    // filled in.
    return true;
}
