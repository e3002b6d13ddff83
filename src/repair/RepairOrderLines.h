#pragma once
#include <QString>
#include <QStringList>

class Database;
class Query;
struct RepairOrderSets;

// Line entry of a repair work order's four lists, on the datasets of RepairOrderSets: filling a
// line from its catalogue, the typed value cells and the nature columns. Every routine works on
// the current line of the list's dataset and leaves it unposted.

enum class RepairLineList { Faults, Labour, Materials, Fees };

// The catalogue behind a list: its QuickLookup kind, its quick and browse pickers, and what Enter
// on a line without a code says.
struct RepairLineCatalogue {
    QString lookupKind;
    QString quickPicker;
    QString browsePicker;
    QString emptyCodeMessage;
};
const RepairLineCatalogue& RepairLineCatalogueOf(RepairLineList list);

// Writes the catalogue entry on which `entry` stands (the lookup result dm->ado_xmcx, or a
// picker's row) into the current line, stamped with the order number:
//   faults:    dh, bh, mc
//   labour:    dh, bh, mc, wxgyid, wxgymc, xz "维修", gs, dj := gsdj, je := gs × dj
//   materials: dh/djlx/djlxmc empty, wxdjlx "99", wxdh, the goods' columns, xz1 "维修",
//              dj := the sale price, sl 0, zk 100, spsl 0, gb 0, then the line arithmetic
//   fees:      dh, bh, mc, je := the fee's amount
void FillRepairLine(RepairLineList list, Query& lines, Query& entry, const QString& orderNo);

// A value typed into a cell: labour gs (工时) and dj (单价), material sl (数量) and dj, fee je
// (金额). An empty text counts as 0. On a line without a code the cell becomes 0 and nothing else
// changes. Otherwise the value is stored (gs to six decimals, prices and amounts by the price
// format, sl a whole number) and the amount recomputed to two decimals; a material line runs the
// whole line arithmetic (tax-inclusive price and amount, tax, pack breakdown). A text that is no
// number within range, or a fractional quantity, is refused with a message and the value stays.
// True when taken.
bool RepairLineValueTyped(RepairLineList list, Query& lines, const QString& field, const QString& text);

// Why `text` typed into the value cell `field` of line `row` is refused (the message said), empty
// when RepairLineValueTyped takes it: no number, one out of range, a fractional quantity, or an
// amount beyond what the line holds. Cells that are no value cells, and lines without a code, are
// not refused.
QString RepairLineValueRefusal(RepairLineList list, const Query& lines, int row, const QString& field,
                               const QString& text);

// The natures a labour or material line takes, "维修" first.
const QStringList& RepairLineNatures();

// The nature chosen on a labour (xz) or material (xz1) line: "索赔", "保险" and "三包" carry the
// line at no charge (dj and je 0); "维修" changes nothing else; a text that is no nature is not taken.
void RepairLineNatureChosen(RepairLineList list, Query& lines, const QString& nature);

// What the reception's 保存 checks before it writes, as typed in the window.
struct ReceptionEntry {
    QString number;  // 单号
    QString date;    // 登记日期, "yyyy-MM-dd" (empty when the editor cannot read it)
    QString sender;  // 送修人
    QString plate;   // 车牌号
    QString due;     // 预计完工时间
};

// The reception's save checks in their order; the first refusal's message, or empty when the
// order may be written. `currentDocNo` is the number the window was given or loaded.
QString ReceptionSaveRefusal(Database& db, const ReceptionEntry& typed, RepairOrderSets& sets,
                             const QString& currentDocNo);
