#pragma once
#include <QList>
#include <QString>

class Database;
class Grid;

// Grid display formats: per window key, one stored row per column of the window's main grid
// (field name, descriptive name, title, shown or not).
struct DisplayFormatColumn {
    QString field;
    QString title;
};

// Applies the stored layout of the key to the grid: titles and visibility of the columns it names,
// in the rows' order. A row naming a field the grid does not have is skipped and the rest still
// apply. Every window with a format key calls it when it is shown.
void ApplyDisplayFormat(const QString& key, Grid* grid);

// Applies one row: the column of the field (blanks around it ignored) is shown or hidden and takes
// the title as stored; the book-stock keys put their group in front of a shown column's title.
// False when the grid has no such column. The caller shows the change with grid->applyColumns().
bool ApplyDisplayFormatRow(const QString& key, Grid* grid, const QString& field, const QString& caption, bool shown);

// The title a column of a key shows: the caption, with the group prefix of the book-stock
// summary and ledger ("期初结余|数量") when the column is shown.
QString DisplayFormatTitle(const QString& key, const QString& field, const QString& caption, bool shown);

// The picture of unit prices in the grids whose window sets none (lists, reports, pickers, the
// repair and retail lines): the price decimals of the settings with thousands separators
// ("#,##0.00" for two), as `MoneyFormat` without its currency sign; empty while the settings give
// no valid number of decimals. Document windows give their price columns `MoneyFormat` itself.
QString PriceDisplayFormat();
// Whether a grid field holds a unit price: `dj`, `hsdj`, the goods' `cbdj` and `xsdj`, the repair
// items' `gsdj` and the stock ledger's `srdj`, `fcdj`, `jcdj`.
bool IsPriceField(const QString& field);
// The default picture of a grid field (QueryModel::setDefaultPicture): the price picture for a
// unit price, none for the rest.
QString DefaultFieldPicture(const QString& field);

// The window class whose main grid a key governs ("cgdlb" -> "Tfrm_cgdlb", "kcqcd" -> "Tfrm_kcqc").
QString DisplayFormatWindowClass(const QString& key);
// The main grid (DBGridEh1) of the key's window when that window exists; nullptr otherwise.
Grid* DisplayFormatGrid(const QString& key);

// Registers the starting rows of a key (written into the template account set): one row per
// column, in grid order, every column shown. Called from a folder's module function; a key
// registered again takes the later columns.
void RegisterDisplayFormat(const QString& key, const QList<DisplayFormatColumn>& columns);
// "field 标题, field 标题, ...": a grid's columns in order, as the modules write them.
QList<DisplayFormatColumn> DisplayFormatColumns(const QString& spec);
// The goods columns of a document's line grid in that form.
QString GoodsLineDisplayColumns();
// The template step that writes the registered rows (CommonModule registers it).
void WriteRegisteredDisplayFormats(Database& db);
