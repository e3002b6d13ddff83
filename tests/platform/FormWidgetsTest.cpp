#include "FormWidgets.h"
#include "TestRegistry.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class FormWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    // A button hidden on a toolbar leaves no slot: the buttons after it close up, and it comes
    // back in its place when shown again.
    void hiddenToolButtonLeavesNoSlot()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QToolBar* bar = FormWidgets::makeToolBar(&window);
        layout->addWidget(bar);
        QToolButton* first = FormWidgets::addToolButton(bar, "ToolButton1", "新增");
        QToolButton* middle = FormWidgets::addToolButton(bar, "ToolButton8", QString());
        QToolButton* last = FormWidgets::addToolButton(bar, "ToolButton9", "审核");
        window.resize(400, 80);
        window.show();
        QCoreApplication::processEvents();
        const int middleX = middle->x();
        QVERIFY(middleX > first->x() && last->x() > middleX);

        FormWidgets::setToolButtonVisible(middle, false);
        window.resize(401, 80);  // the toolbar lays its buttons out again
        QCoreApplication::processEvents();
        QVERIFY(!middle->isVisible());
        QVERIFY(!FormWidgets::toolBarAction(middle)->isVisible());
        QCOMPARE(last->x(), middleX);
        QVERIFY(last->isVisible());

        FormWidgets::setToolButtonVisible(middle, true);
        window.resize(400, 80);
        QCoreApplication::processEvents();
        QVERIFY(middle->isVisible());
        QCOMPARE(middle->x(), middleX);
        QVERIFY(last->x() > middleX);
    }
};

LC_TEST(FormWidgetsTest)
#include "FormWidgetsTest.moc"
