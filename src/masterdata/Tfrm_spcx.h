#pragma once
#include "QuickSearchDialog.h"

// 商品快速查询: opened when a code typed into a document line does not identify exactly one goods
// (and by the retail sale's barcode box and the repair-materials query). Lists the goods whose
// code, name, specification or barcode contain the text; the choice fills the asking document's
// current line (PickTarget), adds a retail line, or fills the query dialog's goods boxes.
class Tfrm_spcx : public QuickSearchDialog {
    Q_OBJECT
public:
    explicit Tfrm_spcx(QWidget* parent = nullptr);

protected:
    void FormShow() override;
    QString searchSql(bool withText, bool ordered, QVariantMap& params) const override;
    bool choose() override;
    void closing() override;

private:
    bool chooseForRetail();

    bool GoodsPicked = false;  // a choice was made since the window was shown
};
