/*
 * Turns a name typed into a record's edit into a code and name pair in that record. commit()
 * compares the text with the stored field, looks a changed text up through QuickLookup, and reads
 * the answer from the shared G. A single match is written directly; any other count goes to
 * openQuickPicker(). Lookup, quick picker and browse window each run inside a PickKeyScope for the
 * configured key, and the edit is refreshed from the record afterwards.
 */
#include "RecordLookupField.h"

#include "DBControls.h"
#include "DataSource.h"
#include "GlobalState.h"
#include "Lookup.h"
#include "PickKeyScope.h"
#include "Query.h"
#include "WindowRegistry.h"

#include <QAbstractButton>
#include <QScopedValueRollback>

RecordLookupField::RecordLookupField(DBEdit* edit, QAbstractButton* browse, const Config& config, QObject* parent)
    : QObject(parent), m_edit(edit), m_config(config)
{
    // A typed name is looked up instead of being stored as it stands.
    disconnect(edit, &QLineEdit::editingFinished, edit, &DBEdit::commit);
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        // Opening the picker takes the focus from the edit, which can emit editingFinished again.
        // The flag keeps that from starting a second lookup.
        if (!m_pickerOpen)
            commit();
    });
    if (browse)
        connect(browse, &QAbstractButton::clicked, this, &RecordLookupField::browse);
}

RecordLookupField* RecordLookupField::of(const QObject* owner, const DBEdit* edit)
{
    for (RecordLookupField* lookup : owner->findChildren<RecordLookupField*>(Qt::FindDirectChildrenOnly))
        if (lookup->edit() == edit)
            return lookup;
    return nullptr;
}

void RecordLookupField::commit()
{
    Query* record = m_edit->link()->dataSet();
    if (!record || !record->isActive() || record->isEmpty() || m_edit->isReadOnly())
        return;
    // An unchanged text is not looked up, so merely passing through the edit leaves the code and
    // name alone.
    if (m_edit->text() == m_edit->link()->fieldValue().toString())
        return;
    const QString typed = m_edit->text().trimmed();
    if (typed.isEmpty()) {
        // Where blanks are not allowed the record is left alone, and the refresh below brings its
        // name back into the edit.
        if (m_config.blankClears) {
            record->setValue(m_config.codeField, QString());
            record->setValue(m_config.nameField, QString());
        }
        m_edit->link()->refresh();
        return;
    }
    {
        // The inner block ends this scope before openQuickPicker() sets up its own.
        const PickKeyScope pickKey(m_config.pickKey);
        QuickLookup(m_config.lookupKind, typed, typed);
    }
    // A count of 0 and a count of 5 take the same path: only exactly 1 is written without asking.
    if (G.LookupCount == 1) {
        record->setValue(m_config.codeField, G.LookupCode);
        record->setValue(m_config.nameField, G.LookupName);
        m_edit->link()->refresh();
    } else {
        openQuickPicker(typed);
    }
}

bool RecordLookupField::enter()
{
    // Decided before commit(), because commit() refreshes the edit and the typed text can no
    // longer be compared afterwards.
    const bool typed = m_edit->text() != m_edit->link()->fieldValue().toString();
    if (typed && !m_edit->text().trimmed().isEmpty()) {
        commit();
        return true;
    }
    commit();
    // Reached with an unchanged or emptied text. If the refresh restored a name the focus may move
    // on; if the edit is still blank, the picker opens and the focus stays.
    if (m_edit->text().trimmed().isEmpty()) {
        openQuickPicker(QString());
        return false;
    }
    return true;
}

void RecordLookupField::openQuickPicker(const QString& text)
{
    if (m_pickerOpen)
        return;
    // The flag is reset on every way out of the method, so a later commit() is not blocked.
    const QScopedValueRollback<bool> open(m_pickerOpen, true);
    Query* record = m_edit->link()->dataSet();
    // The old pair is read before the edit receives the search text. An unchanged code after the
    // picker returns then means that the old name must stand.
    const QString oldCode = record ? record->str(m_config.codeField) : QString();
    const QString oldName = record ? record->str(m_config.nameField) : QString();
    m_edit->setText(text);  // the picker starts from the text in the edit
    if (WindowRegistry::isRegistered(m_config.quickPicker)) {
        const PickKeyScope pickKey(m_config.pickKey);
        if (m_config.partnerKind >= 0)
            G.PartnerKind = m_config.partnerKind;
        WindowRegistry::open(m_config.quickPicker);
    }
    // Nothing chosen: the edit shows the record it named before, never a name without its code.
    if (record && record->str(m_config.codeField) == oldCode && record->str(m_config.nameField) != oldName)
        record->setValue(m_config.nameField, oldName);
    m_edit->link()->refresh();
}

void RecordLookupField::browse()
{
    if (m_edit->isReadOnly() || !WindowRegistry::isRegistered(m_config.browseWindow))
        return;
    QWidget* w = WindowRegistry::window(m_config.browseWindow);
    int result = -1;
    const PickKeyScope pickKey(m_config.pickKey);
    if (m_config.partnerKind >= 0)
        G.PartnerKind = m_config.partnerKind;
    // invokeMethod returns false when the window has no invokable showAsPicker, and the window is
    // then opened the ordinary way.
    if (!QMetaObject::invokeMethod(w, "showAsPicker", Q_RETURN_ARG(int, result)))
        WindowRegistry::open(m_config.browseWindow);
    m_edit->link()->refresh();
}
