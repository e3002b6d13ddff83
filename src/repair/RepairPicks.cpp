/*
 * Routes a picked record or name back to whichever window asked for it. A line kind and a key
 * select a row of a fixed table, which names the dataset to write and the header dataset that
 * supplies the order number. Writing a pick and restoring a code share the helper that puts the
 * current line into edit, while the dialog path bypasses the table and sets an edit's text
 * directly.
 */
#include "RepairPicks.h"

#include "Arithmetic.h"
#include "GlobalState.h"
#include "PickTargets.h"
#include "Query.h"
#include "Tdm.h"

#include <QList>

namespace RepairPicks {

namespace {
// The lists are static, so pointers to their elements stay valid after the call. A key may exist
// for one kind only: pgd has a labour row but no fault or fee row.
const QList<LineTarget>& targets(Line line)
{
    static const QList<LineTarget> labour = {{"jcd", "ado_jcdxmmx", "ado_jcd"},
                                             {"cjwx", "ado_cjwxxmmx", "ado_cjwx"},
                                             {"pgd", "ado_pgdmx", "ado_cjwx"}};
    static const QList<LineTarget> faults = {{"jcd", "ado_jcdgzmx", "ado_jcd"}, {"cjwx", "ado_cjwxgzmx", "ado_cjwx"}};
    static const QList<LineTarget> fees = {{"jcd", "ado_jcdfymx", "ado_jcd"}, {"cjwx", "ado_cjwxfymx", "ado_cjwx"}};
    switch (line) {
    case Line::Labour:
        return labour;
    case Line::Fault:
        return faults;
    case Line::Fee:
        // Leaves the switch for the return below it, so the function also returns a list after the
        // switch.
        break;
    }
    return fees;
}

// The caller's current line in edit: a new line when the set has none.
Query* editLine(const LineTarget& t)
{
    // A closed dataset gives nullptr, which callers treat as nothing to write. A line already
    // being edited or inserted is left as it is, so input pending in it is kept.
    Query* lines = dm->query(t.lineDataSet);
    if (!lines->isActive())
        return nullptr;
    if (lines->isEmpty())
        lines->append();
    else if (lines->state() == Query::State::Browse)
        lines->edit();
    return lines;
}
} // namespace

const LineTarget* lineTarget(Line line, const QString& key)
{
    for (const LineTarget& t : targets(line))
        if (t.key == key)
            return &t;
    return nullptr;
}

bool writeLine(Line line, const QString& key, Query* record)
{
    const LineTarget* t = lineTarget(line, key);
    if (!t)
        return false;
    // True here means that the key was recognised, not that a line was written: a closed dataset
    // also ends in true.
    Query* lines = editLine(*t);
    if (!lines)
        return true;
    lines->setValue(QStringLiteral("dh"), dm->query(t->headerDataSet)->str(QStringLiteral("dh")));
    lines->setValue(QStringLiteral("bh"), record->str(QStringLiteral("bh")).trimmed());
    lines->setValue(QStringLiteral("mc"), record->str(QStringLiteral("mc")).trimmed());
    switch (line) {
    case Line::Labour: {
        const double hours = record->field(QStringLiteral("gs")).asFloat();
        const double price = record->field(QStringLiteral("gsdj")).asFloat();
        lines->setValue(QStringLiteral("wxgyid"), record->str(QStringLiteral("wxgyid")).trimmed());
        lines->setValue(QStringLiteral("wxgymc"), record->str(QStringLiteral("wxgymc")).trimmed());
        lines->setValue(QStringLiteral("xz"), QStringLiteral("维修"));
        lines->setValue(QStringLiteral("gs"), hours);
        lines->setValue(QStringLiteral("dj"), price);
        // The amount is rounded after multiplying, e.g. 1.5 hours at 80 gives 120.
        lines->setValue(QStringLiteral("je"), roundMoney(price * hours));
        break;
    }
    case Line::Fault:
        // Returning here skips the post and the move to the next line below.
        return true;  // the fault line stays in edit
    case Line::Fee:
        lines->setValue(QStringLiteral("je"), record->field(QStringLiteral("je")).asFloat());
        break;
    }
    lines->post();
    lines->next();
    return true;
}

bool writeFilterDialog(Line line, const QString& key, const QString& name)
{
    QString dialogClass;
    if (line == Line::Labour && key == QLatin1String("wxxmlb"))
        dialogClass = QStringLiteral("Tfrm_wxxmlbcx");
    else if (line == Line::Fee && key == QLatin1String("qtfylb"))
        dialogClass = QStringLiteral("Tfrm_qtfylbcx");
    else
        return false;
    // The key counts as handled even when its dialog is not on screen; then no text is set.
    if (QWidget* dialog = PickTargets::dialogOnScreen(dialogClass))
        PickTargets::setDialogText(dialog, QStringLiteral("Edit3"), name.trimmed());
    return true;
}

void restoreLineCode(Line line, const QString& key)
{
    const LineTarget* t = lineTarget(line, key);
    if (!t)
        return;
    // The line is not posted here, so the restored code remains a pending edit. With an empty line
    // set, editLine appends a line first and the code goes into that one.
    if (Query* lines = editLine(*t))
        lines->setValue(QStringLiteral("bh"), G.CodeBeforeEdit);
}

} // namespace RepairPicks
