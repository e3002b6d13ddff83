// The rows of the picker protocol's tables (declared in PickTargets.h).
#include "PickTargetTable.h"

namespace PickTargets {

// The list is built on the first call and never changed afterwards, so callerKey() can hand out
// pointers into it that stay valid. It is searched from the top with an exact, case-sensitive
// comparison, so a key must occur only once. The window class has a column of its own because the
// key does not give it: "kcqcd" belongs to Tfrm_kcqc, while "pg" and "pg1" both belong to Tfrm_pg.
const QList<CallerKey>& callerKeys()
{
    // A digit at the end of a key marks a further field of the same window: spdbd leads to the
    // warehouse in ckid, spdbd1 to the one in ckid1. The picker letters describe a row but steer
    // no lookup in PickTargets. A new P, W, D or E therefore also needs a row in
    // builtInHeaderRows(), and a new G a row in goodsLineTargets() or a writer added with
    // addGoodsTarget().
    static const QList<CallerKey> keys = {
        {"kcqcd", "Tfrm_kcqc", "库存期初", "GQWDE"},
        {"cgdd", "Tfrm_cgdd", "采购订单", "GQPWDE"},
        {"cgd", "Tfrm_cgd", "采购入库单", "GQPWDE"},
        {"cgthd", "Tfrm_cgthd", "采购退货单", "GQPWDE"},
        {"cgfkd", "Tfrm_cgfkd", "采购付款单", "PDE"},
        {"qtfkd", "Tfrm_qtfkd", "其他付款单", "PDE"},
        {"yfqcd", "Tfrm_yfqcd", "应付期初单", "PDE"},
        {"xsdd", "Tfrm_xsdd", "销售订单", "GQPWDE"},
        {"xsd", "Tfrm_xsd", "销售出库单", "GQPWDE"},
        {"xsthd", "Tfrm_xsthd", "销售退货单", "GQPWDE"},
        {"xsskd", "Tfrm_xsskd", "销售收款单", "PDE"},
        {"qtskd", "Tfrm_qtskd", "其他收款单", "PDE"},
        {"ysqcd", "Tfrm_ysqcd", "应收期初单", "PDE"},
        {"qtrkd", "Tfrm_qtrkd", "其他入库单", "GQWDE"},
        {"qtckd", "Tfrm_qtckd", "其他出库单", "GQWDE"},
        {"spdbd", "Tfrm_spdbd", "商品调拨单", "GQWDE"},
        {"spdbd1", "Tfrm_spdbd", "商品调拨单", "W"},
        {"sppdd", "Tfrm_sppdd", "商品盘点单", "GQWDE"},
        {"pyrkd", "Tfrm_pyrkd", "盘盈入库单", "GQWDE"},
        {"pkckd", "Tfrm_pkckd", "盘亏出库单", "GQWDE"},
        {"lld", "Tfrm_lld", "领料单", "GQWDE"},
        {"tld", "Tfrm_tld", "退料单", "GQWDE"},
        {"jcd", "Tfrm_jcd", "接车单", "GQDER"},
        {"jcd1", "Tfrm_jcd", "接车单", "E"},
        {"cjwx", "Tfrm_cjwx", "车间维修", "GQDER"},
        {"cjwx1", "Tfrm_cjwx", "车间维修", "E"},
        {"wgjsd", "Tfrm_wgjsd", "完工结算单", "R"},
        {"ccdjd", "Tfrm_ccdjd", "出厂登记单", "R"},
        {"pgd", "Tfrm_pgd", "派工单", "R"},
        {"pg", "Tfrm_pg", "派工", "DE"},
        {"pg1", "Tfrm_pg", "派工", "E"},
        {"clzl", "Tfrm_clzl", "车辆档案资料", "ER"},
        {"clzl1", "Tfrm_clzl", "车辆档案资料", "P"},
        {"clzl2", "Tfrm_clzl", "车辆档案资料", "P"},
        {"lsd", "Tfrm_lsd", "零售单（POS）", "QPW"},
        {"pospz", "Tfrm_pospz", "POS配置", "PW"},
        {"qtsrd", "Tfrm_qtsrd", "其他收入单", "DEI"},
        {"qtzcd", "Tfrm_qtzcd", "其他支出单", "DEI"},
        {"yhcqkd", "Tfrm_yhcqkd", "银行存取款单", "DE"},
        {"qtfylb", "Tfrm_qtfylbcx", "其他费用查询", "R"},
        {"wxxmlb", "Tfrm_wxxmlbcx", "维修项目查询", "R"},
        {"wxcllb", "Tfrm_wxcllbcx", "维修材料查询", "Q"},
        {"yshzb", "Tfrm_yshzbcx", "应收汇总表", ""},
        {"ysmxb", "Tfrm_ysmxbcx", "应收明细表", ""},
    };
    return keys;
}

namespace detail {

// The documents keep the partner in wlid/wldw, the warehouse in ckid/ck, the department in
// bmid/bm and the handler in jbrid/jbr of their header; the rows that differ say so.
QList<HeaderRow> builtInHeaderRows()
{
    // The order of appending is the order in which headerKeys() later lists the keys of a master.
    // The master and key pointers refer to string literals, which live as long as the program, so
    // the returned list may outlast this call.
    QList<HeaderRow> rows;
    // Fills only the first three members of HeaderTarget. dialogClass stays empty, and that is how
    // writeHeader(), callerEdit() and restoreCallerEdit() recognise a target that is kept in a
    // dataset.
    const auto add = [&rows](const char* master, const char* key, const char* dataSet, const char* code,
                             const char* name) {
        rows.append({master, key, {QString::fromLatin1(dataSet), QString::fromLatin1(code), QString::fromLatin1(name)}});
    };

    // Partners (browse pick and quick search).
    for (const auto& [key, dataSet] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ysqcd", "ado_ysqc"}, {"yfqcd", "ado_yfqc"}, {"cgdd", "ado_cgdd"}, {"cgd", "ado_cgd"},
             {"cgthd", "ado_cgthd"}, {"qtfkd", "ado_qtfkd"}, {"cgfkd", "ado_cgfkd"}, {"xsdd", "ado_xsdd"},
             {"xsd", "ado_xsd"}, {"xsthd", "ado_xsthd"}, {"qtskd", "ado_qtskd"}, {"xsskd", "ado_xsskd"},
             {"lsd", "ado_lsd"}, {"pospz", "ado_pospz"}, {"clzl1", "ado_clda"}})
        add("wldw", key, dataSet, "wlid", "wldw");
    // The vehicle dataset holds two partners, so each needs its own key: "clzl1" writes wlid and
    // wldw, "clzl2" writes sbdwid and sbdw. Under one shared key the later row would replace the
    // earlier one in the lookup table.
    add("wldw", "clzl2", "ado_clda", "sbdwid", "sbdw");

    // Warehouses, departments and employees: one row per key, "-" where the master has none.
    struct Row {
        const char* key;
        const char* dataSet;
        // In this and the next two members the code column comes first, then exactly one space,
        // then the name column. Reversed, the picked name would be written into the code column.
        const char* warehouse;   // "ckid ck"
        const char* department;  // "bmid bm"
        const char* employee;    // "jbrid jbr"
    };
    // The keys spdbd1, jcd1 and cjwx1 reuse the dataset of their main key for a second column
    // pair, so only one of their three entries is filled. jcd, for instance, takes the handler
    // into jbrid and jbr, and jcd1 another employee into gcsid and gcs.
    static const Row table[] = {
        {"kcqcd", "ado_kcqcd", "ckid ck", "bmid bm", "jbrid jbr"},
        {"ysqcd", "ado_ysqc", "-", "bmid bm", "jbrid jbr"},
        {"yfqcd", "ado_yfqc", "-", "bmid bm", "jbrid jbr"},
        {"cgdd", "ado_cgdd", "ckid ck", "bmid bm", "jbrid jbr"},
        {"cgd", "ado_cgd", "ckid ck", "bmid bm", "jbrid jbr"},
        {"cgthd", "ado_cgthd", "ckid ck", "bmid bm", "jbrid jbr"},
        {"qtfkd", "ado_qtfkd", "-", "bmid bm", "jbrid jbr"},
        {"cgfkd", "ado_cgfkd", "-", "bmid bm", "jbrid jbr"},
        {"xsdd", "ado_xsdd", "ckid ck", "bmid bm", "jbrid jbr"},
        {"xsd", "ado_xsd", "ckid ck", "bmid bm", "jbrid jbr"},
        {"xsthd", "ado_xsthd", "ckid ck", "bmid bm", "jbrid jbr"},
        {"qtskd", "ado_qtskd", "-", "bmid bm", "jbrid jbr"},
        {"xsskd", "ado_xsskd", "-", "bmid bm", "jbrid jbr"},
        {"qtrkd", "ado_qtrkd", "ckid ck", "bmid bm", "jbrid jbr"},
        {"qtckd", "ado_qtckd", "ckid ck", "bmid bm", "jbrid jbr"},
        {"spdbd", "ado_spdbd", "ckid ck", "bmid bm", "jbrid jbr"},
        {"spdbd1", "ado_spdbd", "ckid1 ck1", "-", "-"},
        {"sppdd", "ado_sppdd", "ckid ck", "bmid bm", "jbrid jbr"},
        {"pyrkd", "ado_pyrkd", "ckid ck", "bmid bm", "jbrid jbr"},
        {"pkckd", "ado_pkckd", "ckid ck", "bmid bm", "jbrid jbr"},
        {"qtsrd", "ado_qtsrd", "-", "bmid bm", "jbrid jbr"},
        {"qtzcd", "ado_qtzcd", "-", "bmid bm", "jbrid jbr"},
        {"yhcqkd", "ado_yhcqkd", "-", "bmid bm", "jbrid jbr"},
        {"lsd", "ado_lsd", "ckid ck", "-", "-"},
        {"pospz", "ado_pospz", "ckid ck", "-", "-"},
        {"clzl", "ado_clda", "-", "-", "zyid zy"},
        {"jcd", "ado_jcd", "-", "bmid bm", "jbrid jbr"},
        {"jcd1", "ado_jcd", "-", "-", "gcsid gcs"},
        {"cjwx", "ado_cjwx", "-", "bmid bm", "jbrid jbr"},
        {"cjwx1", "ado_cjwx", "-", "-", "gcsid gcs"},
        {"lld", "ado_lld", "ckid ck", "bmid bm", "jbrid jbr"},
        {"tld", "ado_tld", "ckid ck", "bmid bm", "jbrid jbr"},
    };
    // The row "cgd" yields three targets: ckda/cgd with ckid and ck, bmda/cgd with bmid and bm,
    // and zyda/cgd with jbrid and jbr. The row "spdbd1" yields only ckda/spdbd1, with ckid1 and
    // ck1.
    for (const Row& r : table) {
        for (const auto& [master, columns] : {std::pair{"ckda", r.warehouse}, std::pair{"bmda", r.department},
                                              std::pair{"zyda", r.employee}}) {
            const QStringList pair = QString::fromLatin1(columns).split(QLatin1Char(' '));
            // "-" splits into a single part and adds no row, so writeHeader() returns false for
            // that master and key. A doubled space would give three parts and drop the target just
            // as silently.
            if (pair.size() == 2)
                rows.append({master, r.key, {QString::fromLatin1(r.dataSet), pair.at(0), pair.at(1)}});
        }
    }

    // The repair catalogues: the vehicle's car type, the work orders' repair type.
    add("qclx", "clzl", "ado_clda", "qclxid", "qclx");
    // Both work orders use the same column names but keep separate keys, because the key also
    // selects the dataset and the window in which callerEdit() looks first.
    add("wxlx", "jcd", "ado_jcd", "wxlxid", "wxlx");
    add("wxlx", "cjwx", "ado_cjwx", "wxlxid", "wxlx");

    // The dispatch dialog keeps its picks in edits: the mechanic and the department for "pg", the
    // inspector for "pg1", each name with the code in a hidden edit beneath it.
    const auto dialog = [&rows](const char* master, const char* key, const char* nameEdit, const char* codeEdit) {
        // dataSet and the two column names stay empty here. The filled dialogClass is tested
        // before the dataset is asked for, so the empty name never reaches the data module.
        HeaderTarget t;
        t.dialogClass = QStringLiteral("Tfrm_pg");
        t.nameEdit = QString::fromLatin1(nameEdit);
        t.codeEdit = QString::fromLatin1(codeEdit);
        rows.append({master, key, t});
    };
    // The master is part of the lookup, so an employee and a department can both be picked under
    // "pg". The inspector is a second employee and would collide with zyda/pg, hence "pg1". The
    // edit names are matched exactly, including the capital letter.
    dialog("zyda", "pg", "Edit1", "Edit2");
    dialog("bmda", "pg", "Edit3", "Edit4");
    dialog("zyda", "pg1", "Edit5", "Edit6");
    return rows;
}

} // namespace detail

// One row per key for which a goods pick writes a document line. Each key marked G in callerKeys()
// has its row here. The keys lsd and wxcllb, marked Q but not G, have none, so goodsTarget()
// returns an empty function for them unless a window adds a writer. The rows are positional: a
// value left out shifts the meaning of those after it.
const QList<GoodsLineTarget>& goodsLineTargets()
{
    using T = GoodsLineTarget;
    using Tax = GoodsLineTarget::Tax;
    // The five flags have separate bits and add up to 1 + 2 + 4 + 8 + 16 = 31. The purchase
    // receipt "cgd" lists only LineTax and GrossPrice, 2 + 16 = 18, so its row does not ask for
    // dhsl, gb and xz to be reset.
    constexpr unsigned order = T::OrderProgress | T::LineTax | T::OrderClosed | T::Ticked | T::GrossPrice;
    // Of the two Tax values the first is for the browse pick and the second for the quick search.
    // With Keep and Zero, a line whose spsl is 5 is to stay at 5 after a browse pick but get 0
    // from the quick search. Only the two orders fill overrideKind: "05" stands in for "06" in
    // cgdd, and "09" for "10" in xsdd. A last value of 0 posts the line and moves on instead of
    // choosing a column.
    static const QList<GoodsLineTarget> targets = {
        {"kcqcd", "ado_kcqcdmx", "ado_kcqcd", "01", "", false, Tax::Zero, Tax::Zero,
         T::OrderProgress | T::LineTax | T::Ticked, 4},
        {"cgdd", "ado_cgddmx", "ado_cgdd", "06", "05", true, Tax::Settings, Tax::Settings, order, 4},
        {"cgd", "ado_cgdmx", "ado_cgd", "06", "", true, Tax::Settings, Tax::Settings, T::LineTax | T::GrossPrice, 4},
        {"cgthd", "ado_cgthdmx", "ado_cgthd", "07", "", true, Tax::Settings, Tax::Settings, order, 4},
        {"xsdd", "ado_xsddmx", "ado_xsdd", "10", "09", true, Tax::Settings, Tax::Settings, order, 4},
        {"xsd", "ado_xsdmx", "ado_xsd", "10", "", true, Tax::Settings, Tax::Settings, order, 4},
        {"xsthd", "ado_xsthdmx", "ado_xsthd", "11", "", true, Tax::Settings, Tax::Settings, order, 4},
        {"qtrkd", "ado_qtrkdmx", "ado_qtrkd", "14", "", false, Tax::Keep, Tax::Zero, T::Ticked, 4},
        {"qtckd", "ado_qtckdmx", "ado_qtckd", "15", "", false, Tax::Keep, Tax::Zero, T::Ticked, 4},
        // The transfer sheet's third visible column is its barcode.
        {"spdbd", "ado_spdbdmx", "ado_spdbd", "16", "", false, Tax::Keep, Tax::Zero, T::Ticked, 3},
        {"sppdd", "ado_sppddmx", "ado_sppdd", "17", "", false, Tax::Keep, Tax::Zero,
         T::BookQuantity | T::PackText | T::Ticked, 4},
        {"pyrkd", "ado_pyrkdmx", "ado_pyrkd", "18", "", false, Tax::Keep, Tax::Zero, T::PackText | T::Ticked, 4},
        {"pkckd", "ado_pkckdmx", "ado_pkckd", "19", "", false, Tax::Keep, Tax::Zero, T::PackText | T::Ticked, 4},
        {"jcd", "ado_jcdclmx", "ado_jcd", "", "", false, Tax::Keep, Tax::Zero,
         T::RepairMaterial | T::PackText | T::Ticked, 0},
        {"cjwx", "ado_cjwxclmx", "ado_cjwx", "", "", false, Tax::Keep, Tax::Zero,
         T::RepairMaterial | T::PackText | T::Ticked, 0},
        // Requisitions find no earlier price (kinds 24 and 25 have none).
        {"lld", "ado_lldmx", "ado_lld", "24", "", false, Tax::Keep, Tax::Zero, T::Ticked, 4},
        {"tld", "ado_tldmx", "ado_tld", "25", "", false, Tax::Keep, Tax::Zero, T::Ticked, 4},
    };
    return targets;
}

// quantityEntryTarget() finds a row by the object name of the line dataset alone, so each line
// dataset may appear only once. The repair orders' ado_jcdclmx and ado_cjwxclmx are absent, and
// the lookup gives nullptr for them.
const QList<QuantityEntryTarget>& quantityEntryTargets()
{
    using C = QuantityEntryTarget::Check;
    // The check follows the direction in which the goods move, not the side of the business. A
    // purchase return sends goods out and is checked like a sale with Minimum; a sales return
    // brings them in and is checked like a purchase with Maximum. A transfer counts as outbound.
    // Opening stock, the two orders and the stock-taking gain and loss sheets carry None.
    static const QList<QuantityEntryTarget> targets = {
        {"Tfrm_cgd", "ado_cgd", "ado_cgdmx", C::Maximum},
        {"Tfrm_cgthd", "ado_cgthd", "ado_cgthdmx", C::Minimum},
        {"Tfrm_xsd", "ado_xsd", "ado_xsdmx", C::Minimum},
        {"Tfrm_xsthd", "ado_xsthd", "ado_xsthdmx", C::Maximum},
        {"Tfrm_qtrkd", "ado_qtrkd", "ado_qtrkdmx", C::Maximum},
        {"Tfrm_qtckd", "ado_qtckd", "ado_qtckdmx", C::Minimum},
        {"Tfrm_lld", "ado_lld", "ado_lldmx", C::Minimum},
        {"Tfrm_tld", "ado_tld", "ado_tldmx", C::Maximum},
        {"Tfrm_spdbd", "ado_spdbd", "ado_spdbdmx", C::Minimum},
        {"Tfrm_sppdd", "ado_sppdd", "ado_sppddmx", C::CountedQuantity},
        {"Tfrm_kcqc", "ado_kcqcd", "ado_kcqcdmx", C::None},
        {"Tfrm_cgdd", "ado_cgdd", "ado_cgddmx", C::None},
        {"Tfrm_xsdd", "ado_xsdd", "ado_xsddmx", C::None},
        {"Tfrm_pyrkd", "ado_pyrkd", "ado_pyrkdmx", C::None},
        {"Tfrm_pkckd", "ado_pkckd", "ado_pkckdmx", C::None},
    };
    return targets;
}

// The edit names differ from dialog to dialog, and their case counts because setDialogText()
// compares exactly: "edit2" and "Edit5" must stay as written. Where the last text is empty, only
// the name reaches the dialog. The payables and receivables reports and the gross profit report
// also have an edit for the code, for example gys1 beside gys.
const QList<FilterDialog>& partnerFilterDialogs()
{
    // The opening-balance lists and the purchase order list come first.
    static const QList<FilterDialog> dialogs = {
        {"Tfrm_ysqccx", "应收期初列表", "kh", ""},
        {"Tfrm_yfqccx", "应付期初列表", "gys", ""},
        {"Tfrm_cgddcx", "采购订单列表", "gys", ""},
        {"Tfrm_cgddhzbcx", "采购订单汇总表", "gys", ""},
        {"Tfrm_cgddmxbcx", "采购订单明细表", "gys", ""},
        {"Tfrm_cgddzxzkbcx", "采购订单执行状况表", "gys", ""},
        {"Tfrm_cgthdcx", "采购退货单列表", "gys", ""},
        {"Tfrm_cgdcx", "采购入库单列表", "gys", ""},
        {"Tfrm_cghzbcx", "采购汇总表", "gys", ""},
        {"Tfrm_cgmxbcx", "采购明细表", "gys", ""},
        {"Tfrm_cgfkdcx", "采购付款单列表", "gys", ""},
        {"Tfrm_qtfkdcx", "其他付款单列表", "edit2", ""},
        {"Tfrm_yfhzbcx", "应付汇总表", "gys", "gys1"},
        {"Tfrm_yfmxbcx", "应付明细表", "gys", "gys1"},
        {"Tfrm_xsddcx", "销售订单列表", "gys", ""},
        {"Tfrm_xsdcx", "销售出库单列表", "gys", ""},
        {"Tfrm_xsthdcx", "销售退货单列表", "gys", ""},
        {"Tfrm_xsskdcx", "销售收款单列表", "gys", ""},
        {"Tfrm_qtskdcx", "其他收款单列表", "edit2", ""},
        {"Tfrm_xsddhzbcx", "销售订单汇总表", "gys", ""},
        {"Tfrm_xsddmxbcx", "销售订单明细表", "gys", ""},
        {"Tfrm_xsddzxzkbcx", "销售订单执行状况表", "gys", ""},
        {"Tfrm_xshzbcx", "销售汇总表", "gys", ""},
        {"Tfrm_xsmxbcx", "销售明细表", "gys", ""},
        {"Tfrm_spxsmlbcx", "商品销售毛利表", "edit1", "Edit4"},
        {"Tfrm_yshzbcx", "应收汇总表", "kh", "kh1"},
        {"Tfrm_ysmxbcx", "应收明细表", "kh", "kh1"},
        {"Tfrm_gdglcx", "汽修工单管理", "Edit5", ""},
        {"Tfrm_jcdlbcx", "接车单列表", "Edit5", ""},
        {"Tfrm_cjwxdlbcx", "车间维修列表", "Edit5", ""},
        {"Tfrm_wgjsdlbcx", "完工结算单列表", "Edit5", ""},
        {"Tfrm_ccdjdlbcx", "出厂登记单列表", "Edit5", ""},
        {"Tfrm_wxywcx", "维修业务查询", "Edit5", ""},
        {"Tfrm_wxxmlbcx", "维修项目查询", "Edit4", ""},
        {"Tfrm_wxcllbcx", "维修材料查询", "Edit1", ""},
        {"Tfrm_qtfylbcx", "其他费用查询", "Edit4", ""},
    };
    return dialogs;
}

// A dialog may stand in several of these lists with different edits. Tfrm_spxsmlbcx takes the
// partner in edit1 and Edit4, the category in edit2 and Edit5, and the goods in edit3 and Edit6.
// Mixing up the lists would put a picked value into the wrong filter.
const QList<FilterDialog>& goodsFilterDialogs()
{
    // The stock summaries use "Edit1" and "Edit2", the stock ledgers "edit1" and "edit2". Making
    // the spelling uniform here would leave the edits unfilled without any message.
    static const QList<FilterDialog> dialogs = {
        {"Tfrm_cgddhzbcx", "采购订单汇总表", "spmc", ""},
        {"Tfrm_cgddmxbcx", "采购订单明细表", "spmc", ""},
        {"Tfrm_cgddzxzkbcx", "采购订单执行状况表", "spmc", ""},
        {"Tfrm_cghzbcx", "采购汇总表", "spmc", ""},
        {"Tfrm_cgmxbcx", "采购明细表", "spmc", ""},
        {"Tfrm_xsddhzbcx", "销售订单汇总表", "spmc", ""},
        {"Tfrm_xsddmxbcx", "销售订单明细表", "spmc", ""},
        {"Tfrm_xsddzxzkbcx", "销售订单执行状况表", "spmc", ""},
        {"Tfrm_xshzbcx", "销售汇总表", "spmc", ""},
        {"Tfrm_xsmxbcx", "销售明细表", "spmc", ""},
        {"Tfrm_spxsmlbcx", "商品销售毛利表", "edit3", "Edit6"},
        {"Tfrm_dbhzbcx", "调拨汇总表", "edit3", ""},
        {"Tfrm_zmkchzbcx", "帐面库存汇总表", "Edit1", "Edit2"},
        {"Tfrm_zmkcmxbcx", "帐面库存明细表", "edit1", "edit2"},
        {"Tfrm_sjkchzbcx", "实际库存汇总表", "Edit1", "Edit2"},
        {"Tfrm_sjkcmxbcx", "实际库存明细表", "edit1", "edit2"},
        {"Tfrm_lsmlbcx", "零售毛利表", "edit2", "Edit4"},
        {"Tfrm_lsdjylbcx", "零售单据一览表", "edit2", "Edit4"},
    };
    return dialogs;
}

// The category code travels in one of two ways. Rows ending in true have no code edit, and
// fillDialogsOnScreen() puts the code into G.PickedCategoryCode; most of the others name an edit
// for it. Tfrm_dbhzbcx has neither and receives the name only. A new row whose dialog needs the
// code must therefore fill the fourth value or set the fifth.
const QList<FilterDialog>& categoryFilterDialogs()
{
    // The ledgers of book and actual stock offer no category.
    static const QList<FilterDialog> dialogs = {
        {"Tfrm_cgddhzbcx", "采购订单汇总表", "spfl", "", true},
        {"Tfrm_cgddmxbcx", "采购订单明细表", "spfl", "", true},
        {"Tfrm_cgddzxzkbcx", "采购订单执行状况表", "spfl", "", true},
        {"Tfrm_cghzbcx", "采购汇总表", "spfl", "", true},
        {"Tfrm_cgmxbcx", "采购明细表", "spfl", "", true},
        {"Tfrm_xsddhzbcx", "销售订单汇总表", "spfl", "", true},
        {"Tfrm_xsddmxbcx", "销售订单明细表", "spfl", "", true},
        {"Tfrm_xsddzxzkbcx", "销售订单执行状况表", "spfl", "", true},
        {"Tfrm_xshzbcx", "销售汇总表", "spfl", "", true},
        {"Tfrm_xsmxbcx", "销售明细表", "spfl", "", true},
        {"Tfrm_spxsmlbcx", "商品销售毛利表", "edit2", "Edit5"},
        {"Tfrm_dbhzbcx", "调拨汇总表", "edit1", ""},
        {"Tfrm_zmkchzbcx", "帐面库存汇总表", "Edit3", "Edit4"},
        {"Tfrm_sjkchzbcx", "实际库存汇总表", "Edit3", "Edit4"},
        {"Tfrm_lsmlbcx", "零售毛利表", "edit1", "Edit3"},
        {"Tfrm_lsdjylbcx", "零售单据一览表", "edit1", "Edit3"},
    };
    return dialogs;
}

} // namespace PickTargets
