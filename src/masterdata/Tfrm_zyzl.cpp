/*
 * Extends the general master editor with the sex and department of an employee. The constructor
 * inserts and binds the two boxes, and FormShow fills the departments before the base class takes
 * over.
 */
#include "Tfrm_zyzl.h"

#include "EnterKeyFilter.h"
#include "RecordBinder.h"
#include "Tdm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

Tfrm_zyzl::Tfrm_zyzl(QWidget* parent)
    : SimpleMasterEditor(QStringLiteral("职员资料"), QStringLiteral("Tfrm_zyda"), QStringLiteral("姓名："),
                         QStringLiteral("xm"), parent)
{
    xbBox = new QComboBox;
    xbBox->setEditable(true);
    xbBox->addItems({QStringLiteral("男"), QStringLiteral("女")});
    bmbhBox = new QComboBox;
    // Rows count from 0, so the boxes follow code and name, matching the Enter order set below.
    m_form->insertRow(2, QStringLiteral("性别："), xbBox);
    m_form->insertRow(3, QStringLiteral("所属部门："), bmbhBox);
    m_binder->bindComboText(xbBox, QStringLiteral("xb"));
    // Leaving the department box copies the department's name beside its code.
    m_binder->bindLookup(bmbhBox, QStringLiteral("bmbh"), QStringLiteral("bmmc"));
    m_keys->chain({codeEdit, nameEdit, xbBox, bmbhBox, remarkEdit, BitBtn1});
}

void Tfrm_zyzl::FormShow()
{
    Query* ado_bmda = dm->query(QStringLiteral("ado_bmda"));
    ado_bmda->open(QStringLiteral("select * from bmda"));
    RecordBinder::fillLookup(bmbhBox, ado_bmda, QStringLiteral("bh"), QStringLiteral("mc"));
    // Called last, so that the department entries are in place when the base class shows the
    // record.
    SimpleMasterEditor::FormShow();
}
