#pragma once
#include <QHash>
#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
struct MenuEntry;

// The main window "澜川汽修汽配管理软件": the main menu, eight section labels with their shortcut
// panels, the status bar and the one-shot timer that runs the login chain (server, account set,
// operator). Closing it ends the program. Its handlers are public so that tests can call them.
class Tfrm_main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_main(QWidget* parent = nullptr);

    // The login timer starts only in the program itself (tests run the chain when they choose).
    void startLoginTimer();

    // Handlers.
    void FormShow();
    bool FormCloseQuery();
    void Timer1Timer();
    void N93Click();  // 更换操作员
    void N94Click();  // 更换账套
    void N95Click();  // 上机日志
    void N97Click();  // 帮助 (also the hot spot Label2)
    void N100Click();  // 关于
    void POS1Click();  // 零售POS
    void N81Click();  // 数据备份
    void N82Click();  // 数据恢复
    void N89Click();  // 账套清空
    void N90Click();  // 数据清理
    void Label1Click();  // the maker's web page
    void Label12Click();
    void Label13Click();
    void Label3Click();
    void Label4Click();
    void Label81Click();
    void Label5Click();
    void Label6Click();
    void Label7Click();

    // Chooses a menu item as the user does from the menu bar; an item that is disabled, or sits
    // in a disabled menu, does nothing.
    void MenuClick(const QString& itemName);
    // A shortcut label of the item: runs the item's command when the item and every menu above it
    // are enabled, else shows "您没有此项权限！   ".
    void ShortcutClick(const QString& itemName);

    QAction* item(const QString& name) const;  // a menu item or menu (its action) by name
    // True when the item and every menu above it are enabled: only then does it act.
    bool itemAvailable(const QString& name) const { return reachable(item(name)); }
    QWidget* panel(const QString& name) const;  // jcsz, xtcsh, …
    QList<QToolButton*> shortcuts(const QString& panelName) const;
    QLabel* Label11;  // the section title

    QString statusText(int panel) const;  // panels 1 to 8
    void setStatusText(int panel, const QString& text);

signals:
    // The main window has closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenu();
    void buildCentre();
    void buildStatusBar();
    void showSection(int index);
    void runEntry(const MenuEntry& entry);
    void openWindow(const MenuEntry& entry);
    bool reachable(const QAction* action) const;
    void notYetOpen();

    QTimer* Timer1;
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
    QHash<QAction*, QMenu*> m_parentOf;  // item or menu action -> the menu it sits in
    QList<QLabel*> m_sectionLabels;
    QList<QWidget*> m_panels;
    QList<QLabel*> m_status;
};
