/*
 * Supplies a ready-made document window for tests that need a working kind without a real one. The
 * constructor fills a DocumentConfig and passes it to setupDocument; the overrides then add zeroed
 * amounts, a header check and the total, all reading the datasets through config(). Both datasets
 * come from the global dm, so dm has to exist before a window is built.
 */
#pragma once
#include "DataSource.h"
#include "DocumentWindow.h"
#include "Messages.h"
#include "Query.h"
#include "Tdm.h"

// A receipt-like kind configured on the base, with the hooks a kind adds.
class SampleDocument : public DocumentWindow {
public:
    SampleDocument()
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
        // The sources wrap the two datasets, so c.header and c.lines have to be set first.
        c.headerSource = new DataSource(c.header, this);
        c.lineSource = new DataSource(c.lines, this);
        c.headerFields = {
            {"DBEditEh1", "单号：", "dh"},
            {"DBDateTimeEditEh1", "日期：", "rq", F::Type::Date},
            {"DBEditEh2", "供应商：", "wldw", F::Type::Lookup, "wlid", "gys", "Tfrm_wldwcx", "BitBtn1", "Tfrm_wldwzl",
             F::Required::Always, "供应商不能为空，请选择！"},
            {"DBEditEh3", "部门：", "bm", F::Type::Lookup, "bmid", "bmda", "Tfrm_bmcx", "BitBtn2", "Tfrm_bmda",
             F::Required::IfDepartmentRequired, "部门不能为空，请选择！"},
            {"DBEditEh5", "仓库：", "ck", F::Type::Lookup, "ckid", "ckda", "Tfrm_ckcx", "BitBtn4", "Tfrm_ckda",
             F::Required::Always, "仓库不能为空，请选择！"},
            {"DBEditEh6", "付款金额：", "fkje", F::Type::Money},
        };
        c.footerFields = {
            {"DBEditEh7", "备注：", "bz"},
            {"DBEditEh8", "制单人：", "zdr", F::Type::ReadOnly},
            {"DBEditEh9", "审核人：", "shr", F::Type::ReadOnly},
        };
        c.lineRules.stockCheck = DocumentLineRules::StockCheck::Inbound;
        c.lineColumns = {{"bh", "编号"}, {"mc", "商品名称"}, {"sl", "数量"}, {"hsje", "含税金额", 80, true, true}};
        // c is a local, so everything the window needs must be in it before this call.
        setupDocument(c);
    }
    // Both counters only go up, so a test compares them with the number of calls it expects so
    // far.
    int afterWrites = 0;
    int abandons = 0;

protected:
    void newHeaderDefaults() override
    {
        for (const char* f : {"fkje", "fkje1", "fkje2", "fkje3", "je"})
            config().header->setValue(QLatin1String(f), 0);
    }
    bool checkHeader() override
    {
        // Text that is empty converts to 0 and passes; -5 shows the message and returns false.
        if (fieldText("fkje").toDouble() < 0) {
            Messages::information("付款金额不能为负！");
            return false;
        }
        return true;
    }
    void computeTotals() override
    {
        // Lines of 100 and 30 store 130 in je; with no lines the loop is skipped and je becomes 0.
        double total = 0;
        Query* l = config().lines;
        for (int r = 0; r < l->recordCount(); ++r)
            total += l->valueAt(r, l->fieldIndex("hsje")).toDouble();
        config().header->setValue("je", total);
    }
    void afterWrite() override { ++afterWrites; }
    void onAbandonEdit() override { ++abandons; }
};
