/*
 * Checks the main window's menu, shortcut labels, section panels, commands, help and closing
 * question over a TestAccountSet. Most command tests pass a menu item name to MenuClick and then
 * read the traces it left: the dialogs a ModalDriver met, the texts a MessageRecorder caught and
 * the titles written to the table sjlog. Recorder and driver have to stand before the command,
 * because it returns only after its dialogs and questions were answered. What must be seen while a
 * dialog is up, such as its state or the log at that moment, is gathered in the driver's callback
 * and compared afterwards.
 */
#include "AppPaths.h"
#include "Form.h"
#include "GlobalState.h"
#include "HelpWindow.h"
#include "MainMenu.h"
#include "RightTargets.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_main.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QToolButton>

namespace {
// Stands in for a window that another part of the program builds (only in this test program).
class StandInWindow : public Form {
    Q_OBJECT
public:
    using Form::Form;
};

// Ordering by id puts the oldest row first, so callers can compare the list with the order of
// their commands and take last() as the newest row.
QStringList logTitles(Database& db)
{
    QStringList titles;
    QSqlQuery q = db.run("select title from sjlog order by id");
    // A QSqlQuery starts before its first row, so next() has to come before each read; a log
    // without rows gives an empty list.
    while (q.next())
        titles << q.value(0).toString();
    return titles;
}
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Qt Test runs this once before the first test, so the registry knows both names when a
        // command asks for them; standardCommandLogsAndShows relies on Tfrm_lsmlb.
        WindowRegistry::registerWindow("Tfrm_lsmlb", [] { return new StandInWindow; });
        WindowRegistry::registerWindow("Tfrm_lsd", [] { return new StandInWindow; });
    }

    void menuMatchesTheRightsCatalogue()
    {
        TestAccountSet set;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        QSet<QString> codes;
        // Counts items while the set above counts codes once each; the totals differ because one
        // code may govern several items.
        int governed = 0;
        for (const MenuEntry& e : mainMenuEntries()) {
            if (e.kind == MenuEntry::Kind::Separator)
                continue;
            QAction* action = main->item(e.name);
            QVERIFY2(action, qPrintable(e.name));
            QCOMPARE(action->text(), e.caption);
            // An entry without a code has no right to look up, so its checks end after name and
            // caption.
            if (e.code.isEmpty())
                continue;
            // The code must exist in the table qxmx, and RightTargets must list this very action
            // under it; otherwise taking the right away would not reach the menu item.
            QVERIFY2(set.db().scalar("select qxmc from qxmx where bm = :bm", {{"bm", e.code}}).isValid(),
                     qPrintable(e.code));
            QVERIFY(RightTargets::targetsOf(e.code).contains(action));
            codes.insert(e.code);
            ++governed;
        }
        // 99 codes govern 129 menu items; the report menu's headings, units, help and about none.
        QCOMPARE(codes.size(), 99);
        QCOMPARE(governed, 129);
        // The totals alone would not notice a code moved from one item to another, so the entries
        // that must carry no code are checked by name.
        for (const char* free : {"N30", "N68", "N132", "N133", "N134", "N156", "N146", "N136", "N96", "N97", "N100", "N123"})
            QVERIFY2(mainMenuEntries().end() != std::find_if(mainMenuEntries().begin(), mainMenuEntries().end(),
                                                            [&](const MenuEntry& e) { return e.name == free && e.code.isEmpty(); }),
                     free);
        // N123 has an entry and an action like the others, but the action is hidden.
        QVERIFY(!main->item("N123")->isVisible());
    }

    void shortcutLabelsStandForMenuItems()
    {
        TestAccountSet set;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        int labels = 0;
        QSet<QString> items;
        for (const ShortcutPanel& p : shortcutPanels()) {
            for (QToolButton* b : main->shortcuts(p.panelName)) {
                // The label is tied to its command by the name in the dynamic property menuItem,
                // so a name without an action is caught here and printed.
                const QString item = b->property("menuItem").toString();
                QVERIFY2(main->item(item), qPrintable(item));
                items.insert(item);
                ++labels;
            }
        }
        // 82 labels lead to 46 different items, so some items have more than one label.
        QCOMPARE(labels, 82);
        QCOMPARE(items.size(), 46);
    }

    void sectionLabelsShowOnePanel()
    {
        TestAccountSet set;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        const QStringList panels{"jcsz", "xtcsh", "cggl", "xsgl", "qxgl", "kcgl", "xjyh1", "xtgl"};
        // Lists the panels that are not hidden, in the order given above. isVisible() would also
        // require every parent to be shown, while isHidden() asks for the panel's own state, so
        // the main window need not be on the screen.
        auto visible = [&] {
            QStringList v;
            for (const QString& p : panels)
                if (!main->panel(p)->isHidden())
                    v << p;
            return v;
        };
        QVERIFY(visible().isEmpty());
        // Called directly in place of showing the window; this step brings up the first panel.
        main->FormShow();
        QCOMPARE(visible(), QStringList{"jcsz"});
        // The title stays empty after FormShow although a panel is up; only a change to another
        // section fills it.
        QCOMPARE(main->Label11->text(), QString());
        main->Label12Click();  // the visible one: nothing changes
        QCOMPARE(main->Label11->text(), QString());
        main->Label4Click();
        QCOMPARE(visible(), QStringList{"xsgl"});
        QCOMPARE(main->Label11->text(), QString("销售管理"));
        main->Label81Click();
        QCOMPARE(visible(), QStringList{"qxgl"});
        QCOMPARE(main->Label11->text(), QString("汽修管理"));
        QCOMPARE(main->panel("qxgl")->palette().color(QPalette::Window), QColor(Qt::white));
    }

    void commandsThatAreNotBuiltYet()
    {
        TestAccountSet set;
        MessageRecorder messages;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        // Answers a dialog that opens against expectation, so that the test fails at shown() below
        // instead of waiting for a person.
        ModalDriver driver([](QDialog*) { return 0; });
        QStringList items;
        for (const MenuEntry& e : mainMenuEntries())
            if (e.action == MenuEntry::Action::Standard && !e.window.isEmpty() && !WindowRegistry::isRegistered(e.window)) {
                items << e.name;  // one item whose window is still to come
                break;
            }
        // The item is searched for, not named, because it depends on which windows are registered;
        // with none left there is nothing to try.
        if (items.isEmpty())
            QSKIP("every window of the menu is built");
        for (const QString& item : items)
            main->MenuClick(item);
        // Expects one message for each item tried; the size of the list keeps this right if the
        // loop above collects more than one.
        QCOMPARE(messages.texts(), QStringList(items.size(), "该功能尚未开放"));
        QCOMPARE(messages.boxes().first().caption, QString("信息"));
        QVERIFY(driver.shown().isEmpty());
        QVERIFY(logTitles(set.db()).isEmpty());
    }

    void maintenanceCommands()
    {
        TestAccountSet set;
        MessageRecorder messages;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        ModalDriver driver([](QDialog*) { return 0; });
        // Backup and restore ask first (No is preselected) and write no log row.
        main->MenuClick("N81");
        main->MenuClick("N82");
        // Nothing is queued in the recorder, so each question gets its No and the command stops
        // there.
        QCOMPARE(messages.texts(), QStringList({"确认进行帐套备份吗？", "确认进行帐套恢复吗？"}));
        QVERIFY(logTitles(set.db()).isEmpty());
        // The two clearing windows open as their menu items say.
        main->MenuClick("N89");
        main->MenuClick("N90");
        // Holding just these two names, the list also shows that the refused backup and restore
        // opened no dialog.
        QCOMPARE(driver.shown(), QStringList({"Tfrm_ztqk", "Tfrm_sjql"}));
        QCOMPARE(logTitles(set.db()), QStringList({"进入帐套清空", "进入数据清理"}));
    }

    void standardCommandLogsAndShows()
    {
        TestAccountSet set;
        MessageRecorder messages;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        // Filled while the dialog is up, because after MenuClick has returned the log no longer
        // tells whether the row or the window came first.
        QStringList titlesWhenShown;
        QList<Qt::WindowStates> statesWhenShown;
        ModalDriver driver([&](QDialog* d) {
            // All titles so far are joined into one text for each dialog, so the entries stay in
            // step with driver.shown().
            titlesWhenShown << logTitles(set.db()).join('|');
            statesWhenShown << d->windowState();
            return 0;
        });
        main->MenuClick("N83");  // 系统配置
        QCOMPARE(driver.shown(), QStringList{"Tfrm_xtpz"});
        QCOMPARE(titlesWhenShown, QStringList{"进入系统配置"});  // written before the window shows
        QCOMPARE(set.db().scalar("select czy from sjlog").toString(), QString("系统管理员"));

        // A report left maximized opens normal from its business menu and stays maximized from
        // the report menu.
        QWidget* report = WindowRegistry::window("Tfrm_lsmlb");
        report->setWindowState(Qt::WindowMaximized);
        // N111 here and N163 below open the same window, so the difference in its state comes from
        // the item used.
        main->ShortcutClick("N111");
        // Maximized once more, because the command before has put the window back to normal.
        report->setWindowState(Qt::WindowMaximized);
        main->MenuClick("N163");
        // mid(1) leaves out Tfrm_xtpz, the first dialog; mid(3) further down leaves out that one
        // and the two showings of the report.
        QCOMPARE(statesWhenShown.mid(1), (QList<Qt::WindowStates>{Qt::WindowNoState, Qt::WindowMaximized}));
        QCOMPARE(logTitles(set.db()), (QStringList{"进入系统配置", "进入零售毛利表", "进入零售毛利表"}));

        // The log viewer's row is written once the viewer has closed; "关于" writes none.
        titlesWhenShown.clear();
        main->MenuClick("N95");
        main->MenuClick("N100");
        QCOMPARE(driver.shown().mid(3), (QStringList{"Tfrm_sjlog", "TAbout"}));
        // After the clear(), first() is the log as it stood while the viewer was up: the three
        // earlier rows without the viewer's own.
        QVERIFY(!titlesWhenShown.first().contains("查看上机日志"));
        QCOMPARE(logTitles(set.db()).last(), QString("查看上机日志"));
        // Three earlier rows and the viewer's one make 4, so N100 added none.
        QCOMPARE(logTitles(set.db()).size(), 4);
        QVERIFY(messages.texts().isEmpty());
    }

    void goodsAndPartnerPages()
    {
        if (!WindowRegistry::isRegistered("Tfrm_spda") || !WindowRegistry::isRegistered("Tfrm_wldwzl"))
            QSKIP("the master files are not built");
        TestAccountSet set;
        MessageRecorder messages;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        QStringList pages;
        ModalDriver driver([&](QDialog* d) {
            const auto tabs = d->findChildren<QTabWidget*>();
            // A dialog without tabs adds an empty text, so the positions still match the commands.
            pages << (tabs.isEmpty() ? QString() : tabs.first()->tabText(tabs.first()->currentIndex()));
            return 0;
        });
        // Starts from 0, so that the 2 found at the end must have been set by the commands below.
        G.PartnerKind = 0;
        main->MenuClick("N19");
        main->MenuClick("N20");
        main->MenuClick("N22");
        // N19 and N20 write the same log title, so only the current tab tells the two commands
        // apart.
        QCOMPARE(pages, (QStringList{"商品分类", "商品档案", "往来单位分类"}));
        QCOMPARE(G.PartnerKind, 2);
        QCOMPARE(logTitles(set.db()), (QStringList{"进入商品档案", "进入商品档案", "进入往来单位"}));
    }

    void retailEntry()
    {
        TestAccountSet set;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        QStringList numbersWhenShown;
        ModalDriver driver([&](QDialog*) {
            numbersWhenShown << dm->query("ado_lsd")->str("dh");
            return 0;
        });
        main->MenuClick("POS1");
        main->MenuClick("POS1");  // the sale was not saved: the same number again
        // The number reads as LS, then 202612 for the month of the date 2026-12-15, then the
        // counter 0001.
        QCOMPARE(numbersWhenShown, (QStringList{"LS2026120001", "LS2026120001"}));
        Query* header = dm->query("ado_lsd");
        // One record after two openings: the second starts the header afresh instead of adding to
        // the first.
        QCOMPARE(header->recordCount(), 1);
        QCOMPARE(header->str("djlx"), QString("13"));
        QCOMPARE(header->str("rq"), QString("2026-12-15"));
        QCOMPARE(header->str("zdr"), QString("系统管理员"));
        QCOMPARE(header->str("zdrid"), QString("001"));
        QCOMPARE(header->field("gb").asInteger(), 0);
        // Being active is asked as well as being empty, because a query that was not opened would
        // have no rows either.
        QVERIFY(dm->query("ado_lsdmx")->isActive() && dm->query("ado_lsdmx")->isEmpty());
        QVERIFY(dm->query("ado_yhzh2")->isActive());
        QCOMPARE(G.CurrentDocNo, QString("LS2026120001"));
        QCOMPARE(G.PickTarget, QString("lsd"));
        QCOMPARE(G.PartnerKind, 1);
        QCOMPARE(logTitles(set.db()), (QStringList{"进入零售POS单", "进入零售POS单"}));
        // No document of type 13 is in ywhz after both openings, so the header checked above has
        // not been stored.
        QCOMPARE(set.db().scalar("select count(*) from ywhz where djlx = '13'").toInt(), 0);
    }

    void helpFileMissing()
    {
        TestAccountSet set;
        MessageRecorder messages;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        // No help pages were copied for this set, unlike in helpFileShown, so the command has to
        // report instead of opening a window.
        main->MenuClick("N97");
        QCOMPARE(messages.texts(), QStringList{"帮助文件没找到！"});
        QCOMPARE(messages.boxes().first().caption, QString("信息"));
    }

    // The help shipped beside the program opens in the help window; every page it links and every
    // picture it shows is there.
    void helpFileShown()
    {
        TestAccountSet set;
        // The shipped help is looked up as a sibling of the folder named in the environment
        // variable; without its index.html the test stops here.
        const QDir shipped(qEnvironmentVariable("LANCHUAN_DATA_TEMPLATE") + "/../help");
        QVERIFY2(shipped.exists("index.html"), qPrintable(shipped.absolutePath()));
        const QString help = AppPaths::helpDir();
        // Creates the help folder along with its subfolder; QFile::copy creates no folders itself.
        QDir().mkpath(help + "/screenshots");
        // The empty name stands for the help folder itself. entryList does not descend, so the
        // subfolder needs a round of its own.
        for (const QString& dir : {QString(), QStringLiteral("/screenshots")})
            for (const QString& file : QDir(shipped.path() + dir).entryList(QDir::Files))
                QVERIFY(QFile::copy(shipped.path() + dir + "/" + file, help + dir + "/" + file));

        MessageRecorder messages;
        QStringList pages;
        // Gathered here and compared after MenuClick, because QVERIFY cannot be used in a callback
        // that returns a value.
        QStringList missing;
        QString caption;
        ModalDriver driver([&](QDialog* d) {
            auto* w = qobject_cast<HelpWindow*>(d);
            if (!w)
                return 0;
            caption = w->windowTitle();
            pages << w->browser->source().toLocalFile();
            // Taken once, before the loop moves the browser on, so the links followed are those of
            // the contents page throughout.
            const QString index = w->browser->toHtml();
            // Every page of the contents opens, and 目录 comes back.
            const QRegularExpression link(QStringLiteral("href=\"([a-z]+\\.html)\""));
            // The pattern accepts only lower-case names ending in .html, so links to other places
            // are passed over. A page linked twice would also appear twice in pages.
            for (auto m = link.globalMatch(index); m.hasNext();) {
                const QString page = m.next().captured(1);
                if (!QFileInfo(help + "/" + page).isFile())
                    missing << page;
                w->browser->setSource(QUrl::fromLocalFile(help + "/" + page));
                pages << QFileInfo(w->browser->source().toLocalFile()).fileName();
                const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
                // Searches the page as the browser now holds it; picture names are looked up
                // relative to the help folder.
                for (auto i = image.globalMatch(w->browser->toHtml()); i.hasNext();) {
                    const QString picture = i.next().captured(1);
                    if (!QFileInfo(help + "/" + picture).isFile())
                        missing << page + ": " + picture;
                }
                // Returns to the contents after each page, so the source read after the loop has
                // to be index.html again.
                w->homeButton->click();
            }
            pages << QFileInfo(w->browser->source().toLocalFile()).fileName();
            return 0;
        });
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        main->MenuClick("N97");
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(missing, QStringList());
        QCOMPARE(caption, QString("帮助"));
        QCOMPARE(pages.first(), help + "/index.html");
        // The pages stand in the order of their links in the contents, with index.html from the
        // last press of homeButton at the end; a change to the contents has to be repeated here.
        QCOMPARE(pages.mid(1), (QStringList{"start.html", "admin.html", "masterdata.html", "purchasing.html",
                                            "stock.html", "sales.html", "retail.html", "repair.html", "cash.html", "printing.html", "index.html"}));
    }

    void closingAsksOnlyAfterALogin()
    {
        TestAccountSet set;
        MessageRecorder messages;
        Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
        // Only LoginResult differs between the first two calls of FormCloseQuery, so it alone
        // decides whether the question is asked.
        G.LoginResult = "0";
        QVERIFY(main->FormCloseQuery());
        QVERIFY(messages.texts().isEmpty());
        G.LoginResult = "1";
        QVERIFY(!main->FormCloseQuery());  // No is preselected
        messages.queue(Messages::Answer::Yes);
        QVERIFY(main->FormCloseQuery());
        // Two questions for three calls: the first call, made with "0", asked nothing.
        QCOMPARE(messages.texts(), QStringList(2, "是否确认退出！"));
        // Text 1 is the fixed label in front of the operator's name, which a login puts into text
        // 2.
        QCOMPARE(main->statusText(1), QString("操作员："));
        QCOMPARE(main->statusText(7), QString("开发单位："));
    }
};

LC_TEST(MainWindowTest)
#include "MainWindowTest.moc"
