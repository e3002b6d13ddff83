#include "DataSource.h"
#include "Grid.h"
#include "Query.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// An empty table of lines and a grid over it, in a window of its own.
struct EmptyLines {
    EmptyLines()
    {
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, bh text, mc text, sl integer)");
        q.setDatabase(&db);
        q.open("select * from t order by id");
        source.setDataSet(&q);
        grid.addColumn("bh", "编号", 80);
        grid.addColumn("mc", "名称", 120).readOnly = true;
        grid.addColumn("sl", "数量", 60);
        grid.setDataSource(&source);
        grid.resize(400, 200);
        grid.show();
    }
    QString field(int row, const char* name) { return Query::valueToString(q.valueAt(row, q.fieldIndex(name))); }
    QString cell() { return grid.columnAt(grid.currentIndex().column()).fieldName; }

    QTemporaryDir dir;
    Database db;
    Query q;
    DataSource source;
    Grid grid;
};

QWidget* focused()
{
    return QApplication::focusWidget();
}
} // namespace

class KeyEntryTest : public QObject {
    Q_OBJECT
private slots:
    // Enter on a focused push or tool button presses that button (not the window's default one);
    // a check box leaves Enter to the window; a held key presses once.
    void enterPressesTheFocusedButton()
    {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* ok = new QPushButton("确定");
        auto* cancel = new QPushButton("取消");
        auto* search = new QToolButton;
        auto* check = new QCheckBox("选中");
        ok->setDefault(true);
        cancel->setAutoDefault(false);
        search->setFocusPolicy(Qt::StrongFocus);
        for (QWidget* w : QList<QWidget*>{ok, cancel, search, check})
            layout->addWidget(w);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QSignalSpy okClicks(ok, &QPushButton::clicked);
        QSignalSpy cancelClicks(cancel, &QPushButton::clicked);
        QSignalSpy searchClicks(search, &QToolButton::clicked);

        cancel->setFocus();
        QTest::keyClick(focused(), Qt::Key_Return);
        QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(cancelClicks.count(), 2);
        QTest::keyPress(focused(), Qt::Key_Return, Qt::NoModifier);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(focused(), &held);
        QTest::keyRelease(focused(), Qt::Key_Return, Qt::NoModifier);
        QCOMPARE(cancelClicks.count(), 3);

        search->setFocus();
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(searchClicks.count(), 1);
        QCOMPARE(okClicks.count(), 0);

        check->setFocus();
        QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY(!check->isChecked());
        QCOMPARE(okClicks.count(), 1);  // the window's default button, as before
    }

    // An empty grid that takes lines starts its first one with the key typed into it: a character
    // opens the code cell with it, Enter acts on the new line.
    void emptyGridStartsItsFirstLine()
    {
        EmptyLines l;
        connect(&l.grid, &Grid::newLineRequested, &l.q, [&l] { l.q.append(); });
        QSignalSpy asked(&l.grid, &Grid::newLineRequested);
        l.grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&l.grid));
        l.grid.setFocus();
        for (const QChar c : QString("A1")) {
            QTest::keyClicks(focused(), QString(c));
            QCoreApplication::processEvents();
        }
        QTest::keyClick(focused(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.at(0).at(0).toInt(), -1);
        QCOMPARE(l.q.recordCount(), 1);
        QCOMPARE(l.field(0, "bh"), QString("A1"));
        QCOMPARE(l.cell(), QString("mc"));  // Enter moved on, as on any line

        // Enter alone on an empty grid: a line, and Enter's move on it.
        l.q.open("select * from t where 1 = 0");
        l.grid.setFocus();
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(l.q.recordCount(), 1);
        QCOMPARE(l.grid.currentIndex().row(), 0);
        QCOMPARE(l.cell(), QString("mc"));
        // A name composed by the input method starts a line too.
        l.q.open("select * from t where 1 = 0");
        l.grid.setFocus();
        QInputMethodEvent composed;
        composed.setCommitString("机油");
        QApplication::sendEvent(&l.grid, &composed);
        QCOMPARE(l.q.recordCount(), 1);
        auto* editor = qobject_cast<QLineEdit*>(focused());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("机油"));
        l.grid.cancelEdit();
        // Keys that type nothing start nothing.
        l.q.open("select * from t where 1 = 0");
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Shift, Qt::Key_Tab})
            QTest::keyClick(&l.grid, k);
        QCOMPARE(l.q.recordCount(), 0);
    }

    // A grid that is only looked at, or whose window starts no line, stays empty and leaves
    // Enter to its window.
    void emptyGridWithoutLines()
    {
        QDialog dialog;
        EmptyLines l;
        auto* print = new QPushButton("打印", &dialog);
        print->setDefault(true);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(&l.grid);
        layout->addWidget(print);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QSignalSpy clicked(print, &QPushButton::clicked);
        QSignalSpy asked(&l.grid, &Grid::newLineRequested);
        l.grid.setFocus();

        l.grid.setGridReadOnly(true);
        QTest::keyClicks(focused(), "A");
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(asked.count(), 0);
        QCOMPARE(clicked.count(), 1);

        l.grid.setGridReadOnly(false);  // asks, but nothing appends a line
        QTest::keyClicks(focused(), "A");
        QCOMPARE(asked.count(), 1);
        QCOMPARE(l.q.recordCount(), 0);
        QCOMPARE(focused(), &l.grid);
    }
};

LC_TEST(KeyEntryTest)
#include "KeyEntryTest.moc"
