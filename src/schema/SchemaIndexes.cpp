#include "Schema.h"

// Indexes of an account set. Besides the keys: the uniqueness of document numbers, and what the
// stock, cost, balance and ledger sums, the document loads and the pickers filter on.

namespace schema {
namespace {

Index plain(const char* name, const char* table, QStringList columns)
{
    return {QString::fromUtf8(name), QString::fromUtf8(table), std::move(columns), false, {}};
}

Index unique(const char* name, const char* table, QStringList columns, const char* where = "")
{
    return {QString::fromUtf8(name), QString::fromUtf8(table), std::move(columns), true, QString::fromUtf8(where)};
}

QList<Index> buildIndexes()
{
    const QString lineRef = QLatin1Char('(') + orderLineReference() + QLatin1Char(')');
    return {
        // One number per kind; the opening account balance (04) carries none. Kinds 20 and 26
        // share a prefix and may carry the same number.
        unique("uq_ywhz_djlx_dh", "ywhz", {"djlx", "dh"}, "djlx <> '04'"),
        // The stock sums join lines to headers by number and kind and read both warehouses: all of
        // it from the indexes, the line's goods, number, kind and quantity from ix_ywmx_bh (or, by
        // barcode, ix_ywmx_txm).
        plain("ix_ywhz_dh", "ywhz", {"dh", "djlx", "ckid", "ckid1"}),
        plain("ix_ywhz_djlx_rq", "ywhz", {"djlx", "rq"}),
        plain("ix_ywhz_wlid_djlx", "ywhz", {"wlid", "djlx"}),
        plain("ix_ywhz_ckid_djlx", "ywhz", {"ckid", "djlx"}),
        plain("ix_ywhz_ckid1", "ywhz", {"ckid1", "djlx"}),
        plain("ix_ywhz_yhzhid_djlx", "ywhz", {"yhzhid", "djlx"}),
        plain("ix_ywhz_yhzhid1", "ywhz", {"yhzhid1"}),
        plain("ix_ywhz_sppddh", "ywhz", {"sppddh"}),
        plain("ix_ywhz_pjh_djlx", "ywhz", {"pjh", "djlx"}),
        plain("ix_ywhz_zdrid", "ywhz", {"zdrid"}),

        plain("ix_ywmx_dh_djlx", "ywmx", {"dh", "djlx"}),
        plain("ix_ywmx_bh", "ywmx", {"bh", "dh", "djlx", "sl"}),
        plain("ix_ywmx_djlx_bh", "ywmx", {"djlx", "bh"}),
        plain("ix_ywmx_txm", "ywmx", {"txm", "dh", "djlx", "sl"}),
        plain("ix_ywmx_wxdjlx_wxdh", "ywmx", {"wxdjlx", "wxdh"}),
        plain("ix_ywmx_cgddh", "ywmx", {"cgddh"}),
        plain("ix_ywmx_xsddh", "ywmx", {"xsddh"}),
        plain("ix_ywmx_djlx_cgdh", "ywmx", {"djlx", "cgdh"}),
        plain("ix_ywmx_djlx_xsdh", "ywmx", {"djlx", "xsdh"}),
        plain("ix_ywmx_order_line", "ywmx", {lineRef}),

        plain("ix_qxfp_xmid_id", "qxfp", {"xmid", "id"}),
        plain("ix_sjlog_rq", "sjlog", {"rq"}),
        plain("ix_sjlog_czy", "sjlog", {"czy"}),
        plain("ix_xsgs_tbname_id", "xsgs", {"tbname", "id"}),
        unique("uq_xsgs_tbname_bh", "xsgs", {"tbname", "bh"}),
        plain("ix_report_form_id", "report", {"form", "id"}),

        plain("ix_spda_lxbm", "spda", {"lxbm"}),
        plain("ix_spda_txm", "spda", {"txm"}),
        plain("ix_spfl_sjbm", "spfl", {"sjbm"}),
        plain("ix_wlfl_sjbm", "wlfl", {"sjbm"}),
        plain("ix_dxfl_sjbm", "dxfl", {"sjbm"}),
        plain("ix_dxfl_bm", "dxfl", {"bm"}),
        plain("ix_szfl_sjbm", "szfl", {"sjbm"}),
        plain("ix_szfl_bm", "szfl", {"bm"}),
        plain("ix_wldw_lxbm", "wldw", {"lxbm"}),
        plain("ix_wldw_sx", "wldw", {"sx"}),

        unique("uq_wxhz_dh", "wxhz", {"dh"}),
        plain("ix_wxhz_zt_rq", "wxhz", {"zt", "rq"}),
        plain("ix_wxhz_rq", "wxhz", {"rq"}),
        plain("ix_wxhz_bh", "wxhz", {"bh"}),
        plain("ix_wxhz_wlid", "wxhz", {"wlid"}),
        plain("ix_wxgzmx_dh", "wxgzmx", {"dh"}),
        plain("ix_wxgzmx_bh", "wxgzmx", {"bh"}),
        plain("ix_wxxmmx_dh", "wxxmmx", {"dh"}),
        plain("ix_wxxmmx_bh", "wxxmmx", {"bh"}),
        plain("ix_wxxmmx_wxgyid", "wxxmmx", {"wxgyid"}),
        plain("ix_wxfymx_dh", "wxfymx", {"dh"}),
        plain("ix_wxfymx_bh", "wxfymx", {"bh"}),
        unique("uq_qczk_dh", "qczk", {"dh"}),
        plain("ix_clda_cph", "clda", {"cph"}),
        plain("ix_clda_qclxid", "clda", {"qclxid"}),
        plain("ix_clda_wlid", "clda", {"wlid"}),
    };
}

} // namespace

QString orderLineReference()
{
    return QStringLiteral("dh || CAST(id AS TEXT)");
}

const QList<Index>& accountSetIndexes()
{
    static const QList<Index> indexes = buildIndexes();
    return indexes;
}

} // namespace schema
