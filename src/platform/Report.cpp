/*
 * Keeps one report template and the data it is filled with, and turns the two into pages for
 * preview, printer or PDF. The template comes from a blob or a file and can be written back to
 * either; data sets and own rows are put into numbered slots. Each output prepares its pages
 * afresh from what is set at that time, so template and data must be in place first. Failures to
 * read, write or print are shown to the user here, and the caller gets false.
 */
#include "Report.h"

#include "Form.h"
#include "LiveDatabaseFiles.h"
#include "Messages.h"
#include "PrintDialogs.h"
#include "ReportDesigner.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"

#include <QFile>
#include <QPrinter>
#include <QSaveFile>

Report::Report(QObject* parent) : QObject(parent) {}

void Report::clear()
{
    m_template.clear();
}

bool Report::loadFromBlob(const QByteArray& blob)
{
    QString error;
    // Parsed into a local template, so a blob that fails to load leaves the current one as it was.
    ReportTemplate t;
    if (!t.load(blob, &error)) {
        Messages::error(QStringLiteral("无法读取报表模板：%1").arg(error));
        return false;
    }
    m_template = t;
    return true;
}

QByteArray Report::saveToBlob() const
{
    return m_template.save();
}

bool Report::loadFromFile(const QString& path)
{
    // Refused before it is opened: opening and closing it would drop the locks SQLite holds on it.
    if (LiveDatabaseFiles::contains(path)) {
        Messages::error(QStringLiteral("无法读取报表文件：%1\n%2，不能打开").arg(path, LiveDatabaseFiles::refusal()));
        return false;
    }
    // A file of exactly 32 MB (33554432 bytes) still passes; one byte more is refused before
    // anything is read.
    QFile file(path);
    // A template is a small text; anything much larger is not one of ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 32 * 1024 * 1024) {
        Messages::error(QStringLiteral("无法读取报表文件：%1").arg(path));
        return false;
    }
    QString error;
    ReportTemplate t;
    if (!t.load(file.readAll(), &error)) {
        Messages::error(QStringLiteral("无法读取报表文件：%1\n%2").arg(path, error));
        return false;
    }
    m_template = t;
    return true;
}

bool Report::saveToFile(const QString& path)
{
    // QSaveFile writes to a temporary file and commit() puts it in place, so a failed write leaves
    // an existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_template.save()) < 0 || !file.commit()) {
        Messages::error(QStringLiteral("无法写入报表文件：%1").arg(path));
        return false;
    }
    return true;
}

void Report::setDataSet(int n, Query* dataSet)
{
    // Slots count from 1: n = 4 fills index 3, while 0 or 5 is ignored silently.
    if (n >= 1 && n <= 4)
        m_data.dataSets[n - 1] = dataSet;
}

void Report::setOwnRows(int n, const ReportOwnRows& rows)
{
    if (n >= 1 && n <= 4)
        m_data.ownRows[n - 1] = rows;
}

PreparedReport Report::prepare() const
{
    return ReportRenderer::prepare(m_template, m_data);
}

void Report::reportUnknownNames(const PreparedReport& pages)
{
    if (pages.unknownNames.isEmpty())
        return;
    QStringList names;
    for (const QString& name : pages.unknownNames)
        names << QStringLiteral("[%1]").arg(name);
    Messages::information(QStringLiteral("报表模板中有不存在的字段或变量：%1，请在设计报表中修改！").arg(names.join(QStringLiteral("、"))));
}

bool Report::showPreview(QWidget* parent)
{
    ReportPreview preview(this, parent);
    if (preview.prepared().isEmpty())
        return false;
    reportUnknownNames(preview.prepared());
    Modal::exec(&preview);
    return true;
}

bool Report::print(QWidget* parent)
{
    const PreparedReport pages = prepare();
    if (pages.isEmpty())
        return false;
    reportUnknownNames(pages);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pages.layout);
    // False without a message here, unlike a failed print, so the caller cannot tell the two apart
    // by the result.
    if (!PrintDialogs::choosePrinter(&printer, parent))
        return false;
    if (!pages.print(printer)) {
        Messages::error(QStringLiteral("打印失败。"));
        return false;
    }
    return true;
}

bool Report::exportPdf(const QString& path)
{
    const PreparedReport pages = prepare();
    if (pages.isEmpty())
        return false;
    reportUnknownNames(pages);
    if (!pages.exportPdf(path)) {
        Messages::error(QStringLiteral("无法写入文件：%1").arg(path));
        return false;
    }
    return true;
}

void Report::design(QWidget* parent)
{
    ReportDesigner designer(this, parent);
    Modal::exec(&designer);
}
