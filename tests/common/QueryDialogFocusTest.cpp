#include "DocumentQueryDialog.h"
#include "KeyScript.h"
#include "ReportQueryDialog.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

// The query dialogs of the lists, reports and master files live as long as the program: one that
// was left with 取消 is shown again starting on its first field, so that Enter queries, as it did
// the first time, rather than cancelling again.
namespace {

QPushButton* buttonOf(QDialog* d, const QString& caption)
{
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == caption && b->isVisibleTo(d))
            return b;
    return nullptr;
}

// True when the focus is on the widget or inside it (the line edit of a date or list box).
bool focusIn(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    return w && f && (f == w || w->isAncestorOf(f));
}

// The first field of a dialog: its first widget in the Tab order that takes text.
QWidget* firstField(QDialog* d)
{
    for (QWidget* w = d->nextInFocusChain(); w && w != d; w = w->nextInFocusChain()) {
        if (!w->isVisibleTo(d) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w))
            return w;
    }
    return nullptr;
}

// What a clerk's keys did in one showing of a dialog.
struct Showing {
    QString startedOn;  // the object name of the field with the focus when it came up
    bool startedOnFirstField = false;
    bool queried = false;    // 确定 pressed
    bool cancelled = false;  // 取消 pressed
};

// Shows the dialog twice, as its 查询 button does: in the first showing the clerk tabs to 取消 and
// presses Enter; in the second the clerk presses Enter at once.
QList<Showing> cancelThenEnter(const QString& name)
{
    QList<Showing> showings;
    ModalDriver driver([&](QDialog* d) {
        Showing s;
        if (!KeyScript::activate(d))
            return 0;
        QWidget* first = firstField(d);
        s.startedOnFirstField = focusIn(first);
        s.startedOn = KeyScript::focusName();
        QPushButton* ok = buttonOf(d, QStringLiteral("确定"));
        QPushButton* cancel = buttonOf(d, QStringLiteral("取消"));
        if (!ok || !cancel)
            return 0;
        QSignalSpy okPressed(ok, &QPushButton::clicked);
        QSignalSpy cancelPressed(cancel, &QPushButton::clicked);
        if (showings.isEmpty()) {
            for (int i = 0; i < 60 && KeyScript::focused() != cancel; ++i)
                QTest::keyClick(KeyScript::focused(), Qt::Key_Tab);
            if (KeyScript::focused() != cancel)
                return 0;
        }
        KeyScript::press(Qt::Key_Return);
        s.queried = okPressed.count() > 0;
        s.cancelled = cancelPressed.count() > 0;
        showings << s;
        return d->result();
    });
    WindowRegistry::open(name);
    WindowRegistry::open(name);
    return showings;
}

} // namespace

class QueryDialogFocusTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    // Every list's and report's query dialog, and the master files' own query dialogs.
    void enterQueriesAfterACancel()
    {
        TestAccountSet set;
        MessageRecorder messages;  // a report's query may say that it found nothing to show
        QStringList dialogs;
        for (const QString& name : WindowRegistry::registeredNames()) {
            QWidget* w = WindowRegistry::window(name);
            if (qobject_cast<DocumentQueryDialog*>(w) || qobject_cast<ReportQueryDialog*>(w))
                dialogs << name;
        }
        QVERIFY2(dialogs.size() >= 50, qPrintable(QString::number(dialogs.size())));
        dialogs << "Tfrm_zydacx" << "Tfrm_spdacx" << "Tfrm_wldacx" << "Tfrm_cldacx" << "Tfrm_wxxmzlcx"
                << "Tfrm_sjlog1";
        for (const QString& name : std::as_const(dialogs)) {
            const QList<Showing> s = cancelThenEnter(name);
            QVERIFY2(s.size() == 2, qPrintable(name));
            QVERIFY2(s.at(0).startedOnFirstField, qPrintable(name + " came up on " + s.at(0).startedOn));
            QVERIFY2(s.at(0).cancelled && !s.at(0).queried, qPrintable(name));
            // Shown again: on the first field, where Enter does not cancel; in the dialogs of the
            // lists and reports it is 确定.
            QVERIFY2(s.at(1).startedOnFirstField, qPrintable(name + " came back on " + s.at(1).startedOn));
            QVERIFY2(!s.at(1).cancelled, qPrintable(name));
            const bool base = qobject_cast<DocumentQueryDialog*>(WindowRegistry::window(name))
                              || qobject_cast<ReportQueryDialog*>(WindowRegistry::window(name));
            QVERIFY2(!base || s.at(1).queried, qPrintable(name));
        }
    }

    // The first field of the lists' dialogs is the from-date, also in the work-order lists' own.
    void listDialogsStartOnTheFromDate()
    {
        TestAccountSet set;
        for (const QString& name : {QString("Tfrm_cgddcx"), QString("Tfrm_gdglcx")}) {
            auto* d = qobject_cast<DocumentQueryDialog*>(WindowRegistry::window(name));
            QVERIFY2(d, qPrintable(name));
            const QList<Showing> s = cancelThenEnter(name);
            QCOMPARE(s.size(), 2);
            QVERIFY2(firstField(d) == d->DBDateTimeEditEh1, qPrintable(name));
            QVERIFY2(s.at(1).startedOnFirstField && s.at(1).queried, qPrintable(name + ": " + s.at(1).startedOn));
        }
    }
};

LC_TEST(QueryDialogFocusTest)
#include "QueryDialogFocusTest.moc"
