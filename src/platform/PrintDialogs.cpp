#include "PrintDialogs.h"

#include "FileDialogs.h"
#include "LiveDatabaseFiles.h"
#include "Messages.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

namespace PrintDialogs {
namespace {
PrinterHook& printerHook()
{
    static PrinterHook hook;
    return hook;
}

PageSetupHook& pageSetupHook()
{
    static PageSetupHook hook;
    return hook;
}
} // namespace

bool choosePrinter(QPrinter* printer, QWidget* parent)
{
    if (printerHook())
        return printerHook()(printer);
    QPrintDialog dialog(printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // Printing to a file is browsed for through the program's own file dialog, which opens none of
    // the files it lists (Qt's own one of the print dialog would open every one, data files too).
    auto* browse = dialog.findChild<QToolButton*>(QStringLiteral("fileBrowser"));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (browse && name) {
        browse->disconnect();
        QObject::connect(browse, &QToolButton::clicked, name, [name, &dialog] {
            const QFileInfo current(name->text());
            const QString chosen = FileDialogs::saveFile(
                &dialog, {true, QString(), current.absolutePath(), current.fileName(),
                          QStringLiteral("PDF (*.pdf);;所有文件 (*)"), QStringLiteral("pdf")});
            if (!chosen.isEmpty())
                name->setText(chosen);
        });
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Printed over a file SQLite holds, it would be destroyed under every workstation.
    const QString file = printer->outputFileName();
    if (!file.isEmpty() && LiveDatabaseFiles::contains(file)) {
        Messages::error(QStringLiteral("无法写入文件：%1\n%2，不能覆盖").arg(file, LiveDatabaseFiles::refusal()));
        return false;
    }
    return true;
}

bool pageSetup(QPageLayout& layout, QWidget* parent)
{
    if (pageSetupHook())
        return pageSetupHook()(layout);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout);
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    layout = printer.pageLayout();
    return true;
}

PrinterHook setPrinterHook(PrinterHook hook)
{
    PrinterHook previous = std::move(printerHook());
    printerHook() = std::move(hook);
    return previous;
}

PageSetupHook setPageSetupHook(PageSetupHook hook)
{
    PageSetupHook previous = std::move(pageSetupHook());
    pageSetupHook() = std::move(hook);
    return previous;
}

} // namespace PrintDialogs
