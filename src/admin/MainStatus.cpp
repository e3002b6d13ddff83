/*
 * Finds the main window among the top-level widgets by its object name and writes the text into
 * one of its labels.
 */
#include "MainStatus.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace MainStatus {
void setPanel(int panel, const QString& text)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() != QLatin1String("frm_main"))
            continue;
        // Panel 3 is looked up as "StatusBar1Panel3"; a number without such a label changes
        // nothing.
        if (auto* label = top->findChild<QLabel*>(QStringLiteral("StatusBar1Panel%1").arg(panel)))
            label->setText(text);
    }
}
} // namespace MainStatus
