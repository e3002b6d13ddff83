/*
 * Extends the shared master editor with hours, price per hour and a process lookup. The
 * constructor adds the fields and binds them to the record's columns, FormShow loads the
 * processes, and checkFields refuses blank numbers.
 */
#include "Tfrm_wxxmzl.h"

#include "EnterKeyFilter.h"
#include "Messages.h"
#include "RecordBinder.h"
#include "SharedChecks.h"
#include "SimpleMasterList.h"
#include "Tdm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

Tfrm_wxxmzl::Tfrm_wxxmzl(QWidget* parent)
    : SimpleMasterEditor(QStringLiteral("维修项目资料"), QStringLiteral("Tfrm_wxxm"), QStringLiteral("项目名称："),
                         QStringLiteral("mc"), parent)
{
    gsEdit = new QLineEdit;
    gsdjEdit = new QLineEdit;
    DBLookupComboboxEh1 = new QComboBox;
    DBLookupComboboxEh1->setObjectName(QStringLiteral("DBLookupComboboxEh1"));
    // Inserted in ascending order below the code and the name; each insertion pushes the rows
    // after it, such as the remark, further down.
    m_form->insertRow(2, QStringLiteral("工时："), gsEdit);
    m_form->insertRow(3, QStringLiteral("工时单价："), gsdjEdit);
    m_form->insertRow(4, QStringLiteral("维修工艺："), DBLookupComboboxEh1);
    m_binder->bindNumber(gsEdit, QStringLiteral("gs"), QStringLiteral("工时"));
    m_binder->bindNumber(gsdjEdit, QStringLiteral("gsdj"), QStringLiteral("工时单价"));
    // The process's name is kept beside its code.
    m_binder->bindLookup(DBLookupComboboxEh1, QStringLiteral("wxgyid"), QStringLiteral("wxgymc"));
    // The chain names the whole form again so that Enter also visits the inserted fields, in the
    // order they are shown.
    m_keys->chain({codeEdit, nameEdit, gsEdit, gsdjEdit, DBLookupComboboxEh1, remarkEdit, BitBtn1});
}

// The processes are read at each showing, so newly added ones appear, and before the base's
// FormShow, so the choices are in place when it runs.
void Tfrm_wxxmzl::FormShow()
{
    Query* ado_qxcx = dm->query(QStringLiteral("ado_qxcx"));
    ado_qxcx->open(QStringLiteral("select * from wxgy"));
    RecordBinder::fillLookup(DBLookupComboboxEh1, ado_qxcx, QStringLiteral("bh"), QStringLiteral("mc"));
    SimpleMasterEditor::FormShow();
}

bool Tfrm_wxxmzl::checkFields()
{
    // Blanks alone count as empty, while a typed 0 passes.
    if (gsEdit->text().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("工时不能为空,请重输！"));
        return false;
    }
    if (gsdjEdit->text().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("工时单价不能为空,请重输！"));
        return false;
    }
    return true;
}
