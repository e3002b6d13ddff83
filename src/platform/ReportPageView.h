#pragma once
#include "PreparedReport.h"

#include <QWidget>

// The pages of a prepared report one below the other, drawn at a zoom factor; a found text is
// marked. It sits in a scroll area of the preview.
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);

    void setReport(const PreparedReport* report);
    void setZoom(double zoom);  // 1.0 is the paper's own size on the screen
    double zoom() const { return m_zoom; }
    // Zoom at which a page fills a width or a whole area.
    double zoomForWidth(int width) const;
    double zoomForPage(const QSize& area) const;
    void setMark(int page, int op);
    // Top of a page and the rectangle of an op, in this widget's pixels.
    int pageTop(int page) const;
    QRect opRect(int page, int op) const;
    // The page shown at a height of this widget, and the page that fills most of a visible strip.
    int pageAt(int y) const;
    int mostVisiblePage(int top, int height) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double pixelsPerMM() const;
    QSize pageSizePixels() const;

    const PreparedReport* m_report = nullptr;
    double m_zoom = 1.0;
    int m_markPage = -1;
    int m_markOp = -1;
    static constexpr int gap = 12;
};
