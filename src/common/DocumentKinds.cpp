/*
 * Holds the fixed table of document kinds and finds an entry by its code or its line name. Both
 * lookups scan the table in order and return a pointer into it, which stays valid because the
 * table is static and constant, or nullptr when nothing matches.
 */
#include "DocumentKinds.h"

const QVector<DocumentKind>& documentKinds()
{
    using S = StockEffect;
    // The stock effects agree with costing::applyMoving: 06, 11, 14, 18, 23 and 25 are receipts,
    // 07, 10, 13, 15, 19 and 24 issues, so a change belongs in both places. Kinds 20 and 26 share
    // "QS".
    static const QVector<DocumentKind> kinds = {
        {"01", "QC", "库存期初", "库存期初单", S::In, "je"},
        {"02", "YS", "应收期初单", "", S::None},
        {"03", "YF", "应付期初单", "", S::None},
        {"04", "", "收支帐户期初", "", S::None},
        {"05", "CD", "采购订单", "采购订单", S::None, "hsje"},
        {"06", "CG", "采购入库单", "采购入库单", S::In, "hsje"},
        {"07", "CT", "采购退货单", "采购退货单", S::Out, "hsje"},
        {"08", "FK", "采购付款单", "采购付款单", S::None},
        {"09", "XD", "销售订单", "销售订单", S::None, "hsje"},
        {"10", "XS", "销售出库单", "销售出库单", S::Out, "hsje"},
        {"11", "XT", "销售退货单", "销售退货单", S::In, "hsje"},
        {"12", "SK", "销售收款单", "销售收款单", S::None},
        {"13", "LS", "零售单（POS）", "零售单", S::Out},
        {"14", "QI", "其他入库单", "其他入库单", S::In, "je"},
        {"15", "QO", "其他出库单", "其他出库单", S::Out, "je"},
        {"16", "DB", "商品调拨单", "商品调拨单", S::Transfer, "je"},
        {"17", "PD", "商品盘点单", "商品盘点单", S::None, "je"},
        {"18", "PY", "盘盈入库单", "盘盈入库单", S::In},
        {"19", "PK", "盘亏出库单", "盘亏出库单", S::Out},
        {"20", "QS", "其他收入单", "其他收入", S::None, "je", false},
        {"21", "QZ", "其他支出单", "其他支出", S::None, "je", false},
        {"22", "CQ", "银行存取款单", "", S::None},
        {"23", "LT", "", "零售退货单", S::In},
        {"24", "LL", "领料单", "领料单", S::Out},
        {"25", "TL", "退料单", "退料单", S::In},
        {"26", "QS", "其他收款单", "", S::None},
        {"27", "QF", "其他付款单", "", S::None},
        {"99", "QX", "", "", S::None},
    };
    return kinds;
}

const DocumentKind* documentKind(const QString& code)
{
    for (const DocumentKind& kind : documentKinds())
        if (kind.code == code)
            return &kind;
    return nullptr;
}

const DocumentKind* documentKindByLineName(const QString& lineName)
{
    // Several kinds have no line name; without this check an empty text would return the first of
    // them.
    if (lineName.isEmpty())
        return nullptr;
    for (const DocumentKind& kind : documentKinds())
        if (kind.lineName == lineName)
            return &kind;
    return nullptr;
}
