/*
 * Builds a small wait box around one label, centres it on its screen and hands it to WaitBox to be
 * shown and painted.
 */
#include "Tfrm_bf.h"

#include "WaitBox.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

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
    // The box needs its final size first, because centring subtracts the middle of its own
    // rectangle.
    adjustSize();
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    WaitBox::showPainted(this);
}
