#include "SchemaReferences.h"

#include <QRegularExpression>

namespace schema {
namespace {

// A name copied beside its code: taken from the record when a save stores the code, and kept in
// step by the record's own save.
CopyColumn name(const char* column, const char* source)
{
    return {QString::fromLatin1(column), QString::fromLatin1(source)};
}

// A copy that says what a figure means; `carried` when the record's save keeps it in step.
CopyColumn compared(const char* column, const char* source, bool carried = false)
{
    return {QString::fromLatin1(column), QString::fromLatin1(source), true, carried};
}

Reference ref(const char* table, const char* column, const char* master, const char* key, const char* caption,
              QList<CopyColumn> copies = {}, ReferenceRows rows = ReferenceRows::All)
{
    return {QString::fromLatin1(table), QString::fromLatin1(column), QString::fromLatin1(master),
            QString::fromLatin1(key), QString::fromUtf8(caption), std::move(copies), rows, true};
}

Reference partner(const char* table, const char* column, const char* copy)
{
    return ref(table, column, "wldw", "bh", "往来单位", {name(copy, "mc")});
}
Reference warehouse(const char* table, const char* column, const char* copy)
{
    return ref(table, column, "ckda", "bh", "仓库", {name(copy, "mc")});
}
Reference department(const char* table, const char* column, const char* copy)
{
    return ref(table, column, "bmda", "bh", "部门", {name(copy, "mc")});
}
Reference employee(const char* table, const char* column, const char* copy)
{
    return ref(table, column, "zyda", "bh", "职员", {name(copy, "xm")});
}
Reference account(const char* table, const char* column, const char* copy)
{
    return ref(table, column, "yhzh", "bh", "银行帐户", {name(copy, "mc")});
}
Reference operatorOf(const char* table, const char* column)
{
    // The maker's and auditor's names stay as they logged in.
    return ref(table, column, "users", "bm", "用户");
}

QList<Reference> build()
{
    QList<Reference> r;

    // Documents.
    r << partner("ywhz", "wlid", "wldw") << warehouse("ywhz", "ckid", "ck") << warehouse("ywhz", "ckid1", "ck1")
      << department("ywhz", "bmid", "bm") << employee("ywhz", "jbrid", "jbr") << account("ywhz", "yhzhid", "yhzh")
      << account("ywhz", "yhzhid1", "yhzh1") << operatorOf("ywhz", "zdrid") << operatorOf("ywhz", "shrid");

    r << ref("ywmx", "bh", "spda", "bh", "商品",
             {compared("dw", "dw", true), compared("bdw", "bdw"), compared("bbz1", "bbz"), compared("sdw", "sdw"),
              compared("sbz1", "sbz"), name("mc", "spmc"), name("txm", "txm"), name("gg", "gg"),
              name("lxbm", "lxbm"), name("lxmc", "lxmc")},
             ReferenceRows::GoodsLines)
      << ref("ywmx", "bh", "szfl", "bm", "收支项目", {name("mc", "flmc")}, ReferenceRows::ItemLines)
      << warehouse("ywmx", "ckid", "ck");
    // The goods' category as the goods carried it onto the line: checked with the goods, its name
    // kept in step by the category's save.
    Reference lineCategory = ref("ywmx", "lxbm", "spfl", "bm", "商品分类", {name("lxmc", "flmc")},
                                 ReferenceRows::GoodsLines);
    lineCategory.held = false;
    r << lineCategory;

    // An open work order takes its vehicle as the vehicle file holds it, and the vehicle file's
    // save carries its changes onto every open order (the order keeps its contact's code).
    QList<CopyColumn> vehicle;
    for (const auto& [column, source] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cph", "cph"}, {"wlid", "wlid"}, {"wldw", "wldw"}, {"lxr", "lxr"}, {"tel", "dh"}, {"dz", "dz"},
             {"qcmc", "qcmc"}, {"qclxid", "qclxid"}, {"qclx", "qclx"}, {"fdjh", "fdjh"}, {"cjh", "cjh"},
             {"dph", "dph"}, {"vin", "vin"}, {"ys", "ys"}, {"lc", "lc"}})
        vehicle << name(column, source);
    r << ref("wxhz", "bh", "clda", "bh", "车辆", vehicle, ReferenceRows::OpenOrders) << partner("wxhz", "wlid", "wldw")
      << ref("wxhz", "qclxid", "qclx", "bh", "汽车类型", {name("qclx", "mc")}) << employee("wxhz", "jbrid", "jbr")
      << employee("wxhz", "gcsid", "gcs") << department("wxhz", "bmid", "bm")
      << ref("wxhz", "wxlxid", "wxlx", "bh", "维修类型", {name("wxlx", "mc")}) << operatorOf("wxhz", "zdrid");

    r << ref("wxgzmx", "bh", "wxgz", "bh", "维修故障", {name("mc", "mc")});
    // A labour line's process is its own once put on the line; a new process of the item reaches
    // the lines that still carry the item's old one.
    CopyColumn process = name("wxgyid", "wxgyid");
    CopyColumn processName = name("wxgymc", "wxgymc");
    process.taken = processName.taken = false;
    r << ref("wxxmmx", "bh", "wxxm", "bh", "维修项目", {name("mc", "mc"), process, processName})
      << ref("wxxmmx", "wxgyid", "wxgy", "bh", "维修工艺", {name("wxgymc", "mc")})
      << employee("wxxmmx", "wxrid", "wxr") << employee("wxxmmx", "jyyid", "jyy")
      << department("wxxmmx", "bmid", "bm");
    r << ref("wxfymx", "bh", "qtfy", "bh", "其他费用", {name("mc", "mc")});

    // Settings.
    r << partner("pospz", "wlid", "wldw") << warehouse("pospz", "ckid", "ck") << account("pospz", "yhzhid", "yhzh");
    // An operator's rights: a row per right of the catalogue (its code in id) and operator (xmid).
    r << operatorOf("qxfp", "xmid") << ref("qxfp", "id", "qxmx", "bm", "权限", {name("qxmx", "qxmc")});

    // Master records.
    r << ref("spda", "lxbm", "spfl", "bm", "商品分类", {name("lxmc", "flmc")});
    r << ref("wldw", "lxbm", "wlfl", "bm", "往来单位分类", {name("lxmc", "flmc")}) << employee("wldw", "jbrbh", "jbr")
      << ref("wldw", "dxbm", "dxfl", "bm", "地区", {name("dxfl", "flmc")});
    r << department("zyda", "bmbh", "bmmc");
    r << ref("clda", "qclxid", "qclx", "bh", "汽车类型", {name("qclx", "mc")}) << partner("clda", "wlid", "wldw")
      << employee("clda", "zyid", "zy") << partner("clda", "sbdwid", "sbdw");
    r << ref("wxxm", "wxgyid", "wxgy", "bh", "维修工艺", {name("wxgymc", "mc")});

    return r;
}

QList<PlainCodeColumn> buildPlain()
{
    const auto plain = [](const char* table, const char* column, const char* reason) {
        return PlainCodeColumn{QString::fromLatin1(table), QString::fromLatin1(column), QString::fromUtf8(reason)};
    };
    return {
        plain("ywhz", "dh", "the document's own number"),
        plain("ywhz", "sppddh", "the stock-taking sheet a gain or loss comes from, held by the sheet's generation"),
        plain("ywmx", "dh", "the number of the line's own document"),
        plain("ywmx", "cgddh", "the order a receipt line is drawn from, held by the order's progress"),
        plain("ywmx", "xsddh", "the order a delivery line is drawn from, held by the order's progress"),
        plain("ywmx", "cgdh", "the receipt or return a payment line settles, held by the settlement"),
        plain("ywmx", "xsdh", "the delivery or return a collection line settles, held by the settlement"),
        plain("ywmx", "wxdh", "the work order a requisition line belongs to, held by the requisition"),
        plain("xtpz", "dh", "the company's telephone"),
        plain("qxmx", "sjbm", "the catalogue of rights is the program's own tree"),
        plain("xsgs", "bh", "a column of a display format"),
        plain("spfl", "bjbm", "the category's own code within its parent"),
        plain("spfl", "sjbm", "the parent within the category's own tree"),
        plain("wlfl", "bjbm", "the category's own code within its parent"),
        plain("wlfl", "sjbm", "the parent within the category's own tree"),
        plain("dxfl", "bm", "the region's own code"),
        plain("dxfl", "bjbm", "the region's own code within its parent"),
        plain("dxfl", "sjbm", "the parent within the regions' own tree"),
        plain("szfl", "bm", "the item's own code"),
        plain("szfl", "bjbm", "the item's own code within its parent"),
        plain("szfl", "sjbm", "the parent within the items' own tree"),
        plain("wxhz", "dh", "the order's own number"),
        plain("wxhz", "lxrid", "a contact's code that no window sets"),
        plain("wxgzmx", "dh", "the number of the line's own work order"),
        plain("wxxmmx", "dh", "the number of the line's own work order"),
        plain("wxfymx", "dh", "the number of the line's own work order"),
        plain("qczk", "dh", "the number of the checklist's own work order"),
        plain("clda", "lxrid", "a contact's code that no window sets"),
        plain("clda", "dh", "the owner's telephone"),
        plain("clda", "ccbh", "the vehicle's factory number"),
    };
}

} // namespace

const QList<Reference>& references()
{
    static const QList<Reference> all = build();
    return all;
}

const QList<PlainCodeColumn>& plainCodeColumns()
{
    static const QList<PlainCodeColumn> all = buildPlain();
    return all;
}

bool readsLikeCode(const QString& column)
{
    static const QRegularExpression shape(QStringLiteral("^[a-z]*(id|bh|bm|dh)[0-9]?$"));
    return shape.match(column).hasMatch();
}

} // namespace schema
