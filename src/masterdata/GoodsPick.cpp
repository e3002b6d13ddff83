#include "GoodsPick.h"

#include "Arithmetic.h"
#include "GlobalState.h"
#include "Grid.h"
#include "PickTargets.h"
#include "Query.h"
#include "Stock.h"
#include "Tdm.h"

namespace GoodsPick {
namespace {
using Target = PickTargets::GoodsLineTarget;

QString text(Query* q, const QString& field)
{
    return q && q->isActive() && !q->isEmpty() && q->hasField(field) ? q->str(field) : QString();
}

// The current line in edit: an empty line dataset gets a new line, a line being appended stays
// the line written. nullptr when the document has no open lines.
Query* lineInEdit(const Target& t)
{
    Query* lines = dm->query(t.lineDataSet);
    if (!lines->isActive())
        return nullptr;
    if (lines->isEmpty())
        lines->append();
    else
        lines->edit();
    return lines;
}

// A material line of a repair order belongs to the order and to no requisition yet.
void startRepairLine(Query* line, Query* header)
{
    line->setValue(QStringLiteral("djlx"), QString());
    line->setValue(QStringLiteral("djlxmc"), QString());
    line->setValue(QStringLiteral("dh"), QString());
    line->setValue(QStringLiteral("wxdjlx"), QStringLiteral("99"));
    line->setValue(QStringLiteral("wxdh"), text(header, QStringLiteral("dh")));
}

void copyGoods(Query* line, Query* goods)
{
    line->setValue(QStringLiteral("bh"), goods->str(QStringLiteral("bh")));
    line->setValue(QStringLiteral("mc"), goods->str(QStringLiteral("spmc")));
    for (const char* f : {"gg", "dw", "lxbm", "lxmc", "bdw", "sdw"})
        line->setValue(QLatin1String(f), goods->str(QLatin1String(f)));
    if (line->hasField(QStringLiteral("txm")) && goods->hasField(QStringLiteral("txm")))
        line->setValue(QStringLiteral("txm"), goods->str(QStringLiteral("txm")));
    for (const char* f : {"bbz", "sbz", "sjs"})
        line->setValue(QLatin1String(f), 0);
    line->setValue(QStringLiteral("bbz1"), goods->field(QStringLiteral("bbz")).asInteger());
    line->setValue(QStringLiteral("sbz1"), goods->field(QStringLiteral("sbz")).asInteger());
}

// The default price of the goods on this document: the last price of the kind (from the
// partner's documents where the partner counts), or the sale price on a repair order.
double defaultPrice(const Target& t, Query* header, Query* goods)
{
    if (t.browseColumns & Target::RepairMaterial)
        return goods->field(QStringLiteral("xsdj")).asFloat();
    const QString partner = t.partnerPrice ? text(header, QStringLiteral("wlid")) : QString();
    return LastUnitPrice(dm->ado_cx, dm->ado_cx1, partner, goods->str(QStringLiteral("bh")), t.overrideKind, t.kind,
                         text(header, QStringLiteral("ckid")));
}

void setTax(Query* line, Target::Tax tax)
{
    if (tax == Target::Tax::Settings)
        line->setValue(QStringLiteral("spsl"), int(G.DefaultTaxRate));
    else if (tax == Target::Tax::Zero)
        line->setValue(QStringLiteral("spsl"), 0);
}

// The stock-taking line starts with the counted quantity equal to the book quantity of the
// sheet's warehouse, taken now.
void setBookQuantity(Query* line, Query* header, const QString& code)
{
    const int book = StockByWarehouse(dm->query(QStringLiteral("ado_slcx")), code, text(header, QStringLiteral("ckid")));
    line->setValue(QStringLiteral("sl1"), book);
    line->setValue(QStringLiteral("sl2"), book);
}

// The nth visible column of a grid (the last visible one when it has fewer).
int visibleColumn(Grid* grid, int n)
{
    int last = -1;
    for (int i = 0; i < grid->gridColumnCount(); ++i) {
        if (grid->isColumnHidden(i))
            continue;
        last = i;
        if (--n == 0)
            return i;
    }
    return last;
}

void moveCallerCursor(const Target& t, Query* line)
{
    const PickTargets::CallerKey* caller = PickTargets::callerKey(t.key);
    if (t.cursorColumn == 0) {
        // A repair order's material line is posted and the next line, if any, becomes current.
        line->post();
        if (line->row() < line->recordCount() - 1)
            line->next();
        return;
    }
    Grid* grid = PickTargets::callerGrid(caller ? caller->windowClass : QString(), line);
    if (!grid)
        return;
    const int column = visibleColumn(grid, t.cursorColumn);
    if (column >= 0)
        grid->setCurrentIndex(grid->model()->index(line->row(), column));
}
} // namespace

bool browsePick(const QString& key, Query* goods)
{
    const Target* t = PickTargets::goodsLineTarget(key);
    if (!t)
        return false;
    Query* header = dm->query(t->headerDataSet);
    Query* line = lineInEdit(*t);
    if (!line)
        return true;
    const unsigned columns = t->browseColumns;
    if (columns & Target::RepairMaterial) {
        startRepairLine(line, header);
        line->setValue(QStringLiteral("xz1"), QStringLiteral("维修"));
    }
    copyGoods(line, goods);
    line->setValue(QStringLiteral("dj"), defaultPrice(*t, header, goods));
    line->setValue(QStringLiteral("sl"), 0);
    line->setValue(QStringLiteral("zk"), 100);
    setTax(line, t->browseTax);
    // The amounts are those of the quantity 0.
    line->setValue(QStringLiteral("je"), 0);
    if (columns & Target::OrderProgress)
        line->setValue(QStringLiteral("dhsl"), 0);
    if (columns & Target::LineTax)
        line->setValue(QStringLiteral("spse"), 0);
    if (columns & Target::OrderClosed)
        line->setValue(QStringLiteral("gb"), 0);
    if (columns & Target::Ticked)
        line->setValue(QStringLiteral("xz"), 0);
    if (columns & Target::GrossPrice) {
        const double net = line->field(QStringLiteral("dj")).asFloat();
        const int rate = line->field(QStringLiteral("spsl")).asInteger();
        line->setValue(QStringLiteral("hsdj"), roundPrice(net * (1 + rate / 100.0), currentPriceDecimals()));
        line->setValue(QStringLiteral("hsje"), 0);
    }
    if (columns & Target::BookQuantity)
        setBookQuantity(line, header, goods->str(QStringLiteral("bh")));
    if (columns & Target::PackText)
        line->setValue(QStringLiteral("js"), QString());
    moveCallerCursor(*t, line);
    return true;
}

bool quickPick(const QString& key, Query* goods)
{
    const Target* t = PickTargets::goodsLineTarget(key);
    if (!t)
        return false;
    Query* header = dm->query(t->headerDataSet);
    Query* line = lineInEdit(*t);
    if (!line)
        return true;
    const bool repair = t->browseColumns & Target::RepairMaterial;
    if (repair)
        startRepairLine(line, header);
    copyGoods(line, goods);
    if (repair)
        line->setValue(QStringLiteral("xz1"), QStringLiteral("维修"));
    line->setValue(QStringLiteral("dj"), defaultPrice(*t, header, goods));
    line->setValue(QStringLiteral("sl"), 0);
    line->setValue(QStringLiteral("zk"), 100);
    setTax(line, t->quickTax);
    line->setValue(QStringLiteral("gb"), 0);
    if (t->browseColumns & Target::BookQuantity) {
        // A stock-taking line: the amount is that of the difference, nothing counted yet.
        line->setValue(QStringLiteral("je"), 0);
        setBookQuantity(line, header, goods->str(QStringLiteral("bh")));
    } else {
        CalcLineAmounts(line);
    }
    PackBreakdownText(line);
    return true;
}

bool restoreTypedCode(const QString& key)
{
    const Target* t = PickTargets::goodsLineTarget(key);
    if (!t)
        return false;
    Query* lines = dm->query(t->lineDataSet);
    if (lines->isActive() && !lines->isEmpty()) {
        lines->edit();
        lines->setValue(QStringLiteral("bh"), G.CodeBeforeEdit);
    }
    return true;
}

} // namespace GoodsPick
