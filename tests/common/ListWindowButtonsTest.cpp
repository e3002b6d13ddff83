#include "DocumentListWindow.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QToolBar>
#include <QToolButton>

// Every list window of the program, on the demo account set (with documents of every kind and
// work orders in every state) and on a fresh one (empty lists): each button it shows is pressed as
// a clerk presses it, every question answered 是 and every window it opens closed again.
namespace {

QToolBar* toolBarOf(QWidget* list)
{
    return list->findChild<QToolBar*>(QStringLiteral("ToolBar2"));
}

// The buttons a person sees on the list's toolbar, in their order.
QList<QToolButton*> shownButtons(QWidget* list)
{
    QList<QToolButton*> buttons;
    QToolBar* bar = toolBarOf(list);
    if (!bar)
        return buttons;
    for (QAction* action : bar->actions()) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (button && action->isVisible() && button->isVisible())
            buttons << button;
    }
    return buttons;
}

QStringList captions(const QList<QToolButton*>& buttons)
{
    QStringList texts;
    for (const QToolButton* b : buttons)
        texts << b->text();
    return texts;
}

// Answers every question 是 and every other box with its own button while it lives.
class AnswerYes {
public:
    AnswerYes()
        : m_previous(Messages::setResponder([](const Messages::Box& box) {
              return box.buttons == Messages::Buttons::Ok ? Messages::Answer::Ok : Messages::Answer::Yes;
          }))
    {
    }
    ~AnswerYes() { Messages::setResponder(std::move(m_previous)); }

private:
    Messages::Responder m_previous;
};

QList<DocumentListWindow*> listWindows(QStringList* names)
{
    QList<DocumentListWindow*> lists;
    for (const QString& name : WindowRegistry::registeredNames()) {
        if (auto* list = qobject_cast<DocumentListWindow*>(WindowRegistry::window(name))) {
            lists << list;
            *names << name;
        }
    }
    return lists;
}
} // namespace

class ListWindowButtonsTest : public QObject {
    Q_OBJECT
private slots:
    // The lists of the work orders show the buttons they have and no other.
    void workOrderListsShowTheirOwnButtons_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("reception") << "Tfrm_jcdlb"
                                   << QStringList{"新增", "删除", "修改", "转入车间", "查询", "打印", "退出"};
        QTest::newRow("workshop") << "Tfrm_cjwxlb"
                                  << QStringList{"车间维修", "派工", "领料", "转出车间", "查询", "打印", "退出"};
        QTest::newRow("completion settlement") << "Tfrm_wgjsdlb"
                                               << QStringList{"完工结算", "出厂", "查询", "打印", "退出"};
        QTest::newRow("exit registration") << "Tfrm_ccdjdlb" << QStringList{"单据查看", "返修", "查询", "打印", "退出"};
    }
    void workOrderListsShowTheirOwnButtons()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, buttons);
        TestAccountSet set;
        QWidget* list = WindowRegistry::window(window);
        QVERIFY(list);
        list->show();
        QCOMPARE(captions(shownButtons(list)), buttons);
        list->hide();
    }

    void everyShownButtonLeavesTheProgramRunning_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::newRow("lists with rows") << true;
        QTest::newRow("empty lists") << false;
    }
    void everyShownButtonLeavesTheProgramRunning()
    {
        QFETCH(bool, withRows);
        TestAccountSet set;
        if (withRows) {
            set.db().close();
            set.db().openSqliteFile(set.home() + "/data/quarn_qxqp");
        }
        // Every window the buttons open is closed again as a clerk closes it.
        AnswerYes answers;
        ModalDriver modal([](QDialog* dialog) {
            dialog->close();
            return 0;
        });

        QStringList names;
        const QList<DocumentListWindow*> lists = listWindows(&names);
        QVERIFY(names.contains("Tfrm_jcdlb") && names.contains("Tfrm_cjwxlb") && names.contains("Tfrm_wgjsdlb")
                && names.contains("Tfrm_ccdjdlb") && names.contains("Tfrm_cgdlb"));
        int listsWithRows = 0;
        for (int i = 0; i < lists.size(); ++i) {
            DocumentListWindow* list = lists.at(i);
            const QByteArray name = names.at(i).toLatin1();
            list->show();
            Query* header = list->config().header;
            if (header->isActive() && !header->isEmpty())
                ++listsWithRows;
            QToolButton* exit = nullptr;
            for (QToolButton* button : shownButtons(list)) {
                if (button->text() == QStringLiteral("退出")) {
                    exit = button;
                    continue;
                }
                QVERIFY2(button->isEnabled(), name + ' ' + button->text().toUtf8());
                QTest::mouseClick(button, Qt::LeftButton);
                QVERIFY2(list->isVisible(), name + ' ' + button->text().toUtf8());
            }
            QVERIFY2(exit, name.constData());
            QTest::mouseClick(exit, Qt::LeftButton);
            QVERIFY2(!list->isVisible(), name.constData());
        }
        if (withRows)
            QVERIFY(listsWithRows >= 20);
    }
};

LC_TEST(ListWindowButtonsTest)
#include "ListWindowButtonsTest.moc"
