#pragma once
#include <QPageLayout>
#include <functional>

class QPrinter;
class QWidget;

// The printer and page-setup dialogs. Tests install hooks that answer them: a print hook usually
// points the printer at a PDF file and says yes.
namespace PrintDialogs {

using PrinterHook = std::function<bool(QPrinter* printer)>;
using PageSetupHook = std::function<bool(QPageLayout& layout)>;

// Lets the user choose the printer, pages and copies; false when cancelled.
bool choosePrinter(QPrinter* printer, QWidget* parent);
// Lets the user change paper and orientation; false when cancelled.
bool pageSetup(QPageLayout& layout, QWidget* parent);

PrinterHook setPrinterHook(PrinterHook hook);
PageSetupHook setPageSetupHook(PageSetupHook hook);

} // namespace PrintDialogs
