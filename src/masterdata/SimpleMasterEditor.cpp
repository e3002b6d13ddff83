#include "SimpleMasterEditor.h"

#include "Database.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "EnterKeyFilter.h"
#include "FormWidgets.h"
#include "Messages.h"
#include "RecordBinder.h"
#include "SharedChecks.h"
#include "SimpleMasterList.h"
#include "StoredRecord.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace FormWidgets;

SimpleMasterEditor::SimpleMasterEditor(const QString& caption, const QString& listClass, const QString& nameLabel,
                                       const QString& nameColumn, QWidget* parent, const QString& remarkLabel,
                                       const QString& remarkColumn)
    : Form(parent), m_listClass(listClass)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    codeEdit = new QLineEdit;
    nameEdit = new QLineEdit;
    remarkEdit = new QLineEdit;
    m_form = new QFormLayout;
    m_form->addRow(QStringLiteral("编号："), codeEdit);
    m_form->addRow(nameLabel, nameEdit);
    if (!remarkColumn.isEmpty())
        m_form->addRow(remarkLabel, remarkEdit);
    else
        remarkEdit->hide();
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("保存"));
    BitBtn1->setAutoDefault(true);  // Enter on 保存, where Enter in 备注 leads, saves
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addLayout(buttons);
    // The editor opens wide enough to show a name of two dozen characters whole, not at the
    // width of an edit's default hint; a member with a layout of its own sets its own size.
    const int nameWidth = nameEdit->fontMetrics().horizontalAdvance(QString(24, QChar(0x6C49))) + 12;
    setDesignSize(QSize(layout->sizeHint().width() - nameEdit->sizeHint().width() + nameWidth, 0));

    m_binder = new RecordBinder(this);
    m_binder->bindText(codeEdit, QStringLiteral("bh"));
    m_binder->bindText(nameEdit, nameColumn);
    if (!remarkColumn.isEmpty())
        m_binder->bindText(remarkEdit, remarkColumn);
    m_keys = new EnterKeyFilter(this);
    if (!remarkColumn.isEmpty())
        m_keys->chain({codeEdit, nameEdit, remarkEdit, BitBtn1});
    else
        m_keys->chain({codeEdit, nameEdit, BitBtn1});

    connect(BitBtn1, &QPushButton::clicked, this, &SimpleMasterEditor::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &SimpleMasterEditor::BitBtn2Click);
}

SimpleMasterList* SimpleMasterEditor::list() const
{
    return qobject_cast<SimpleMasterList*>(WindowRegistry::window(m_listClass));
}

void SimpleMasterEditor::FormShow()
{
    SimpleMasterList* l = list();
    m_binder->setDataSet(l->dataSet);
    m_binder->load();
    if (l->adding())
        codeEdit->setFocus();
    else
        nameEdit->setFocus();
}

void SimpleMasterEditor::BitBtn1Click()
{
    SimpleMasterList* l = list();
    const bool isNew = l->adding();
    if (!isNew && !l->changing())
        return;
    const SimpleMasterInfo& info = l->info();
    // The record as this window read it: the save writes it only while it is stored so.
    const QVariant key = isNew ? QVariant() : StoredRecord::readKey(*l->dataSet);
    beforeStore();
    m_binder->setDataSet(l->dataSet);
    if (!m_binder->store())
        return;
    const QString code = l->dataSet->str(QStringLiteral("bh")).trimmed();
    const QString name = l->dataSet->str(info.nameColumn).trimmed();
    if (code.isEmpty()) {
        Messages::information(info.emptyCodeMessage);
        return;
    }
    if (name.isEmpty()) {
        Messages::information(info.emptyNameMessage);
        return;
    }
    if (!checkFields())
        return;
    const QString duplicate = QStringLiteral("select 1 from %1 where bh = :code").arg(info.table);
    if (isNew && dm->ado_gy->database()->scalar(duplicate, {{"code", code}}).isValid()) {
        Messages::information(info.duplicateMessage);
        return;
    }
    // The record and the copies of what changed of it in documents and other records together,
    // and only while the record is stored as this window read it. A run that lost a deadlock or
    // serialization failure to another workstation is run again.
    try {
        Database& db = *dm->ADOConnection1;
        db.writeRetrying([&db, l] {
            Transaction transaction(db);
            RequireStoredAsRead(*l->dataSet);
            // The write holds the records it names (an employee's department) until the commit,
            // and carries what changed of the record onto the copies that still read it as it was
            // (a vehicle's onto its open work orders).
            l->dataSet->updateBatch();
            transaction.commit();
        });
    } catch (const DbError& e) {
        if (e.isStale()) {
            refusedAsStale(e, key);
            return;
        }
        if (isNew && e.isUniqueViolation())
            Messages::information(info.duplicateMessage);
        else
            Messages::error(e.message());
        return;
    }
    l->ToolButton1->setEnabled(true);
    l->ToolButton3->setEnabled(true);
    close();
}

void SimpleMasterEditor::refusedAsStale(const DbError& error, const QVariant& key)
{
    // Nothing was written. The input is given up, the list is back to browsing and shows the
    // record as another workstation left it (or no longer shows it), and the editor closes: the
    // clerk starts again from the stored record with 修改.
    Messages::information(error.message());
    discard();
    StoredRecord::showStored(*list()->dataSet, key);
    close();
}

void SimpleMasterEditor::BitBtn2Click()
{
    close();
}

void SimpleMasterEditor::discard()
{
    SimpleMasterList* l = list();
    l->dataSet->cancelBatch();
    l->ToolButton1->setEnabled(true);
    l->ToolButton3->setEnabled(true);
}

bool SimpleMasterEditor::FormCloseQuery()
{
    SimpleMasterList* l = list();
    QString question;
    if (l->adding())
        question = QStringLiteral("是否停止新增并退出！");
    else if (l->changing())
        question = QStringLiteral("是否停止修改并退出！");
    else
        return true;
    const Messages::Box box{QStringLiteral("提示"), question, Messages::Icon::Information, Messages::Buttons::YesNo,
                            Messages::Answer::No};
    if (Messages::show(box) != Messages::Answer::Yes)
        return false;
    discard();
    return true;
}
