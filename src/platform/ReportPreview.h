#pragma once
#include "Form.h"
#include "PreparedReport.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class Report;
class ReportPageView;

// The preview of a report: its pages at a zoom, with find, page setup, print, open and save of
// prepared pages, and export to PDF and to a spreadsheet. Page setup prepares the pages again from
// the report's template; pages opened from a file have no report behind them.
class ReportPreview : public Form {
    Q_OBJECT
public:
    explicit ReportPreview(Report* report, QWidget* parent = nullptr);

    const PreparedReport& prepared() const { return m_pages; }
    ReportPageView* pageView() const { return m_view; }

    // The toolbar's commands, callable directly.
    void setZoomText(const QString& text);  // "100%", "页宽", "整页"
    double zoom() const;
    bool findNext(const QString& text);      // marks and shows the next match; false when none is left
    int currentPage() const;                 // 0-based page in view
    void showPage(int page);
    bool printPages();
    bool pageSetup();
    bool savePages();    // to a prepared-report file chosen in the save dialog
    bool openPages();    // from such a file
    bool exportPdf();
    bool exportXlsx();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void pagesChanged();
    void updatePageLabel();
    QString exportFolder() const;

    QPointer<Report> m_report;
    PreparedReport m_pages;
    QScrollArea* m_scroll;
    ReportPageView* m_view;
    QComboBox* m_zoom;
    QLineEdit* m_findText;
    QLabel* m_pageLabel;
    int m_findPage = -1;
    int m_findOp = -1;
    QString m_findLast;
};
