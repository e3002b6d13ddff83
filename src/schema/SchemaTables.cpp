/*
 * Describes in memory the tables of an account set and the single register table, as lists of
 * columns with type, default and nullability; no statement is run here. Small helpers each fix one
 * combination of those properties, and the table builders string them together in column order.
 * buildTables collects the results once, and the accessors at the end hand out references to that
 * one constant copy. findTable searches the same copies, so a pointer it returns and a reference
 * from an accessor mean the same object.
 */
#include "Schema.h"

#include <initializer_list>

// The tables of an account set and the register. Conventions:
// - numbers and flags are NOT NULL DEFAULT 0, so statements may add to stored values and inserts
//   may rely on the defaults (qxfp.xz stays nullable: NULL reads as not granted);
// - texts are nullable unless they are a key, the name of a master record, or the number, kind
//   and date of a document;
// - a table without a key of its own gets the identity `rid`, a name no statement uses;
// - a few names are left out on purpose because statements join two tables and name columns
//   without an alias: ywhz has no bh/txm/dw/bdw/sdw/bbz/sbz/sjs/sl, ywmx no rq, wxhz no
//   mc/xz/wxr/wxgymc, wxxmmx and wxfymx no rq/wldw/cph/zt/djlx, spda no mc.

namespace schema {
namespace {

// The four values of a Column are positional: name, type, default as an SQL literal, and whether
// NULL is refused. An empty third value means no default, which suits a key.
Column id(const char* name) { return {QString::fromUtf8(name), ColType::Id, {}, true}; }
Column text(const char* name) { return {QString::fromUtf8(name), ColType::Text, {}, false}; }
Column required(const char* name) { return {QString::fromUtf8(name), ColType::Text, {}, true}; }
// The literal goes in as SQL text, so a string brings its own single quotes, as in '99'. The
// column stays nullable: the default fills only an insert that leaves it out, and an explicit NULL
// is still stored.
Column textDefault(const char* name, const char* literal)
{
    return {QString::fromUtf8(name), ColType::Text, QString::fromUtf8(literal), false};
}
// The literal is a bare number here, without the quotes that textDefault needs.
Column integer(const char* name, const char* literal = "0")
{
    return {QString::fromUtf8(name), ColType::Int, QString::fromUtf8(literal), true};
}
Column smallInt(const char* name) { return {QString::fromUtf8(name), ColType::SmallInt, QStringLiteral("0"), true}; }
Column number(const char* name) { return {QString::fromUtf8(name), ColType::Float, QStringLiteral("0"), true}; }
Column flag(const char* name) { return {QString::fromUtf8(name), ColType::Flag, QStringLiteral("0"), true}; }
Column date(const char* name) { return {QString::fromUtf8(name), ColType::Date, {}, false}; }
Column requiredDate(const char* name) { return {QString::fromUtf8(name), ColType::Date, {}, true}; }
Column dateTime(const char* name) { return {QString::fromUtf8(name), ColType::DateTime, {}, false}; }

// Appends at the end in the order given, so callers alternate it with << to place other types
// between the texts.
void addTexts(QList<Column>& columns, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        columns << text(n);
}

Table documentHeader()
{
    Table t{QStringLiteral("ywhz"), {}, QStringLiteral("id")};
    // An alias of the table's own list: whatever is appended through c is in the t that is
    // returned.
    auto& c = t.columns;
    // dh is '' for the opening account balance (04) and a number for every other kind.
    c << id("id") << Column{QStringLiteral("dh"), ColType::Text, QStringLiteral("''"), true} << required("djlx")
      << requiredDate("rq");
    addTexts(c, {"wlid", "wldw", "ckid", "ck", "bmid", "bm", "jbrid", "jbr", "zdrid", "zdr"});
    c << flag("sh");
    addTexts(c, {"shrid", "shr"});
    c << flag("xz") << number("je");
    addTexts(c, {"yhzhid", "yhzh", "pjh", "bz", "ckid1", "ck1", "yhzhid1", "yhzh1"});
    for (const char* n : {"fkje", "fkje1", "fkje2", "fkje3", "skje", "skje1", "skje2", "skje3", "cgzr", "xszr",
                          "yfcd", "yscd", "yfkye", "yfkye1", "yskye", "yskye1", "wfkje", "wskje"})
        c << number(n);
    c << text("sppddh") << flag("gb");
    return t;
}

Table documentLine()
{
    Table t{QStringLiteral("ywmx"), {}, QStringLiteral("id")};
    auto& c = t.columns;
    // The views join a line to its header on dh and djlx together. Both are nullable here, and a
    // NULL in either never equals the header's value, so such a line would drop out of the join.
    c << id("id") << textDefault("dh", "''") << textDefault("djlx", "''") << text("djlxmc");
    addTexts(c, {"bh", "mc", "txm", "gg", "dw", "lxbm", "lxmc"});
    // zk starts at 100 while the other integers start at 0, so an insert that omits it stores 100.
    // Falling back to the helper's own default would change those rows.
    c << integer("sl") << number("dj") << number("hsdj") << integer("zk", "100") << integer("spsl")
      << number("je") << number("hsje") << number("se");
    c << text("bdw") << integer("bbz1") << integer("bbz") << text("sdw") << integer("sbz1") << integer("sbz")
      << integer("sjs") << textDefault("js", "''") << text("bz") << flag("xz");
    c << integer("sl1") << integer("sl2") << integer("dhsl") << flag("gb");
    c << text("cgddh") << text("xsddh") << text("cgdh") << date("cgrq") << text("xsdh") << date("xsrq")
      << text("djlx1");
    c << number("jsje") << number("wfkje") << number("wskje") << number("fkje") << number("skje");
    // ckid and ck exist in ywhz as well, so a statement joining the two tables has to qualify
    // them. The report views take them from the header.
    addTexts(c, {"wxdjlx", "wxdh", "xz1", "ckid", "ck"});
    c << number("spse");
    return t;
}

Table settings()
{
    Table t{QStringLiteral("xtpz"), {id("rid")}, QStringLiteral("rid")};
    auto& c = t.columns;
    for (const char* n : {"dwmc", "dwjc", "cz"})
        c << textDefault(n, "''");
    // The default is Chinese text and depends on textDefault decoding UTF-8; a Latin-1 conversion
    // would garble it.
    c << textDefault("cbhs", "'全月一次加权平均法'");
    for (const char* n : {"dz", "dh", "yb", "swdjh", "khyh", "khyhzh", "fzr"})
        c << textDefault(n, "''");
    c << smallInt("djxs") << smallInt("slxs");
    c << flag("jbr") << flag("bm") << flag("fkc") << flag("ackc");
    c << date("kzrq");
    return t;
}

Table retailSettings()
{
    Table t{QStringLiteral("pospz"), {id("rid")}, QStringLiteral("rid")};
    for (const char* n : {"wlid", "wldw", "ckid", "ck", "yhzhid", "yhzh"})
        t.columns << textDefault(n, "''");
    for (const char* n : {"dwxg", "ckxg", "yhxg", "slxg", "zkxg", "djxg", "thxg"})
        t.columns << flag(n);
    return t;
}

Table categoryTree(const char* name, bool codeIsKey)
{
    // spfl and wlfl refuse a duplicate code in their windows, so the code is their key; regions
    // and income/expense items accept one, so they get a surrogate key.
    Table t{QString::fromUtf8(name), {}, codeIsKey ? QStringLiteral("bm") : QStringLiteral("rid")};
    if (!codeIsKey)
        t.columns << id("rid");
    // All three codes are NOT NULL without a default, so an insert must supply each of them, for a
    // top-level entry too. Only flmc may be missing.
    t.columns << required("bm") << required("bjbm") << required("sjbm") << text("flmc");
    return t;
}

// Builds a table keyed by bh with text columns after it. The one text equal to nameColumn becomes
// NOT NULL: for wldw with "mc", mc is required and jc stays nullable. With nullptr every text is
// nullable. Columns of other types are appended by the caller.
Table codeTable(const char* name, std::initializer_list<const char*> texts, const char* nameColumn)
{
    Table t{QString::fromUtf8(name), {required("bh")}, QStringLiteral("bh")};
    // qstrcmp compares the characters; comparing the pointers would not reliably match two equal
    // literals.
    for (const char* n : texts)
        t.columns << (nameColumn && qstrcmp(n, nameColumn) == 0 ? required(n) : text(n));
    return t;
}

Table handoverChecklist()
{
    Table t{QStringLiteral("qczk"), {id("rid"), required("dh")}, QStringLiteral("rid")};
    // Tick columns "siit": section s, item ii, state t (1 intact, 2 partly damaged, 3 missing,
    // 4 completely damaged).
    const int itemsPerSection[] = {11, 12, 11, 12, 11};
    // The item is padded to two digits, so section 2, item 7, state 3 gives "2073". The sections
    // hold 57 items, which with four states makes 228 columns. Each name has four digits and
    // cannot clash with the names 1 to 15 below. Changing a count or the padding changes stored
    // column names.
    for (int s = 1; s <= 5; ++s)
        for (int item = 1; item <= itemsPerSection[s - 1]; ++item)
            for (int state = 1; state <= 4; ++state)
                t.columns << Column{QStringLiteral("%1%2%3").arg(s).arg(item, 2, 10, QLatin1Char('0')).arg(state),
                                    ColType::Flag, QStringLiteral("0"), true};
    // These names are digits alone, like the tick columns: a statement must quote them, since an
    // unquoted 7 is the number 7 and not the column.
    for (int n = 1; n <= 15; ++n)
        t.columns << Column{QString::number(n), ColType::Text, QStringLiteral("''"), false};
    return t;
}

QList<Table> buildTables()
{
    QList<Table> tables;
    tables << documentHeader() << documentLine() << settings() << retailSettings();

    tables << Table{QStringLiteral("users"),
                    {required("bm"), required("name"), textDefault("password", "''")},
                    QStringLiteral("bm")};
    tables << Table{QStringLiteral("qxmx"), {required("bm"), required("qxmc"), required("sjbm")}, QStringLiteral("bm")};
    // id holds the code of a right and xmid the operator, so id repeats across operators and rid
    // is the key. xz is written out because flag() would make it NOT NULL with default 0 and lose
    // the NULL state.
    tables << Table{QStringLiteral("qxfp"),
                    {id("rid"), required("id"), required("xmid"), text("qxmx"),
                     Column{QStringLiteral("xz"), ColType::Flag, {}, false}},
                    QStringLiteral("rid")};
    // id is written out because integer() would add a default of 0, and as a key that value could
    // serve only one row.
    tables << Table{QStringLiteral("sjlog"),
                    {Column{QStringLiteral("id"), ColType::Int, {}, true}, text("czy"), text("title"), dateTime("rq")},
                    QStringLiteral("id")};
    // id is an ordinary number here, not the key; the unique index on tbname and bh keeps a column
    // from appearing twice in one format. check is a reserved word in SQL and needs quoting.
    tables << Table{QStringLiteral("xsgs"),
                    {id("rid"), required("tbname"), integer("id"), required("bh"), text("name"), text("caption"),
                     flag("check")},
                    QStringLiteral("rid")};
    tables << Table{QStringLiteral("report"),
                    {id("rid"), integer("id"), required("form"), text("reportname"),
                     Column{QStringLiteral("report"), ColType::Blob, {}, false}},
                    QStringLiteral("rid")};

    // Some copies onto ywmx change name: spmc becomes mc there, and bbz and sbz become bbz1 and
    // sbz1. A column renamed here must be renamed in the references too.
    Table goods{QStringLiteral("spda"), {required("bh"), required("spmc"), text("gg"), text("dw"), text("sdw"),
                                         integer("sbz"), text("bdw"), integer("bbz"), number("cbdj"), number("xsdj"),
                                         text("lxbm"), text("lxmc"), text("txm"), integer("maxkc"), integer("minkc"),
                                         text("bz")},
                QStringLiteral("bh")};
    tables << goods;
    tables << categoryTree("spfl", true) << categoryTree("wlfl", true) << categoryTree("dxfl", false)
           << categoryTree("szfl", false);

    Table partners = codeTable("wldw", {"mc", "jc", "lxbm", "lxmc", "sx", "jbrbh", "jbr", "lxr", "fax", "tel", "email"},
                               "mc");
    partners.columns << number("xyed");
    addTexts(partners.columns, {"dxbm", "dxfl", "dz", "bz"});
    tables << partners;

    tables << codeTable("ckda", {"mc", "bz"}, "mc") << codeTable("bmda", {"mc", "bz"}, "mc")
           << codeTable("zyda", {"xm", "xb", "bmbh", "bmmc", "bz"}, "xm") << codeTable("yhzh", {"mc", "bz"}, "mc");
    tables << Table{QStringLiteral("dw"), {required("mc")}, QStringLiteral("mc")};

    // An insert that names neither djlx nor zt creates an order of kind 99 in the state 待修
    // (awaiting repair). The key is id; the number dh is kept unique by its own index.
    Table order{QStringLiteral("wxhz"), {}, QStringLiteral("id")};
    order.columns << id("id") << required("dh") << textDefault("djlx", "'99'")
                  << requiredDate("rq") << textDefault("zt", "'待修'") << flag("fx")
                  << dateTime("jsrq") << date("wgrq") << number("je");
    addTexts(order.columns, {"bh", "cph", "wlid", "wldw", "lxrid", "lxr", "tel", "dz", "qcmc", "qclxid", "qclx", "fdjh",
                             "cjh", "dph", "vin", "ys"});
    order.columns << number("lc");
    addTexts(order.columns, {"ybyl", "sxr", "jbrid", "jbr", "bmid", "bm", "gcsid", "gcs", "wxlxid", "wxlx", "bz", "zdrid",
                             "zdr"});
    tables << order;

    // This table, wxxmmx and wxfymx hold the order's number in dh and have only rid as key, so one
    // order can own many rows in each.
    tables << Table{QStringLiteral("wxgzmx"), {id("rid"), text("dh"), text("bh"), text("mc")}, QStringLiteral("rid")};
    Table labour{QStringLiteral("wxxmmx"), {id("rid")}, QStringLiteral("rid")};
    addTexts(labour.columns, {"dh", "bh", "mc", "wxgyid", "wxgymc"});
    // xz is a text here, with 维修 as default, whereas in ywhz, ywmx and qxfp the same name is a
    // flag. Code shared between these tables must not treat them alike.
    labour.columns << textDefault("xz", "'维修'") << number("gs") << number("dj") << number("je");
    addTexts(labour.columns, {"wxrid", "wxr", "bmid", "bm", "jyyid", "jyy"});
    labour.columns << date("pgrq") << date("yjwgrq") << date("wgrq");
    tables << labour;
    tables << Table{QStringLiteral("wxfymx"), {id("rid"), text("dh"), text("bh"), text("mc"), number("je")},
                    QStringLiteral("rid")};
    tables << handoverChecklist();

    Table vehicle{QStringLiteral("clda"), {required("bh"), text("cph"), number("lc")}, QStringLiteral("bh")};
    // dh in this table is a telephone, copied to tel of the work order, and not a document number
    // as in the other tables that join on it.
    addTexts(vehicle.columns, {"qcmc", "qclxid", "qclx", "ys", "fdjh", "cjh", "dph", "wlid", "wldw", "lxrid", "lxr", "dh",
                               "dz", "ccbh"});
    vehicle.columns << date("ccrq") << date("gmrq") << text("zyid") << text("zy") << number("gmje") << text("sbdwid")
                    << text("sbdw") << text("vin") << date("sr") << date("nsrq") << date("jsrq") << date("bxksrq")
                    << date("bxjsrq") << date("djrq") << text("bz");
    tables << vehicle;

    // No name column is passed, so mc may be NULL in these tables, unlike in ckda or bmda.
    tables << codeTable("qclx", {"mc", "cj"}, nullptr) << codeTable("wxgy", {"mc"}, nullptr)
           << codeTable("wxlx", {"mc", "bz"}, nullptr);
    Table items = codeTable("wxxm", {"mc"}, nullptr);
    items.columns << number("gs") << number("gsdj") << text("wxgyid") << text("wxgymc") << text("bz");
    tables << items;
    tables << codeTable("wxgz", {"mc", "bz"}, nullptr);
    Table fees = codeTable("qtfy", {"mc"}, nullptr);
    fees.columns << number("je") << text("bz");
    tables << fees;
    return tables;
}

} // namespace

const QList<Table>& accountSetTables()
{
    // Built on the first call and kept until the program ends, so references and pointers into the
    // list stay valid.
    static const QList<Table> tables = buildTables();
    return tables;
}

// Kept out of accountSetTables, so a loop over that list does not meet it; findTable looks here
// separately.
const Table& registerTable()
{
    static const Table table{QStringLiteral("qxqp_ztmc"),
                             {Column{QStringLiteral("id"), ColType::Int, {}, true}, required("code"), text("ztmc")},
                             QStringLiteral("id")};
    return table;
}

// The comparison is exact and case-sensitive. An unknown name, which includes the names of the
// report views, gives nullptr, so callers must test the result.
const Table* findTable(const QString& name)
{
    // t has to be a reference: its address is returned, and a copy would be gone after the loop.
    for (const Table& t : accountSetTables())
        if (t.name == name)
            return &t;
    if (registerTable().name == name)
        return &registerTable();
    return nullptr;
}

} // namespace schema
