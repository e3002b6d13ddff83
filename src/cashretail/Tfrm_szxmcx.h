#pragma once
#include "QuickSearchDialog.h"

// 收支项目快速查询: opened when the item name typed into a line of an income or expense document
// does not identify exactly one item. It starts from the typed text and puts the chosen item on
// the line; left without a choice, the line keeps what it held (the document restores the name).
class Tfrm_szxmcx : public QuickSearchDialog {
    Q_OBJECT
public:
    explicit Tfrm_szxmcx(QWidget* parent = nullptr);

protected:
    void FormShow() override;
    QString searchSql(bool withText, bool ordered, QVariantMap& params) const override;
    bool choose() override;
};
