#include "SimpleMasterList.h"

#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "PickTargets.h"
#include "PrintService.h"
#include "ReleaseRows.h"
#include "Rights.h"
#include "SharedChecks.h"
#include "SimpleMasterEditor.h"
#include "StoredRecord.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormWidgets;

SimpleMasterList::SimpleMasterList(const SimpleMasterInfo& info, QWidget* parent) : Form(parent), m_info(info)
{
    // The member's table is one of the four this list knows; it is put into SQL text.
    static const QStringList tables = {"ckda", "bmda", "zyda", "yhzh", "qclx", "wxgy", "wxlx",
                                       "wxxm", "wxgz", "qtfy", "clda"};
    if (!tables.contains(info.table))
        qFatal("not a simple master file: %s", qPrintable(info.table));
    setWindowTitle(info.caption);
    setDesignSize(QSize(640, 460));
    dataSet = dm->query(QStringLiteral("ado_") + info.table);
    dataSource = new DataSource(dataSet, this);
    // Every showing reads the records anew: a closed list holds none.
    ReleaseRowsWhenClosed(this, {dataSet});

    auto* bar = makeToolBar(this);
    ToolButton1 = addToolButton(bar, "ToolButton1", QStringLiteral("新增"));
    ToolButton2 = addToolButton(bar, "ToolButton2", QStringLiteral("删除"));
    ToolButton3 = addToolButton(bar, "ToolButton3", QStringLiteral("修改"));
    ToolButton4 = info.hasQuery ? addToolButton(bar, "ToolButton4", QStringLiteral("查询")) : nullptr;
    ToolButton5 = addToolButton(bar, "ToolButton5", QStringLiteral("打印"));
    ToolButton6 = addToolButton(bar, "ToolButton6", QStringLiteral("退出"));

    DBGridEh1 = new Grid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    for (const auto& [field, title] : info.columns)
        DBGridEh1->addColumn(field, title, field == QLatin1String("bz") ? 200 : 110);
    DBGridEh1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridEh1->setDataSource(dataSource);
    DBGridEh1->setGridReadOnly(true);
    if (info.pickMaster.isEmpty())
        DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectItems);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(DBGridEh1);
    setStartGrid(DBGridEh1);

    connect(ToolButton1, &QToolButton::clicked, this, &SimpleMasterList::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &SimpleMasterList::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &SimpleMasterList::ToolButton3Click);
    if (ToolButton4)
        connect(ToolButton4, &QToolButton::clicked, this, &SimpleMasterList::ToolButton4Click);
    connect(ToolButton5, &QToolButton::clicked, this, &SimpleMasterList::ToolButton5Click);
    connect(ToolButton6, &QToolButton::clicked, this, &SimpleMasterList::ToolButton6Click);
    if (!info.pickMaster.isEmpty()) {
        connect(DBGridEh1, &Grid::rowDoubleClicked, this, [this] { selectRecord(); });
        DBGridEh1->setEnterHook([this](int, const QString&) {
            selectRecord();
            return true;
        });
    }
}

SimpleMasterEditor* SimpleMasterList::editor() const
{
    return qobject_cast<SimpleMasterEditor*>(WindowRegistry::window(m_info.editorClass));
}

bool SimpleMasterList::adding() const
{
    return !ToolButton1->isEnabled();
}

bool SimpleMasterList::changing() const
{
    return !ToolButton3->isEnabled();
}

void SimpleMasterList::setPickHint(bool on)
{
    DBGridEh1->setToolTip(on ? QStringLiteral("双击或回车选择") : QString());
}

int SimpleMasterList::showAsPicker()
{
    setPickHint(true);
    const int result = showModal();
    setPickHint(false);
    return result;
}

QString SimpleMasterList::pickTarget() const
{
    return isVisible() && !m_pickTarget.isEmpty() ? m_pickTarget : G.PickTarget;
}

void SimpleMasterList::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        m_pickTarget = G.PickTarget;
    Form::showEvent(event);
}

void SimpleMasterList::FormShow()
{
    // Table order, as the records were entered, unless the member orders its list.
    dataSet->open(m_info.openSql.isEmpty() ? QStringLiteral("select * from %1").arg(m_info.table) : m_info.openSql);
}

void SimpleMasterList::ToolButton1Click()
{
    if (!HasRight(m_info.rightStem + QStringLiteral("01"), G.LoginUserId))
        return;
    if (adding())
        return;
    ToolButton1->setEnabled(false);
    editor()->codeEdit->setEnabled(true);
    if (!dataSet->isActive())
        FormShow();
    dataSet->append();
    for (auto it = m_info.newValues.cbegin(); it != m_info.newValues.cend(); ++it)
        dataSet->setValue(it.key(), it.value());
    editor()->showModal();
}

void SimpleMasterList::ToolButton2Click()
{
    if (!HasRight(m_info.rightStem + QStringLiteral("02"), G.LoginUserId))
        return;
    if (!dataSet->isActive() || dataSet->isEmpty())
        return;
    if (!Messages::confirm(m_info.deleteQuestion))
        return;
    // Documents keep the code of the record; while one does, the record stays. The record is held
    // while the documents are looked at, so that a document saved meanwhile naming it is either
    // seen here or waits for the delete to end.
    // Deleted only as it was read: a record that another workstation changed or deleted since is
    // refused, and the list shows it as stored.
    const QVariant key = StoredRecord::readKey(*dataSet);
    const QString code = dataSet->str(QStringLiteral("bh"));
    bool inUse = false;
    try {
        // A run that lost a deadlock or serialization failure to another workstation is run again.
        Database& db = *dataSet->database();
        db.writeRetrying([&] {
            Transaction transaction(db);
            inUse = IsRecordInUseHeld(m_info.table, code);
            if (!inUse) {
                RemoveStoredRow(*dataSet);
                transaction.commit();
            }
        });
    } catch (const DbError& e) {
        if (e.isStale()) {
            StoredRecord::refuse(e, *dataSet, key);
            return;
        }
        dataSet->cancelBatch();
        Messages::information(QStringLiteral("请确认是否存在记录！"));
        return;
    }
    if (inUse)
        Messages::information(m_info.inUseMessage);
}

void SimpleMasterList::ToolButton3Click()
{
    if (!HasRight(m_info.rightStem + QStringLiteral("03"), G.LoginUserId))
        return;
    if (changing() || !dataSet->isActive() || dataSet->isEmpty())
        return;
    // The change starts from the record as stored now, not as the list read it.
    if (!StoredRecord::rereadCurrent(*dataSet))
        return;
    ToolButton3->setEnabled(false);
    editor()->codeEdit->setEnabled(false);
    dataSet->edit();
    editor()->showModal();
}

void SimpleMasterList::ToolButton5Click()
{
    G.PrintReportKey = m_info.printKey.isEmpty() ? m_info.table : m_info.printKey;
    OpenPrintForm(dataSet);
}

void SimpleMasterList::ToolButton6Click()
{
    close();
}

void SimpleMasterList::selectRecord()
{
    if (m_info.pickMaster.isEmpty() || !dataSet->isActive() || dataSet->isEmpty())
        return;
    if (!writePick())
        return;
    setPickHint(false);
    close();
}

bool SimpleMasterList::writePick()
{
    return PickTargets::writeHeader(m_info.pickMaster, pickTarget(), dataSet->str(QStringLiteral("bh")),
                                    dataSet->str(m_info.nameColumn));
}
