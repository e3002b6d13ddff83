/*
 * Extends the shared master editor, which edits bh, mc and bz, with the amount field je.
 */
#include "Tfrm_qtfyzl.h"

#include "EnterKeyFilter.h"
#include "RecordBinder.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

Tfrm_qtfyzl::Tfrm_qtfyzl(QWidget* parent)
    : SimpleMasterEditor(QStringLiteral("其他费用资料"), QStringLiteral("Tfrm_qtfy"), QStringLiteral("费用名称："),
                         QStringLiteral("mc"), parent)
{
    jeEdit = new QLineEdit;
    // Rows count from 0, so the amount becomes the third row, and the Enter chain below visits it
    // between name and remark.
    m_form->insertRow(2, QStringLiteral("费用金额："), jeEdit);
    m_binder->bindNumber(jeEdit, QStringLiteral("je"), QStringLiteral("费用金额"));
    m_keys->chain({codeEdit, nameEdit, jeEdit, remarkEdit, BitBtn1});
}
