/*
 * Builds the main window from two tables, the menu entries and the shortcut panels, and runs the
 * login chain and the commands chosen in it. Menu items and shortcut buttons carry only an entry
 * name; MenuClick and ShortcutClick look the entry up, test that its action is reachable and hand
 * it to runEntry, which opens a registered window or calls a special handler. The login steps
 * report through G.LoginResult, which is set to "0" before a dialog and read afterwards. Section
 * labels and panels are kept in the order of shortcutPanels(), so one index serves both.
 */
#include "Tfrm_main.h"

#include "AppPaths.h"
#include "Dialogs.h"
#include "Form.h"
#include "GlobalState.h"
#include "HelpWindow.h"
#include "MainMenu.h"
#include "MaintenanceModule.h"
#include "Messages.h"
#include "Numbering.h"
#include "OperationLog.h"
#include "Pictures.h"
#include "RightTargets.h"
#include "TAbout.h"
#include "Tdm.h"
#include "Tfrm_login.h"
#include "Tfrm_login1.h"
#include "Tfrm_login2.h"
#include "Tfrm_spda.h"
#include "Tfrm_wldwzl.h"
#include "WindowRegistry.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

namespace {
// Finds a table entry by name, or null when the name is unknown. The map is built on the first
// call and holds pointers into the list from mainMenuEntries(), so that list must stay in place
// while the program runs. Nameless entries are left out.
const MenuEntry* entryOf(const QString& name)
{
    static const QHash<QString, const MenuEntry*> byName = [] {
        QHash<QString, const MenuEntry*> map;
        for (const MenuEntry& e : mainMenuEntries())
            if (!e.name.isEmpty())
                map.insert(e.name, &e);
        return map;
    }();
    return byName.value(name);
}

// The page of a page control whose caption is the name.
QWidget* pageNamed(QTabWidget* tabs, const QString& name)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == name)
            return tabs->widget(i);
    // A name that matches no caption, such as an empty one, keeps the page that is already
    // current.
    return tabs->currentWidget();
}

const QColor PanelColours[] = {QColor(0x2E, 0x7D, 0x32), QColor(0x1E, 0x88, 0xE5), QColor(0xEF, 0x6C, 0x00),
                               QColor(0x8E, 0x24, 0xAA), QColor(0x00, 0x89, 0x7B), QColor(0xC6, 0x28, 0x28)};
} // namespace

Tfrm_main::Tfrm_main(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frm_main"));
    setWindowTitle(QStringLiteral("澜川汽修汽配管理软件"));
    buildMenu();
    buildCentre();
    buildStatusBar();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Tfrm_main::Timer1Timer);
}

void Tfrm_main::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuEntry& e : mainMenuEntries()) {
        // A parent must come before its children in the table, because it is looked up among the
        // menus made so far. Only a Menu entry may lack a parent, and it then goes on the menu
        // bar; separators and items use parentMenu without a test.
        QMenu* parentMenu = e.parent.isEmpty() ? nullptr : m_menus.value(e.parent);
        switch (e.kind) {
        case MenuEntry::Kind::Separator:
            parentMenu->addSeparator();
            break;
        case MenuEntry::Kind::Menu: {
            QMenu* menu = parentMenu ? parentMenu->addMenu(e.caption) : bar->addMenu(e.caption);
            menu->setObjectName(e.name);
            menu->menuAction()->setObjectName(e.name);
            m_menus.insert(e.name, menu);
            m_items.insert(e.name, menu->menuAction());
            if (parentMenu)
                m_parentOf.insert(menu->menuAction(), parentMenu);
            if (!e.code.isEmpty())
                RightTargets::add(e.code, menu->menuAction());
            break;
        }
        case MenuEntry::Kind::Item: {
            QAction* action = parentMenu->addAction(e.caption);
            action->setObjectName(e.name);
            action->setVisible(!e.hidden);
            m_items.insert(e.name, action);
            m_parentOf.insert(action, parentMenu);
            if (!e.code.isEmpty())
                RightTargets::add(e.code, action);
            // The lambda outlives this loop, so it captures its own copy of the name.
            const QString name = e.name;
            connect(action, &QAction::triggered, this, [this, name] { MenuClick(name); });
            break;
        }
        }
    }
}

void Tfrm_main::buildCentre()
{
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("Image1"));
    // The filter lets this window paint the background of the central widget; see eventFilter.
    centre->installEventFilter(this);
    setCentralWidget(centre);

    // The band across the top of the picture, with the two hot spots at its right.
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 24, 0);
    top->addStretch();
    // A QLabel has no clicked signal, so a hot spot is recognised in eventFilter by the object
    // name given here. Changing the name there or here alone would disconnect it.
    auto hotSpot = [this, centre](const char* name, const QPixmap& picture) {
        auto* label = new QLabel(centre);
        label->setObjectName(QString::fromLatin1(name));
        label->setPixmap(picture);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        return label;
    };
    top->addWidget(hotSpot("Label1", Pictures::globe(28)));
    top->addWidget(hotSpot("Label2", Pictures::questionMark(28)));
    auto* topBox = new QWidget(centre);
    topBox->setFixedHeight(90);
    topBox->setLayout(top);

    // The section labels, one above the other.
    auto* sections = new QVBoxLayout;
    sections->setSpacing(14);
    for (const ShortcutPanel& panel : shortcutPanels()) {
        auto* label = new QLabel(QStringLiteral("  ") + panel.section, centre);
        label->setObjectName(panel.labelName);
        label->setCursor(Qt::PointingHandCursor);
        QFont font = label->font();
        font.setPointSize(font.pointSize() + 3);
        label->setFont(font);
        label->installEventFilter(this);
        // The position in this list is the section index that eventFilter passes to showSection,
        // so it must match the order of m_panels.
        m_sectionLabels << label;
        sections->addWidget(label);
    }
    sections->addStretch();

    Label11 = new QLabel(centre);
    Label11->setObjectName(QStringLiteral("Label11"));
    QFont titleFont = Label11->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 5);
    Label11->setFont(titleFont);

    // The eight panels lie at the same place; one is visible at a time.
    auto* stack = new QGridLayout;
    int colour = 0;
    for (const ShortcutPanel& def : shortcutPanels()) {
        auto* panel = new QWidget(centre);
        panel->setObjectName(def.panelName);
        panel->setAutoFillBackground(true);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, Qt::white);
        panel->setPalette(palette);
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setSpacing(18);
        int i = 0;
        for (const auto& [caption, itemName] : def.shortcuts) {
            auto* button = new QToolButton(panel);
            button->setObjectName(def.panelName + QLatin1Char('_') + itemName);
            button->setText(caption);
            button->setProperty("menuItem", itemName);
            // The colour counter runs on across the panels: after a first panel of four shortcuts
            // (colours 0 to 3) the next one starts with 4, 5 and then 0 again.
            button->setIcon(Pictures::shortcutIcon(caption, PanelColours[colour++ % 6]));
            button->setIconSize(QSize(48, 48));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setAutoRaise(true);
            button->setCursor(Qt::PointingHandCursor);
            button->setMinimumWidth(96);
            // The init-capture makes a real variable of itemName, as C++17 does not allow a
            // structured binding to be captured directly.
            connect(button, &QToolButton::clicked, this, [this, itemName = itemName] { ShortcutClick(itemName); });
            // Four buttons to a row: the sixth, with i = 5, lands in row 1, column 1.
            grid->addWidget(button, i / 4, i % 4);
            ++i;
        }
        // The empty row below the last button and the fifth column take up the spare space, so the
        // buttons stay packed at the top left. With six buttons rowCount() is 2, and the stretch
        // goes to row 2.
        grid->setRowStretch(grid->rowCount(), 1);
        grid->setColumnStretch(4, 1);
        panel->hide();
        m_panels << panel;
        // All panels share cell 0,0, so showSection has to hide the others before it shows one.
        stack->addWidget(panel, 0, 0);
    }

    auto* right = new QVBoxLayout;
    right->addWidget(Label11);
    right->addLayout(stack, 1);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(32);
    body->addLayout(sections);
    body->addLayout(right, 1);

    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(topBox);
    layout->addLayout(body, 1);
}

void Tfrm_main::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const int widths[] = {100, 100, 100, 100, 100, 230, 100, 180};
    // Captions and values alternate, and the empty texts are panels 2, 4 and 6 in the numbering
    // from 1 that setStatusText uses. The login fills them with operator, date and company.
    const QString texts[] = {QStringLiteral("操作员："), {}, QStringLiteral("登陆日期："), {}, QStringLiteral("使用单位："), {},
                             QStringLiteral("开发单位："), TAbout::makerName()};
    for (int i = 0; i < 8; ++i) {
        auto* label = new QLabel(texts[i], bar);
        label->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(widths[i]);
        label->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(label);
        m_status << label;
    }
}

// Handles the background of the central widget and the clicks on labels, for which buildCentre
// installed this filter. Clicks act on the release of the button, and the event still goes on to
// the base class afterwards.
bool Tfrm_main::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == centralWidget()) {
        QPainter p(centralWidget());
        Pictures::paintBackground(p, centralWidget()->rect());
        // False lets the widget's own paint handling follow on top of the background.
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const QString name = watched->objectName();
        if (name == QLatin1String("Label1"))
            Label1Click();
        else if (name == QLatin1String("Label2"))
            N97Click();
        for (int i = 0; i < m_sectionLabels.size(); ++i)
            if (watched == m_sectionLabels.at(i))
                showSection(i);
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tfrm_main::startLoginTimer()
{
    // The timer is single-shot with an interval of 1000 ms, so the login chain starts once, a
    // second after this call.
    Timer1->start();
}

// ---- showing and closing ----

void Tfrm_main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; they must not run FormShow again.
    if (!event->spontaneous())
        FormShow();
}

void Tfrm_main::FormShow()
{
    m_panels.first()->show();
}

bool Tfrm_main::FormCloseQuery()
{
    // "0" means that a login was cancelled, and the window then closes without asking. Otherwise
    // anything but Yes keeps it open.
    if (G.LoginResult == QLatin1String("0"))
        return true;
    return Messages::show({QStringLiteral("提示"), QStringLiteral("是否确认退出！"), Messages::Icon::Information,
                           Messages::Buttons::YesNo, Messages::Answer::No})
        == Messages::Answer::Yes;
}

void Tfrm_main::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // Emitted only for a close that was accepted, so a listener can take it as the end of the
    // window.
    emit closed();
}

// ---- the login chain and its reruns ----

void Tfrm_main::Timer1Timer()
{
    Timer1->stop();
    // The result is set to "0" first, so that a dialog left in whatever way without success counts
    // as cancelled.
    G.LoginResult = QStringLiteral("0");
    {
        // The inner block destroys the server dialog before the account-set manager is made.
        auto server = std::make_unique<Tfrm_login>(this);
        server->showModal();
    }
    if (G.LoginResult == QLatin1String("0")) {
        close();
        return;
    }
    // Reset again, or the success of the first step would pass for success of the second.
    G.LoginResult = QStringLiteral("0");
    {
        auto manager = std::make_unique<Tfrm_login1>(this);
        manager->showModal();
    }
    if (G.LoginResult == QLatin1String("0"))
        close();
}

void Tfrm_main::N93Click()
{
    // The outcome is left in G.LoginResult for the caller; N82Click relies on this.
    G.LoginResult = QStringLiteral("0");
    auto login = std::make_unique<Tfrm_login2>(this);
    login->showModal();
}

void Tfrm_main::N94Click()
{
    Database& conn = *dm->ADOConnection1;
    // Remembered because the manager works on this same connection and may move it to another set
    // before it is cancelled. The text is then used to open the earlier set again.
    const QString previous = conn.connectionText();
    conn.close();
    G.LoginResult = QStringLiteral("0");
    {
        auto manager = std::make_unique<Tfrm_login1>(this);
        manager->showModal();
    }
    if (G.LoginResult != QLatin1String("0"))
        return;
    // Cancelled: the previous account set is in use again.
    conn.close();
    // With no earlier connection the text is empty, and the connection stays closed.
    if (!previous.isEmpty())
        conn.open(previous);
}

// ---- menu commands ----

bool Tfrm_main::reachable(const QAction* action) const
{
    if (!action || !action->isEnabled())
        return false;
    // An enabled item still counts as out of reach when a menu above it is disabled. For an item
    // in a submenu the climb tests the submenu, then the top-level menu, and stops there because
    // that has no parent. Visibility plays no part. The const_cast only serves the hash key, which
    // is a non-const pointer.
    for (QMenu* menu = m_parentOf.value(const_cast<QAction*>(action)); menu;
         menu = m_parentOf.value(menu->menuAction())) {
        if (!menu->menuAction()->isEnabled())
            return false;
    }
    return true;
}

void Tfrm_main::MenuClick(const QString& itemName)
{
    const MenuEntry* entry = entryOf(itemName);
    // An unreachable item is ignored silently here, while ShortcutClick tells the user.
    if (entry && entry->kind == MenuEntry::Kind::Item && reachable(item(itemName)))
        runEntry(*entry);
}

void Tfrm_main::ShortcutClick(const QString& itemName)
{
    const MenuEntry* entry = entryOf(itemName);
    if (!entry)
        return;
    // The buttons themselves are not disabled along with the menu actions, so the missing right is
    // found and explained only at the click.
    if (!reachable(item(itemName))) {
        ShowInfo(QStringLiteral("您没有此项权限！   "));
        return;
    }
    runEntry(*entry);
}

void Tfrm_main::runEntry(const MenuEntry& entry)
{
    using Action = MenuEntry::Action;
    switch (entry.action) {
    case Action::Standard:
        openWindow(entry);
        return;
    case Action::LogAfter:
        N95Click();
        return;
    case Action::None:
        return;
    case Action::Special:
        break;
    }
    // A Special entry needs a line in this table as well: a name that is not listed yields a null
    // member pointer and the command does nothing.
    static const QHash<QString, void (Tfrm_main::*)()> handlers{
        {QStringLiteral("POS1"), &Tfrm_main::POS1Click}, {QStringLiteral("N93"), &Tfrm_main::N93Click},
        {QStringLiteral("N94"), &Tfrm_main::N94Click},   {QStringLiteral("N97"), &Tfrm_main::N97Click},
        {QStringLiteral("N100"), &Tfrm_main::N100Click}, {QStringLiteral("N81"), &Tfrm_main::N81Click},
        {QStringLiteral("N82"), &Tfrm_main::N82Click},   {QStringLiteral("N89"), &Tfrm_main::N89Click},
        {QStringLiteral("N90"), &Tfrm_main::N90Click}};
    if (auto handler = handlers.value(entry.name))
        (this->*handler)();
}

void Tfrm_main::notYetOpen()
{
    Messages::information(QStringLiteral("该功能尚未开放"));
}

void Tfrm_main::openWindow(const MenuEntry& entry)
{
    // Tested before the log is written, so a window that is not available leaves no log line.
    if (!WindowRegistry::isRegistered(entry.window)) {
        notYetOpen();
        return;
    }
    if (!entry.logTitle.isEmpty())
        WriteOperationLog(entry.logTitle);
    QWidget* window = WindowRegistry::window(entry.window);
    // Before showing: the page of the goods or partner window, the goods tree, the partner kind.
    if (auto* goods = qobject_cast<Tfrm_spda*>(window)) {
        if (entry.name == QLatin1String("N20"))
            goods->AddTreeItem(goods->TreeView2);
        // The same window serves several menu entries, which differ in the page they select.
        goods->selectPage(pageNamed(goods->PageControl1, entry.page));
    } else if (auto* partners = qobject_cast<Tfrm_wldwzl*>(window)) {
        G.PartnerKind = 2;
        partners->selectPage(pageNamed(partners->PageControl1, entry.page));
    }
    // Clears just the two flags and keeps the rest: a state of maximised plus active becomes
    // active.
    if (entry.normal)
        window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    if (auto* dialog = qobject_cast<QDialog*>(window))
        Modal::exec(dialog);
}

void Tfrm_main::N95Click()
{
    if (!WindowRegistry::isRegistered(QStringLiteral("Tfrm_sjlog"))) {
        notYetOpen();
        return;
    }
    // Here the window is opened first and the log line written afterwards, the reverse of
    // openWindow.
    WindowRegistry::open(QStringLiteral("Tfrm_sjlog"));
    WriteOperationLog(QStringLiteral("查看上机日志"));
}

void Tfrm_main::N81Click()
{
    RunBackup(this);
}

void Tfrm_main::N82Click()
{
    if (!RunRestore(this))
        return;
    // The restored set may hold other operators and rights than those in force: the operator
    // logs in again, and without a login the program ends.
    N93Click();
    // N93Click has left "0" here after a cancelled login, so FormCloseQuery lets close() through
    // without a question.
    if (G.LoginResult != QLatin1String("1"))
        close();
}

void Tfrm_main::N89Click()
{
    // Calls openWindow directly, since the handler table in runEntry leads this name back to this
    // method.
    if (const MenuEntry* entry = entryOf(QStringLiteral("N89")))
        openWindow(*entry);
}

void Tfrm_main::N90Click()
{
    if (const MenuEntry* entry = entryOf(QStringLiteral("N90")))
        openWindow(*entry);
}

// Prepares a new retail sale and opens its window. The header row, the empty line set, the
// document number and the account list are all in place before the window opens.
void Tfrm_main::POS1Click()
{
    if (!WindowRegistry::isRegistered(QStringLiteral("Tfrm_lsd"))) {
        notYetOpen();
        return;
    }
    G.PickTarget = QStringLiteral("lsd");
    G.PartnerKind = 1;
    Query* lsd = dm->query(QStringLiteral("ado_lsd"));
    lsd->close();
    // The condition is false for every row, so the query yields the columns of ywhz without data,
    // and append() starts the single new header row. The lines query below uses the same device.
    lsd->open(QStringLiteral("select * from ywhz where 1<>1"));
    lsd->append();
    lsd->setValue(QStringLiteral("djlx"), QStringLiteral("13"));
    lsd->setValue(QStringLiteral("rq"), G.WorkDate.left(10));
    lsd->setValue(QStringLiteral("zdr"), G.LoginUserName);
    lsd->setValue(QStringLiteral("zdrid"), G.LoginUserId);
    lsd->setValue(QStringLiteral("gb"), 0);
    Query* lines = dm->query(QStringLiteral("ado_lsdmx"));
    lines->close();
    lines->open(QStringLiteral("select * from ywmx where 1<>1"));
    // The number is asked for only after both queries have opened, so an exception there leaves
    // before a number is requested.
    const QString number = NewDocumentNumber(QStringLiteral("LS"), QStringLiteral("ywhz"), QStringLiteral("13"));
    if (number.isEmpty()) {
        // No number left this month (the routine has said so): no sale is started.
        lsd->cancelBatch();
        return;
    }
    lsd->setValue(QStringLiteral("dh"), number);
    Query* accounts = dm->query(QStringLiteral("ado_yhzh2"));
    accounts->close();
    accounts->open(QStringLiteral("select * from yhzh"));
    G.CurrentDocNo = number;
    WriteOperationLog(QStringLiteral("进入零售POS单"));
    WindowRegistry::open(QStringLiteral("Tfrm_lsd"));
}

void Tfrm_main::N97Click()
{
    const QString help = AppPaths::helpDir() + QStringLiteral("/index.html");
    // Tested first, so that a missing help file gives a message and no help window is made.
    if (!QFile::exists(help)) {
        Messages::information(QStringLiteral("帮助文件没找到！"));
        return;
    }
    WindowRegistry::instance<HelpWindow>()->showFile(help);
}

void Tfrm_main::N100Click()
{
    WindowRegistry::instance<TAbout>()->showModal();
}

void Tfrm_main::Label1Click()
{
    QDesktopServices::openUrl(QUrl(TAbout::makerWebAddress()));
}

// ---- sections ----

void Tfrm_main::showSection(int index)
{
    // The index must lie within m_panels, 0 to 7 for the eight sections, as at() does not accept
    // others.
    QWidget* target = m_panels.at(index);
    // isHidden() tells whether this panel itself was hidden. isVisible() would also be false for
    // the current panel while the main window is not on screen.
    if (!target->isHidden())
        return;
    for (QWidget* p : m_panels)
        if (p != target)
            p->hide();
    target->show();
    Label11->setText(shortcutPanels().at(index).section);
}

// The label numbers do not follow the section order, so each of these methods fixes its index:
// Label3 is section 2 and Label81 is section 4. Mouse clicks do not pass through them, as
// eventFilter calls showSection itself.
void Tfrm_main::Label12Click() { showSection(0); }
void Tfrm_main::Label13Click() { showSection(1); }
void Tfrm_main::Label3Click() { showSection(2); }
void Tfrm_main::Label4Click() { showSection(3); }
void Tfrm_main::Label81Click() { showSection(4); }
void Tfrm_main::Label5Click() { showSection(5); }
void Tfrm_main::Label6Click() { showSection(6); }
void Tfrm_main::Label7Click() { showSection(7); }

// ---- access ----

QAction* Tfrm_main::item(const QString& name) const
{
    // Null for an unknown name, which reachable() treats as out of reach.
    return m_items.value(name);
}

QWidget* Tfrm_main::panel(const QString& name) const
{
    for (QWidget* p : m_panels)
        if (p->objectName() == name)
            return p;
    return nullptr;
}

QList<QToolButton*> Tfrm_main::shortcuts(const QString& panelName) const
{
    QWidget* p = panel(panelName);
    // The buttons are direct children of their panel, so the search need not go deeper; an unknown
    // panel gives an empty list.
    return p ? p->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly) : QList<QToolButton*>();
}

QString Tfrm_main::statusText(int panel) const
{
    // Panels count from 1 while the list counts from 0: panel 2 is m_status.at(1). With eight
    // panels, 0 and 9 give an empty string.
    return panel >= 1 && panel <= m_status.size() ? m_status.at(panel - 1)->text() : QString();
}

void Tfrm_main::setStatusText(int panel, const QString& text)
{
    // A number outside the range is ignored without notice.
    if (panel >= 1 && panel <= m_status.size())
        m_status.at(panel - 1)->setText(text);
}
