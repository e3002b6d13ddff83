#pragma once
#include <QObject>
#include <QString>

class DBEdit;
class QAbstractButton;

// An edit of a record editor that names another master record by code and name (a vehicle's owner,
// car type or salesperson). Leaving the edit with a changed text looks the text up: exactly one
// match is written into the code and name fields, otherwise the master's quick picker opens on the
// text. A text emptied clears both fields (where the field allows it). Enter on an empty edit opens
// the quick picker; the browse button opens the master's list as picker. The pickers write into
// the record through the editor's pick key, which is PickTarget while they are open.
class RecordLookupField : public QObject {
    Q_OBJECT
public:
    struct Config {
        QString codeField;     // "wlid"
        QString nameField;     // "wldw"
        QString lookupKind;    // QuickLookup's kind, "wldw"
        QString quickPicker;   // "Tfrm_wldwcx"
        QString browseWindow;  // "Tfrm_wldwzl"
        QString pickKey;       // "clzl1"
        bool blankClears = true;
        int partnerKind = -1;  // PartnerKind for the quick picker and the browse; -1 leaves it as it stands
    };

    RecordLookupField(DBEdit* edit, QAbstractButton* browse, const Config& config, QObject* parent);

    DBEdit* edit() const { return m_edit; }
    // The lookup of an edit among the children of its owner; nullptr when the edit has none.
    static RecordLookupField* of(const QObject* owner, const DBEdit* edit);
    // Takes what was typed, as leaving the edit does; nothing when the text is unchanged.
    void commit();
    // Enter in the edit: takes the text, or opens the quick picker on an empty edit. True when the
    // focus may move on.
    bool enter();
    void openQuickPicker(const QString& text);
    void browse();

private:
    DBEdit* m_edit;
    Config m_config;
    bool m_pickerOpen = false;
};
