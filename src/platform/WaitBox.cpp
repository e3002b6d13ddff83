#include "WaitBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace {
int g_delay = 400;
QElapsedTimer g_started;
QElapsedTimer g_painted;
QPointer<QWidget> g_owner;
QPointer<WaitBox> g_box;

void paintPending()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

QString WaitBox::text()
{
    return QStringLiteral("数据处理中，请稍候...");
}

WaitBox::WaitBox(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WaitBox"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(24, 20, 24, 20);
    auto* label = new QLabel(text(), this);
    frame->addWidget(label);
    frame->setSizeConstraint(QLayout::SetFixedSize);
    setAutoFillBackground(true);
}

WaitBox::Scope::Scope(QWidget* owner)
{
    if (s_scopes++ == 0) {
        g_owner = owner;
        g_started.start();
        s_calls = 0;
    }
}

WaitBox::Scope::~Scope()
{
    if (--s_scopes > 0)
        return;
    if (g_box) {
        g_box->hide();
        delete g_box.data();
    }
    g_owner = nullptr;
}

void WaitBox::setDelay(int ms)
{
    g_delay = ms;
}

int WaitBox::delay()
{
    return g_delay;
}

WaitBox* WaitBox::shown()
{
    return g_box && g_box->isVisible() ? g_box.data() : nullptr;
}

void WaitBox::showPainted(QWidget* window)
{
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && waited.elapsed() < 1000) {
        paintPending();
        QThread::msleep(5);
    }
    window->repaint();
    paintPending();
}

void WaitBox::tick()
{
    if (QThread::currentThread() != qApp->thread() || g_started.elapsed() < g_delay)
        return;
    if (!g_box) {
        // Over the window that runs the work, or centred on the screen when it is not shown.
        QWidget* owner = g_owner && g_owner->isVisible() ? g_owner->window() : nullptr;
        g_box = new WaitBox(owner);
        g_box->adjustSize();
        const QRect area = owner ? owner->frameGeometry()
                                 : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                      : QRect());
        g_box->move(area.center() - g_box->rect().center());
        showPainted(g_box);
        g_painted.start();
        return;
    }
    // The box and the windows under it keep being painted while the work goes on.
    if (g_painted.elapsed() >= 200) {
        paintPending();
        g_painted.start();
    }
}
