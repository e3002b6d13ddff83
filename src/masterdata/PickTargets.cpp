/*
 * Turns a picker key into the place that takes the chosen record, and writes it there. Header
 * targets sit in a hash filled from the built-in rows on first use, and goods writers in a second
 * one; both can be extended at run time, while the other tables are constant and searched from the
 * top. A header target is either a dataset of the data module or the edits of a dialog, and each
 * function that uses one tests for the dialog first. Since widgets are touched throughout, calls
 * belong on the GUI thread.
 */
#include "PickTargets.h"

#include "DBControls.h"
#include "GlobalState.h"
#include "GoodsPick.h"
#include "Grid.h"
#include "PickTargetTable.h"
#include "Query.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>

namespace PickTargets {

namespace {
// QHash has no order, so the key order is kept separately. Both members must be changed together.
struct HeaderTable {
    QHash<QString, HeaderTarget> targets;  // "master/key"
    QHash<QString, QStringList> keys;      // per master, in table order
};

// Joins both parts into one hash key, for example "ckda/cgd", so different masters can use the
// same caller key.
QString slot(const QString& master, const QString& key)
{
    return master + QLatin1Char('/') + key;
}

HeaderTable& headerTable()
{
    // Runs once, on the first access. addHeaderTarget() also comes through here, so the built-in
    // rows are in place before a replacement arrives and cannot overwrite it.
    static HeaderTable table = [] {
        HeaderTable t;
        for (const detail::HeaderRow& row : detail::builtInHeaderRows()) {
            const QString master = QString::fromLatin1(row.master);
            const QString key = QString::fromLatin1(row.key);
            t.targets.insert(slot(master, key), row.target);
            t.keys[master].append(key);
        }
        return t;
    }();
    return table;
}

QHash<QString, GoodsWriter>& goodsWriters()
{
    static QHash<QString, GoodsWriter> writers;
    return writers;
}

// The first widget of the list that passes the test, one on screen before one that is not.
template <class W, class Test>
W* pick(const QList<QWidget*>& widgets, Test test)
{
    // Remembers the first hidden match while the search for a visible one goes on; stays nullptr
    // when nothing passes.
    W* found = nullptr;
    for (QWidget* w : widgets) {
        auto* candidate = qobject_cast<W*>(w);
        if (!candidate || !test(candidate))
            continue;
        if (candidate->isVisible())
            return candidate;
        if (!found)
            found = candidate;
    }
    return found;
}

// Looks in the window of the class when it has been made, then in the whole program (a window
// not made yet, or one that shows the dataset in a dialog of its own).
template <class W, class Test>
W* findInCaller(const QString& windowClass, Test test)
{
    if (!windowClass.isEmpty() && WindowRegistry::exists(windowClass))
        if (W* w = pick<W>(WindowRegistry::window(windowClass)->findChildren<QWidget*>(), test))
            return w;
    return pick<W>(QApplication::allWidgets(), test);
}

// An unknown key gives an empty class name, which makes findInCaller() go straight to the whole
// program.
QString windowOfKey(const QString& key)
{
    const CallerKey* caller = callerKey(key);
    return caller ? caller->windowClass : QString();
}

DBEdit* boundEdit(const QString& windowClass, Query* dataSet, const QString& column)
{
    // Only the requested column is lowered, so the link must hold its field name in lower case to
    // match.
    const QString field = column.toLower();
    return findInCaller<DBEdit>(windowClass, [&](DBEdit* e) {
        return e->link()->dataSet() == dataSet && e->link()->dataField() == field;
    });
}
} // namespace

const CallerKey* callerKey(const QString& key)
{
    for (const CallerKey& k : callerKeys())
        if (k.key == key)
            return &k;
    return nullptr;
}

void addHeaderTarget(const QString& master, const QString& key, const HeaderTarget& target)
{
    HeaderTable& table = headerTable();
    // This test must precede the insert, after which the key would always be found and never
    // listed. A replaced target keeps its old position.
    if (!table.targets.contains(slot(master, key)))
        table.keys[master].append(key);
    table.targets.insert(slot(master, key), target);
}

// Returns a copy, so a later addHeaderTarget() cannot invalidate it.
std::optional<HeaderTarget> headerTarget(const QString& master, const QString& key)
{
    const HeaderTable& table = headerTable();
    const auto it = table.targets.constFind(slot(master, key));
    if (it == table.targets.constEnd())
        return std::nullopt;
    return *it;
}

QStringList headerKeys(const QString& master)
{
    return headerTable().keys.value(master);
}

bool writeHeader(const QString& master, const QString& key, const QString& code, const QString& name)
{
    const auto target = headerTarget(master, key);
    if (!target)
        return false;
    if (!target->dialogClass.isEmpty()) {
        if (WindowRegistry::exists(target->dialogClass)) {
            QWidget* dialog = WindowRegistry::window(target->dialogClass);
            setDialogText(dialog, target->nameEdit, name.trimmed());
            setDialogText(dialog, target->codeEdit, code.trimmed());
        }
        // True means that the key is known, not that something was written: it is also returned
        // when the dialog has not been made.
        return true;
    }
    Query* q = dm->query(target->dataSet);
    // The caller has its record in insert or edit while its pickers are open; without a record
    // there is nothing to write into.
    if (!q->isActive() || q->isEmpty())
        return true;
    if (q->state() == Query::State::Browse)
        q->edit();
    // Nothing is posted here; the values stay in the pending record for the caller to save or
    // cancel.
    q->setValue(target->codeColumn, code.trimmed());
    q->setValue(target->nameColumn, name.trimmed());
    return true;
}

QLineEdit* callerEdit(const QString& master, const QString& key)
{
    const auto target = headerTarget(master, key);
    if (!target)
        return nullptr;
    if (!target->dialogClass.isEmpty()) {
        if (!WindowRegistry::exists(target->dialogClass))
            return nullptr;
        return WindowRegistry::window(target->dialogClass)->findChild<QLineEdit*>(target->nameEdit);
    }
    return boundEdit(windowOfKey(key), dm->query(target->dataSet), target->nameColumn);
}

void restoreCallerEdit(const QString& master, const QString& key)
{
    const auto target = headerTarget(master, key);
    // Dialog edits have no stored value behind them to return to.
    if (!target || !target->dialogClass.isEmpty())
        return;
    if (DBEdit* edit = boundEdit(windowOfKey(key), dm->query(target->dataSet), target->nameColumn))
        edit->link()->refresh();
}

const GoodsLineTarget* goodsLineTarget(const QString& key)
{
    for (const GoodsLineTarget& t : goodsLineTargets())
        if (t.key == key)
            return &t;
    return nullptr;
}

void addGoodsTarget(const QString& key, GoodsWriter writer)
{
    goodsWriters().insert(key, std::move(writer));
}

GoodsWriter goodsTarget(const QString& key)
{
    // A window's own writer wins over the table row. value() yields an empty function for an
    // unknown key, which tests as false.
    if (GoodsWriter writer = goodsWriters().value(key))
        return writer;
    if (!goodsLineTarget(key))
        return {};
    // The key is captured by value because the function outlives this call.
    return [key](Query* goods) { GoodsPick::browsePick(key, goods); };
}

const QuantityEntryTarget* quantityEntryTarget(const Query* lines)
{
    if (!lines)
        return nullptr;
    // The line datasets are the data module's named queries.
    for (const QuantityEntryTarget& t : quantityEntryTargets())
        if (lines->objectName() == t.lineDataSet)
            return &t;
    return nullptr;
}

QWidget* dialogOnScreen(const QString& className)
{
    if (!WindowRegistry::exists(className))
        return nullptr;
    QWidget* w = WindowRegistry::window(className);
    return w && w->isVisible() ? w : nullptr;
}

void setDialogText(QWidget* dialog, const QString& editName, const QString& text)
{
    if (!dialog || editName.isEmpty())
        return;
    // Object names are compared exactly: a dialog may have both "edit1" and "Edit1".
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // The search goes on past a widget that has the name but is neither a line edit nor a
        // combo box.
        if (w->objectName() != editName)
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(text);
            return;
        }
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            box->setEditText(text);
            return;
        }
    }
}

// Does not stop at the first hit: if two listed dialogs are visible, both are filled. An empty
// codeEdit makes the second setDialogText() call do nothing.
bool fillDialogsOnScreen(const QList<FilterDialog>& dialogs, const QString& code, const QString& name)
{
    bool any = false;
    for (const FilterDialog& d : dialogs) {
        QWidget* dialog = dialogOnScreen(d.dialogClass);
        if (!dialog)
            continue;
        any = true;
        setDialogText(dialog, d.nameEdit, name);
        setDialogText(dialog, d.codeEdit, code);
        if (d.codeInPickedCategory)
            G.PickedCategoryCode = code;
    }
    return any;
}

Grid* callerGrid(const QString& windowClass, Query* dataSet)
{
    // Compares dataset pointers, so a grid on another query with the same contents does not match.
    return findInCaller<Grid>(windowClass, [&](Grid* g) { return g->dataSet() == dataSet; });
}

} // namespace PickTargets
