/*
 * Runs the stock-taking sheet, where a line holds the book quantity sl1, the count sl2 and the
 * difference sl with its amount je. Goods come in through 导入, which opens Tfrm_drcx; that form
 * calls back importCategories with the ticked categories. afterGoodsFill sets a line's starting
 * quantities and lineCellOwn recalculates them on entry. 盈亏 turns the differences into a gain and
 * a loss document and stores the sheet with gb = 1, after which documentLocked blocks further
 * entry when it is changed.
 */
#include "Tfrm_sppdd.h"

#include "Arithmetic.h"
#include "Database.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Grid.h"
#include "InnerDocument.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "Query.h"
#include "StockFields.h"
#include "StockPrint.h"
#include "StockRules.h"
#include "Stock.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QToolButton>
#include <cmath>

Tfrm_sppdd::Tfrm_sppdd(QWidget* parent) : StockDocumentWindow(parent)
{
    DocumentConfig c = stockConfig(QStringLiteral("17"), QStringLiteral("商品盘点单"), QStringLiteral("PD"), QStringLiteral("0507"),
                                   QStringLiteral("sppdd"), QStringLiteral("商品盘点单"));
    const QString money = QStringLiteral("#,##0.00");
    c.lineColumns = {
        {QStringLiteral("bh"), QStringLiteral("编号"), 80},
        {QStringLiteral("mc"), QStringLiteral("商品名称"), 150, true},
        {QStringLiteral("txm"), QStringLiteral("条形码"), 100, true},
        {QStringLiteral("gg"), QStringLiteral("规格"), 90, true},
        {QStringLiteral("dw"), QStringLiteral("单位"), 40, true},
        {QStringLiteral("sl1"), QStringLiteral("帐面数量"), 70, true, true},
        {QStringLiteral("sl2"), QStringLiteral("实盘数量"), 70, false, true},
        {QStringLiteral("dj"), QStringLiteral("成本单价"), 75},
        {QStringLiteral("sl"), QStringLiteral("盈亏数量"), 70, true, true},
        {QStringLiteral("je"), QStringLiteral("盈亏金额"), 85, true, true, money},
        {QStringLiteral("bz"), QStringLiteral("备注"), 120},
    };
    // The quantity entered on this sheet is the count; sl is derived from it in lineCellOwn.
    c.lineRules.quantityField = QStringLiteral("sl2");
    using A = DocumentAction;
    using S = DocumentButton::State;
    const auto b = [](A action, int n) { return DocumentWindow::button(action, QStringLiteral("ToolButton%1").arg(n)); };
    DocumentButton import;
    import.name = QStringLiteral("ToolButton10");
    import.caption = QStringLiteral("导入");
    import.enabledIn = S::Editing;
    import.handler = [this] { ToolButton10Click(); };
    DocumentButton generate;
    generate.name = QStringLiteral("ToolButton11");
    generate.caption = QStringLiteral("盈亏");
    generate.enabledIn = S::Editing;
    // The handler tests state and lock again itself, since enabledIn covers the edit state but not
    // an audited or processed sheet.
    generate.handler = [this] { ToolButton11Click(); };
    c.buttons = {b(A::New, 1),      b(A::Delete, 2), b(A::Change, 3), b(A::Save, 4),   separator(),
                 b(A::Previous, 6), b(A::Next, 7),   b(A::Audit, 8),  separator(),     import,
                 generate,          separator(),     b(A::Format, 13), b(A::Print, 14), b(A::Exit, 15)};
    c.rules = StockRules::countSheet();
    // Closing the sheet re-runs no report: it moves no stock.
    c.relatedReports.clear();
    setupStock(c, StockPrint::oneWarehouse());
    // The lookups by object name have to follow setupStock: findChild gives null for a button that
    // does not exist yet.
    ToolButton10 = findChild<QToolButton*>(QStringLiteral("ToolButton10"));
    ToolButton11 = findChild<QToolButton*>(QStringLiteral("ToolButton11"));
}

bool Tfrm_sppdd::documentLocked() const
{
    // A sheet being changed that is audited, or whose gains and losses exist, takes no entry.
    Query* h = config().header;
    // False in Browse and for a new sheet, so callers that must also refuse Browse test that
    // themselves. The header is checked for a row before its flags are read.
    return editState() == EditState::Edit && h->isActive() && !h->isEmpty()
        && (h->field(QStringLiteral("sh")).asBoolean() || h->field(QStringLiteral("gb")).asBoolean());
}

bool Tfrm_sppdd::lineComplete() const
{
    // Quantities are not tested: a line without a difference is a line counted.
    Query* l = config().lines;
    return !l->str(QStringLiteral("bh")).trimmed().isEmpty() && !l->str(QStringLiteral("mc")).trimmed().isEmpty();
}

void Tfrm_sppdd::afterGoodsFill()
{
    // The book quantity of the sheet's warehouse now; the count starts equal to it.
    Query* l = config().lines;
    // Depends on ckid of the header, so the warehouse must be chosen before goods are filled in.
    // With 12 in stock the line starts as sl1 12, sl2 12 and sl 0, and a line left like that
    // produces neither gain nor loss.
    const int book = StockByWarehouse(dm->query(QStringLiteral("ado_slcx")), l->str(QStringLiteral("bh")),
                                      config().header->str(QStringLiteral("ckid")));
    l->setValue(QStringLiteral("sl1"), book);
    l->setValue(QStringLiteral("sl2"), book);
    l->setValue(QStringLiteral("sl"), 0);
    l->setValue(QStringLiteral("je"), 0);
    l->setValue(QStringLiteral("spsl"), 0);
}

// Handles the two cells whose change affects the difference or its amount and returns true for
// them; false tells the caller that the field was not dealt with here.
bool Tfrm_sppdd::lineCellOwn(const QString& field, double value)
{
    Query* l = config().lines;
    if (field == QLatin1String("sl2")) {
        l->setValue(QStringLiteral("sl2"), qint64(value));
        // Count minus book, so a shortage is negative: with sl1 12, a count of 9 and dj 2.50, sl
        // becomes -3 and je -7.50. Decimals of the count are cut off, not rounded, so 9.7 also
        // gives 9.
        const int difference = int(value) - l->field(QStringLiteral("sl1")).asInteger();
        l->setValue(QStringLiteral("sl"), difference);
        l->setValue(QStringLiteral("je"), difference * l->field(QStringLiteral("dj")).asFloat());
        // Called after sl2 and sl are set, so that it finds the new quantities in the line. A
        // price change below leaves the quantities alone and does not need it.
        PackBreakdownText(l);
        return true;
    }
    if (field == QLatin1String("dj")) {
        // Rounded before it is used, so that je belongs to the price the line shows: sl -3 with dj
        // changed to 2.60 gives -7.80.
        const double price = roundPrice(value, currentPriceDecimals());
        l->setValue(QStringLiteral("dj"), price);
        l->setValue(QStringLiteral("je"), l->field(QStringLiteral("sl")).asInteger() * price);
        return true;
    }
    return false;
}

void Tfrm_sppdd::ToolButton10Click()
{
    if (editState() == EditState::Browse || documentLocked())
        return;
    // The import reads the book quantity of the sheet's warehouse for its lines, so it cannot
    // start without one.
    if (fieldText(QStringLiteral("ck")).trimmed().isEmpty()) {
        Messages::information(QStringLiteral("请先选择仓库！"));
        return;
    }
    WindowRegistry::open(QStringLiteral("Tfrm_drcx"));
}

// Called by Tfrm_drcx when 选择 is pressed. Unsaved lines are dropped even if nothing was ticked,
// because the reload comes before the test for an empty list.
void Tfrm_sppdd::importCategories(const QStringList& categories)
{
    Query* l = config().lines;
    // Lines not saved are dropped first: a new sheet starts empty, a changed one from its saved lines.
    if (!l->isEmpty())
        loadLines();
    if (categories.isEmpty())
        return;
    Query* goods = dm->ado_xmcx;
    // The query is shared through dm, so whatever it last held is closed before the goods are
    // read.
    goods->close();
    // spmc is also selected as mc, the name that the sheet's lines use for the goods name.
    goods->open(QStringLiteral("select *, spmc as mc from spda order by bh"));
    for (goods->first(); !goods->eof(); goods->next()) {
        // Compares the goods' own category code exactly: with 01 in the list but not 0101, goods
        // filed under 0101 are left out.
        if (!categories.contains(goods->str(QStringLiteral("lxbm")).trimmed()))
            continue;
        // fillGoodsLine takes no argument and depends on the current rows, so the new line must be
        // appended first and goods must stay on its row until the fill is done.
        l->append();
        fillGoodsLine();
    }
}

// Generates the gain and loss documents in three stages: it collects the differing lines in
// memory, marks the header processed, then lets StoreDocument save the sheet together with what
// was collected. A refusal by the state, the lock or the save checks comes before anything is
// changed.
void Tfrm_sppdd::ToolButton11Click()
{
    if (editState() == EditState::Browse || documentLocked())
        return;
    if (!passesSaveChecks())
        return;
    Query* h = config().header;
    Query* l = config().lines;
    const auto text = [](Query* q, const char* f) { return q->str(QLatin1String(f)); };
    // Both generated documents start from this header. The date is cut to its first ten
    // characters, which drops a time part, and sppddh carries the number of the sheet they come
    // from.
    QVariantMap header{{"rq", text(h, "rq").left(10)},
                       {"sppddh", text(h, "dh").trimmed()},
                       {"wlid", QString()},
                       {"wldw", QString()},
                       {"zdrid", G.LoginUserId},
                       {"zdr", G.LoginUserName},
                       {"shrid", QString()},
                       {"shr", QString()},
                       {"sh", 0},
                       {"xz", 0},
                       {"gb", 1}};
    for (const char* f : {"ckid", "ck", "bmid", "bm", "jbrid", "jbr", "bz"})
        header.insert(QLatin1String(f), text(h, f));
    // Gain and loss each get their own copy of the header and an empty line list, filled by the
    // loop below.
    InnerDocument gain{QStringLiteral("18"), QStringLiteral("盘盈入库单"), QStringLiteral("PY"), header, {}};
    InnerDocument loss{QStringLiteral("19"), QStringLiteral("盘亏出库单"), QStringLiteral("PK"), header, {}};
    for (int r = 0; r < l->recordCount(); ++r) {
        // Fields are read from the current row, so the cursor has to move with the loop.
        l->setRow(r);
        const int difference = l->field(QStringLiteral("sl")).asInteger();
        // The sign of sl decides the document: above zero goes to the gain, below zero to the
        // loss, and a line counted as booked goes to neither.
        if (difference == 0)
            continue;
        QVariantMap line;
        for (const char* f : {"bh", "mc", "txm", "gg", "lxbm", "lxmc", "js", "dw", "bdw", "sdw", "bz"})
            line.insert(QLatin1String(f), text(l, f));
        // These fields are copied as integers, the ones above as text. sl, dj and je are left out
        // of both lists because they are set separately below.
        for (const char* f : {"bbz", "bbz1", "sbz", "sbz1", "sjs", "sl1", "sl2", "spsl", "gb"})
            line.insert(QLatin1String(f), l->field(QLatin1String(f)).asInteger());
        // The kind of document already gives the direction, so quantity and amount are stored
        // without sign: sl -3 and je -7.50 become 3 and 7.50 on the loss document.
        line.insert(QStringLiteral("sl"), std::abs(difference));
        line.insert(QStringLiteral("dj"), l->field(QStringLiteral("dj")).asFloat());
        line.insert(QStringLiteral("zk"), 100);
        line.insert(QStringLiteral("je"), std::abs(l->field(QStringLiteral("je")).asFloat()));
        (difference > 0 ? gain : loss).lines << line;
    }
    // Kept so that gb can be put back if the sheet is not stored.
    const QVariant processed = h->field(QStringLiteral("gb")).asInteger();
    // Set before StoreDocument is called, so that the header it is given already carries the mark.
    h->setValue(QStringLiteral("gb"), 1);
    computeTotals();
    // The update below and both generated documents use the header query's own database object.
    Database& db = *h->database();
    const bool stored = editState() == EditState::Edit;
    const QString storedNo = G.CurrentDocNo;
    // A stored sheet is marked processed from the state this window read: a sheet that another
    // window processed meanwhile is refused, and its gains and losses are not written twice.
    const auto stillUnprocessed = [&] {
        // A sheet that is not in Edit passes without touching the database. Otherwise the update
        // itself is the test: it matches while gb is 0 or null, so one changed row means go on and
        // none means that the sheet is already processed or gone.
        if (!stored
            || db.exec(QStringLiteral("update ywhz set gb = 1 where djlx = :kind and dh = :dh and coalesce(gb, 0) = 0"),
                       {{"kind", config().kind}, {"dh", storedNo}})
                   > 0)
            return true;
        Messages::information(DocumentStateChangedMessage());
        return false;
    };
    const SaveOutcome outcome = StoreDocument(*h, l, config().kind, storedNo, stillUnprocessed, [&] {
        // A side without lines writes no document, so a sheet with nothing but shortages produces
        // just the loss document.
        if (!gain.lines.isEmpty())
            WriteInnerDocument(db, gain);
        if (!loss.lines.isEmpty())
            WriteInnerDocument(db, loss);
    });
    if (outcome == SaveOutcome::Stale) {
        // Another workstation wrote or deleted the sheet: it is shown as stored, nothing typed stays.
        showStoredAfterRefusal();
        return;
    }
    // Any other outcome leaves the window in its edit state. Restoring gb matters there, because
    // documentLocked would otherwise take a sheet being changed for a processed one.
    if (outcome != SaveOutcome::Saved && outcome != SaveOutcome::FoundStored) {
        h->setValue(QStringLiteral("gb"), processed);
        return;
    }
    Messages::information(QStringLiteral("已生成盈亏单！"));
    setEditState(EditState::Browse);
    ApplyEditState();
    // Set from the header after storing, so that the next change of this sheet finds its number
    // here, as storedNo does above.
    G.CurrentDocNo = h->str(QStringLiteral("dh"));
}
