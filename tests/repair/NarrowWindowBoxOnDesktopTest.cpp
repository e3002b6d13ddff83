#include "BoxKeys.h"
#include "Desktop.h"
#include "Form.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// Editors and dialogs that the clerk made narrower than a message box, on a desktop with a window
// manager, keys typed at the X server. A figure refused as it is typed (a seventh decimal) raises
// its box inside the window all the same: the window grows to hold the box while it is up and is
// given its narrow width back after, and the keys typed right behind the Enter that answers it go
// into the field, round after round; the last figure is the one saved.
namespace {

// Where each box came up: drawn whole inside the window under test, or anything else (a window of
// its own, another window, cut off by the window's edge).
class BoxPlaces : public QObject {
public:
    BoxPlaces() { qApp->installEventFilter(this); }
    ~BoxPlaces() override { qApp->removeEventFilter(this); }
    QWidget* window = nullptr;
    int inside = 0;
    QStringList elsewhere;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || event->type() != QEvent::Show || event->spontaneous())
            return false;
        if (auto* own = qobject_cast<QMessageBox*>(w)) {
            elsewhere << QStringLiteral("a window of its own: %1").arg(own->text());
        } else if (w->objectName() == QLatin1String("lc_messageBox")) {
            QWidget* host = w->parentWidget();
            if (host != window)
                elsewhere << QStringLiteral("in %1").arg(host ? host->windowTitle() : QStringLiteral("nothing"));
            else if (!host->rect().contains(w->geometry()))
                elsewhere << QStringLiteral("box %1x%2 in a window %3x%4")
                                 .arg(w->width())
                                 .arg(w->height())
                                 .arg(host->width())
                                 .arg(host->height());
            else
                ++inside;
        }
        return false;
    }
};

// The field beside a label of the window, as the clerk finds it.
QWidget* fieldOf(QWidget* window, const QString& label)
{
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->text() == label && l->buddy())
            return l->buddy();
    return nullptr;
}

// Fills fields by their labels ("编号：=X1"); a lookup box takes the item of that text.
bool fill(QWidget* window, const QStringList& values)
{
    for (const QString& pair : values) {
        const qsizetype at = pair.indexOf(QLatin1Char('='));
        QWidget* field = fieldOf(window, pair.left(at));
        const QString value = pair.mid(at + 1);
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            edit->setText(value);
        } else if (auto* box = qobject_cast<QComboBox*>(field); box && box->findText(value) >= 0) {
            box->setCurrentIndex(box->findText(value));
        } else {
            qWarning("no field for %s", qPrintable(pair));
            return false;
        }
    }
    return true;
}

// The list shown modally in its own event loop, as the program shows it; `body` runs in it.
void inList(QDialog* list, const std::function<void()>& body)
{
    const Modal::Hook previous = Modal::setHook({});
    QTimer::singleShot(0, list, [&] {
        if (Desktop::waitForKeyboard(list))
            body();
        else
            qWarning("the list did not get the keyboard");
        list->done(0);
    });
    list->exec();
    Modal::setHook(previous);
}
} // namespace

class NarrowWindowBoxOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void keysAfterBoxOfNarrowWindowLandInTheField_data()
    {
        QTest::addColumn<QString>("list");     // opens the window by 新增
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");    // the label of the field that refuses
        QTest::addColumn<QStringList>("rest");  // what else the save needs, by label
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("stored");   // the figure as saved
        QTest::newRow("维修项目资料") << "Tfrm_wxxm" << "Tfrm_wxxmzl" << "工时："
                                      << QStringList{"编号：=X1", "项目名称：=更换机油", "工时单价：=45"} << QString()
                                      << "select gs from wxxm where bh = 'X1'";
        QTest::newRow("其他费用资料") << "Tfrm_qtfy" << "Tfrm_qtfyzl" << "费用金额："
                                      << QStringList{"编号：=F1", "费用名称：=拖车费"} << QString()
                                      << "select je from qtfy where bh = 'F1'";
        QTest::newRow("收支帐户期初") << "Tfrm_szzhqclb" << "Tfrm_szzhqc" << "金额："
                                      << QStringList{"帐户名称：=工商银行"}
                                      << "insert into yhzh (bh, mc) values ('02', '工商银行')"
                                      << "select je from ywhz where djlx = '04'";
    }
    void keysAfterBoxOfNarrowWindowLandInTheField()
    {
        QFETCH(QString, list);
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QStringList, rest);
        QFETCH(QString, setup);
        QFETCH(QString, stored);
        TestAccountSet set;
        Database& db = set.db();
        if (!setup.isEmpty())
            db.exec(setup);
        auto* l = qobject_cast<QDialog*>(WindowRegistry::window(list));
        QVERIFY(l);
        BoxKeys boxes;
        BoxPlaces places;
        QStringList wrong;
        QString last;
        int narrow = 0;
        const int rounds = Desktop::bursts(3);
        const QByteArray windowClass = window.toLatin1();
        Desktop::WhenActive editing(windowClass.constData(), [&](QWidget* w) {
            places.window = w;
            auto* edit = qobject_cast<QLineEdit*>(fieldOf(w, field));
            if (!edit || !fill(w, rest)) {
                wrong << QStringLiteral("no field %1").arg(field);
                static_cast<QDialog*>(w)->done(0);
                return;
            }
            // Made narrow by the clerk through the window manager.
            const QSize minimum = w->minimumSize();
            const int opened = w->width();
            Desktop::resize(w, 188, w->height());
            QTest::qWaitFor([&] { return w->width() != opened; }, 5000);
            QTest::qWait(200);
            narrow = w->width();
            // Round after round the refused figure, and right behind the Enter that answers its box
            // what the clerk types over it: Backspace to its start and the next figure.
            for (int i = 0; i < rounds && narrow < opened && wrong.size() < 5; ++i) {
                last = QString::number(2 + i % 8) + ".5";
                edit->setFocus();
                edit->selectAll();
                boxes.queue("⏎" + QString(8, QChar(u'⌫')) + last);
                Desktop::typeFromKeyboard("1.1234567");
                QTest::qWaitFor([&] { return edit->text() == last; }, 5000);
                Desktop::keyboardDone();
                QTest::qWaitFor([&] { return w->width() == narrow; }, 2000);
                QTest::qWait(100);
                if (edit->text() != last || boxes.texts().size() != i + 1 || places.inside != i + 1
                    || !places.elsewhere.isEmpty() || w->width() != narrow || w->minimumSize() != minimum)
                    wrong << QStringLiteral("round %1: %2 typed, the field holds \"%3\", boxes %4, inside %5 %6, "
                                            "width %7 of %8, minimum %9 of %10")
                                 .arg(i)
                                 .arg(last, edit->text())
                                 .arg(boxes.texts().size())
                                 .arg(places.inside)
                                 .arg(places.elsewhere.join(", "))
                                 .arg(w->width())
                                 .arg(narrow)
                                 .arg(w->minimumWidth())
                                 .arg(minimum.width());
            }
            if (auto* save = w->findChild<QPushButton*>(QStringLiteral("BitBtn1")); save && wrong.isEmpty())
                save->click();
            if (w->isVisible())
                static_cast<QDialog*>(w)->done(0);
        });
        inList(l, [&] {
            if (auto* add = l->findChild<QToolButton*>(QStringLiteral("ToolButton1")))
                add->click();  // 新增
        });
        QVERIFY2(editing.done(), "the window did not come up");
        // A box is 300 px wide at least: the window was narrower than any.
        QVERIFY2(narrow > 0 && narrow < 300, qPrintable(QStringLiteral("made %1 px wide only").arg(narrow)));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        QCOMPARE(boxes.texts().value(0), QString("'1.1234567'的小数位数不能超过6位！"));
        QCOMPARE(boxes.texts().size(), rounds);
        QCOMPARE(db.scalar(stored).toDouble(), last.toDouble());
    }
};

LC_TEST(NarrowWindowBoxOnDesktopTest)
#include "NarrowWindowBoxOnDesktopTest.moc"
