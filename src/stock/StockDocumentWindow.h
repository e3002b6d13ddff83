#pragma once
#include "DocumentWindow.h"

// A document of the stock subsystem: no partner and no tax, one warehouse (the transfer has two),
// an amount that is the sum of its lines, and a print of its header's texts. Its kind's window
// gives the configuration and the print names of its editors.
class StockDocumentWindow : public DocumentWindow {
    Q_OBJECT
public:
    explicit StockDocumentWindow(QWidget* parent = nullptr);

protected:
    // The parts every stock document shares: kind, texts, rights, datasets `ado_<key>` and
    // `ado_<key>mx` (or the given ones), the common header and footer editors, the goods columns,
    // buttons and checks; a window changes what is its own.
    static DocumentConfig stockConfig(const QString& kind, const QString& kindName, const QString& prefix,
                                      const QString& rightStem, const QString& key, const QString& caption,
                                      const QString& headerDataSet = {}, const QString& lineDataSet = {});
    // Builds the window; `print` names the print variables after the editors they show, in order.
    void setupStock(DocumentConfig config, const QList<QPair<QString, QString>>& print);

    void newHeaderDefaults() override;
    void computeTotals() override;
    PrintVariableList printVariables() override;

private:
    QList<QPair<QString, QString>> m_print;
};
