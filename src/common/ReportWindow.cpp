#include "ReportWindow.h"

#include "DataSource.h"
#include "DisplayFormats.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "PrintService.h"
#include "PrintVariables.h"
#include "Query.h"
#include "ReleaseRows.h"
#include "ReportRefresh.h"
#include "RightTargets.h"
#include "WaitBox.h"
#include "WindowRegistry.h"

#include <QHideEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {
// What tells a report's row from the others when the report runs again: its texts and dates
// (codes, document numbers and kinds, names), not its figures, which the document just closed
// may have changed.
struct RowKey {
    int row = -1;
    QStringList fields;
    QVariantList values;
};

bool identifies(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return !value.isNull();
    default:
        return false;
    }
}

RowKey keyOf(const Query* r)
{
    RowKey key;
    if (!r->isActive() || r->isEmpty() || r->row() < 0)
        return key;
    key.row = r->row();
    const QStringList names = r->fieldNames();
    for (int c = 0; c < names.size(); ++c) {
        const QVariant& value = r->cell(key.row, c);
        if (identifies(value)) {
            key.fields << names.at(c);
            key.values << value;
        }
    }
    return key;
}

// The row of the key in the result as it reads now: the row whose texts and dates all match,
// else the one that matches most of them; of equal ones the nearest to where the row stood.
int rowOf(const RowKey& key, const Query* r)
{
    if (key.row < 0 || !r->isActive() || r->isEmpty())
        return -1;
    QList<int> columns;
    for (const QString& f : key.fields)
        columns << r->fieldIndex(f);
    const auto score = [&](int row) {
        int matched = 0;
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i) >= 0 && r->cell(row, columns.at(i)) == key.values.at(i))
                ++matched;
        return matched;
    };
    const int rows = r->recordCount();
    const int stood = std::min(key.row, rows - 1);
    if (score(stood) == columns.size())
        return stood;
    int best = stood;
    int bestScore = -1;
    for (int row = 0; row < rows; ++row) {
        const int s = score(row);
        if (s > bestScore || (s == bestScore && std::abs(row - key.row) < std::abs(best - key.row))) {
            best = row;
            bestScore = s;
        }
    }
    return best;
}
} // namespace

ReportWindow::ReportWindow(QWidget* parent) : Form(parent) {}

void ReportWindow::setupReport(const ReportConfig& config)
{
    m_config = config;
    setWindowTitle(config.caption);
    setDesignSize(config.size);
    auto* layout = new QVBoxLayout(this);
    QToolBar* toolbar = FormWidgets::makeToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    const auto button = [&](QToolButton*& b, const char* name, const QString& text, void (ReportWindow::*handler)()) {
        b = FormWidgets::addToolButton(toolbar, name, text);
        connect(b, &QToolButton::clicked, this, handler);
    };
    if (config.detailLeads) {
        if (config.hasDetail)
            button(ToolButton4, "ToolButton4", config.detailCaption, &ReportWindow::ToolButton4Click);
        button(ToolButton2, "ToolButton2", QStringLiteral("查询"), &ReportWindow::ToolButton2Click);
        button(ToolButton1, "ToolButton1", QStringLiteral("打印"), &ReportWindow::ToolButton1Click);
    } else {
        button(ToolButton1, "ToolButton1", QStringLiteral("打印"), &ReportWindow::ToolButton1Click);
        button(ToolButton2, "ToolButton2", QStringLiteral("查询"), &ReportWindow::ToolButton2Click);
        toolbar->addSeparator();
        if (config.hasDetail)
            button(ToolButton4, "ToolButton4", config.detailCaption, &ReportWindow::ToolButton4Click);
    }
    button(ToolButton5, "ToolButton5", QStringLiteral("格式"), &ReportWindow::ToolButton5Click);
    FormWidgets::setToolButtonVisible(ToolButton5, !config.detailLeads);
    button(ToolButton6, "ToolButton6", config.detailLeads ? QStringLiteral("退出") : QStringLiteral("退 出"),
           &ReportWindow::ToolButton6Click);
    layout->addWidget(toolbar);

    RightTargets::add(config.rightStem + config.printRight, ToolButton1);
    RightTargets::add(config.rightStem + QStringLiteral("02"), ToolButton2);
    if (ToolButton4)
        RightTargets::add(config.rightStem + config.detailRight, ToolButton4);

    dataSource = new DataSource(config.result, this);
    DBGridEh1 = new Grid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSource(dataSource);
    for (const ReportColumn& c : config.columns) {
        GridColumn& gc = DBGridEh1->addColumn(c.field, c.title, c.width);
        gc.readOnly = true;
        gc.displayFormat = c.picture;
        gc.alignment = c.alignment;
        gc.dateFormat = c.dateFormat;
        gc.footer = c.footer;
        gc.footerText = c.footerText;
        gc.footerFormat = c.picture;
    }
    DBGridEh1->setGridReadOnly(true);
    DBGridEh1->applyColumns();
    if (config.hasDetail) {
        connect(DBGridEh1, &Grid::rowDoubleClicked, this, [this](int) { DBGridEh1DblClick(); });
        // Enter on a row drills down as the double click does.
        DBGridEh1->setEnterHook([this](int, const QString&) {
            DBGridEh1DblClick();
            return true;
        });
    }
    layout->addWidget(DBGridEh1, 1);
    setStartGrid(DBGridEh1);

    // A closing document window re-runs this report, while it is on screen, with its own criteria.
    const QString name = QString::fromLatin1(metaObject()->className());
    ReportRefresh::registerReport(name, [name] {
        if (auto* report = qobject_cast<ReportWindow*>(WindowRegistry::window(name)))
            report->rerun();
    });
}

bool ReportWindow::hasRows() const
{
    const Query* r = m_config.result;
    return r->isActive() && !r->isEmpty() && r->row() >= 0;
}

void ReportWindow::runSql(const QString& sql, const QVariantMap& params)
{
    // Under one wait box until the grid is fitted to the rows.
    const WaitBox::Scope wait(this);
    m_run = [this, sql, params] { m_config.result->open(sql, params); };
    runCriteria();
    showResult();
}

void ReportWindow::runBuilder(const QString& columnTemplate, std::function<void(Query*)> build)
{
    const WaitBox::Scope wait(this);
    m_run = [this, columnTemplate, build = std::move(build)] {
        Query* r = m_config.result;
        r->open(columnTemplate);
        build(r);
        r->first();
    };
    runCriteria();
    showResult();
}

void ReportWindow::showResult()
{
    // The columns fit the new figures and totals now, not when the event loop comes round, and
    // the window widens for them; the grid takes the keyboard on the first row.
    DBGridEh1->fitPendingColumns();
    growToContents();
    focusStartGrid(true);
}

void ReportWindow::setPeriod(const QDate& from, const QDate& to)
{
    m_from = from;
    m_to = to;
}

void ReportWindow::rerun()
{
    if (!m_run)
        return;
    const WaitBox::Scope wait(this);
    // The report reads its rows anew and stays on the row it stood on (the row a drill-down
    // started from), wherever that row comes now.
    const RowKey key = keyOf(m_config.result);
    runCriteria();
    const int row = rowOf(key, m_config.result);
    if (row >= 0)
        m_config.result->setRow(row);
    DBGridEh1->fitPendingColumns();
    growToContents();
}

void ReportWindow::runCriteria()
{
    // A report over a large account set takes its time: the wait box says so, and the windows stay
    // painted, until the grid shows the rows.
    const WaitBox::Scope wait(this);
    m_run();
}

void ReportWindow::FormShow()
{
    ApplyDisplayFormat(m_config.key, DBGridEh1);
}

void ReportWindow::hideEvent(QHideEvent* event)
{
    // A report opened again from the menu starts empty; one minimised by the user keeps its rows.
    if (!event->spontaneous())
        ReleaseRows(m_config.result);
    Form::hideEvent(event);
}

void ReportWindow::ToolButton1Click()
{
    if (!m_config.printPartnerField.isEmpty() && !hasRows())
        return;
    G.PrintReportKey = m_config.printKey.isEmpty() ? m_config.key : m_config.printKey;
    SetPrintVariables(m_config.printPartnerField.isEmpty()
                          ? PrintVariableList{}
                          : PartnerPrintVariables(m_config.result->str(m_config.printPartnerField).trimmed()));
    OpenPrintForm(m_config.result, m_config.ownRows);
}

void ReportWindow::ToolButton2Click()
{
    WindowRegistry::open(m_config.queryDialog);
    focusStartGrid(false);
}

void ReportWindow::ToolButton4Click()
{
    if (!hasRows())
        return;
    {
        // Reading what the drill-down shows may take its time: the wait box says so. The window it
        // opens is the user's, not the box's.
        const WaitBox::Scope wait(this);
        drillDown();
    }
    // Back from the ledger or the document, the keyboard is on the row drilled from, also when
    // the closing document ran the report again.
    focusStartGrid(false);
}

void ReportWindow::DBGridEh1DblClick()
{
    // The double click and Enter obey the right of 明细 as its button does.
    if (!ToolButton4 || !ToolButton4->isEnabled())
        return;
    ToolButton4Click();
}

void ReportWindow::ToolButton5Click()
{
    G.GridFormatKey = m_config.key;
    WindowRegistry::open(QStringLiteral("Tfrm_xsgs"));
    ApplyDisplayFormat(m_config.key, DBGridEh1);
}

void ReportWindow::ToolButton6Click()
{
    close();
}
