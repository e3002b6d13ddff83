#pragma once
#include "QuickSearchDialog.h"

// 往来单位查询: the partner quick search. A document opens it from its partner box when the typed
// text does not identify exactly one partner; the list and report filter dialogs open it from
// their partner button. It lists the partners whose code, name or short name contain the text,
// narrowed by PartnerKind. The choice goes into the filter dialogs on screen when the search was
// opened from one, else into the asking document (PickTarget).
class Tfrm_wldwcx : public QuickSearchDialog {
    Q_OBJECT
public:
    explicit Tfrm_wldwcx(QWidget* parent = nullptr);

protected:
    void FormShow() override;
    QString searchSql(bool withText, bool ordered, QVariantMap& params) const override;
    bool choose() override;
    void closing() override;

private:
    bool m_forFilter = false;  // the search serves a filter dialog rather than a document
};
