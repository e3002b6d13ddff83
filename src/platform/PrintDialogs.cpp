#include "PrintDialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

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
    return dialog.exec() == QDialog::Accepted;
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
