#pragma once
#include <QWidget>

class Grid;

// The footer row of a grid: under each column its text, the count of rows or the sum of the
// field, on the footer colour, kept under the columns as they are resized and scrolled.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(Grid* grid);

    static QColor colour() { return QColor(0xFD, 0xEE, 0xD0); }  // $D0EEFD of the platform (BGR)

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Grid* m_grid;
};
