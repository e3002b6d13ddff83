#pragma once
#include "DataSource.h"
#include "DocumentWindow.h"
#include "Query.h"
#include "Tdm.h"

// A purchase-receipt-like document on the data module's ado_cgd and ado_cgdmx under the key "cgd":
// the caller the pickers serve, with the header boxes and the line grid they read and write.
class PickerDocument : public DocumentWindow {
public:
    PickerDocument()
    {
        using F = DocumentField;
        DocumentConfig c;
        c.kind = "06";
        c.kindName = "采购入库单";
        c.prefix = "CG";
        c.rightStem = "0102";
        c.key = "cgd";
        c.caption = "采购入库单";
        c.header = dm->query("ado_cgd");
        c.lines = dm->query("ado_cgdmx");
        c.headerSource = new DataSource(c.header, this);
        c.lineSource = new DataSource(c.lines, this);
        c.partnerKind = 0;
        c.headerFields = {
            {"DBEditEh1", "单号：", "dh"},
            {"DBEditEh2", "供应商：", "wldw", F::Type::Lookup, "wlid", "gys", "Tfrm_wldwcx", "BitBtn1", "Tfrm_wldwzl"},
            {"DBEditEh3", "部门：", "bm", F::Type::Lookup, "bmid", "bmda", "Tfrm_bmcx", "BitBtn2", "Tfrm_bmda"},
            {"DBEditEh4", "经办人：", "jbr", F::Type::Lookup, "jbrid", "zyda", "Tfrm_zycx", "BitBtn3", "Tfrm_zyda"},
            {"DBEditEh5", "仓库：", "ck", F::Type::Lookup, "ckid", "ckda", "Tfrm_ckcx", "BitBtn4", "Tfrm_ckda"},
        };
        c.lineRules.ellipsisNeedsWarehouse = false;
        c.lineColumns = {{"bh", "编号"}, {"mc", "商品名称"}, {"txm", "条形码"}, {"gg", "规格"}, {"dw", "单位"}, {"sl", "数量"}};
        setupDocument(c);
    }
};
