#include "Tfrm_bf.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

Tfrm_bf::Tfrm_bf(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("备份/恢复"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(new QLabel(QStringLiteral("数据处理中，请稍候...................."), this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tfrm_bf::showNow()
{
    adjustSize();
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    show();
    // The window system maps a new window some moments after it is shown: wait for that (a
    // second at most), so that the box is on the screen with its text before the work begins.
    QElapsedTimer waited;
    waited.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
