#pragma once
#include "ReportTemplate.h"

#include <QWidget>

// The drawing surface of the report designer: the bands of a template one below the other, each
// under a caption strip, with their items at their places. A click selects an item (or a band);
// dragging moves the item, dragging its lower right corner resizes it, dragging a band's lower
// edge changes the band's height. Positions snap to half millimetres.
class ReportDesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ReportDesignCanvas(QWidget* parent = nullptr);

    void setTemplate(ReportTemplate* templ);
    void setSelection(int band, int item);
    int selectedBand() const { return m_band; }
    int selectedItem() const { return m_item; }

    // Geometry, in this widget's pixels.
    double pixelsPerMM() const;
    QRect bandRect(int band) const;      // the band's area, without its caption strip
    QRect itemRect(int band, int item) const;
    // Band and item under a point; item -1 on an empty part of a band, band -1 outside the bands.
    QPair<int, int> hit(const QPoint& point) const;
    // The text an item shows in the designer.
    static QString label(const ReportItem& item);

    QSize sizeHint() const override;

signals:
    void selectionChanged();
    void templateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    int bandTop(int band) const;  // top of the caption strip
    static double snap(double mm) { return std::round(mm * 2.0) / 2.0; }

    ReportTemplate* m_t = nullptr;
    int m_band = -1;
    int m_item = -1;
    Drag m_drag = Drag::None;
    QPoint m_pressPoint;
    QRectF m_pressRect;
    double m_pressHeight = 0;
    static constexpr int captionHeight = 18;
    static constexpr int marginPixels = 20;
};
