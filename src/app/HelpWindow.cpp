/*
 * Builds a browser window with three buttons and runs it modally on a local page; Qt signals link
 * the buttons straight to the browser, so no slot of its own is needed.
 */
#include "HelpWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("帮助"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    browser = new QTextBrowser(this);
    browser->setOpenExternalLinks(true);
    homeButton = new QPushButton(QStringLiteral("目录"), this);
    backButton = new QPushButton(QStringLiteral("后退"), this);
    closeButton = new QPushButton(QStringLiteral("关闭"), this);
    backButton->setEnabled(false);
    connect(homeButton, &QPushButton::clicked, browser, &QTextBrowser::home);
    connect(backButton, &QPushButton::clicked, browser, &QTextBrowser::backward);
    // The browser reports each change of its history here, so the button, disabled at the start,
    // can be pressed only when there is a page to go back to.
    connect(browser, &QTextBrowser::backwardAvailable, backButton, &QPushButton::setEnabled);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(homeButton);
    buttons->addWidget(backButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser);
    resize(900, 680);
}

int HelpWindow::showFile(const QString& path)
{
    // The page is read afresh each time; the history starts from it, so 目录 comes back to it.
    browser->setSource(QUrl());
    browser->setSource(QUrl::fromLocalFile(path));
    // Must follow setSource: clearing drops all but the current page, which then becomes the home
    // page.
    browser->clearHistory();
    return showModal();
}
