/*
 * Builds the about box in its constructor: a raised panel with the banner, the maker's details and
 * a clickable web address, above a centred button that closes the box. The maker's name and
 * address come from two static functions, so another window can show the same text without making
 * this one.
 */
#include "TAbout.h"

#include "Pictures.h"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

QString TAbout::makerName()
{
    return QStringLiteral("澜川软件工作室");
}

QString TAbout::makerWebAddress()
{
    return QStringLiteral("https://www.lanchuan.example");
}

TAbout::TAbout(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("关于"));

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* picture = new QLabel(panel);
    picture->setPixmap(Pictures::banner(QSize(360, 110), QStringLiteral("澜川汽修汽配管理系统")));
    auto* product = new QLabel(makerName() + QStringLiteral("  澜川汽修汽配管理系统"), panel);
    auto* version = new QLabel(QStringLiteral("版本11.9"), panel);
    auto* company = new QLabel(QStringLiteral("开发单位：") + makerName(), panel);
    auto* webRow = new QHBoxLayout;
    webRow->addWidget(new QLabel(QStringLiteral("公司网址："), panel));
    // Both %1 marks are filled by the one arg call, so the link target and the visible text cannot
    // differ.
    WebLabel = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(makerWebAddress()), panel);
    WebLabel->setCursor(Qt::PointingHandCursor);
    WebLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // By default QLabel does not open links itself but emits linkActivated; this handler passes
    // the address to the system's browser.
    connect(WebLabel, &QLabel::linkActivated, this, [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    webRow->addWidget(WebLabel);
    webRow->addStretch();
    auto* contact = new QLabel(QStringLiteral("联系QQ：") + QStringLiteral("800000000"), panel);

    auto* inner = new QVBoxLayout(panel);
    inner->addWidget(picture);
    inner->addWidget(product);
    inner->addWidget(version);
    inner->addWidget(company);
    inner->addLayout(webRow);
    inner->addWidget(contact);

    BitBtn1 = new QPushButton(QStringLiteral("返回"), this);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Keeps the window at the size its contents need, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
