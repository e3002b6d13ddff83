/*
 * Renders one banner in the constructor, at the window's fixed size, and copies that pixmap on
 * each repaint.
 */
#include "Tfrm_flash.h"

#include "Pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

Tfrm_flash::Tfrm_flash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm_flash"));
    setWindowTitle(QStringLiteral("澜川汽修汽配管理系统"));
    setFixedSize(480, 270);
    m_picture = Pictures::banner(size(), QStringLiteral("澜川汽修汽配管理系统"));
    // Without a screen there is nothing to centre on, so the move is skipped.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tfrm_flash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}
