#pragma once
#include <QWidget>

// The splash window: borderless, centred on the screen, one picture; shown while the program starts.
class Tfrm_flash : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_flash(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};
