/*
 * Shows prepared pages in a scrolling window and runs the toolbar's commands on them. The pages
 * come from the report's prepare() or from a saved file, and m_pages is the one copy that the
 * view, the search, printing and the exports all read. Whenever m_pages is replaced,
 * pagesChanged() has to follow, so that the view, the zoom, the search position and the page label
 * fit the new pages. The current page is not stored but worked out from the scroll position.
 */
#include "ReportPreview.h"

#include "AppPaths.h"
#include "FileDialogs.h"
#include "LiveDatabaseFiles.h"
#include "Messages.h"
#include "PrintDialogs.h"
#include "Report.h"
#include "ReportPageView.h"
#include "XlsxExport.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

ReportPreview::ReportPreview(Report* report, QWidget* parent) : Form(parent), m_report(report)
{
    setWindowTitle(QStringLiteral("预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    if (report)
        m_pages = report->prepare();
    // The widgets have to exist before pagesChanged(), which reads the zoom box and sets up the
    // view and the label.
    buildUi();
    pagesChanged();
    resize(900, 700);
}

void ReportPreview::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);

    m_zoom = new QComboBox(this);
    m_zoom->addItems({QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
                      QStringLiteral("200%"), QStringLiteral("页宽"), QStringLiteral("整页")});
    m_zoom->setCurrentText(QStringLiteral("页宽"));
    m_findText = new QLineEdit(this);
    m_findText->setPlaceholderText(QStringLiteral("查找内容"));
    m_findText->setMaximumWidth(160);
    m_pageLabel = new QLabel(this);

    bar->addAction(QStringLiteral("打印"), this, [this] { printPages(); });
    bar->addAction(QStringLiteral("页面设置"), this, [this] { pageSetup(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("打开"), this, [this] { openPages(); });
    bar->addAction(QStringLiteral("保存"), this, [this] { savePages(); });
    bar->addAction(QStringLiteral("导出PDF"), this, [this] { exportPdf(); });
    bar->addAction(QStringLiteral("导出Excel"), this, [this] { exportXlsx(); });
    bar->addSeparator();
    bar->addWidget(m_zoom);
    bar->addAction(QStringLiteral("上页"), this, [this] { showPage(currentPage() - 1); });
    bar->addAction(QStringLiteral("下页"), this, [this] { showPage(currentPage() + 1); });
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    bar->addWidget(m_findText);
    bar->addAction(QStringLiteral("查找"), this, [this] {
        if (!findNext(m_findText->text()) && !m_findText->text().isEmpty())
            Messages::information(QStringLiteral("没有找到“%1”。").arg(m_findText->text()));
    });
    bar->addSeparator();
    bar->addAction(QStringLiteral("关闭"), this, &QDialog::reject);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_view = new ReportPageView;
    // The view keeps the address of the member, so assigning new pages to m_pages leaves its
    // pointer valid.
    m_view->setReport(&m_pages);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(false);
    layout->addWidget(m_scroll, 1);

    // "页宽" and "整页" follow the size of the window.
    m_scroll->viewport()->installEventFilter(this);
    // Connected only after the box has its first choice and m_view exists; an earlier signal would
    // reach setZoomText() before there is a view.
    connect(m_zoom, &QComboBox::currentTextChanged, this, &ReportPreview::setZoomText);
    connect(m_findText, &QLineEdit::returnPressed, this, [this] { findNext(m_findText->text()); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportPreview::updatePageLabel);
}

// Applies the chosen zoom again because "页宽" and "整页" depend on the paper size, which may differ
// in the new pages.
void ReportPreview::pagesChanged()
{
    m_view->setReport(&m_pages);
    m_findPage = m_findOp = -1;
    setZoomText(m_zoom->currentText());
    updatePageLabel();
}

void ReportPreview::setZoomText(const QString& text)
{
    // The box is the one record of the chosen zoom. When the text differs, the box is changed
    // first and its signal does the work in a second call. The box is not editable, so a text
    // missing from its list changes nothing.
    if (m_zoom->currentText() != text) {
        m_zoom->setCurrentText(text);  // calls back here
        return;
    }
    const QSize area = m_scroll->viewport()->size();
    if (text == QStringLiteral("页宽"))
        m_view->setZoom(m_view->zoomForWidth(area.width()));
    else if (text == QStringLiteral("整页"))
        m_view->setZoom(m_view->zoomForPage(area));
    else
        m_view->setZoom(QString(text).remove(QLatin1Char('%')).toDouble() / 100.0);
    updatePageLabel();
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // A percentage does not depend on the window, so a resize leaves it alone.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && !m_zoom->currentText().endsWith('%'))
        setZoomText(m_zoom->currentText());
    return Form::eventFilter(watched, event);
}

double ReportPreview::zoom() const
{
    return m_view->zoom();
}

int ReportPreview::currentPage() const
{
    return m_view->mostVisiblePage(m_scroll->verticalScrollBar()->value(), m_scroll->viewport()->height());
}

void ReportPreview::showPage(int page)
{
    if (m_pages.isEmpty())
        return;
    page = std::clamp(page, 0, m_pages.pageCount() - 1);
    // Stops 6 pixels above the page, so half of the 12-pixel gap stays visible over its edge.
    m_scroll->verticalScrollBar()->setValue(m_view->pageTop(page) - 6);
    updatePageLabel();
}

void ReportPreview::updatePageLabel()
{
    m_pageLabel->setText(QStringLiteral(" 第 %1 页 / 共 %2 页 ").arg(m_pages.isEmpty() ? 0 : currentPage() + 1).arg(m_pages.pageCount()));
}

// Continues behind the last match as long as the text stays the same; another text starts from the
// top, which -1, -1 stands for. find() works on copies of the position, and the members take it
// over only after a match.
bool ReportPreview::findNext(const QString& text)
{
    if (text != m_findLast) {
        m_findLast = text;
        m_findPage = m_findOp = -1;
    }
    int page = m_findPage;
    int op = m_findOp;
    if (!m_pages.find(text, page, op)) {
        m_findPage = m_findOp = -1;  // the next search starts from the top again
        m_view->setMark(-1, -1);
        return false;
    }
    m_findPage = page;
    m_findOp = op;
    m_view->setMark(page, op);
    // Scrolls to the middle of the match and keeps 50 pixels beside it and 80 above and below it
    // in view where the scroll range allows.
    m_scroll->ensureVisible(m_view->opRect(page, op).center().x(), m_view->opRect(page, op).center().y(), 50, 80);
    updatePageLabel();
    return true;
}

bool ReportPreview::printPages()
{
    if (m_pages.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog, so the printer already has the paper and margins the pages were laid
    // out for.
    printer.setPageLayout(m_pages.layout);
    if (!PrintDialogs::choosePrinter(&printer, this))
        return false;
    if (!m_pages.print(printer)) {
        Messages::error(QStringLiteral("打印失败。"));
        return false;
    }
    return true;
}

// Writes the new layout into the report's own template, so it outlasts this window. The pages are
// prepared afresh, since other paper or margins move the page breaks. Without a report, after
// openPages() or once the report is destroyed, it does nothing.
bool ReportPreview::pageSetup()
{
    if (!m_report)
        return false;
    QPageLayout layout = m_report->templ().pageLayout();
    if (!PrintDialogs::pageSetup(layout, this))
        return false;
    m_report->templ().setPageLayout(layout);
    m_pages = m_report->prepare();
    pagesChanged();
    return true;
}

QString ReportPreview::exportFolder() const
{
    return AppPaths::home() + QStringLiteral("/temp");
}

bool ReportPreview::savePages()
{
    const QString path = FileDialogs::saveFile(this, {true, QStringLiteral("保存报表"), exportFolder(), {},
                                                      QStringLiteral("报表预览文件 (*.lcp)"), QStringLiteral("lcp")});
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failure at
    // any of the three steps leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(m_pages.save()) < 0 || !file.commit()) {
        Messages::error(QStringLiteral("无法写入文件：%1").arg(path));
        return false;
    }
    return true;
}

bool ReportPreview::openPages()
{
    const QString path = FileDialogs::openFile(this, {false, QStringLiteral("打开报表"), exportFolder(), {},
                                                      QStringLiteral("报表预览文件 (*.lcp);;所有文件 (*)"), {}});
    if (path.isEmpty())
        return false;
    // Refused before it is opened: opening and closing it would drop the locks SQLite holds on it.
    if (LiveDatabaseFiles::contains(path)) {
        Messages::error(QStringLiteral("无法读取文件：%1\n%2，不能打开").arg(path, LiveDatabaseFiles::refusal()));
        return false;
    }
    QFile file(path);
    // Loaded into a local object, so a file that cannot be read leaves the pages on show
    // untouched.
    PreparedReport loaded;
    QString error;
    if (!file.open(QIODevice::ReadOnly) || !loaded.load(file.readAll(), &error)) {
        Messages::error(QStringLiteral("无法读取文件：%1").arg(path));
        return false;
    }
    m_pages = loaded;
    m_report = nullptr;  // page setup has nothing to prepare again from
    pagesChanged();
    return true;
}

bool ReportPreview::exportPdf()
{
    const QString path = FileDialogs::saveFile(this, {true, QStringLiteral("导出PDF"), exportFolder(), {},
                                                      QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf")});
    if (path.isEmpty())
        return false;
    if (!m_pages.exportPdf(path)) {
        Messages::error(QStringLiteral("无法写入文件：%1").arg(path));
        return false;
    }
    return true;
}

bool ReportPreview::exportXlsx()
{
    const QString path = FileDialogs::saveFile(this, {true, QStringLiteral("导出Excel"), exportFolder(), {},
                                                      QStringLiteral("Excel 文件 (*.xlsx)"), QStringLiteral("xlsx")});
    if (path.isEmpty())
        return false;
    QString error;
    // Writes the prepared pages, not the report's datasets, so the sheet holds what the preview
    // shows, also for pages opened from a file.
    if (!XlsxExport::write(m_pages, path, &error)) {
        Messages::error(QStringLiteral("无法导出文件：%1\n%2").arg(path, error));
        return false;
    }
    return true;
}
