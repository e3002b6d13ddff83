#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Grid;
class Query;
class QLineEdit;
class QWidget;

// The picker protocol's tables, all in one place. A window that asks a picker for a record puts its
// key into G.PickTarget; the pickers look the key up here to learn which dataset of the data module
// (and which columns) take the chosen record. Filter dialogs of lists and reports set no key: the
// filter pickers write into whichever of their known dialogs is on screen.
//
// Every key of every caller is in the tables, also of the windows that are built later; a window
// that differs from its row may replace it with addHeaderTarget or addGoodsTarget. A key that is
// absent makes the picker's select routine do nothing and leave the picker open.
namespace PickTargets {

// ---- Caller keys ----

// One value of PickTarget: the window that sets it and the pickers that act on it
// (G goods browse, Q goods quick search, P partners, W warehouses, D departments, E employees,
// R the repair catalogues and vehicles, I the income and expense items).
struct CallerKey {
    QString key;
    QString windowClass;
    QString caption;
    QString pickers;
};
const QList<CallerKey>& callerKeys();
const CallerKey* callerKey(const QString& key);

// ---- Header targets: partners, warehouses, departments, employees ----

struct HeaderTarget {
    QString dataSet;     // data-module query, e.g. "ado_cgd"
    QString codeColumn;  // e.g. "wlid"
    QString nameColumn;  // e.g. "wldw"
    // A dialog without a dataset keeps the pick in edits of its own (the dispatch dialog): its
    // class and the edits that take the name and the code. dataSet is then empty.
    QString dialogClass;
    QString nameEdit;
    QString codeEdit;
};

// Masters: "wldw" partners, "ckda" warehouses, "bmda" departments, "zyda" employees, "qclx" car
// types, "wxlx" repair types.
void addHeaderTarget(const QString& master, const QString& key, const HeaderTarget& target);
std::optional<HeaderTarget> headerTarget(const QString& master, const QString& key);
// The keys a master's pickers know, in the order of the table.
QStringList headerKeys(const QString& master);

// Writes a picked record's code and name into the target of the key; false when the master has
// no target for the key. The dataset is put into edit first when it is browsing.
bool writeHeader(const QString& master, const QString& key, const QString& code, const QString& name);
// The caller's edit that shows the target's name: the dialog's name edit, or the editor bound to
// the name column of the target's dataset (in the key's window when it has been made). nullptr
// when there is none.
QLineEdit* callerEdit(const QString& master, const QString& key);
// The caller's edit shows the name stored in its dataset again (what was typed there is undone).
void restoreCallerEdit(const QString& master, const QString& key);

// ---- Goods lines ----

// What the goods pickers write into the current line of a document, per key.
struct GoodsLineTarget {
    enum class Tax { Settings, Zero, Keep };  // spsl: DefaultTaxRate, 0, left as the line had it
    enum Column : unsigned {
        OrderProgress = 1,    // dhsl := 0
        LineTax = 2,          // spse := 0
        OrderClosed = 4,      // gb := false
        Ticked = 8,           // xz := false
        GrossPrice = 16,      // hsdj from dj and spsl, hsje := 0
        PackText = 32,        // js emptied
        BookQuantity = 64,    // sl1 := the book quantity of the header's warehouse, sl2 := sl1
        RepairMaterial = 128, // a material line of the repair order: no document yet, sale price
    };
    QString key;
    QString lineDataSet;    // "ado_cgdmx"
    QString headerDataSet;  // "ado_cgd"
    QString kind;           // kind of the price lookup; empty for the repair orders (sale price)
    QString overrideKind;   // the order kind that replaces it ("05", "09")
    bool partnerPrice = false;  // the header's partner takes part in the price lookup
    Tax browseTax = Tax::Keep;
    Tax quickTax = Tax::Zero;
    unsigned browseColumns = 0;  // Column flags of the browse pick
    int cursorColumn = 4;        // visible column of the caller's grid after a browse pick; 0: the
                                 // line is posted and the cursor goes on to the next line
};
const QList<GoodsLineTarget>& goodsLineTargets();
const GoodsLineTarget* goodsLineTarget(const QString& key);

// The browse pick of goods writes a whole document line; a window may bring its own writer for
// its key, given the goods list standing on the chosen goods. Without one, the row of
// goodsLineTargets() writes the line.
using GoodsWriter = std::function<void(Query* goods)>;
void addGoodsTarget(const QString& key, GoodsWriter writer);
GoodsWriter goodsTarget(const QString& key);

// ---- Quantity entry ----

// The windows that open the multi-unit quantity entry on their line dataset, and the check each
// applies to the quantity entered.
struct QuantityEntryTarget {
    enum class Check {
        None,
        Maximum,          // inbound: stock plus the quantity against the goods' maximum stock
        Minimum,          // outbound: stock minus the quantity against the minimum, then the stock itself
        CountedQuantity,  // stock-taking: the quantity counted is sl2, the difference to the book is sl
    };
    QString windowClass;
    QString headerDataSet;
    QString lineDataSet;
    Check check = Check::None;
};
const QList<QuantityEntryTarget>& quantityEntryTargets();
const QuantityEntryTarget* quantityEntryTarget(const Query* lines);

// ---- Filter dialogs ----

// A list or report filter dialog that a filter picker serves, with the edits it fills: the name,
// and the code where the dialog keeps one (a hidden edit).
struct FilterDialog {
    QString dialogClass;
    QString caption;   // caption of the window that opens the dialog
    QString nameEdit;
    QString codeEdit;  // empty: the dialog takes no code
    bool codeInPickedCategory = false;  // the category code goes into G.PickedCategoryCode
};
const QList<FilterDialog>& partnerFilterDialogs();   // partner quick search
const QList<FilterDialog>& goodsFilterDialogs();     // goods picker of the report filters
const QList<FilterDialog>& categoryFilterDialogs();  // goods-category picker of the report filters

// The dialog of a class when it is on screen, else nullptr.
QWidget* dialogOnScreen(const QString& className);
// Puts a text into an edit of a dialog (a line edit, or the text of an editable combo box).
void setDialogText(QWidget* dialog, const QString& editName, const QString& text);
// Writes a picked name and code into every dialog of the list that is on screen; true when one was.
bool fillDialogsOnScreen(const QList<FilterDialog>& dialogs, const QString& code, const QString& name);

// ---- Callers' widgets ----

// The grid that shows a dataset, in the window of the class when it has been made, else anywhere.
Grid* callerGrid(const QString& windowClass, Query* dataSet);

} // namespace PickTargets
