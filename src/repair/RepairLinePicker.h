#pragma once
#include "QuickSearchDialog.h"
#include "RepairPicks.h"

// The quick picker of repair items, faults or other fees: opened by a work order when the code
// typed on a line does not identify one record. It starts from the line's code, writes the chosen
// record into the line as the browse pick does, and when it closes without a pick the line gets
// back the code it held before the user typed.
class RepairLinePicker : public QuickSearchDialog {
    Q_OBJECT
protected:
    RepairLinePicker(const QString& caption, const QString& queryName, const QString& table, RepairPicks::Line line,
                     bool ordered, QWidget* parent = nullptr);

    void FormShow() override;
    QString searchSql(bool withText, bool ordered, QVariantMap& params) const override;
    bool choose() override;
    void closing() override;

private:
    QString m_table;
    RepairPicks::Line m_line;
    bool m_ordered;
    bool m_picked = false;
};
