#include "Tfrm_wldwcx.h"

#include "GlobalState.h"
#include "Grid.h"
#include "Lookup.h"
#include "PickTargets.h"
#include "Query.h"
#include "Tdm.h"

#include <QLineEdit>

namespace {
const QString partners = QStringLiteral("wldw");

bool anyFilterDialogOnScreen()
{
    for (const PickTargets::FilterDialog& d : PickTargets::partnerFilterDialogs())
        if (PickTargets::dialogOnScreen(d.dialogClass))
            return true;
    return false;
}
} // namespace

Tfrm_wldwcx::Tfrm_wldwcx(QWidget* parent)
    : QuickSearchDialog(QStringLiteral("往来单位查询"), QStringLiteral("ado_wldwcx"), parent)
{
    addColumn(QStringLiteral("bh"), QStringLiteral("编号"), 90);
    addColumn(QStringLiteral("mc"), QStringLiteral("名称"), 220);
    addColumn(QStringLiteral("jc"), QStringLiteral("简称"), 120);
}

QString Tfrm_wldwcx::searchSql(bool withText, bool, QVariantMap& params) const
{
    // Kind 2, and a kind no window has chosen (the vehicle file's owner), list every partner.
    const QString condition = PartnerKindCondition(G.PartnerKind, params);
    if (!withText)
        return condition.isEmpty() ? QStringLiteral("select * from wldw") : QStringLiteral("select * from wldw where ") + condition;
    QString sql = QStringLiteral("select * from wldw where (bh %1 :p or mc %1 :p or jc %1 :p)")
                      .arg(dm->ADOConnection1->likeOperator());
    if (!condition.isEmpty())
        sql += QStringLiteral(" and ") + condition;
    return sql;
}

void Tfrm_wldwcx::FormShow()
{
    // A filter dialog on screen opened the search: the document that set PickTarget last (the
    // retail sale keeps it after closing) is not the caller.
    m_forFilter = anyFilterDialogOnScreen();
    setSearchText(QString());
    Edit1->setFocus();
    search(false);
    const QString key = pickTarget();
    if (m_forFilter || !PickTargets::headerTarget(partners, key))
        return;
    QLineEdit* box = PickTargets::callerEdit(partners, key);
    QString text = box ? box->text() : QString();
    if (key == QLatin1String("pospz") || key == QLatin1String("clzl1") || key == QLatin1String("clzl2"))
        text = text.trimmed();
    setSearchText(text);
    BitBtn3Click();
}

bool Tfrm_wldwcx::choose()
{
    const QString code = dataSet->str(QStringLiteral("bh"));
    const QString name = dataSet->str(QStringLiteral("mc"));
    if (m_forFilter)
        PickTargets::fillDialogsOnScreen(PickTargets::partnerFilterDialogs(), code, name);
    else
        PickTargets::writeHeader(partners, pickTarget(), code, name);
    return true;
}

void Tfrm_wldwcx::closing()
{
    // The caller's partner box shows the stored partner again: the one chosen, or the one it named
    // before the user typed over it.
    if (!m_forFilter)
        PickTargets::restoreCallerEdit(partners, pickTarget());
}
