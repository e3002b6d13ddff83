#include "Tfrm_cgfkdcx.h"

#include "FilterSql.h"
#include "Tdm.h"

#include <QComboBox>

Tfrm_cgfkdcx::Tfrm_cgfkdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("08");
    c.header = dm->query(QStringLiteral("ado_cgfkd"));
    c.order = QStringLiteral("rq, dh");
    c.hasAuditState = true;
    setupQuery(c);
    // The state takes effect with every change of its text, typed or chosen.
    MakeFilterBox(ComboBox4);
    connect(ComboBox4, &QComboBox::currentTextChanged, this, &DocumentQueryDialog::ComboBox4Change);
}
