/*
 * Holds the menu bar and the shortcut panels as two constant tables, each built on first use and
 * then handed out by reference for the rest of the run. The menu is one flat list: an entry points
 * to its menu by name, and its place in the list gives its place among the entries of that menu.
 * The panels point into that list by item name, so an item renamed or removed in build() has to be
 * followed up in buildPanels(). Nothing here checks that a name used as a parent or a shortcut
 * target exists.
 */
#include "MainMenu.h"

namespace {
using Kind = MenuEntry::Kind;
using Action = MenuEntry::Action;

// Collects the entries through chained calls: menu, sep, item and special append one entry, while
// page and hidden change the one appended last. The order of the calls is therefore the order of
// the menu, and a modifier must stand directly behind the item it is meant for.
class Builder {
public:
    // Grows in call order. A submenu's items may stand between two entries of the outer menu, as
    // those of N115 do inside N103, because position only matters among entries with the same
    // parent.
    QList<MenuEntry> entries;

    // An empty parent puts the menu on the bar; otherwise it becomes a submenu of the named one,
    // as N115 in N103. The code may be left out, as for N68 and N96, and the entry then has no
    // right code.
    Builder& menu(const char* name, const char* parent, const char* caption, const char* code = "")
    {
        // The values are matched to the fields of MenuEntry by position, so reordering that struct
        // breaks this without an error wherever the types agree. The fields left out keep their
        // defaults, which gives a menu Action::Standard although it has no window: look at kind
        // before action.
        MenuEntry e{Kind::Menu, QString::fromUtf8(name), QString::fromUtf8(parent), QString::fromUtf8(caption),
                    QString::fromUtf8(code), {}, {}};
        entries << e;
        return *this;
    }
    // A separator has no name and cannot be looked up; only its parent and its place in the list
    // say where the line is drawn. N1, for instance, gets its first one between N62 and N34.
    Builder& sep(const char* parent)
    {
        MenuEntry e{Kind::Separator, {}, QString::fromUtf8(parent), {}, {}, {}, {}};
        entries << e;
        return *this;
    }
    // A standard item: log title, window, normal state.
    Builder& item(const char* name, const char* parent, const char* caption, const char* code, const char* logTitle,
                  const char* window, bool normal, Action action = Action::Standard)
    {
        // The literals are taken as UTF-8, so the source has to stay in that encoding for the
        // Chinese captions and log titles to come out right.
        MenuEntry e{Kind::Item, QString::fromUtf8(name), QString::fromUtf8(parent), QString::fromUtf8(caption),
                    QString::fromUtf8(code), QString::fromUtf8(logTitle), QString::fromUtf8(window)};
        // Set after the initializer because page lies between normal and action in the struct; a
        // positional list would have to name an empty page for every item.
        e.normal = normal;
        e.action = action;
        entries << e;
        return *this;
    }
    // For items that have neither a log title nor a window, such as POS1 or N81. An item with its
    // own handler that still needs those two texts goes through item() with Action::Special
    // instead, as N89 and N90 do.
    Builder& special(const char* name, const char* parent, const char* caption, const char* code)
    {
        return item(name, parent, caption, code, "", "", false, Action::Special);
    }
    // Lets two items open one window on different pages: N19 and N20 both name Tfrm_spda under
    // code 0701 and differ in the page, 商品分类 against 商品档案.
    Builder& page(const char* page)
    {
        // Needs at least one entry in the list. Called after sep(), it would set the page on the
        // separator and leave the item without one.
        entries.last().page = QString::fromUtf8(page);
        return *this;
    }
    // Keeps the item in the list, so its name and place remain, but marks it as not shown. N123 is
    // the one entry treated this way; it has no code, log title or window either.
    Builder& hidden()
    {
        entries.last().hidden = true;
        // Overrides the Standard action that item() has just set, so that no command is tied to an
        // entry without a window.
        entries.last().action = Action::None;
        return *this;
    }
};

// Lists a menu before the entries that name it as parent, so a reader of the list can create
// everything in a single pass. Codes nest by two digits per level: 04 for N103, 0401 for N115,
// 040101 for N104. A report repeated under N68 has a name of its own but keeps the code of the
// item it copies, so N48 and N137 are both governed by 0106, and a changed code must be changed in
// both places.
QList<MenuEntry> build()
{
    // An empty text has a meaning in the calls below: without a log title no log row is written,
    // as for N66, and without a code no right governs the item, as for N30. The true or false
    // behind the window name is the normal flag.
    Builder b;
    // 采购管理
    b.menu("N1", "", "采购管理", "01")
        .item("N33", "N1", "采购订单", "0101", "进入采购订单列表", "Tfrm_cgddlb", true)
        .item("N2", "N1", "采购入库单", "0102", "进入采购单列表", "Tfrm_cgdlb", true)
        .item("N62", "N1", "采购退货单", "0103", "进入采购退货单列表", "Tfrm_cgthdlb", true)
        .sep("N1")
        .item("N34", "N1", "采购付款单", "0104", "进入采购付款单列表", "Tfrm_cgfkdlb", true)
        .item("N172", "N1", "其他付款单", "0105", "进入其他付款单列表", "Tfrm_qtfkdlb", true)
        .sep("N1")
        .item("N48", "N1", "采购订单汇总表", "0106", "进入采购订单汇总表", "Tfrm_cgddhzb", true)
        .item("N49", "N1", "采购订单明细表", "0107", "进入采购订单明细表", "Tfrm_cgddmxb", true)
        .item("N50", "N1", "采购订单执行状况表", "0108", "进入采购订单执行状况表", "Tfrm_cgddzxzkb", true)
        .sep("N1")
        .item("N3", "N1", "采购汇总表", "0109", "进入采购汇总表", "Tfrm_cghzb", true)
        .item("N4", "N1", "采购明细表", "0110", "进入采购明细表", "Tfrm_cgmxb", true)
        .sep("N1")
        .item("N46", "N1", "应付汇总表", "0111", "进入应付汇总表", "Tfrm_yfhzb", true)
        .item("N51", "N1", "应付明细表", "0112", "进入应付明细表", "Tfrm_yfmxb", true);

    // 销售管理
    b.menu("N5", "", "销售管理", "02")
        .item("N36", "N5", "销售订单", "0201", "进入销售订单列表", "Tfrm_xsddlb", true)
        .item("N6", "N5", "销售出库单", "0202", "进入销售出库单列表", "Tfrm_xsdlb", true)
        .item("N63", "N5", "销售退货单", "0203", "进入销售退货单列表", "Tfrm_xsthdlb", true)
        .sep("N5")
        .item("N37", "N5", "销售收款单", "0204", "进入销售收款单列表", "Tfrm_xsskdlb", true)
        .item("N174", "N5", "其他收款单", "0205", "进入其他收款单列表", "Tfrm_qtskdlb", true)
        .sep("N5")
        .item("N54", "N5", "销售订单汇总表", "0206", "进入销售订单汇总表", "Tfrm_xsddhzb", true)
        .item("N52", "N5", "销售订单明细表", "0207", "进入销售订单明细表", "Tfrm_xsddmxb", true)
        .item("N55", "N5", "销售订单执行状况表", "0208", "进入销售订单执行状况表", "Tfrm_xsddzxzkb", true)
        .sep("N5")
        .item("N7", "N5", "销售汇总表", "0209", "进入销售汇总表", "Tfrm_xshzb", true)
        .item("N8", "N5", "销售明细表", "0210", "进入销售明细表", "Tfrm_xsmxb", true)
        .item("N110", "N5", "商品销售毛利表", "0211", "进入商品销售毛利表", "Tfrm_spxsmlb", true)
        .sep("N5")
        .item("N57", "N5", "应收汇总表", "0212", "进入应收汇总表", "Tfrm_yshzb", true)
        .item("N58", "N5", "应收明细表", "0213", "进入应收明细表", "Tfrm_ysmxb", true);

    // 零售管理
    b.menu("N64", "", "零售管理", "03")
        .special("POS1", "N64", "零售POS", "0301")
        .item("N66", "N64", "前台参数设置", "0302", "", "Tfrm_pospz", false)
        .sep("N64")
        .item("N111", "N64", "零售毛利表", "0303", "进入零售毛利表", "Tfrm_lsmlb", true)
        .item("N67", "N64", "零售单据一览表", "0304", "进入零售单据一览表", "Tfrm_lsdjylb", true);

    // 汽修管理
    b.menu("N103", "", "汽修管理", "04")
        .menu("N115", "N103", "汽修资料", "0401")
        .item("N104", "N115", "汽车类型", "040101", "进入汽车类型列表", "Tfrm_qclx", true)
        .item("N112", "N115", "维修工艺", "040102", "进入维修工艺列表", "Tfrm_wxgy", true)
        .item("N105", "N115", "维修类型", "040103", "进入维修类型列表", "Tfrm_wxlx", true)
        .item("N106", "N115", "维修项目", "040104", "进入维修项目列表", "Tfrm_wxxm", true)
        .sep("N115")
        .item("N126", "N115", "维修故障", "040105", "进入维修故障列表", "Tfrm_wxgz", true)
        .item("N107", "N115", "其他费用", "040106", "进入其他费用列表", "Tfrm_qtfy", true)
        .sep("N103")
        .menu("N114", "N103", "客户管理", "0402")
        .item("N122", "N114", "车辆档案", "040201", "进入车辆档案列表", "Tfrm_clda", true)
        .item("N123", "N114", "客户关怀", "", "", "", false)
        .hidden()
        .sep("N103")
        .item("N124", "N103", "汽修工单管理", "0403", "进入汽修工单管理", "Tfrm_gdgl", true)
        .sep("N103")
        .item("N117", "N103", "接车登记单", "0404", "进入接车单列表", "Tfrm_jcdlb", true)
        .item("N128", "N103", "车间维修单", "0405", "进入车间维修列表", "Tfrm_cjwxlb", true)
        .item("N121", "N103", "完工结算单", "0406", "进入完工结算单列表", "Tfrm_wgjsdlb", true)
        .item("N120", "N103", "出厂登记单", "0407", "进入出厂登记单列表", "Tfrm_ccdjdlb", true)
        .sep("N103")
        .menu("N118", "N103", "汽修报表", "0408")
        .item("N119", "N118", "维修业务查询", "040801", "进入维修业务表", "Tfrm_wxyw", true)
        .item("N175", "N118", "维修项目查询", "040802", "进入维修项目表", "Tfrm_wxxmlb", true)
        .item("N24", "N118", "维修材料查询", "040803", "进入维修材料表", "Tfrm_wxcllb", true)
        .item("N176", "N118", "其他费用查询", "040804", "进入其他费用表", "Tfrm_qtfylb", true);

    // 库存管理
    b.menu("N9", "", "库存管理", "05")
        .item("N10", "N9", "其他入库", "0501", "进入其他入库单列表", "Tfrm_qtrkdlb", true)
        .item("N11", "N9", "其他出库", "0502", "进入其他出库单列表", "Tfrm_qtckdlb", true)
        .sep("N9")
        .item("N130", "N9", "领料单", "0503", "进入领料单列表", "Tfrm_lldlb", true)
        .item("N131", "N9", "退料单", "0504", "进入退料单列表", "Tfrm_tldlb", true)
        .sep("N9")
        .item("N70", "N9", "商品调拨", "0505", "进入商品调拨单列表", "Tfrm_spdbdlb", true)
        .item("N69", "N9", "调拨汇总表", "0506", "进入调拨汇总表", "Tfrm_dbhzb", true)
        .sep("N9")
        .item("N12", "N9", "商品盘点", "0507", "进入商品盘点单列表", "Tfrm_sppddlb", true)
        .item("N72", "N9", "盘盈入库", "0508", "进入盘盈入库单列表", "Tfrm_pyrkdlb", true)
        .item("N73", "N9", "盘亏出库", "0509", "进入盘亏出库单列表", "Tfrm_pkckdlb", true)
        .sep("N9")
        .item("N13", "N9", "帐面库存汇总表", "0510", "进入帐面库存汇总表", "Tfrm_zmkchzb", true)
        .item("N14", "N9", "帐面库存明细表", "0511", "进入帐面库存明细表", "Tfrm_zmkcmxb", true)
        .sep("N9")
        .item("N75", "N9", "实际库存汇总表", "0512", "进入实际库存汇总表", "Tfrm_sjkchzb", true)
        .item("N108", "N9", "实际库存明细表", "0513", "进入实际库存明细表", "Tfrm_sjkcmxb", true);

    // 现金银行
    b.menu("N59", "", "现金银行", "06")
        .item("N60", "N59", "其他收入", "0601", "进入其他收入单列表", "Tfrm_qtsrdlb", true)
        .item("N61", "N59", "其他支出", "0602", "进入其他支出单列表", "Tfrm_qtzcdlb", true)
        .sep("N59")
        .item("N74", "N59", "银行存取款", "0603", "进入银行存取款单列表", "Tfrm_yhcqkdlb", true)
        .sep("N59")
        .item("N78", "N59", "收支汇总表", "0604", "进入收支汇总表", "Tfrm_szhzb", true)
        .item("N79", "N59", "收支明细表", "0605", "进入收支明细表", "Tfrm_szmxb", true)
        .item("N80", "N59", "收支项目汇总表", "0606", "进入收支项目汇总表", "Tfrm_szxmhzb", true);

    // 报表管理: copies of the report items; only the repair reports set the normal state.
    b.menu("N68", "", "报表管理")
        .menu("N132", "N68", "采购报表")
        .item("N137", "N132", "采购订单汇总表", "0106", "进入采购订单汇总表", "Tfrm_cgddhzb", false)
        .item("N138", "N132", "采购订单明细表", "0107", "进入采购订单明细表", "Tfrm_cgddmxb", false)
        .item("N142", "N132", "采购订单执行状况表", "0108", "进入采购订单执行状况表", "Tfrm_cgddzxzkb", false)
        .sep("N132")
        .item("N140", "N132", "采购汇总表", "0109", "进入采购汇总表", "Tfrm_cghzb", false)
        .item("N141", "N132", "采购明细表", "0110", "进入采购明细表", "Tfrm_cgmxb", false)
        .menu("N133", "N68", "销售报表")
        .item("N150", "N133", "销售订单汇总表", "0206", "进入销售订单汇总表", "Tfrm_xsddhzb", false)
        .item("N151", "N133", "销售订单明细表", "0207", "进入销售订单明细表", "Tfrm_xsddmxb", false)
        .item("N152", "N133", "销售订单执行状况表", "0208", "进入销售订单执行状况表", "Tfrm_xsddzxzkb", false)
        .sep("N133")
        .item("N154", "N133", "销售汇总表", "0209", "进入销售汇总表", "Tfrm_xshzb", false)
        .item("N155", "N133", "销售明细表", "0210", "进入销售明细表", "Tfrm_xsmxb", false)
        .item("N169", "N133", "商品销售毛利表", "0211", "进入商品销售毛利表", "Tfrm_spxsmlb", false)
        .menu("N134", "N68", "库存报表")
        .item("N158", "N134", "帐面库存汇总表", "0510", "进入帐面库存汇总表", "Tfrm_zmkchzb", false)
        .item("N159", "N134", "帐面库存明细表", "0511", "进入帐面库存明细表", "Tfrm_zmkcmxb", false)
        .sep("N134")
        .item("N161", "N134", "实际库存汇总表", "0512", "进入实际库存汇总表", "Tfrm_sjkchzb", false)
        .item("N162", "N134", "实际库存明细表", "0513", "进入实际库存明细表", "Tfrm_sjkcmxb", false)
        .sep("N68")
        .menu("N156", "N68", "零售报表")
        .item("N163", "N156", "零售毛利表", "0303", "进入零售毛利表", "Tfrm_lsmlb", false)
        .item("N164", "N156", "零售单据一览表", "0304", "进入零售单据一览表", "Tfrm_lsdjylb", false)
        .sep("N68")
        .menu("N135", "N68", "汽修报表", "0408")
        .item("N177", "N135", "维修业务查询", "040801", "进入维修业务表", "Tfrm_wxyw", true)
        .item("N178", "N135", "维修项目查询", "040802", "进入维修项目表", "Tfrm_wxxmlb", true)
        .item("N179", "N135", "维修材料查询", "040803", "进入维修材料表", "Tfrm_wxcllb", true)
        .item("N180", "N135", "其他费用查询", "040804", "进入其他费用表", "Tfrm_qtfylb", true)
        .sep("N68")
        .menu("N146", "N68", "往来报表")
        .item("N143", "N146", "应付汇总表", "0111", "进入应付汇总表", "Tfrm_yfhzb", false)
        .item("N144", "N146", "应付明细表", "0112", "进入应付明细表", "Tfrm_yfmxb", false)
        .sep("N146")
        .item("N148", "N146", "应收汇总表", "0212", "进入应收汇总表", "Tfrm_yshzb", false)
        .item("N149", "N146", "应收明细表", "0213", "进入应收明细表", "Tfrm_ysmxb", false)
        .menu("N136", "N68", "现金银行报表")
        .item("N165", "N136", "收支汇总表", "0604", "进入收支汇总表", "Tfrm_szhzb", false)
        .item("N166", "N136", "收支明细表", "0605", "进入收支明细表", "Tfrm_szmxb", false)
        .item("N167", "N136", "收支项目汇总表", "0606", "进入收支项目汇总表", "Tfrm_szxmhzb", false);

    // 基础管理
    b.menu("N15", "", "基础管理", "07")
        .item("N19", "N15", "商品分类", "0701", "进入商品档案", "Tfrm_spda", true)
        .page("商品分类")
        .item("N20", "N15", "商品档案", "0701", "进入商品档案", "Tfrm_spda", true)
        .page("商品档案")
        .item("N30", "N15", "计量单位", "", "进入计量单位", "Tfrm_dw", false)
        .sep("N15")
        .item("N22", "N15", "往来单位", "0702", "进入往来单位", "Tfrm_wldwzl", true)
        .page("往来单位分类")
        .sep("N15")
        .item("N25", "N15", "仓库档案", "0703", "进入仓库档案", "Tfrm_ckda", true)
        .item("N26", "N15", "部门档案", "0704", "进入部门档案", "Tfrm_bmda", true)
        .item("N28", "N15", "职员档案", "0705", "进入职员档案", "Tfrm_zyda", true)
        .sep("N15")
        .item("N40", "N15", "地区设置", "0706", "进入地区设置", "Tfrm_dxsz", false)
        .item("N41", "N15", "银行帐户", "0707", "进入银行帐户", "Tfrm_yhzh", true)
        .item("N44", "N15", "收支项目", "0708", "进入收支项目", "Tfrm_szxm", false);

    // 系统管理: no item sets the normal state.
    b.menu("N16", "", "系统管理", "08")
        .menu("N84", "N16", "期初建帐", "0801")
        .item("N85", "N84", "库存期初", "080101", "进入库存期初单列表", "Tfrm_kcqclb", false)
        .sep("N84")
        .item("N27", "N84", "应收期初", "080102", "进入应收期初列表", "Tfrm_ysqclb", false)
        .item("N87", "N84", "应付期初", "080103", "进入应付期初列表", "Tfrm_yfqclb", false)
        .sep("N84")
        .item("N86", "N84", "收支期初", "080104", "进入收支帐户期初列表", "Tfrm_szzhqclb", false)
        .sep("N16")
        .menu("N43", "N16", "管理工具", "0802")
        .item("N83", "N43", "系统配置", "080201", "进入系统配置", "Tfrm_xtpz", false)
        .sep("N43")
        .item("N89", "N43", "账套清空", "080202", "进入帐套清空", "Tfrm_ztqk", false, Action::Special)
        .item("N90", "N43", "数据清理", "080203", "进入数据清理", "Tfrm_sjql", false, Action::Special)
        .sep("N16")
        .item("N17", "N16", "用户管理", "0803", "进入用户管理", "Tfrm_yhgl", false)
        .item("N18", "N16", "权限分配", "0804", "进入权限分配", "Tfrm_qxfp", false)
        .sep("N16")
        .special("N81", "N16", "数据备份", "0805")
        .special("N82", "N16", "数据恢复", "0806")
        .sep("N16")
        .special("N93", "N16", "更换操作员", "0807")
        .special("N94", "N16", "更换账套", "0808")
        .item("N95", "N16", "上机日志", "0809", "查看上机日志", "Tfrm_sjlog", false, Action::LogAfter);

    // 帮助
    b.menu("N96", "", "帮助")
        .special("N97", "N96", "帮助", "")
        .sep("N96")
        .special("N100", "N96", "关于", "");
    // A member of a local object is copied on return, not moved, but QList shares its data, so
    // this costs no copy of the entries.
    return b.entries;
}

// Each panel is its own shortcuts, in display order, joined in most cases with the common ones.
// The second text of a pair must be the name of an item in build(); the first is free and may
// differ from the menu caption, as 商品资料 does for N20, captioned 商品档案.
QList<ShortcutPanel> buildPanels()
{
    using Pair = QPair<QString, QString>;
    // Six master-data shortcuts shared by six of the eight panels; an edit here changes all of
    // those at once.
    const QList<Pair> common{{QStringLiteral("商品资料"), QStringLiteral("N20")}, {QStringLiteral("员工资料"), QStringLiteral("N28")},
                             {QStringLiteral("仓库资料"), QStringLiteral("N25")}, {QStringLiteral("银行帐户"), QStringLiteral("N41")},
                             {QStringLiteral("部门资料"), QStringLiteral("N26")}, {QStringLiteral("往来单位"), QStringLiteral("N22")}};
    // Turns nested braces of plain literals into the list type of ShortcutPanel, so the tables
    // below need no QStringLiteral around each text. The result is a new list, which can be joined
    // with common by + while common stays as it is.
    auto list = [](std::initializer_list<std::pair<const char*, const char*>> items) {
        QList<Pair> out;
        for (const auto& [caption, item] : items)
            out << Pair(QString::fromUtf8(caption), QString::fromUtf8(item));
        return out;
    };
    QList<ShortcutPanel> panels;
    // Common is not added, because its six targets are already among these twelve and would appear
    // twice. A shortcut newly added to common has to be added here by hand if this panel should
    // show it too.
    panels << ShortcutPanel{QStringLiteral("Label12"), QStringLiteral("基础设置"), QStringLiteral("jcsz"),
                            list({{"银行帐户", "N41"}, {"部门资料", "N26"}, {"员工资料", "N28"}, {"地区资料", "N40"},
                                  {"往来单位", "N22"}, {"仓库资料", "N25"}, {"商品分类", "N19"}, {"基本单位", "N30"},
                                  {"商品资料", "N20"}, {"汽车类型", "N104"}, {"维修类型", "N105"}, {"维修项目", "N106"}})};
    // Only the four opening-balance items of menu N84, without the common shortcuts.
    panels << ShortcutPanel{QStringLiteral("Label13"), QStringLiteral("系统初始化"), QStringLiteral("xtcsh"),
                            list({{"库存期初", "N85"}, {"收支期初", "N86"}, {"应收期初", "N27"}, {"应付期初", "N87"}})};
    // The panel's own shortcuts come first, then the common ones: 4 + 6 = 10.
    panels << ShortcutPanel{QStringLiteral("Label3"), QStringLiteral("采购管理"), QStringLiteral("cggl"),
                            list({{"采购入库", "N2"}, {"采购付款", "N34"}, {"其他付款", "N172"}, {"采购退货", "N62"}}) + common};
    panels << ShortcutPanel{QStringLiteral("Label4"), QStringLiteral("销售管理"), QStringLiteral("xsgl"),
                            list({{"销售出库", "N6"}, {"销售收款", "N37"}, {"其他收款", "N174"}, {"销售退货", "N63"}}) + common};
    // The order is independent of the menu: N124 closes the panel's own five shortcuts here, but
    // stands before N117 in menu N103.
    panels << ShortcutPanel{QStringLiteral("Label81"), QStringLiteral("汽修管理"), QStringLiteral("qxgl"),
                            list({{"接车登记单", "N117"}, {"车间维修单", "N128"}, {"出厂登记单", "N120"},
                                  {"完工结算单", "N121"}, {"汽修工单管理", "N124"}}) + common};
    // The longest panel, with 8 + 6 = 14 shortcuts; the space for a panel has to hold that many.
    panels << ShortcutPanel{QStringLiteral("Label5"), QStringLiteral("库存管理"), QStringLiteral("kcgl"),
                            list({{"其他入库单", "N10"}, {"其他出库单", "N11"}, {"领料单", "N130"}, {"退料单", "N131"},
                                  {"商品调拨单", "N70"}, {"商品盘点单", "N12"}, {"盘盈单", "N72"}, {"盘亏单", "N73"}})
                                + common};
    panels << ShortcutPanel{QStringLiteral("Label6"), QStringLiteral("现金银行"), QStringLiteral("xjyh1"),
                            list({{"其他支出", "N61"}, {"其他收入", "N60"}, {"银行存取款", "N74"}}) + common};
    // The one panel where the common shortcuts lead. N81 and N82 have no window name and N95
    // writes its log row afterwards, so a shortcut has to follow the action of its menu item and
    // cannot just open a window.
    panels << ShortcutPanel{QStringLiteral("Label7"), QStringLiteral("系统管理"), QStringLiteral("xtgl"),
                            common + list({{"系统配置", "N83"}, {"用户管理", "N17"}, {"权限分配", "N18"},
                                           {"数据备份", "N81"}, {"数据恢复", "N82"}, {"查看日志", "N95"}})};
    return panels;
}
} // namespace

// The reference stays valid until the program's statics are destroyed, and the list is const, so
// state that changes at run time, such as an item being enabled, has to be kept elsewhere.
const QList<MenuEntry>& mainMenuEntries()
{
    // Initialized on the first call only; the language guarantees that this happens once, even
    // with several threads.
    static const QList<MenuEntry> entries = build();
    return entries;
}

const QList<ShortcutPanel>& shortcutPanels()
{
    // Built separately from the menu entries, so the two accessors may be called in either order.
    static const QList<ShortcutPanel> panels = buildPanels();
    return panels;
}
