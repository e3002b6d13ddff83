#include "DbError.h"
#include "Form.h"
#include "Messages.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <stdexcept>

// What a window does as it opens (its FormShow: its first reads, its checks) runs once the window
// has been asked onto the screen, so that a message it raises is drawn in a window the screen
// shows; an error thrown out of it is said and leaves the window open; the window still opens
// centred at the size it grows to, on the field the opening chose.
namespace {
class OpeningForm : public Form {
public:
    OpeningForm()
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        layout->addWidget(new QPushButton(QStringLiteral("确定"), this));
        setDesignSize(QSize(240, 120));
    }
    std::function<void(OpeningForm*)> opening;
    int shows = 0;
    bool onItsWayAtOpening = false;  // the window system had been asked to show it
    QLineEdit* edit;

protected:
    void FormShow() override
    {
        ++shows;
        onItsWayAtOpening = windowHandle() && windowHandle()->isVisible();
        if (opening)
            opening(this);
    }
};
} // namespace

class FormOpeningTest : public QObject {
    Q_OBJECT
private slots:
    // A message raised as the window opens comes once the window system has been asked to show the
    // window; show() returns with the opening done, once per showing.
    void messageComesWithTheWindowOnItsWay()
    {
        MessageRecorder messages;
        OpeningForm form;
        bool shownToTheSystem = false;
        form.opening = [&](OpeningForm* f) {
            Messages::information(QStringLiteral("没有数据"));
            shownToTheSystem = f->windowHandle() && f->windowHandle()->isVisible();
        };
        form.show();
        QCOMPARE(form.shows, 1);
        QVERIFY(form.onItsWayAtOpening);
        QVERIFY(shownToTheSystem);
        QCOMPARE(messages.texts(), QStringList{"没有数据"});
        form.show();  // already shown: nothing runs again
        QCOMPARE(form.shows, 1);
        form.hide();
        form.show();
        QCOMPARE(form.shows, 2);
        QCOMPARE(messages.texts().size(), 2);
    }

    // An error thrown out of the opening is said as the program says any error that reaches it;
    // the window stays open, at its size, for the clerk to close.
    void errorOutOfTheOpeningIsSaid_data()
    {
        QTest::addColumn<bool>("database");
        QTest::newRow("a database error") << true;
        QTest::newRow("any other error") << false;
    }
    void errorOutOfTheOpeningIsSaid()
    {
        QFETCH(bool, database);
        MessageRecorder messages;
        OpeningForm form;
        form.opening = [database](OpeningForm*) {
            if (database)
                throw DbError(QStringLiteral("no such table: ywhz"));
            throw std::runtime_error("读取失败");
        };
        form.show();
        QCOMPARE(form.shows, 1);
        QVERIFY(form.isVisible());
        QVERIFY(form.width() >= 240 && form.height() >= 120);
        QCOMPARE(messages.boxes().size(), 1);
        QCOMPARE(messages.boxes().first().icon, Messages::Icon::Error);
        QVERIFY2(messages.last().contains(database ? "ywhz" : "读取失败"), qPrintable(messages.last()));
    }

    // Shown for the first time, the window is centred at the size its opening grew it to.
    void centredAtItsFinalSize()
    {
        OpeningForm form;
        form.opening = [](OpeningForm* f) { f->edit->setMinimumWidth(700); };
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.width() >= 700);
        const QRect free = form.screen()->availableGeometry();
        const QPoint off = form.frameGeometry().center() - free.center();
        QVERIFY2(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2,
                 qPrintable(QString("off the middle by %1,%2").arg(off.x()).arg(off.y())));
    }

    // A window whose contents want more room than its designed size is put on the screen at the
    // size it is fitted to, not fitted once it is there (it would grow under the clerk's pointer).
    void fittedBeforeItIsOnItsWay()
    {
        // Content that would like 600 pixels and makes do with 50.
        struct Wide : QWidget {
            QSize sizeHint() const override { return {600, 40}; }
            QSize minimumSizeHint() const override { return {50, 20}; }
        };
        OpeningForm form;
        form.layout()->addWidget(new Wide);
        QSize asked;
        form.opening = [&](OpeningForm* f) { asked = f->windowHandle()->geometry().size(); };
        form.show();
        QVERIFY(form.width() >= 600);
        QCOMPARE(asked, form.size());
    }

    // The field the opening puts the cursor in comes up as a field reached by Tab does: its text
    // selected, so that what the clerk types replaces it.
    void openingFieldComesUpSelected()
    {
        OpeningForm form;
        form.opening = [](OpeningForm* f) {
            f->edit->setText(QStringLiteral("WX001"));
            f->edit->setFocus();
        };
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.edit);
        QCOMPARE(form.edit->selectedText(), QString("WX001"));
    }
};

LC_TEST(FormOpeningTest)
#include "FormOpeningTest.moc"
