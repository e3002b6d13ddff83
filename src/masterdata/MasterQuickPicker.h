#pragma once
#include "QuickSearchDialog.h"

#include <QList>
#include <utility>

// What one quick picker of the simple masters is: warehouses, departments or employees.
struct MasterQuickPickerInfo {
    QString master;          // ckda, bmda or zyda: the table and the PickTargets master
    QString caption;
    QString queryName;       // ado_ckcx, ado_bmcx, ado_zycx
    QString nameColumn;      // mc (xm for employees)
    QList<std::pair<QString, QString>> columns;  // grid columns: field and title
    QStringList searchColumns;  // columns that may contain the text, after bh
    bool ordered = false;    // the list is ordered by code
};

// The quick picker of a simple master: opened when a text typed into a warehouse, department or
// employee field does not identify exactly one record. It starts from the caller's text, writes
// the chosen record where the browse pick of the same master writes for the key (PickTarget), and
// on every closing shows the caller's field with the name stored in its dataset again.
class MasterQuickPicker : public QuickSearchDialog {
    Q_OBJECT
public:
    const MasterQuickPickerInfo& info() const { return m_info; }

protected:
    MasterQuickPicker(const MasterQuickPickerInfo& info, QWidget* parent = nullptr);

    void FormShow() override;
    QString searchSql(bool withText, bool ordered, QVariantMap& params) const override;
    bool choose() override;
    void closing() override;

private:
    MasterQuickPickerInfo m_info;
};
