/*
 * Turns the rows of `xsgs` into column titles and visibility, and supplies the number picture of
 * unit prices. Modules register starting rows in memory, WriteRegisteredDisplayFormats stores
 * them, and ApplyDisplayFormat reads them back by key in `id` order and hands each to
 * ApplyDisplayFormatRow. The group prefix is added when a title is applied, not when the rows are
 * written, so the stored captions do without it. A key also leads to its window's class, and from
 * there to the grid of an existing window.
 */
#include "DisplayFormats.h"

#include "Database.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <map>

namespace {
// The group each column of the two book-stock windows belongs to, drawn over its title.
QString groupOf(const QString& key, const QString& field)
{
    static const QHash<QString, QString> summary{
        {QStringLiteral("qcsl"), QStringLiteral("期初结余")},   {QStringLiteral("qcje"), QStringLiteral("期初结余")},
        {QStringLiteral("bqsrsl"), QStringLiteral("本期收入")}, {QStringLiteral("bqsrje"), QStringLiteral("本期收入")},
        {QStringLiteral("bqfcsl"), QStringLiteral("本期发出")}, {QStringLiteral("bqfcje"), QStringLiteral("本期发出")},
        {QStringLiteral("qmjcsl"), QStringLiteral("期末结存")}, {QStringLiteral("qmjcje"), QStringLiteral("期末结存")}};
    static const QHash<QString, QString> ledger{
        {QStringLiteral("srsl"), QStringLiteral("收入")}, {QStringLiteral("srdj"), QStringLiteral("收入")},
        {QStringLiteral("srje"), QStringLiteral("收入")}, {QStringLiteral("fcsl"), QStringLiteral("发出")},
        {QStringLiteral("fcdj"), QStringLiteral("发出")}, {QStringLiteral("fcje"), QStringLiteral("发出")},
        {QStringLiteral("jcsl"), QStringLiteral("结存")}, {QStringLiteral("jcdj"), QStringLiteral("结存")},
        {QStringLiteral("jcje"), QStringLiteral("结存")}};
    // Only these two keys have groups. Another key, or a field outside the tables, gives an empty
    // group, and the title stays the plain caption.
    if (key == QLatin1String("zmkchzb"))
        return summary.value(field.toLower());
    if (key == QLatin1String("zmkcmxb"))
        return ledger.value(field.toLower());
    return {};
}

std::map<QString, QList<DisplayFormatColumn>>& registered()
{
    static std::map<QString, QList<DisplayFormatColumn>> formats;
    return formats;
}
} // namespace

QString DisplayFormatTitle(const QString& key, const QString& field, const QString& caption, bool shown)
{
    // The field is trimmed here and lower-cased in groupOf, so " QCSL " finds the group of `qcsl`.
    // A hidden column keeps the bare caption.
    const QString group = shown ? groupOf(key, field.trimmed()) : QString();
    return group.isEmpty() ? caption : group + QLatin1Char('|') + caption;
}

bool ApplyDisplayFormatRow(const QString& key, Grid* grid, const QString& field, const QString& caption, bool shown)
{
    GridColumn* column = grid ? grid->column(field.trimmed()) : nullptr;
    if (!column)
        return false;
    column->visible = shown;
    column->title = DisplayFormatTitle(key, field, caption, shown);
    return true;
}

void ApplyDisplayFormat(const QString& key, Grid* grid)
{
    // Without a grid or an open connection the columns keep what the window gave them.
    if (!grid || !dm || !dm->ADOConnection1->isOpen())
        return;
    QSqlQuery rows = dm->ADOConnection1->run(
        QStringLiteral("select bh, caption, \"check\" from xsgs where tbname = :key order by id"), {{"key", key}});
    while (rows.next()) {
        // The flag may arrive as text or as a number. "1", " 1 " and "True" show the column; "0",
        // an empty text, NULL and other words hide it.
        const QVariant check = rows.value(2);
        const bool shown = check.typeId() == QMetaType::QString
            ? (check.toString().trimmed().toDouble() != 0 || check.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            : check.toDouble() != 0;
        // A row naming no column of the grid is passed over; the rest of the key still applies.
        ApplyDisplayFormatRow(key, grid, rows.value(0).toString(), rows.value(1).toString(), shown);
    }
    // The result set is released first; the grid is then updated once for all rows, not once per
    // column.
    rows.finish();
    grid->applyColumns();
}

QString PriceDisplayFormat()
{
    // The settings' money picture less its currency sign: "￥#,##0.00" -> "#,##0.00".
    // Asked for every cell a grid shows: no pattern is built for it.
    const QString& money = G.MoneyFormat;
    // The picture starts at the first digit placeholder, so the length of the sign does not
    // matter. A format with neither `#` nor `0` gives an empty picture.
    for (qsizetype i = 0; i < money.size(); ++i)
        if (money.at(i) == QLatin1Char('#') || money.at(i) == QLatin1Char('0'))
            return money.mid(i);
    return {};
}

bool IsPriceField(const QString& field)
{
    // Entries must be in lower case: the field is trimmed and lower-cased before the lookup, so
    // one in capitals would never match.
    static const QSet<QString> prices{QStringLiteral("dj"),   QStringLiteral("hsdj"), QStringLiteral("cbdj"),
                                      QStringLiteral("xsdj"), QStringLiteral("gsdj"), QStringLiteral("srdj"),
                                      QStringLiteral("fcdj"), QStringLiteral("jcdj")};
    return prices.contains(field.trimmed().toLower());
}

QString DefaultFieldPicture(const QString& field)
{
    return IsPriceField(field) ? PriceDisplayFormat() : QString();
}

QString DisplayFormatWindowClass(const QString& key)
{
    // Keys whose class is not simply "Tfrm_" plus the key. A new window of that sort needs an
    // entry here, or DisplayFormatGrid looks for the wrong class.
    static const QHash<QString, QString> exceptions{{QStringLiteral("kcqcd"), QStringLiteral("Tfrm_kcqc")},
                                                    {QStringLiteral("kcqcdlb"), QStringLiteral("Tfrm_kcqclb")},
                                                    {QStringLiteral("ysqcdlb"), QStringLiteral("Tfrm_ysqclb")},
                                                    {QStringLiteral("yfqcdlb"), QStringLiteral("Tfrm_yfqclb")}};
    return exceptions.value(key, QStringLiteral("Tfrm_") + key);
}

Grid* DisplayFormatGrid(const QString& key)
{
    if (key.isEmpty())
        return nullptr;
    // Only a window that exists: the dialog never makes one.
    QWidget* window = WindowRegistry::detail::slot(DisplayFormatWindowClass(key)).data();
    return window ? window->findChild<Grid*>(QStringLiteral("DBGridEh1")) : nullptr;
}

QList<DisplayFormatColumn> DisplayFormatColumns(const QString& spec)
{
    QList<DisplayFormatColumn> columns;
    // Parts are split at a comma followed by a blank, and each part at its first blank: "bh 编号, mc
    // 商品名称" gives `bh` with 编号 and `mc` with 商品名称. Further blanks stay in the title.
    for (const QString& part : spec.split(QStringLiteral(", "), Qt::SkipEmptyParts))
        columns << DisplayFormatColumn{part.section(QLatin1Char(' '), 0, 0), part.section(QLatin1Char(' '), 1)};
    return columns;
}

QString GoodsLineDisplayColumns()
{
    return QStringLiteral("bh 编号, mc 商品名称, txm 条形码, gg 规格, dw 单位, sl 数量, js 件数, dj 不含税单价, "
                          "hsdj 含税单价, spsl 税率%, zk 扣率%, je 不含税金额, hsje 含税金额, se 税额, bz 备注");
}

void RegisterDisplayFormat(const QString& key, const QList<DisplayFormatColumn>& columns)
{
    registered()[key] = columns;
}

void WriteRegisteredDisplayFormats(Database& db)
{
    for (const auto& [key, columns] : registered()) {
        // Old rows of the key go first, so running the step again replaces them and does not
        // double them. Ids restart at 1 for each key and carry the column order that
        // ApplyDisplayFormat sorts by.
        db.exec(QStringLiteral("delete from xsgs where tbname = :key"), {{"key", key}});
        int id = 0;
        for (const DisplayFormatColumn& c : columns)
            db.exec(QStringLiteral("insert into xsgs (tbname, id, bh, name, caption, \"check\") "
                                   "values (:key, :id, :bh, :name, :caption, 1)"),
                    {{"key", key}, {"id", ++id}, {"bh", c.field}, {"name", c.title}, {"caption", c.title}});
    }
}
