/*
 * Moves values between edit controls and the current row of a dataset by walking one list of
 * bindings in both directions. The bind methods fill that list, and each entry's kind decides how
 * load() shows a value and how store() reads it back. store() first checks every number box and
 * only then writes, passing each value through write(), which skips those that have not changed.
 * The static lookup methods work on a combo box alone, with the code kept as item data and the
 * name as item text. A lookup box has to be filled before load(), because the row's code is
 * searched among its items.
 */
#include "RecordBinder.h"

#include "Messages.h"
#include "NumberFormat.h"
#include "NumberInput.h"
#include "Query.h"
#include "StoredMasters.h"

#include <QComboBox>
#include <QLineEdit>

RecordBinder::RecordBinder(QObject* parent) : QObject(parent) {}

void RecordBinder::setDataSet(Query* dataSet)
{
    m_dataSet = dataSet;
}

Query* RecordBinder::dataSet() const
{
    return m_dataSet;
}

void RecordBinder::add(QWidget* widget, const QString& field, Kind kind, const QString& nameField)
{
    m_bindings.append({widget, field, nameField, kind});
}

void RecordBinder::bindText(QLineEdit* edit, const QString& field)
{
    add(edit, field, Kind::Text);
}

void RecordBinder::bindInteger(QLineEdit* edit, const QString& field, const QString& what, bool negative)
{
    // The guard is attached to the edit as its validator, and typedNumber() later reads the sign
    // rule back from it. The value's name is stored in the binding's nameField slot for use in a
    // refusal.
    GuardNumberEdit(edit, NumberKind::Integer, what, negative);
    add(edit, field, Kind::Integer, what);
}

void RecordBinder::bindNumber(QLineEdit* edit, const QString& field, const QString& what, bool negative)
{
    GuardNumberEdit(edit, NumberKind::Money, what, negative);
    add(edit, field, Kind::Number, what);
}

void RecordBinder::bindComboText(QComboBox* box, const QString& field)
{
    add(box, field, Kind::ComboText);
}

void RecordBinder::bindLookup(QComboBox* box, const QString& field, const QString& nameField)
{
    add(box, field, Kind::Lookup, nameField);
}

void RecordBinder::fillLookup(QComboBox* box, Query* list, const QString& codeField, const QString& nameField)
{
    box->clear();
    // The empty item always sits at index 0, and setLookupCode() relies on that to show a blank
    // code. A list that is not open leaves the box with this item alone.
    box->addItem(QString(), QString());
    if (!list->isActive())
        return;
    for (int r = 0; r < list->recordCount(); ++r) {
        // Codes are trimmed here and again in setLookupCode(), so padding in a stored code does
        // not prevent a match.
        const QString code = Query::valueToString(list->valueAt(r, list->fieldIndex(codeField))).trimmed();
        const QString name = Query::valueToString(list->valueAt(r, list->fieldIndex(nameField)));
        box->addItem(name, code);
    }
    NoteRecordsShown(*list, codeField, nameField);
}

QString RecordBinder::lookupCode(const QComboBox* box)
{
    // Both no selection (index -1) and the empty first item give an empty code. store() has to
    // tell them apart, so it checks the index itself.
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

void RecordBinder::setLookupCode(QComboBox* box, const QString& code)
{
    const int index = box->findData(code.trimmed());
    // A blank code falls back to the empty item at 0, while an unknown code gives -1. The
    // difference matters on saving: index 0 writes a blank, whereas -1 leaves the field untouched.
    box->setCurrentIndex(index >= 0 ? index : (code.trimmed().isEmpty() ? 0 : -1));
    if (index < 0 && !code.trimmed().isEmpty() && box->isEditable())
        box->setEditText(QString());
}

void RecordBinder::setLookupCode(QComboBox* box, const QString& code, const QString& name)
{
    const QString wanted = code.trimmed();
    int byCode = -1;
    int holders = 0;
    // A blank code skips the loop and ends at the empty item. Otherwise an item that matches both
    // code and name wins at once, and items that match only the code are counted in holders. If
    // code "01" is held by "East" and "North" and the row says "South", holders is 2 and nothing
    // is selected; with "East" alone it is 1 and "East" is shown.
    for (int i = 0; i < box->count() && !wanted.isEmpty(); ++i) {
        if (box->itemData(i).toString() != wanted)
            continue;
        if (box->itemText(i).trimmed() == name.trimmed()) {
            box->setCurrentIndex(i);
            return;
        }
        // Only the first holder's index is kept, which is enough because byCode is used only when
        // holders is exactly 1.
        if (holders++ == 0)
            byCode = i;
    }
    // No item of that code and name: the one item of the code (its name as stored now). Where
    // several share the code, none is the row's alone: the box shows nothing and the row keeps
    // what it holds unless another item is chosen.
    if (holders == 1) {
        box->setCurrentIndex(byCode);
        return;
    }
    box->setCurrentIndex(wanted.isEmpty() ? 0 : -1);
    if (!wanted.isEmpty() && box->isEditable())
        box->setEditText(QString());
}

static QString numberText(const QVariant& value)
{
    // A null or blank number shows as an empty box, not as 0.
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return QString();
    return Query::valueToString(value);
}

void RecordBinder::load()
{
    if (!m_dataSet || !m_dataSet->isActive() || m_dataSet->row() < 0)
        return;
    for (const Binding& b : std::as_const(m_bindings)) {
        // The pointer is a QPointer and turns null when its control is destroyed, so such a
        // binding is passed over.
        if (!b.widget)
            continue;
        const QVariant value = m_dataSet->value(b.field);
        switch (b.kind) {
        case Kind::Text:
            static_cast<QLineEdit*>(b.widget.data())->setText(Query::valueToString(value));
            break;
        case Kind::Integer:
        case Kind::Number:
            static_cast<QLineEdit*>(b.widget.data())->setText(numberText(value));
            break;
        case Kind::ComboText: {
            auto* box = static_cast<QComboBox*>(b.widget.data());
            const QString text = Query::valueToString(value);
            if (box->isEditable()) {
                box->setCurrentText(text);
            } else {
                int index = box->findText(text);
                // A fixed list may lack the stored text. It is added as an item, since otherwise
                // the box would show nothing and store() would write an empty text over the value.
                if (index < 0 && !text.isEmpty()) {
                    box->addItem(text);
                    index = box->count() - 1;
                }
                box->setCurrentIndex(index);
            }
            break;
        }
        case Kind::Lookup:
            // Where the row keeps the name beside the code, the item of both: records may share a
            // code (two regions), and the row names one of them.
            if (b.nameField.isEmpty())
                setLookupCode(static_cast<QComboBox*>(b.widget.data()), Query::valueToString(value));
            else
                setLookupCode(static_cast<QComboBox*>(b.widget.data()), Query::valueToString(value),
                              m_dataSet->str(b.nameField));
            break;
        }
    }
}

void RecordBinder::write(const QString& field, const QVariant& value, bool typed)
{
    const QVariant old = m_dataSet->value(field);
    // The null state is compared along with the text, so a null field is not taken as equal to a
    // value that merely reads the same. Skipping equal values keeps an unchanged field from being
    // set again.
    if (old.isNull() == value.isNull() && Query::valueToString(old) == Query::valueToString(value))
        return;
    if (typed)
        m_dataSet->setTypedValue(field, value);
    else
        m_dataSet->setValue(field, value);
}

namespace {
// The number of a bound edit, read by the rule its guard gives the keys (a minus only where the
// field takes negatives).
TypedNumber typedNumber(const QWidget* edit, bool whole, const QString& what)
{
    const auto* line = static_cast<const QLineEdit*>(edit);
    const auto* guard = qobject_cast<const NumberValidator*>(line->validator());
    // An edit without a NumberValidator gives a null guard, and negatives are then accepted.
    return ReadTypedNumber(line->text(), whole ? NumberKind::Integer : NumberKind::Money, what,
                           !guard || guard->takesNegative());
}
} // namespace

bool RecordBinder::numbersAccepted() const
{
    for (const Binding& b : std::as_const(m_bindings)) {
        // For the number kinds nameField holds the value's name for the message, not a field of
        // the dataset.
        if (!b.widget || (b.kind != Kind::Integer && b.kind != Kind::Number))
            continue;
        const TypedNumber n = typedNumber(b.widget, b.kind == Kind::Integer, b.nameField);
        if (!n.ok) {
            Messages::information(n.refusal);
            b.widget->setFocus();
            return false;
        }
    }
    return true;
}

bool RecordBinder::store()
{
    // Without a current row there is nothing to write, and that counts as success.
    if (!m_dataSet || !m_dataSet->isActive() || m_dataSet->row() < 0)
        return true;
    // All number boxes are checked before the first write, so a refusal in the last one cannot
    // leave the row half updated.
    if (!numbersAccepted())
        return false;
    for (const Binding& b : std::as_const(m_bindings)) {
        if (!b.widget)
            continue;
        switch (b.kind) {
        case Kind::Text:
            write(b.field, static_cast<QLineEdit*>(b.widget.data())->text().trimmed(), true);
            break;
        case Kind::Integer:
            // The cast to int relies on numbersAccepted() having already refused whole numbers
            // outside the 32-bit range.
            write(b.field, int(typedNumber(b.widget, true, b.nameField).value), true);
            break;
        case Kind::Number:
            write(b.field, typedNumber(b.widget, false, b.nameField).value, true);
            break;
        case Kind::ComboText:
            write(b.field, static_cast<QComboBox*>(b.widget.data())->currentText().trimmed(), true);
            break;
        case Kind::Lookup: {
            // A value that is not in the list (a category that has become a parent, a unit that was
            // deleted) shows as nothing and stays as it is unless the user chooses another item.
            auto* box = static_cast<QComboBox*>(b.widget.data());
            if (box->currentIndex() < 0)
                break;
            write(b.field, lookupCode(box));
            // The name follows the code: choosing the empty item blanks both, so no name is left
            // beside an empty code.
            if (!b.nameField.isEmpty())
                write(b.nameField, lookupCode(box).isEmpty() ? QString() : box->currentText().trimmed());
            break;
        }
        }
    }
    return true;
}
