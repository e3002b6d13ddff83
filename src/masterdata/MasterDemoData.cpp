/*
 * Fills the master tables with a fixed set of sample records that refer to each other, between the
 * opening of one transaction and its commit. writeTree and writeCodeTable insert the simple
 * tables, while units, goods, employees and partners have insert loops of their own. References
 * are resolved in memory: code-to-name hashes are kept from the earlier steps, and later loops use
 * them to store a name beside its code. The order in fill therefore matters: goods need the goods
 * categories, and partners need the employees, partner categories and regions.
 */
#include "MasterDemoData.h"

#include "Database.h"

#include <QVariantMap>

namespace MasterDemoData {
namespace {
// One row of a category list. It holds no full code, because writeTree derives that from the two
// codes.
struct Category {
    // The level code is unique only among the children of one parent: "01" occurs under several
    // parents in each list below.
    const char* bjbm;
    const char* sjbm;  // parent's full code, "0" at the top
    const char* flmc;
};

// Writes a category tree; returns the name of each full code.
QHash<QString, QString> writeTree(Database& db, const char* table, std::initializer_list<Category> rows)
{
    // Keyed by full code, since the level code alone would let categories of different parents
    // overwrite each other.
    QHash<QString, QString> names;
    for (const Category& c : rows) {
        const QString sjbm = QString::fromUtf8(c.sjbm);
        // A top-level row uses its level code as the full code, so the "0" marker never becomes
        // part of it. Below the top the parent's code is put in front: bjbm "02" under sjbm "01"
        // gives "0102", while "02" under "0" stays "02".
        const QString bm = sjbm == QLatin1String("0") ? QString::fromUtf8(c.bjbm) : sjbm + QString::fromUtf8(c.bjbm);
        // A table name cannot be a bound parameter, so it is put into the SQL text and must be a
        // fixed name from the code; the row's values are bound.
        db.exec(QStringLiteral("insert into %1 (bm, bjbm, sjbm, flmc) values (:bm, :bjbm, :sjbm, :flmc)")
                    .arg(QLatin1String(table)),
                {{"bm", bm}, {"bjbm", QString::fromUtf8(c.bjbm)}, {"sjbm", sjbm}, {"flmc", QString::fromUtf8(c.flmc)}});
        names.insert(bm, QString::fromUtf8(c.flmc));
    }
    return names;
}

// Inserts code and name pairs into a table whose code column is bh. The table and the name column
// go into the SQL text, so callers must pass fixed identifiers, as fill does; only the code and
// the name are bound.
void writeCodeTable(Database& db, const char* table, const char* nameColumn,
                    std::initializer_list<std::pair<const char*, const char*>> rows)
{
    for (const auto& [code, name] : rows)
        db.exec(QStringLiteral("insert into %1 (bh, %2) values (:bh, :name)").arg(QLatin1String(table), QLatin1String(nameColumn)),
                {{"bh", QString::fromUtf8(code)}, {"name", QString::fromUtf8(name)}});
}

// One goods record as listed in fill. The initialisers are positional, so a change in the order of
// these fields must be made in every row too. The category's name is not a field: it is looked up
// from lxbm when the row is written.
struct Goods {
    const char* bh;
    const char* spmc;
    const char* gg;
    const char* dw;
    // In the rows below an empty sdw goes with sbz 0, and an empty bdw with bbz 0.
    const char* sdw;
    int sbz;
    const char* bdw;
    int bbz;
    double cbdj;
    double xsdj;
    // Must be a full code of the spfl list, such as "0101", not a level code.
    const char* lxbm;
    const char* txm;
    int maxkc;
    int minkc;
};

// One partner record, again initialised by position. Category, handler and region are given by
// code only; the insert loop adds their names from the hashes.
struct Partner {
    const char* bh;
    const char* mc;
    const char* jc;
    // Full code in the wlfl list. In the rows below its first two digits agree with sx: 01 with
    // 供应商, 02 with 客户.
    const char* lxbm;
    const char* sx;
    // An employee's bh from the list in fill, which must be written before the partners so that
    // the name can be found.
    const char* jbrbh;
    const char* lxr;
    const char* tel;
    const char* fax;
    // Full code in the dxfl list. The trees number independently, so "0101" here is 浦东新区 while
    // "0101" in lxbm is 配件供应商.
    const char* dxbm;
    double xyed;
    const char* dz;
};
} // namespace

void fill(Database& db)
{
    // Every insert below runs between this and the commit at the end. None of them looks for
    // existing rows, so the tables are expected not to hold these codes yet.
    Transaction transaction(db);

    // The units used by the goods below, in dw, sdw and bdw alike, all occur in this list; a new
    // goods row with another unit needs it added here.
    for (const char* unit : {"个", "只", "支", "件", "套", "盒", "箱", "瓶", "桶", "条", "片", "块", "副", "组", "升", "米"})
        db.exec(QStringLiteral("insert into dw (mc) values (:mc)"), {{"mc", QString::fromUtf8(unit)}});

    // The returned names are needed by the goods loop, so this tree comes first. Categories
    // without children, such as "05", "07" and "08", take goods directly at the top level.
    const auto goodsCategories = writeTree(db, "spfl",
                                           {{"01", "0", "油品"},
                                            {"01", "01", "机油"},
                                            {"02", "01", "变速箱油"},
                                            {"03", "01", "防冻液"},
                                            {"04", "01", "刹车油"},
                                            {"02", "0", "滤清器"},
                                            {"01", "02", "机油滤清器"},
                                            {"02", "02", "空气滤清器"},
                                            {"03", "02", "空调滤清器"},
                                            {"04", "02", "燃油滤清器"},
                                            {"03", "0", "制动系统"},
                                            {"01", "03", "刹车片"},
                                            {"02", "03", "刹车盘"},
                                            {"04", "0", "点火系统"},
                                            {"01", "04", "火花塞"},
                                            {"02", "04", "点火线圈"},
                                            {"05", "0", "轮胎"},
                                            {"06", "0", "电器"},
                                            {"01", "06", "蓄电池"},
                                            {"02", "06", "车灯灯泡"},
                                            {"07", "0", "雨刮片"},
                                            {"08", "0", "美容养护"}});

    // Each lxbm names a category that has no sub-categories: "0101" or "05", but not "01". New
    // rows should keep to this, as the category tree page expects records to hang on leaves only.
    const Goods goods[] = {
        {"JY001", "美孚1号全合成机油", "5W-30 SP 4L", "桶", "", 0, "箱", 4, 298, 398, "0101", "6902088110015", 120, 12},
        {"JY002", "壳牌喜力HX7半合成机油", "5W-40 SP 4L", "桶", "", 0, "箱", 4, 168, 238, "0101", "6902088110022", 120, 12},
        {"JY003", "嘉实多极护全合成机油", "0W-20 SP 4L", "桶", "", 0, "箱", 4, 318, 428, "0101", "6902088110039", 80, 8},
        {"JY004", "长城金吉星矿物机油", "10W-40 SN 4L", "桶", "", 0, "箱", 6, 98, 148, "0101", "6902088110046", 60, 6},
        {"BSY01", "嘉实多ATF自动变速箱油", "Dexron VI 1L", "瓶", "", 0, "箱", 12, 58, 88, "0102", "6902088120014", 96, 12},
        {"FDY01", "长城防冻冷却液", "-35℃ 2kg", "桶", "", 0, "箱", 6, 35, 60, "0103", "6902088130013", 60, 6},
        {"SCY01", "博世刹车油", "DOT4 1L", "瓶", "", 0, "箱", 12, 42, 75, "0104", "6902088140012", 48, 6},
        {"JL001", "曼牌机油滤清器", "W712/95", "个", "", 0, "箱", 50, 28, 55, "0201", "4011558705202", 200, 20},
        {"JL002", "博世机油滤清器", "0986AF0051", "个", "", 0, "箱", 50, 22, 45, "0201", "4047024811521", 200, 20},
        {"KL001", "马勒空气滤清器", "LX1566", "个", "", 0, "箱", 30, 45, 85, "0202", "4009026116051", 90, 10},
        {"KT001", "曼牌活性炭空调滤清器", "CUK2939", "个", "", 0, "箱", 30, 48, 98, "0203", "4011558940894", 90, 10},
        {"RY001", "博世燃油滤清器", "F026402827", "个", "", 0, "箱", 40, 55, 110, "0204", "4047024326483", 80, 8},
        {"SCP01", "博世陶瓷刹车片（前轮）", "0986AB1216", "套", "", 0, "箱", 10, 160, 280, "0301", "6921480205151", 40, 5},
        {"SCP02", "布雷博刹车片（后轮）", "P85073N", "套", "", 0, "箱", 10, 220, 380, "0301", "8020584050736", 30, 4},
        {"SCPAN", "布雷博通风刹车盘（前）", "09.A427.11", "片", "", 0, "", 0, 380, 560, "0302", "8020584204269", 12, 2},
        {"HHS01", "NGK铱金火花塞", "ILKAR7B11", "只", "盒", 4, "箱", 200, 68, 110, "0401", "0087295128373", 400, 40},
        {"HHS02", "博世双铂金火花塞", "FR7NPP332", "只", "盒", 4, "箱", 200, 45, 80, "0401", "4047024251945", 400, 40},
        {"DHXQ1", "博世点火线圈", "0221604115", "个", "", 0, "", 0, 260, 420, "0402", "3165143391573", 20, 2},
        {"LT001", "米其林浩悦4轮胎", "205/55R16 91V", "条", "", 0, "", 0, 520, 699, "05", "3528708123456", 40, 4},
        {"LT002", "普利司通泰然者轮胎", "215/60R16 95V", "条", "", 0, "", 0, 480, 650, "05", "3286340801234", 40, 4},
        {"LT003", "固特异安乘轮胎", "195/65R15 91H", "条", "", 0, "", 0, 360, 499, "05", "5452000512345", 40, 4},
        {"XDC01", "瓦尔塔蓄电池", "L2-400 60Ah", "块", "", 0, "", 0, 420, 580, "0601", "6924062400600", 20, 3},
        {"XDC02", "骆驼蓄电池", "6-QW-45 45Ah", "块", "", 0, "", 0, 300, 430, "0601", "6924062100450", 20, 3},
        {"DP001", "欧司朗卤素大灯灯泡", "H7 12V 55W", "只", "盒", 2, "箱", 100, 35, 68, "0602", "4050300524600", 100, 10},
        {"YG001", "博世风翼无骨雨刮片", "24寸", "支", "", 0, "箱", 50, 45, 88, "07", "6935270604240", 100, 10},
        {"YG002", "博世风翼无骨雨刮片", "16寸", "支", "", 0, "箱", 50, 38, 78, "07", "6935270604160", 100, 10},
        {"MR001", "3M玻璃清洁剂", "-25℃ 2L", "瓶", "", 0, "箱", 6, 12, 25, "08", "6941798300025", 120, 12},
    };
    // The texts are UTF-8 literals, so each one goes through fromUtf8 before it is bound.
    for (const Goods& g : goods) {
        // Used twice: stored as lxbm and looked up for lxmc. "0101" gives 机油; a code missing from
        // the tree would give an empty name, with no error from the lookup.
        const QString category = QString::fromUtf8(g.lxbm);
        db.exec(QStringLiteral("insert into spda (bh, spmc, gg, dw, sdw, sbz, bdw, bbz, cbdj, xsdj, lxbm, lxmc, txm,"
                               " maxkc, minkc, bz) values (:bh, :spmc, :gg, :dw, :sdw, :sbz, :bdw, :bbz, :cbdj, :xsdj,"
                               " :lxbm, :lxmc, :txm, :maxkc, :minkc, '')"),
                {{"bh", QString::fromUtf8(g.bh)},
                 {"spmc", QString::fromUtf8(g.spmc)},
                 {"gg", QString::fromUtf8(g.gg)},
                 {"dw", QString::fromUtf8(g.dw)},
                 {"sdw", QString::fromUtf8(g.sdw)},
                 {"sbz", g.sbz},
                 {"bdw", QString::fromUtf8(g.bdw)},
                 {"bbz", g.bbz},
                 {"cbdj", g.cbdj},
                 {"xsdj", g.xsdj},
                 {"lxbm", category},
                 {"lxmc", goodsCategories.value(category)},
                 {"txm", QString::fromUtf8(g.txm)},
                 {"maxkc", g.maxkc},
                 {"minkc", g.minkc}});
    }

    // These tables need only a code and a name, so nothing is kept from them for later lookups.
    writeCodeTable(db, "ckda", "mc", {{"01", "配件总库"}, {"02", "油品库"}, {"03", "轮胎库"}});
    writeCodeTable(db, "bmda", "mc",
                   {{"01", "总经理室"}, {"02", "前台接待部"}, {"03", "维修车间"}, {"04", "配件部"}, {"05", "财务部"}});
    writeCodeTable(db, "yhzh", "mc", {{"01", "现金"}, {"02", "工商银行基本户"}, {"03", "建设银行一般户"}});

    // Repeats the bmda rows written above, because writeCodeTable returns no names. A department
    // added or renamed there must be changed here too, or employees get an empty or outdated bmmc.
    const QHash<QString, QString> departments{{"01", "总经理室"}, {"02", "前台接待部"}, {"03", "维修车间"},
                                              {"04", "配件部"},   {"05", "财务部"}};
    // The five positions are bh, xm, xb, the department's code and the job title, which is stored
    // in bz. They are read by index below, so their order is fixed.
    const std::initializer_list<std::array<const char*, 5>> employees = {
        {"001", "王建国", "男", "01", "总经理"},   {"002", "李梅", "女", "02", "服务顾问"},
        {"003", "张伟", "男", "03", "车间主管"},   {"004", "刘强", "男", "03", "机修技师"},
        {"005", "陈磊", "男", "03", "钣喷技师"},   {"006", "赵敏", "女", "04", "配件采购"},
        {"007", "孙丽", "女", "05", "出纳"},       {"008", "周杰", "男", "04", "配件销售"},
    };
    // Collected while the employees are inserted, so that the partner loop can turn a handler's
    // code into a name.
    QHash<QString, QString> employeeNames;
    for (const auto& e : employees) {
        // The department code is stored as bmbh and also gives bmmc: "03" becomes 维修车间.
        const QString department = QString::fromUtf8(e[3]);
        db.exec(QStringLiteral("insert into zyda (bh, xm, xb, bmbh, bmmc, bz) values (:bh, :xm, :xb, :bmbh, :bmmc, :bz)"),
                {{"bh", QString::fromUtf8(e[0])},
                 {"xm", QString::fromUtf8(e[1])},
                 {"xb", QString::fromUtf8(e[2])},
                 {"bmbh", department},
                 {"bmmc", departments.value(department)},
                 {"bz", QString::fromUtf8(e[4])}});
        employeeNames.insert(QString::fromUtf8(e[0]), QString::fromUtf8(e[1]));
    }

    // The names fill lxmc of the partners. Partners below use only the second-level codes, which
    // are the leaves of this tree.
    const auto partnerCategories = writeTree(db, "wlfl",
                                             {{"01", "0", "供应商"},
                                              {"01", "01", "配件供应商"},
                                              {"02", "01", "油品供应商"},
                                              {"03", "01", "轮胎供应商"},
                                              {"02", "0", "客户"},
                                              {"01", "02", "个人客户"},
                                              {"02", "02", "单位客户"},
                                              {"03", "02", "保险公司"}});
    // The names fill the partner column dxfl, which has the same name as this table but holds the
    // region's name, not its code.
    const auto regions = writeTree(db, "dxfl",
                                   {{"01", "0", "上海"},
                                    {"01", "01", "浦东新区"},
                                    {"02", "01", "闵行区"},
                                    {"03", "01", "徐汇区"},
                                    {"02", "0", "江苏"},
                                    {"01", "02", "苏州"},
                                    {"02", "02", "南京"},
                                    {"03", "0", "浙江"},
                                    {"01", "03", "杭州"},
                                    {"02", "03", "嘉兴"}});

    // Every lxbm, jbrbh and dxbm here must occur in the lists above. Nothing checks this: an
    // unknown code would be stored as it is, with an empty name beside it.
    const Partner partners[] = {
        {"GY001", "上海博世汽车配件销售有限公司", "博世配件", "0101", "供应商", "006", "陈经理", "021-58881234",
         "021-58881235", "0101", 0, "上海市浦东新区金桥路1288号"},
        {"GY002", "苏州曼牌滤清器经销部", "曼牌滤清", "0101", "供应商", "006", "吴先生", "0512-65231188", "", "0201", 0,
         "苏州市姑苏区广济南路218号"},
        {"GY003", "上海美孚润滑油总代理", "美孚总代", "0102", "供应商", "006", "林小姐", "021-64508866",
         "021-64508867", "0102", 0, "上海市闵行区莘庄工业区春东路508号"},
        {"GY004", "嘉兴米其林轮胎批发中心", "米其林批发", "0103", "供应商", "008", "沈经理", "0573-82056677", "",
         "0302", 0, "嘉兴市南湖区中环南路1666号"},
        {"GY005", "杭州瓦尔塔蓄电池经销部", "瓦尔塔", "0101", "供应商", "008", "徐先生", "0571-86731020", "", "0301",
         0, "杭州市拱墅区莫干山路1418号"},
        {"KH001", "上海顺达物流有限公司", "顺达物流", "0202", "客户", "002", "黄主任", "021-54123388", "", "0102",
         50000, "上海市闵行区沪闵路6088号"},
        {"KH002", "上海浦江出租汽车有限公司", "浦江出租", "0202", "客户", "002", "何经理", "021-58609911", "", "0101",
         80000, "上海市浦东新区张杨路2389号"},
        {"KH003", "中国平安财产保险上海分公司", "平安保险", "0203", "客户", "001", "郑经理", "021-38869999", "",
         "0103", 200000, "上海市徐汇区漕溪北路88号"},
        {"KH004", "张先生", "张先生", "0201", "客户", "002", "张先生", "13901762345", "", "0101", 0,
         "上海市浦东新区锦绣路1500弄"},
        {"KH005", "李女士", "李女士", "0201", "客户", "002", "李女士", "13817658899", "", "0103", 0,
         "上海市徐汇区天钥桥路580号"},
    };
    // Each partner is stored with three code and name pairs: lxbm with lxmc, jbrbh with jbr, and
    // dxbm with dxfl. The names are copies taken at the time of writing.
    for (const Partner& p : partners) {
        const QString category = QString::fromUtf8(p.lxbm);
        // Looked up in the region hash, not the category one: "0302" gives 嘉兴.
        const QString region = QString::fromUtf8(p.dxbm);
        const QString handler = QString::fromUtf8(p.jbrbh);
        db.exec(QStringLiteral("insert into wldw (bh, mc, jc, lxbm, lxmc, sx, jbrbh, jbr, lxr, tel, fax, xyed, dxbm, dxfl,"
                               " dz, bz) values (:bh, :mc, :jc, :lxbm, :lxmc, :sx, :jbrbh, :jbr, :lxr, :tel, :fax, :xyed,"
                               " :dxbm, :dxfl, :dz, '')"),
                {{"bh", QString::fromUtf8(p.bh)},
                 {"mc", QString::fromUtf8(p.mc)},
                 {"jc", QString::fromUtf8(p.jc)},
                 {"lxbm", category},
                 {"lxmc", partnerCategories.value(category)},
                 {"sx", QString::fromUtf8(p.sx)},
                 {"jbrbh", handler},
                 {"jbr", employeeNames.value(handler)},
                 {"lxr", QString::fromUtf8(p.lxr)},
                 {"tel", QString::fromUtf8(p.tel)},
                 {"fax", QString::fromUtf8(p.fax)},
                 {"xyed", p.xyed},
                 {"dxbm", region},
                 {"dxfl", regions.value(region)},
                 {"dz", QString::fromUtf8(p.dz)}});
    }
    // Reached only after all the lists have been written, so the goods and partners are committed
    // together with the categories and employees they refer to.
    transaction.commit();
}

} // namespace MasterDemoData
