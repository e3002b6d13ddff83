#pragma once
#include "Form.h"

class QPushButton;
class QTextBrowser;

// The help window "帮助": shows the program's help pages (HTML beside the program, with their
// pictures) in a browser of its own, so no web browser need be installed. Links between the pages
// are followed inside the window; 后退 goes back and 目录 returns to the first page shown.
class HelpWindow : public Form {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page of the file modally, starting a fresh history from it.
    int showFile(const QString& path);

    QTextBrowser* browser;
    QPushButton* homeButton;   // 目录
    QPushButton* backButton;   // 后退
    QPushButton* closeButton;  // 关闭
};
