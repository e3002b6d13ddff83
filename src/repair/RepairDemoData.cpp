/*
 * Fills the repair tables with sample rows. fill runs the catalogues and then the vehicles, and
 * each row goes through insert, which builds one parameterised statement. Codes and names are
 * stored side by side in the rows that refer to a catalogue, so both have to be changed together.
 * Nothing checks for existing rows, so a second run issues the same inserts again.
 */
#include "RepairDemoData.h"

#include "Database.h"

#include <QVariantMap>

namespace RepairDemoData {

namespace {
// Column names serve as placeholder names too: table qclx with bh, mc, cj gives "insert into qclx
// (bh, mc, cj) values (:bh, :mc, :cj)". Table and columns become part of the SQL text and must be
// constants; the values are bound.
void insert(Database& db, const char* table, const QStringList& columns, const QVariantList& values)
{
    QStringList names;
    for (const QString& c : columns)
        names << QLatin1Char(':') + c;
    QVariantMap params;
    // Values are matched to columns by position. A missing value is bound as an invalid QVariant
    // instead of reading past the end, and surplus values are ignored, so a wrong count is not
    // reported here.
    for (int i = 0; i < columns.size(); ++i)
        params.insert(columns.at(i), values.value(i));
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(QLatin1String(table), columns.join(QStringLiteral(", ")), names.join(QStringLiteral(", "))),
            params);
}

// The literals hold Chinese text in UTF-8, so they are decoded explicitly.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

// Writes the car types, processes, repair types, repair items, faults and other fees. Processes
// come before the repair items that name them, and the car types are the ones addVehicles refers
// to.
void addRepairCatalogues(Database& db)
{
    for (const auto& [bh, mc, cj] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"01", "大众朗逸 1.5L", "上汽大众"},
             {"02", "别克英朗 1.5L", "上汽通用"},
             {"03", "丰田卡罗拉 1.2T", "一汽丰田"},
             {"04", "本田雅阁 2.0L", "广汽本田"},
             {"05", "五菱宏光 1.5L", "上汽通用五菱"}})
        insert(db, "qclx", {"bh", "mc", "cj"}, {u(bh), u(mc), u(cj)});
    for (const auto& [bh, mc] : std::initializer_list<std::pair<const char*, const char*>>{
             {"01", "机修"}, {"02", "电工"}, {"03", "钣金"}, {"04", "喷漆"}, {"05", "保养"}})
        insert(db, "wxgy", {"bh", "mc"}, {u(bh), u(mc)});
    for (const auto& [bh, mc, bz] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"01", "常规保养", "按里程定期保养"},
             {"02", "故障维修", ""},
             {"03", "事故维修", "保险理赔车辆"},
             {"04", "三包索赔", "厂家三包期内"}})
        insert(db, "wxlx", {"bh", "mc", "bz"}, {u(bh), u(mc), u(bz)});
    // The rows below are filled by position, so the field order must match them. The neighbouring
    // text fields have one type, and swapping two of them would still compile.
    struct Item {
        const char* bh;
        const char* mc;
        double gs;
        double gsdj;
        // Goes to wxgyid and must be a bh of the wxgy rows above, with processName repeating its
        // mc: X005 has "02" and "电工".
        const char* process;
        const char* processName;
    };
    const Item items[] = {
        {"X001", "更换机油机滤", 0.5, 80, "05", "保养"},      {"X002", "更换空气滤清器", 0.3, 80, "05", "保养"},
        {"X003", "四轮定位", 1.0, 120, "01", "机修"},          {"X004", "更换前刹车片", 1.2, 100, "01", "机修"},
        {"X005", "检修发电机", 2.0, 90, "02", "电工"},        {"X006", "前保险杠钣金", 3.0, 110, "03", "钣金"},
        {"X007", "前保险杠喷漆", 2.5, 150, "04", "喷漆"},     {"X008", "更换正时皮带", 3.5, 100, "01", "机修"},
    };
    for (const Item& i : items)
        insert(db, "wxxm", {"bh", "mc", "gs", "gsdj", "wxgyid", "wxgymc", "bz"},
               {u(i.bh), u(i.mc), i.gs, i.gsdj, u(i.process), u(i.processName), QString()});
    for (const auto& [bh, mc] : std::initializer_list<std::pair<const char*, const char*>>{
             {"G001", "发动机异响"}, {"G002", "刹车发软"}, {"G003", "空调不制冷"},
             {"G004", "方向盘抖动"}, {"G005", "启动困难"}, {"G006", "故障灯亮"}})
        insert(db, "wxgz", {"bh", "mc", "bz"}, {u(bh), u(mc), QString()});
    for (const auto& [bh, mc, je] : std::initializer_list<std::tuple<const char*, const char*, double>>{
             {"F001", "拖车费", 200}, {"F002", "外出救援费", 150}, {"F003", "检测费", 100}, {"F004", "洗车费", 30}})
        insert(db, "qtfy", {"bh", "mc", "je", "bz"}, {u(bh), u(mc), je, QString()});
}

// Writes the sample vehicles to clda. The partner and staff codes are stored as given; nothing
// here creates the records they refer to.
void addVehicles(Database& db)
{
    struct Vehicle {
        const char* bh;
        const char* cph;
        double lc;
        const char* qcmc;
        // A bh from the car types, with qclx repeating that row's mc: C0005 has "05" and "五菱宏光
        // 1.5L".
        const char* qclxid;
        const char* qclx;
        const char* ys;
        const char* vin;
        const char* wlid;
        const char* wldw;
        const char* lxr;
        const char* dh;
        const char* gmrq;
    };
    const Vehicle vehicles[] = {
        {"C0001", "沪A12345", 35600, "朗逸", "01", "大众朗逸 1.5L", "白色", "LSVAB4187J2012345", "KH004", "张先生",
         "张先生", "13901762345", "2020-05-18"},
        {"C0002", "沪B67890", 82300, "英朗", "02", "别克英朗 1.5L", "银色", "LSGKB54H7JA067890", "KH005", "李女士",
         "李女士", "13817658899", "2018-09-02"},
        {"C0003", "沪D20581", 156000, "卡罗拉", "03", "丰田卡罗拉 1.2T", "黑色", "LFMAPE2C5H0205811", "KH002",
         "上海浦江出租汽车有限公司", "何经理", "021-58609911", "2017-03-11"},
        {"C0004", "沪D20582", 149800, "卡罗拉", "03", "丰田卡罗拉 1.2T", "黑色", "LFMAPE2C7H0205826", "KH002",
         "上海浦江出租汽车有限公司", "何经理", "021-58609911", "2017-03-11"},
        {"C0005", "沪C88123", 61200, "宏光", "05", "五菱宏光 1.5L", "白色", "LZWACAGA9K1881234", "KH001",
         "上海顺达物流有限公司", "黄主任", "021-54123388", "2019-07-20"},
    };
    // The value list has to follow the column list exactly. v.gmrq appears twice on purpose of
    // position: it fills gmrq and then djrq, so both columns get the same date.
    for (const Vehicle& v : vehicles)
        insert(db, "clda",
               {"bh", "cph", "lc", "qcmc", "qclxid", "qclx", "ys", "vin", "wlid", "wldw", "lxr", "dh", "gmrq", "djrq",
                "zyid", "zy"},
               {u(v.bh), u(v.cph), v.lc, u(v.qcmc), u(v.qclxid), u(v.qclx), u(v.ys), u(v.vin), u(v.wlid), u(v.wldw),
                u(v.lxr), u(v.dh), u(v.gmrq), u(v.gmrq), QStringLiteral("002"), QStringLiteral("李梅")});
}

// Vehicles carry car type codes, so the catalogues that define these codes are written first.
void fill(Database& db)
{
    addRepairCatalogues(db);
    addVehicles(db);
}

} // namespace RepairDemoData
