/*
 * Manages the report templates stored under one print key and runs them against the caller's data.
 * FormShow binds up to four caller datasets to the single RMReport1 and opens the template list;
 * print, preview and design then load the selected row's blob into that same report and call
 * SetReportVariables before running it. Design, import and delete change only ADOQuery1's rows,
 * and FormCloseQuery renumbers and writes them. Since RMReport1 is shared, each action has to load
 * or clear it first and cannot rely on what the previous one left there.
 */
#include "Tfrm_printform.h"

#include "AppPaths.h"
#include "DataSource.h"
#include "DbError.h"
#include "Dialogs.h"
#include "FileDialogs.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "PrintService.h"
#include "Query.h"
#include "Report.h"
#include "Tdm.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Names the template made by designing in an empty list, and is also the name BitBtn2Click refuses
// to delete. The guard compares text only, so changing this constant would lift it from rows
// already stored under the old name.
const QString systemTemplate = QStringLiteral("系统提供模板");
}

Tfrm_printform::Tfrm_printform(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("打印预览"));
    ADOQuery1 = new Query(dm->ADOConnection1, this);
    // FormCloseQuery numbers the rows in list order, so ordering by id brings the templates back
    // in the order they had when the window last closed.
    ADOQuery1->setSql(QStringLiteral("select * from report where form=:form order by id"));
    ADOQuery1->setTableName(QStringLiteral("report"));
    DataSource1 = new DataSource(ADOQuery1, this);
    RMReport1 = new Report(this);

    DBGridEh1 = new Grid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->addColumn(QStringLiteral("reportname"), QStringLiteral("报表名称"), 220).readOnly = true;
    DBGridEh1->setGridReadOnly(true);
    DBGridEh1->setDataSource(DataSource1);

    const auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // In a Qt dialog a focused auto-default button takes over the Enter key. With that off,
        // BitBtn3 below stays the default button.
        b->setAutoDefault(false);
        return b;
    };
    BitBtn3 = button(QStringLiteral("  打印"), "BitBtn3");
    BitBtn3->setDefault(true);
    BitBtn4 = button(QStringLiteral("  预览"), "BitBtn4");
    DesignBtn = button(QStringLiteral("设计报表"), "DesignBtn");
    Button3 = button(QStringLiteral("从文件导入"), "Button3");
    Button4 = button(QStringLiteral("导出为文件"), "Button4");
    BitBtn2 = button(QStringLiteral("删除"), "BitBtn2");
    BitBtn1 = button(QStringLiteral("返回"), "BitBtn1");

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BitBtn3, BitBtn4, DesignBtn, Button3, Button4, BitBtn2, BitBtn1})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);
    resize(460, 320);

    connect(BitBtn3, &QPushButton::clicked, this, &Tfrm_printform::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tfrm_printform::BitBtn4Click);
    connect(DesignBtn, &QPushButton::clicked, this, &Tfrm_printform::DesignBtnClick);
    connect(Button3, &QPushButton::clicked, this, &Tfrm_printform::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &Tfrm_printform::Button4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_printform::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_printform::BitBtn1Click);
}

Query* Tfrm_printform::RMDBDataSet(int n) const
{
    return PrintDataSet(n);
}

QString Tfrm_printform::TemplateFolder()
{
    return AppPaths::home() + QStringLiteral("/temp");
}

void Tfrm_printform::focusList()
{
    DBGridEh1->setFocus();
}

void Tfrm_printform::FormShow()
{
    // The caller's row is noted to be restored on closing. The report reads the rows in place and
    // never moves the caller's cursor, so its grid has nothing to follow meanwhile.
    m_caller = RMDBDataSet(1);
    // -1 stands for no caller dataset; FormCloseQuery then leaves the cursor alone.
    m_bookmark = m_caller ? m_caller->row() : -1;
    for (int n = 1; n <= 4; ++n) {
        RMReport1->setDataSet(n, RMDBDataSet(n));
        RMReport1->setOwnRows(n, PrintOwnRows(n));
    }

    // The query is closed before the key is bound, so showing the window again lists the templates
    // of the current G.PrintReportKey and not those of the last one.
    ADOQuery1->close();
    ADOQuery1->setParam(QStringLiteral("form"), G.PrintReportKey);
    ADOQuery1->open();
    // Set only once open() has returned. While it is false, FormCloseQuery lets the window close
    // without trying to write a list.
    m_listOpen = true;
    m_saveFailed = false;
    BitBtn3->setFocus();
}

void Tfrm_printform::SetReportVariables()
{
    // Clearing first keeps a variable pair of an earlier caller from showing up in this report.
    RMReport1->clearVariables();
    RMReport1->setVariable(QStringLiteral("本单位名称"), G.CompanyName);
    RMReport1->setVariable(QStringLiteral("本单位地址"), G.CompanyAddress);
    RMReport1->setVariable(QStringLiteral("本单位电话"), G.CompanyPhone);
    RMReport1->setVariable(QStringLiteral("本单位帐号"), G.CompanyBankAccount);
    RMReport1->setVariable(QStringLiteral("本单位税号"), G.CompanyTaxNo);
    RMReport1->setVariable(QStringLiteral("本单位邮编"), G.CompanyPostcode);
    // Limits the caller's count to the slots of PrintVarNames: with 10 slots, 12 becomes 10 and -1
    // becomes 0. PrintVarValues is read at the same index, so it needs at least as many entries.
    const int count = std::clamp(G.PrintVarCount, 0, int(G.PrintVarNames.size()));
    for (int i = 0; i < count; ++i)
        RMReport1->setVariable(G.PrintVarNames[i], G.PrintVarValues[i]);
    RMReport1->setFieldAlias(1, QStringLiteral("bh"), QStringLiteral("编号"));
}

// Puts the selected row's template and the variables into RMReport1. False means there is no row
// or its blob cannot be read, and the callers then neither print nor preview.
bool Tfrm_printform::loadSelected()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty())
        return false;
    // A row without a stored template is an empty report: it has no pages to show.
    const QByteArray blob = ADOQuery1->value(QStringLiteral("report")).toByteArray();
    // Without the clear, RMReport1 would still hold the template used before and print it in place
    // of this row's.
    if (blob.isEmpty())
        RMReport1->clear();
    else if (!RMReport1->loadFromBlob(blob))
        return false;
    SetReportVariables();
    return true;
}

void Tfrm_printform::BitBtn3Click()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty())
        return;
    if (loadSelected())
        RMReport1->print(this);
    // Printing ends the dialog, while preview and design return to the list. The close also
    // triggers the saving of template changes made earlier.
    close();
}

void Tfrm_printform::BitBtn4Click()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty())
        return;
    if (loadSelected())
        RMReport1->showPreview(this);
    focusList();
}

void Tfrm_printform::DesignBtnClick()
{
    if (!ADOQuery1->isActive())
        return;
    // An empty list has no row to edit, so the design starts from a blank report and becomes a new
    // row.
    if (ADOQuery1->isEmpty()) {
        RMReport1->clear();
        RMReport1->setFileName(systemTemplate);
        SetReportVariables();
        RMReport1->design(this);
        // The row is appended only after the user agrees, so declining leaves the list empty.
        if (AskYesNo(QStringLiteral("再次确认，是否保存修改?"))) {
            ADOQuery1->append();
            ADOQuery1->setValue(QStringLiteral("reportname"), systemTemplate);
            ADOQuery1->setValue(QStringLiteral("report"), RMReport1->saveToBlob());
            // The list is selected by form, so a row without this key would not appear when the
            // window is next opened.
            ADOQuery1->setValue(QStringLiteral("form"), G.PrintReportKey);
            ADOQuery1->post();
        }
    } else {
        // A row whose blob holds no readable template is designed from an empty one.
        if (!RMReport1->loadFromBlob(ADOQuery1->value(QStringLiteral("report")).toByteArray()))
            RMReport1->clear();
        // Set after the template is loaded or cleared, in the same order as in loadSelected, so
        // that the designer works with the variables a print will have.
        SetReportVariables();
        RMReport1->setFileName(ADOQuery1->str(QStringLiteral("reportname")));
        RMReport1->design(this);
        if (AskYesNoDefaultYes(QStringLiteral("再次确认，是否保存修改?    "))) {
            const QByteArray blob = RMReport1->saveToBlob();
            ADOQuery1->edit();
            ADOQuery1->setValue(QStringLiteral("report"), blob);
            ADOQuery1->post();
        }
    }
    focusList();
}

void Tfrm_printform::Button3Click()
{
    if (!ADOQuery1->isActive())
        return;
    FileDialogs::Request request;
    request.caption = QStringLiteral("从文件导入");
    request.folder = TemplateFolder();
    request.filter = QStringLiteral("Report Files (*.rep);;All Files (*)");
    request.defaultSuffix = QStringLiteral("rep");
    const QString path = FileDialogs::openFile(this, request);
    if (path.isEmpty()) {
        focusList();
        return;
    }
    // The file goes through RMReport1 and is stored from there by saveToBlob, so a file the report
    // cannot load never becomes a row.
    if (!RMReport1->loadFromFile(path)) {
        focusList();
        return;
    }
    // The name is the file's name up to its first dot: "a.b.rep" gives "a".
    const QString name = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
    // No id is given here. The new row gets its number from its place in the list when the window
    // closes.
    ADOQuery1->append();
    ADOQuery1->setValue(QStringLiteral("reportname"), name);
    ADOQuery1->setValue(QStringLiteral("report"), RMReport1->saveToBlob());
    ADOQuery1->setValue(QStringLiteral("form"), G.PrintReportKey);
    ADOQuery1->post();
    focusList();
}

void Tfrm_printform::Button4Click()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->value(QStringLiteral("report")).isNull()) {
        focusList();
        return;
    }
    FileDialogs::Request request;
    request.caption = QStringLiteral("导出为文件");
    request.folder = TemplateFolder();
    request.fileName = ADOQuery1->str(QStringLiteral("reportname"));
    request.filter = QStringLiteral("Report Files (*.rep)");
    request.defaultSuffix = QStringLiteral("rep");
    const QString path = FileDialogs::saveFile(this, request);
    if (path.isEmpty())
        return;
    // Export also goes through RMReport1, so a blob it cannot load produces no file. The message
    // below appears only after both the load and the write have succeeded.
    if (!RMReport1->loadFromBlob(ADOQuery1->value(QStringLiteral("report")).toByteArray()))
        return;
    if (!RMReport1->saveToFile(path))
        return;
    ShowInfo(QStringLiteral("导出完毕!"));
    focusList();
}

void Tfrm_printform::BitBtn2Click()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty())
        return;
    // Trimmed because the stored name may carry padding; the system name followed by blanks is
    // protected too.
    if (ADOQuery1->str(QStringLiteral("reportname")).trimmed() == systemTemplate) {
        ShowInfo(QStringLiteral("系统提供的模板不能删除!    "));
    } else if (AskYesNo(QStringLiteral("确定要删除所选择的报表吗?    "))) {
        ADOQuery1->remove();
    }
    focusList();
}

void Tfrm_printform::BitBtn1Click()
{
    close();
}

// Restores the caller's row, then renumbers and writes the list. Returning false keeps the window
// open, which happens after a first failed write and when the user declines to drop the changes.
bool Tfrm_printform::FormCloseQuery()
{
    if (!m_listOpen)
        return true;
    // m_caller turns null if the caller's dataset has been destroyed, and the row may no longer
    // exist: a noted row 5 is not restored in a dataset of 3 rows.
    if (m_caller && m_bookmark >= 0 && m_bookmark < m_caller->recordCount())
        m_caller->setRow(m_bookmark);
    try {
        int id = 1;
        // id runs one ahead of r. After the second of four templates is deleted, ids 1, 3, 4
        // become 1, 2, 3, and the first row is not touched. A new row without an id reads as 0 and
        // so gets its number here.
        for (int r = 0; r < ADOQuery1->recordCount(); ++r, ++id) {
            ADOQuery1->setRow(r);
            if (ADOQuery1->value(QStringLiteral("id")).toInt() != id || ADOQuery1->value(QStringLiteral("id")).isNull())
                ADOQuery1->setValue(QStringLiteral("id"), id);
        }
        // New, changed, removed and renumbered templates are written in one transaction.
        ADOQuery1->updateBatch();
    } catch (const DbError& e) {
        // Nothing was written; the list keeps the changes so that closing can be tried again. Once
        // it has failed, the user may also leave and drop them: a save that keeps failing (a lost
        // connection, a locked file) must not hold the window open.
        const QString error = QStringLiteral("保存报表模板失败：%1").arg(e.message());
        if (!m_saveFailed) {
            m_saveFailed = true;
            Messages::error(error);
            return false;
        }
        if (!Messages::confirm(error + QStringLiteral("\n是否放弃修改并退出！")))
            return false;
        // The pending changes are dropped before the common exit below closes the query, and the
        // window may then close as after a successful save.
        ADOQuery1->cancelBatch();
    }
    ADOQuery1->close();
    // A further close request finds no open list and passes straight through.
    m_listOpen = false;
    m_saveFailed = false;
    return true;
}
