#include "GlobalState.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cgd.h"
#include "Tfrm_cgdd.h"
#include "Tfrm_cgthd.h"
#include "Tfrm_qtfkd.h"
#include "Tfrm_yfqcd.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QDir>
#include <QToolBar>
#include <QToolButton>

// The toolbar of each purchase document as it stands on screen: exactly the buttons the window
// declares, under its own names, enabled by the edit state. When LANCHUAN_SCREENSHOTS names a
// folder, a picture of the other payment's window is left there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_purchasing DocumentToolbarTest

namespace {
QToolBar* toolBarOf(QWidget* w)
{
    return w->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
}

// The visible items of the toolbar in their order: "name:caption", "|" for a separator.
QString shownItems(QToolBar* bar)
{
    QStringList items;
    for (QAction* action : bar->actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator()) {
            items << "|";
            continue;
        }
        QWidget* button = bar->widgetForAction(action);
        items << button->objectName() + ":" + qobject_cast<QToolButton*>(button)->text();
    }
    return items.join(' ');
}

// The buttons of the toolbar that can be seen (and clicked), whatever their actions say.
QStringList visibleButtons(QToolBar* bar)
{
    QStringList names;
    for (QToolButton* b : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (b->isVisible())
            names << b->objectName() + ":" + b->text();
    return names;
}

QString disabledCaptions(QToolBar* bar)
{
    QStringList captions;
    for (QAction* action : bar->actions())
        if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(action)); b && !b->isEnabled())
            captions << b->text();
    return captions.join(' ');
}
} // namespace

class DocumentToolbarTest : public QObject {
    Q_OBJECT
private slots:
    void toolbarShowsItsDeclaredButtons_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("disabledBrowsing");
        QTest::addColumn<QString>("disabledEntering");
        const QString front = "ToolButton1:新增 ToolButton2:删除 ToolButton3:修改 ToolButton4:保存 | ToolButton6:前单 ToolButton7:后单 ";
        QTest::newRow("receipt") << "Tfrm_cgd"
                                 << front + "ToolButton8:选单 ToolButton9:审核 | ToolButton11:格式 ToolButton12:打印 ToolButton13:退出"
                                 << "保存 选单" << "新增 审核";
        QTest::newRow("order") << "Tfrm_cgdd"
                               << front + "ToolButton8:审核 | ToolButton10:格式 ToolButton11:打印 ToolButton12:退出"
                               << "保存" << "新增 审核";
        QTest::newRow("return") << "Tfrm_cgthd"
                                << front + "ToolButton8:审核 | ToolButton10:格式 ToolButton11:打印 ToolButton12:退出"
                                << "保存" << "新增 审核";
        QTest::newRow("other payment") << "Tfrm_qtfkd" << front + "ToolButton8:审核 | ToolButton12:打印 ToolButton13:退出"
                                       << "保存" << "新增 审核";
        QTest::newRow("opening payable") << "Tfrm_yfqcd" << front + "ToolButton8:审核 | ToolButton12:打印 ToolButton13:退出"
                                         << "保存" << "新增 审核";
    }
    void toolbarShowsItsDeclaredButtons()
    {
        QFETCH(QString, window);
        QFETCH(QString, items);
        QFETCH(QString, disabledBrowsing);
        QFETCH(QString, disabledEntering);
        TestAccountSet set;
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        MessageRecorder messages;
        w->show();
        if (!qEnvironmentVariableIsEmpty("LANCHUAN_SCREENSHOTS"))
            QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        QToolBar* bar = toolBarOf(w);
        QVERIFY(bar);

        QCOMPARE(shownItems(bar), items);
        // Nothing else can be seen or clicked: no empty slot, no button the window does not have.
        QCOMPARE(visibleButtons(bar), QString(items).remove("| ").split(' '));
        // The members keep the base's buttons whatever the window names them.
        QCOMPARE(w->ToolButton9->text(), QString("审核"));
        QCOMPARE(w->ToolButton9->objectName(), QString(window == "Tfrm_cgd" ? "ToolButton9" : "ToolButton8"));
        QCOMPARE(w->ToolButton8 != nullptr, window == "Tfrm_cgd");
        QCOMPARE(w->ToolButton11 != nullptr, items.contains("格式"));

        QCOMPARE(disabledCaptions(bar), disabledBrowsing);
        w->ToolButton1Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(disabledCaptions(bar), disabledEntering);

        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        if (!pictures.isEmpty() && window == "Tfrm_qtfkd") {
            QTest::qWait(100);
            QVERIFY(w->grab().save(QDir(pictures).filePath("other-payment.png")));
        }
        messages.queue(Messages::Answer::Yes);
        QVERIFY(w->close());
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
    }
};

LC_TEST(DocumentToolbarTest)
#include "DocumentToolbarTest.moc"
