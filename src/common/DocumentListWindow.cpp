#include "DocumentListWindow.h"

#include "DocumentStore.h"

#include "DataSource.h"
#include "DisplayFormats.h"
#include "FormWidgets.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "OperationLog.h"
#include "PrintService.h"
#include "PrintVariables.h"
#include "Query.h"
#include "ReleaseRows.h"
#include "RightTargets.h"
#include "SharedChecks.h"
#include "Tdm.h"
#include "WaitBox.h"
#include "WindowRegistry.h"

#include <QHideEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

DocumentListWindow::DocumentListWindow(QWidget* parent) : Form(parent) {}

void DocumentListWindow::setupList(const DocumentListConfig& config)
{
    m_config = config;
    setWindowTitle(config.caption);
    setDesignSize(QSize(980, 560));
    auto* layout = new QVBoxLayout(this);
    QToolBar* toolbar = FormWidgets::makeToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar2"));
    const auto button = [&](QToolButton*& b, const char* name, const QString& text, void (DocumentListWindow::*handler)()) {
        b = FormWidgets::addToolButton(toolbar, name, text);
        connect(b, &QToolButton::clicked, this, handler);
    };
    button(ToolButton1, "ToolButton1", QStringLiteral("新增"), &DocumentListWindow::ToolButton1Click);
    button(ToolButton2, "ToolButton2", QStringLiteral("删除"), &DocumentListWindow::ToolButton2Click);
    button(ToolButton3, "ToolButton3", QStringLiteral("修改"), &DocumentListWindow::ToolButton3Click);
    for (const DocumentListConfig::Button& own : config.ownButtons) {
        QToolButton* b = FormWidgets::addToolButton(toolbar, own.name.toLatin1().constData(), own.caption);
        connect(b, &QToolButton::clicked, this, [handler = own.handler] { handler(); });
        RightTargets::add(own.right, b);
    }
    button(ToolButton4, "ToolButton4", QStringLiteral("查询"), &DocumentListWindow::ToolButton4Click);
    QAction* tickSeparator = toolbar->addSeparator();
    button(ToolButton6, "ToolButton6", QStringLiteral("全选"), &DocumentListWindow::ToolButton6Click);
    button(ToolButton7, "ToolButton7", QStringLiteral("不选"), &DocumentListWindow::ToolButton7Click);
    button(ToolButton8, "ToolButton8", QStringLiteral("审核"), &DocumentListWindow::ToolButton8Click);
    button(ToolButton9, "ToolButton9", QStringLiteral("反审"), &DocumentListWindow::ToolButton9Click);
    toolbar->addSeparator();
    button(ToolButton11, "ToolButton11", QStringLiteral("打印"), &DocumentListWindow::ToolButton11Click);
    button(ToolButton12, "ToolButton12", QStringLiteral("格式"), &DocumentListWindow::ToolButton12Click);
    button(ToolButton13, "ToolButton13", QStringLiteral("退出"), &DocumentListWindow::ToolButton13Click);
    layout->addWidget(toolbar);
    // A toolbar shows its buttons through their actions: a list without ticks hides the actions.
    for (QToolButton* b : {ToolButton6, ToolButton7, ToolButton8, ToolButton9})
        FormWidgets::setToolButtonVisible(b, config.ticks);
    tickSeparator->setVisible(config.ticks);
    FormWidgets::setToolButtonVisible(ToolButton12, config.formatButton);

    // The rights applied at login govern the list's buttons.
    RightTargets::add(config.rightStem + QStringLiteral("01"), ToolButton1);
    RightTargets::add(config.rightStem + QStringLiteral("02"), ToolButton2);
    RightTargets::add(config.rightStem + QStringLiteral("03"), ToolButton3);
    RightTargets::add(config.rightStem + QStringLiteral("05"), ToolButton8);
    RightTargets::add(config.rightStem + QStringLiteral("05"), ToolButton9);
    // 查询 under the sixth right, unless the list gave that right to a button of its own.
    if (std::none_of(config.ownButtons.cbegin(), config.ownButtons.cend(),
                     [&](const DocumentListConfig::Button& b) { return b.right == config.rightStem + QStringLiteral("06"); }))
        RightTargets::add(config.rightStem + QStringLiteral("06"), ToolButton4);

    DBGridEh1 = new Grid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSource(config.headerSource);
    // Every list has one form: the tick and the audit flag as check boxes, "合计：" under the
    // tick, a count of the numbers and the sums of the amounts in the footer.
    if (config.ticks) {
        GridColumn& tick = DBGridEh1->addColumn(QStringLiteral("xz"), QStringLiteral("选择"), 40);
        tick.readOnly = false;
        tick.kind = GridColumnKind::CheckBox;
        tick.footer = GridFooterKind::Text;
        tick.footerText = QStringLiteral("合计：");
    }
    const bool countCaption = !config.countCaption.isEmpty();
    for (int i = 0; i < config.columns.size(); ++i) {
        const ListColumn& c = config.columns.at(i);
        GridColumn& gc = DBGridEh1->addColumn(c.field, c.title, c.width);
        gc.readOnly = true;
        gc.displayFormat = c.picture;
        if (c.sum) {
            gc.footer = GridFooterKind::Sum;
            gc.footerFormat = c.picture;
        } else if (countCaption && i == 0) {
            gc.footer = GridFooterKind::Text;
            gc.footerText = config.countCaption;
        } else if (countCaption ? i == 1 : c.field == QLatin1String("dh")) {
            gc.footer = GridFooterKind::Count;
        }
        gc.dateFormat = c.dateFormat;
        if (c.tick || c.field == QLatin1String("sh"))
            gc.kind = GridColumnKind::CheckBox;
    }
    DBGridEh1->setRowSelection(true);
    DBGridEh1->applyColumns();
    connect(DBGridEh1, &Grid::rowDoubleClicked, this, [this](int) { DBGridEh1DblClick(); });
    // Enter on a row opens its document as the double click does.
    DBGridEh1->setEnterHook([this](int, const QString&) {
        DBGridEh1DblClick();
        return true;
    });
    layout->addWidget(DBGridEh1, 1);
    setStartGrid(DBGridEh1);
}

DocumentWindow* DocumentListWindow::documentWindow() const
{
    return qobject_cast<DocumentWindow*>(WindowRegistry::window(m_config.documentWindow));
}

bool DocumentListWindow::hasColumns(std::initializer_list<const char*> fields) const
{
    const Query* h = m_config.header;
    if (!h || !h->isActive())
        return false;
    return std::all_of(fields.begin(), fields.end(),
                       [h](const char* f) { return h->fieldIndex(QLatin1String(f)) >= 0; });
}

bool DocumentListWindow::currentRow() const
{
    Query* h = m_config.header;
    return h->isActive() && !h->isEmpty() && h->row() >= 0;
}

void DocumentListWindow::reload()
{
    // A list over a large account set takes its time: the wait box says so.
    const WaitBox::Scope wait(this);
    if (m_config.open) {
        m_config.open(*m_config.header);
        return;
    }
    m_config.header->open(QStringLiteral("select * from ywhz where djlx = :kind order by %1").arg(m_config.order),
                          {{"kind", m_config.kind}});
}

void DocumentListWindow::FormShow()
{
    reload();
    ApplyDisplayFormat(m_config.key, DBGridEh1);
}

void DocumentListWindow::hideEvent(QHideEvent* event)
{
    // One minimised by the user keeps its rows.
    if (!event->spontaneous())
        ReleaseRows(m_config.header);
    Form::hideEvent(event);
}

void DocumentListWindow::ToolButton1Click()
{
    DocumentWindow* doc = documentWindow();
    if (!doc || !doc->startNewDocument())
        return;
    WriteOperationLog(m_config.logTitle);
    doc->ApplyEditState();
    doc->RefreshAuditCaption();
    doc->showModal();
}

void DocumentListWindow::ToolButton3Click()
{
    Query* h = m_config.header;
    DocumentWindow* doc = documentWindow();
    if (!doc || !currentRow())
        return;
    // The change starts from the document as stored now, as the window's own 修改 does, not from
    // the list's row: another workstation may have changed, audited, un-audited or deleted it
    // since the list was read. What other rows hold pending (ticks) is not written with it.
    if (h->hasPendingChanges())
        h->cancelBatch();
    if (!DocumentRuleChecks::rereadCurrent(*h))
        return;
    using DocumentRuleChecks::Refusal;
    const Refusal refusal = DocumentRuleChecks::checkChange(m_config.rules, *h, m_config.kind,
                                                            QStringLiteral("单据已审核不能修改，请先取消审核！"));
    if (refusal == Refusal::Maker || refusal == Refusal::FollowUp)
        return;
    // An audited document is shown for browsing.
    if (refusal == Refusal::None) {
        G.CurrentDocNo = h->str(QStringLiteral("dh"));
        doc->setEditState(DocumentWindow::EditState::Edit);
    }
    doc->ApplyEditState();
    doc->loadLines();
    doc->RefreshAuditCaption();
    if (doc->editState() == DocumentWindow::EditState::Edit)
        h->edit();
    doc->showModal();
    focusStartGrid(false);
}

void DocumentListWindow::DBGridEh1DblClick()
{
    DocumentWindow* doc = documentWindow();
    if (!doc || !currentRow())
        return;
    // The document is shown as stored now, not as the list read it.
    if (!DocumentRuleChecks::rereadCurrent(*m_config.header))
        return;
    G.CurrentDocNo = m_config.header->str(QStringLiteral("dh"));
    doc->ApplyEditState();
    doc->loadLines();
    doc->RefreshAuditCaption();
    doc->showModal();
    focusStartGrid(false);
}

void DocumentListWindow::ToolButton2Click()
{
    Query* h = m_config.header;
    if (!currentRow())
        return;
    if (DocumentRuleChecks::checkDelete(m_config.rules, *h, m_config.kind, m_config.auditedDeleteMessage)
        != DocumentRuleChecks::Refusal::None) {
        // The refusal may come from what another workstation did since the list read the row: the
        // row shows what is stored now.
        try {
            if (h->rowStatus(h->row()) == Query::RowStatus::Unchanged)
                h->refreshRow(h->row());
        } catch (const DbError&) {
            // Read again by the list's next query.
        }
        return;
    }
    if (!Messages::confirm(m_config.rules.deleteQuestion))
        return;
    if (m_config.remove)
        m_config.remove(*h);
    else
        DocumentRuleChecks::deleteDocument(m_config.rules, *h, m_config.kind, m_config.hasLines,
                                           m_config.auditedDeleteMessage);
}

void DocumentListWindow::ToolButton4Click()
{
    if (!m_config.queryLogTitle.isEmpty())
        WriteOperationLog(m_config.queryLogTitle);
    WindowRegistry::open(m_config.queryDialog);
    focusStartGrid(true);
}

void DocumentListWindow::ToolButton6Click()
{
    if (!hasColumns({"xz"}))
        return;
    Query* h = m_config.header;
    for (int r = 0; r < h->recordCount(); ++r)
        h->setValueAt(r, h->fieldIndex(QStringLiteral("xz")), 1);
    h->post();
}

void DocumentListWindow::ToolButton7Click()
{
    if (!hasColumns({"xz"}))
        return;
    Query* h = m_config.header;
    for (int r = 0; r < h->recordCount(); ++r)
        h->setValueAt(r, h->fieldIndex(QStringLiteral("xz")), 0);
    h->post();
}

void DocumentListWindow::batchAudit(bool audit)
{
    // Only a list of documents with the tick and the audit columns audits in a batch.
    if (!hasColumns({"xz", "sh", "shr", "shrid"}))
        return;
    Query* h = m_config.header;
    if (!Messages::confirm(audit ? QStringLiteral("是否确定对选中单据进行审核！")
                                 : QStringLiteral("是否确定对选中单据进行反审核！")))
        return;
    const int xz = h->fieldIndex(QStringLiteral("xz"));
    const int sh = h->fieldIndex(QStringLiteral("sh"));
    QList<int> ticked;
    for (int r = 0; r < h->recordCount(); ++r)
        if (h->valueAt(r, xz).toInt() != 0)
            ticked << r;
    if (ticked.isEmpty()) {
        Messages::information(QStringLiteral("请先选中单据！"));
        return;
    }
    bool flagRefused = false;
    try {
        Transaction transaction(*h->database());
        // The documents as stored, held to the end of the action: one that another workstation
        // wrote or deleted since the list read it is refused (below), and the audit flag is
        // checked on the stored rows.
        const int current = h->row();
        for (int r : std::as_const(ticked)) {
            h->setRow(r);
            RequireStoredAsRead(*h);
        }
        if (current >= 0 && current < h->recordCount())
            h->setRow(current);
        for (int r : std::as_const(ticked))
            if ((h->valueAt(r, sh).toInt() != 0) == audit)
                flagRefused = true;
        if (!flagRefused) {
            for (int r : std::as_const(ticked)) {
                h->setValueAt(r, sh, audit ? 1 : 0);
                h->setValueAt(r, h->fieldIndex(QStringLiteral("shr")), audit ? G.LoginUserName : QString());
                h->setValueAt(r, h->fieldIndex(QStringLiteral("shrid")), audit ? G.LoginUserId : QString());
                h->setValueAt(r, xz, 0);
            }
            h->post();
            h->updateBatch();
            transaction.commit();
        }
    } catch (const DbError& e) {
        h->cancelBatch();
        if (!e.isStale()) {
            Messages::information(QStringLiteral("保存失败：%1").arg(e.message()));
            return;
        }
        // Another workstation wrote or deleted one of them: none is audited, and the ticked rows
        // show what is stored now.
        Messages::information(StaleDocumentMessage(e));
        try {
            for (int i = int(ticked.size()) - 1; i >= 0; --i)
                h->refreshRow(ticked.at(i));
        } catch (const DbError&) {
            // Read again by the list's next query.
        }
        return;
    }
    if (flagRefused) {
        Messages::information(audit ? QStringLiteral("所选记录中包括已审核单据，请先过滤！")
                                    : QStringLiteral("所选记录中包括未审核单据，请先过滤！"));
        return;
    }
    Messages::information(audit ? QStringLiteral("审核完成！") : QStringLiteral("反审核完成！"));
}

void DocumentListWindow::ToolButton8Click()
{
    batchAudit(true);
}

void DocumentListWindow::ToolButton9Click()
{
    batchAudit(false);
}

void DocumentListWindow::ToolButton11Click()
{
    Query* h = m_config.header;
    G.PrintReportKey = m_config.key;
    SetPrintVariables(PartnerPrintVariables(currentRow() ? h->str(QStringLiteral("wlid")) : QString()));
    OpenPrintForm(h);
}

void DocumentListWindow::ToolButton12Click()
{
    G.GridFormatKey = m_config.key;
    WindowRegistry::open(QStringLiteral("Tfrm_xsgs"));
    ApplyDisplayFormat(m_config.key, DBGridEh1);
}

void DocumentListWindow::ToolButton13Click()
{
    close();
}
