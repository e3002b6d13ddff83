/*
 * Binds DBEdit, DBDateEdit, DBCheckBox and DBLookupCombo to a Query through a DataSource and
 * checks both directions: what the row makes them show and what they write into it. Each test
 * creates a small SQLite file of its own. Values reach the Query first and the table only with
 * updateBatch. Tests that depend on focus show and activate a real window, because moving the
 * focus is what switches the display and takes the typing.
 */
#include "DBControls.h"
#include "DataSource.h"
#include "FocusFrame.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QTest>

// Bound editors follow the dataset's current row and write what the user typed.
class DBControlsTest : public QObject {
    Q_OBJECT
private slots:
    void editorsFollowTheRowAndWriteBack()
    {
        // Declared before the database so that it is destroyed after it; the folder has to outlive
        // the file in use.
        QTemporaryDir dir;
        Database db;
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, mc text, rq text, sh integer, yh text)");
        db.exec("insert into t (mc, rq, sh, yh) values ('甲', '2026-12-01', 0, 'B1'), ('乙', '2026-12-02', 1, 'B2')");
        Query q(&db);
        q.open("select * from t order by id");
        Query banks(&db);
        banks.open("select 'B1' as bh, '现金' as mc union all select 'B2', '工商银行'");
        // The editors are declared after the source, and the source after the query, so each is
        // destroyed before what it reads from.
        DataSource ds(&q);

        DBEdit name;
        name.setDataSource(&ds);
        name.setDataField("mc");
        DBDateEdit date;
        date.setDataSource(&ds);
        date.setDataField("rq");
        DBCheckBox audited;
        audited.setDataSource(&ds);
        audited.setDataField("sh");
        DBLookupCombo bank;
        bank.setDataSource(&ds);
        bank.setDataField("yh");
        // The row stores the code from bh and the combo shows the matching mc: B1 appears as 现金.
        bank.setList(&banks, "bh", "mc");

        QCOMPARE(name.text(), QString("甲"));
        QCOMPARE(date.date(), QDate(2026, 12, 1));
        QVERIFY(!audited.isChecked());
        QCOMPARE(bank.currentText(), QString("现金"));
        // Moving the query is enough; the editors are not told separately.
        q.next();
        QCOMPARE(name.text(), QString("乙"));
        QVERIFY(audited.isChecked());
        QCOMPARE(bank.currentText(), QString("工商银行"));

        name.setText("乙（改）");
        // Setting the text alone is not relied on to reach the row, so commit() hands it over. The
        // combo and the check box are given no such call, yet their values are in the row below.
        name.commit();
        bank.setCurrentIndex(0);
        audited.setChecked(false);
        QCOMPARE(q.str("mc"), QString("乙（改）"));
        QCOMPARE(q.str("yh"), QString("B1"));
        QCOMPARE(q.field("sh").asInteger(), 0);
        // Until here the changes were checked in the query only; this writes them to the table,
        // where the second row reads 乙（改）, B1 and 0 joined together.
        q.updateBatch();
        QCOMPARE(db.scalar("select mc || yh || sh from t where id = 2").toString(), QString("乙（改）B10"));

        // A read-only editor never writes.
        name.setReadOnly(true);
        name.setText("不写");
        name.commit();
        // The box holds 不写, but the row keeps its earlier value even after an explicit commit().
        QCOMPARE(q.str("mc"), QString("乙（改）"));
    }

    // The account combo shows plainly when the cursor stands on it, and only then.
    void focusedLookupComboIsFramed()
    {
        QTemporaryDir dir;
        Database db;
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, yh text)");
        db.exec("insert into t (yh) values ('B1')");
        Query q(&db);
        q.open("select * from t");
        Query banks(&db);
        banks.open("select 'B1' as bh, '现金' as mc");
        DataSource ds(&q);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new DBEdit(&window);
        auto* bank = new DBLookupCombo(&window);
        bank->setDataSource(&ds);
        bank->setDataField("yh");
        bank->setList(&banks, "bh", "mc");
        layout->addWidget(before);
        layout->addWidget(bank);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // Keyboard focus is given only to widgets of the active window, so the focus checks below
        // need this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // Counts how many of three sample points on the combo have the frame colour: the middle of
        // the left edge, the middle of the right edge, and the top centre one pixel down. No frame
        // gives 0, a full one 3.
        const auto edges = [bank] {
            const QImage image = bank->grab().toImage();
            const QPoint points[] = {{0, bank->height() / 2}, {bank->width() - 1, bank->height() / 2}, {bank->width() / 2, 1}};
            int framed = 0;
            // The points are in widget coordinates but the image is in device pixels, so they are
            // scaled; at a ratio of 2, the point at y 1 is read at y 2.
            for (const QPoint& p : points)
                framed += image.pixelColor(p * image.devicePixelRatio()) == FocusFrame::colour();
            return framed;
        };
        before->setFocus();
        // Focus may arrive only after events are processed, so it is polled for instead of checked
        // once.
        QTRY_VERIFY(before->hasFocus());
        // With the cursor in the neighbouring box not one of the points may be framed, which shows
        // the 3 below comes from focus.
        QCOMPARE(edges(), 0);
        bank->setFocus();
        QTRY_VERIFY(bank->hasFocus());
        QCOMPARE(edges(), 3);
    }

    // An amount with a picture reads "1,234.50" while the cursor is elsewhere, is typed over as the
    // plain number, and reads in the picture again once the typed number is taken.
    void pictureShownAndPlainNumberTyped()
    {
        QTemporaryDir dir;
        Database db;
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, je real, bz text)");
        db.exec("insert into t (je, bz) values (1234.5, 'x')");
        Query q(&db);
        q.open("select * from t");
        DataSource ds(&q);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* amount = new DBEdit(&window);
        amount->setDataSource(&ds);
        amount->setDataField("je");
        amount->setDisplayFormat("#,##0.00");
        auto* remark = new DBEdit(&window);
        remark->setDataSource(&ds);
        remark->setDataField("bz");
        layout->addWidget(amount);
        layout->addWidget(remark);
        QCOMPARE(amount->text(), QString("1,234.50"));
        // The plain text is free of the picture: no thousands separator and no padded decimals.
        QCOMPARE(amount->plainText(), QString("1234.5"));

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        amount->setFocus();
        QTRY_VERIFY(amount->hasFocus());
        QCOMPARE(amount->text(), QString("1234.5"));
        // Selects the old number so that the keys replace it instead of being added to it.
        amount->selectAll();
        QTest::keyClicks(amount, "28");
        // Leaving the box takes the typing: 28 goes into the row as a number and the box shows it
        // as 28.00.
        remark->setFocus();
        QTRY_VERIFY(remark->hasFocus());
        QCOMPARE(q.field("je").asFloat(), 28.0);
        QCOMPARE(amount->text(), QString("28.00"));

        // Passing through without typing changes nothing.
        amount->setFocus();
        QTRY_VERIFY(amount->hasFocus());
        QCOMPARE(amount->text(), QString("28"));
        remark->setFocus();
        QTRY_VERIFY(remark->hasFocus());
        QCOMPARE(amount->text(), QString("28.00"));
        // Showing 28 and then 28.00 again must not count as an edit, so the row keeps its value.
        QCOMPARE(q.field("je").asFloat(), 28.0);

        // A read-only amount keeps its picture under the cursor; a text that is no number shows as it is.
        amount->setReadOnly(true);
        amount->setFocus();
        QTRY_VERIFY(amount->hasFocus());
        QCOMPARE(amount->text(), QString("28.00"));
        remark->setFocus();
        q.edit();
        // A null amount shows as an empty box, not as 0.00.
        q.setValue("je", QVariant());
        QCOMPARE(amount->text(), QString());
    }

    // While a date is typed the field shows the keys as typed, an impossible day as well (never a
    // day of the calendar put in its place); the typing is read when the clerk moves on: a date of
    // the calendar is taken, any other is refused with a message and the date that stood is kept.
    void typedDateShownAsTyped_data()
    {
        QTest::addColumn<QString>("stood");
        QTest::addColumn<int>("section");  // where the cursor stands; NoSection: all of it selected
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");   // while typing
        QTest::addColumn<QString>("stored");  // once moved on
        QTest::addColumn<QString>("refusal");
        const int all = QDateTimeEdit::NoSection;
        // Typed slashes appear as dashes and the digits are not padded, so 2026/2/30 shows as
        // 2026-2-30, and the refusal quotes it that way.
        QTest::newRow("impossible day, slashes")
            << "2026-11-20" << all << "2026/2/30" << "2026-2-30" << "2026-11-20" << "'2026-2-30'不是有效的日期！";
        QTest::newRow("impossible day, dashes")
            << "2026-11-20" << all << "2026-02-31" << "2026-02-31" << "2026-11-20" << "'2026-02-31'不是有效的日期！";
        // Only the day is typed over, turning 2026-11-20 into 2026-11-31; November has 30 days.
        QTest::newRow("day 31 of November typed in the day")
            << "2026-11-20" << int(QDateTimeEdit::DaySection) << "31" << "2026-11-31" << "2026-11-20"
            << "'2026-11-31'不是有效的日期！";
        // 2024 is a leap year and 2025 is not, so changing the year alone makes the date
        // impossible, and the whole old date comes back.
        QTest::newRow("a year without the 29th of February")
            << "2024-02-29" << int(QDateTimeEdit::YearSection) << "2025" << "2025-02-29" << "2024-02-29"
            << "'2025-02-29'不是有效的日期！";
        // The one row that is accepted: it is shown unpadded while typed and stored as 2026-02-03.
        QTest::newRow("a date of the calendar") << "2026-11-20" << all << "2026/2/3" << "2026-2-3" << "2026-02-03" << "";
    }
    void typedDateShownAsTyped()
    {
        QFETCH(QString, stood);
        QFETCH(int, section);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        Database db;
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, rq text, bz text)");
        db.exec("insert into t (rq) values (:rq)", {{"rq", stood}});
        Query q(&db);
        q.open("select * from t");
        DataSource ds(&q);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* date = new DBDateEdit(&window);
        date->setDataSource(&ds);
        date->setDataField("rq");
        // Bound to nothing; it is there so that Tab has somewhere to go.
        auto* next = new DBEdit(&window);
        layout->addWidget(date);
        layout->addWidget(next);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        date->setFocus();
        QTRY_VERIFY(date->hasFocus());
        // Ctrl+A selects the whole date so that the keys replace all of it; otherwise the cursor
        // is put into the one section to overtype.
        if (section == QDateTimeEdit::NoSection)
            QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        else
            date->setCurrentSection(QDateTimeEdit::Section(section));

        MessageRecorder messages;
        QTest::keyClicks(date, keys);
        QCOMPARE(date->text(), shown);
        // Painting and pending events must not correct the text, so it is compared again
        // afterwards.
        date->grab();  // painted as it stands
        QCoreApplication::processEvents();
        QCOMPARE(date->text(), shown);
        // While typing goes on, the row keeps the old date and no message appears, even for an
        // impossible day.
        QCOMPARE(q.str("rq"), stood);
        QCOMPARE(messages.texts(), QStringList());

        // Tab moves the focus away, and that is when the typing is read. Row and box then agree:
        // the new date in padded form, or the one that stood.
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(q.str("rq"), stored);
        QCOMPARE(date->text(), stored);
        QCOMPARE(messages.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    }
};

LC_TEST(DBControlsTest)
#include "DBControlsTest.moc"
