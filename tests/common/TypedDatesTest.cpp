#include "DBControls.h"
#include "DataSource.h"
#include "DemoRows.h"
#include "DocumentWindow.h"
#include "KeyScript.h"
#include "Messages.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_clda.h"
#include "Tfrm_clzl.h"
#include "Tfrm_login2.h"
#include "Tfrm_login3.h"
#include "TwoSeatsFixture.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QToolButton>

LC_BOTH_BACKENDS

// What a clerk types or pastes into a date field is the date stored, or it is refused with a
// message and the date that stood is kept: over every kind of date field (document headers of every
// subsystem, the work order's own date, the vehicle file, the query and pick dialogs' periods, the
// dispatch and completion dates, the settings, the log viewer, data clearing, login and the new
// account set), typed with the cursor in each part of the date, with all of it selected, and
// pasted. On every document window a refused date, an emptied required date and a typed date are
// saved and read back.
namespace {

using KeyScript::activate;
using KeyScript::press;
using TwoSeats::Said;

enum class Where { All, Year, Month, Day, Paste };

struct Case {
    const char* name;
    const char* stood;    // the date standing when the keys come
    Where where;
    const char* keys;     // typed, or pasted
    const char* stored;   // the date taken; nullptr: the date that stood is kept
    const char* refusal;  // the message said, nullptr: none
};

// The stood date is in November: day 31 and month 13 are no dates of it.
const Case kCases[] = {
    {"impossible day, slashes", "2026-11-20", Where::All, "2026/2/30", nullptr, "'2026-2-30'不是有效的日期！"},
    {"impossible day, two-digit year", "2026-11-20", Where::All, "26/02/30", nullptr, "'26-02-30'不是有效的日期！"},
    {"impossible day, dashes", "2026-11-20", Where::All, "2026-02-30", nullptr, "'2026-02-30'不是有效的日期！"},
    {"impossible day typed in the day", "2026-11-20", Where::Day, "2026-02-30", nullptr, "'2026-02-30'不是有效的日期！"},
    {"impossible day typed in the month", "2026-11-20", Where::Month, "2026/2/30", nullptr, "'2026-2-30'不是有效的日期！"},
    {"impossible day pasted", "2026-11-20", Where::Paste, "2026-02-30", nullptr, "'2026-02-30'不是有效的日期！"},
    {"impossible day pasted, two-digit year", "2026-11-20", Where::Paste, "26/02/30", nullptr, "'26-02-30'不是有效的日期！"},
    {"day 31 of November typed in the day", "2026-11-20", Where::Day, "31", nullptr, "'2026-11-31'不是有效的日期！"},
    {"month 13 typed in the month", "2026-11-20", Where::Month, "13", nullptr, "'2026-13-20'不是有效的日期！"},
    {"a year without the 29th of February", "2024-02-29", Where::Year, "2025", nullptr, "'2025-02-29'不是有效的日期！"},
    {"too many digits in the day", "2026-11-20", Where::Day, "123", nullptr, "'2026-11-123'不是有效的日期！"},
    {"letters pasted", "2026-11-20", Where::Paste, "abc", nullptr, "'abc'不是有效的日期！"},
    {"two-digit year, cursor in the year", "2026-11-20", Where::Year, "90/1/13", "1990-01-13", nullptr},
    {"two-digit year, cursor in the month", "2026-11-20", Where::Month, "90/1/13", "1990-01-13", nullptr},
    {"two-digit year, cursor in the day", "2026-11-20", Where::Day, "90/1/13", "1990-01-13", nullptr},
    {"two-digit year, all selected", "2026-11-20", Where::All, "90/1/13", "1990-01-13", nullptr},
    {"whole date with points, cursor in the month", "2026-11-20", Where::Month, "2026.12.3", "2026-12-03", nullptr},
    {"eight digits, cursor in the day", "2026-11-20", Where::Day, "20261205", "2026-12-05", nullptr},
    {"eight digits, cursor in the year", "2026-11-20", Where::Year, "20261206", "2026-12-06", nullptr},
    {"whole date pasted", "2026-11-20", Where::Paste, " 2026/12/8 ", "2026-12-08", nullptr},
    {"the day typed in the day", "2026-11-20", Where::Day, "7", "2026-11-07", nullptr},
    {"the month typed in the month", "2026-11-20", Where::Month, "12", "2026-12-20", nullptr},
    {"month and day typed from the month", "2026-11-20", Where::Month, "3-15", "2026-03-15", nullptr},
    {"the year typed in the year", "2026-11-20", Where::Year, "2025", "2025-11-20", nullptr},
    {"a two-digit year typed in the year", "2026-11-20", Where::Year, "25", "2025-11-20", nullptr},
    {"year and month run on from the year", "2026-11-20", Where::Year, "202505", "2025-05-20", nullptr},
};

QString shownDate(const DBDateEdit* edit)
{
    return edit->isEmpty() ? QString() : edit->text();
}

// The field's value as written ("" for none); the edit's date for a field bound to nothing.
QString fieldDate(const DBDateEdit* edit)
{
    if (!edit->link()->dataSet() || edit->link()->dataField().isEmpty())
        return edit->isEmpty() ? QString() : edit->date().toString(Qt::ISODate);
    return edit->link()->fieldValue().toString().left(10);
}

void standDate(DBDateEdit* edit, const QString& date)
{
    const QDate d = QDate::fromString(date, Qt::ISODate);
    edit->setDate(d);
    if (edit->link()->dataSet() && !edit->link()->dataField().isEmpty()) {
        edit->link()->write(date);
        edit->link()->refresh();
    }
}

// Puts the cursor where the case says, with the focus on the edit.
void placeCursor(DBDateEdit* edit, Where where)
{
    activate(edit->window());
    edit->setFocus();
    QCoreApplication::processEvents();
    switch (where) {
    case Where::All:
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        break;
    case Where::Year:
        edit->setCurrentSection(QDateTimeEdit::YearSection);
        break;
    case Where::Month:
        edit->setCurrentSection(QDateTimeEdit::MonthSection);
        break;
    case Where::Day:
        edit->setCurrentSection(QDateTimeEdit::DaySection);
        break;
    case Where::Paste:
        edit->setCurrentSection(QDateTimeEdit::DaySection);
        break;
    }
}

void enterText(DBDateEdit* edit, Where where, const QString& keys)
{
    placeCursor(edit, where);
    if (where == Where::Paste) {
        QGuiApplication::clipboard()->setText(keys);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(edit, keys);
    }
    QCoreApplication::processEvents();
}

// Runs every case on one date field, moving on by Tab; returns the faults.
QStringList runCases(DBDateEdit* edit, Said& said)
{
    QStringList faults;
    const QString field = edit->objectName().isEmpty() ? edit->link()->dataField() : edit->objectName();
    for (const Case& c : kCases) {
        standDate(edit, QString::fromLatin1(c.stood));
        said.clear();
        enterText(edit, c.where, QString::fromUtf8(c.keys));
        if (c.where != Where::Paste)
            QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
        const QString expected = QString::fromLatin1(c.stored ? c.stored : c.stood);
        const QStringList told = c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList{};
        const QString what = QStringLiteral("%1, %2 \"%3\": ").arg(field, QString::fromLatin1(c.name), QString::fromUtf8(c.keys));
        if (fieldDate(edit) != expected)
            faults << what + QStringLiteral("stored %1, expected %2").arg(fieldDate(edit), expected);
        if (shownDate(edit) != expected)
            faults << what + QStringLiteral("shows %1, expected %2").arg(shownDate(edit), expected);
        if (said.told() != told)
            faults << what + QStringLiteral("told [%1], expected [%2]").arg(said.told().join(" / "), told.join(" / "));
    }
    // A typing left by Escape, and a part deleted and left empty, keep the date that stood.
    for (const auto& [name, keys] : {std::pair{"Escape", Qt::Key_Escape}, std::pair{"Backspace", Qt::Key_Backspace}}) {
        standDate(edit, QStringLiteral("2026-11-20"));
        said.clear();
        placeCursor(edit, Where::Day);
        if (keys == Qt::Key_Escape)
            QTest::keyClicks(edit, QStringLiteral("2025-1"));
        QTest::keyClick(edit, keys);
        QTest::keyClick(edit, Qt::Key_Tab);
        if (fieldDate(edit) != QLatin1String("2026-11-20") || shownDate(edit) != QLatin1String("2026-11-20")
            || !said.told().isEmpty())
            faults << QStringLiteral("%1, %2: stored %3, shows %4, told [%5]")
                          .arg(field, QString::fromLatin1(name), fieldDate(edit), shownDate(edit), said.told().join(" / "));
    }
    // Emptied by keys: a date that may be empty is emptied, a required one keeps its date.
    standDate(edit, QStringLiteral("2026-11-20"));
    said.clear();
    placeCursor(edit, Where::All);
    press(Qt::Key_Delete);
    const QString left = edit->isEmptiable() ? QString() : QStringLiteral("2026-11-20");
    if (shownDate(edit) != left || fieldDate(edit) != left || !said.told().isEmpty())
        faults << QStringLiteral("%1, emptied: stored %2, shows %3, expected %4").arg(field, fieldDate(edit), shownDate(edit), left);
    QTest::keyClick(edit, Qt::Key_Tab);
    return faults;
}

// The date fields that take typing in a shown window.
QList<DBDateEdit*> dateFields(QWidget* window)
{
    QList<DBDateEdit*> fields;
    for (DBDateEdit* edit : window->findChildren<DBDateEdit*>())
        if (edit->isVisibleTo(window) && edit->isEnabled() && !edit->isReadOnly())
            fields << edit;
    return fields;
}

// The document date of a document window.
DBDateEdit* documentDate(DocumentWindow* w)
{
    for (DBDateEdit* edit : w->findChildren<DBDateEdit*>())
        if (edit->link()->dataField() == QLatin1String("rq"))
            return edit;
    return nullptr;
}

QString storedDate(Database& db, const TwoSeats::Doc& doc)
{
    if (doc.isWorkOrder())
        return db.scalar(QStringLiteral("select rq from wxhz where dh = :dh"), {{"dh", doc.number}}).toString().left(10);
    return db.scalar(QStringLiteral("select rq from %1 where dh = :dh and djlx = :kind").arg(doc.table),
                     {{"dh", doc.number}, {"kind", doc.kind}})
        .toString()
        .left(10);
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// The windows, other than the document windows, that hold date fields.
const char* const kDialogs[] = {
    "Tfrm_xsdcx",    // a document list's query dialog
    "Tfrm_jcdlbcx",  // the work orders' query dialog
    "Tfrm_xshzbcx",  // a report's query dialog
    "Tfrm_cgddxz",   // an order pick
    "Tfrm_cgdxz",    // a receipt pick
    "Tfrm_clzl",     // the vehicle file
    "Tfrm_pg",       // dispatch
    "Tfrm_wg",       // completion
    "Tfrm_xtpz",     // settings: the opening date
    "Tfrm_sjlog1",   // the log viewer's period
    "Tfrm_sjql",     // data clearing
    "Tfrm_login2",   // login: the working date
    "Tfrm_login3",   // a new account set: its opening date
};
} // namespace

class TypedDatesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!TestAccountSet::backendAvailable())
            return;
        m_set = std::make_unique<TestAccountSet>();
        m_demo = std::make_unique<DemoRows>(*m_set);
        m_stored = std::make_unique<TwoSeats::StoredDocuments>(m_set->db());
        m_kinds = TwoSeats::Kinds::fromRegistry();
        for (const QString& name : WindowRegistry::registeredNames())
            if (qobject_cast<DocumentWindow*>(WindowRegistry::window(name)))
                m_windows << name;
        WindowRegistry::destroyAll();
    }

    void init() { LC_REQUIRE_BACKEND(); }

    void cleanup()
    {
        WindowRegistry::destroyAll();
        if (m_stored)
            m_stored->restore(m_set->db());
    }

    void cleanupTestCase()
    {
        m_stored.reset();
        m_demo.reset();
        m_set.reset();
    }

    // The table of texts on every date field of the windows that hold dates.
    void typedIntoEveryField_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name : kDialogs)
            QTest::newRow(name) << QString::fromLatin1(name);
        for (const QString& name : std::as_const(m_windows))
            QTest::newRow(qPrintable(name)) << name;
    }
    void typedIntoEveryField()
    {
        QFETCH(QString, window);
        if (window == QLatin1String("Tfrm_clzl"))
            return vehicleFile();
        ModalDriver modal([](QDialog*) { return 0; });
        Said said;
        std::unique_ptr<QWidget> own;  // the login windows are made by the login, not the registry
        if (window == QLatin1String("Tfrm_login2"))
            own = std::make_unique<Tfrm_login2>();
        else if (window == QLatin1String("Tfrm_login3"))
            own = std::make_unique<Tfrm_login3>();
        QWidget* w = own ? own.get() : WindowRegistry::window(window);
        QVERIFY(w);
        if (auto* d = qobject_cast<DocumentWindow*>(w)) {
            const TwoSeats::Doc doc = TwoSeats::chooseDocument(m_set->db(), d, m_kinds);
            if (doc.number.isEmpty())
                QSKIP("the demo set holds no document of the kind");
            TwoSeats::prepare(m_set->db(), doc, false);
            d->showDocument(doc.number);
            if (!d->ToolButton3 || !d->ToolButton3->isEnabled())
                QSKIP("the window offers no 修改");
            d->ToolButton3->click();
            if (d->editState() != DocumentWindow::EditState::Edit)
                QSKIP("the document does not open for a change");
        }
        w->show();
        QVERIFY(activate(w));
        said.clear();
        const QList<DBDateEdit*> fields = dateFields(w);
        if (fields.isEmpty())
            QSKIP("the window shows no date field that takes typing");
        QStringList faults;
        for (DBDateEdit* edit : fields)
            faults << runCases(edit, said);
        w->hide();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // On every document window: a refused date is not saved (the click on 保存 does nothing), an
    // emptied required date is saved as it stands or said missing, and a date typed whole with the
    // cursor in the day is the date stored and read back.
    void savedAndReadBack_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString& name : std::as_const(m_windows))
            QTest::newRow(qPrintable(name)) << name;
    }
    void savedAndReadBack()
    {
        QFETCH(QString, window);
        Database& db = m_set->db();
        ModalDriver modal([](QDialog*) { return 0; });
        Said said;
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        QVERIFY(w);
        DBDateEdit* date = documentDate(w);
        if (!date)
            QSKIP("the window has no document date");
        const TwoSeats::Doc doc = TwoSeats::chooseDocument(db, w, m_kinds);
        if (doc.number.isEmpty())
            QSKIP("the demo set holds no document of the kind");
        TwoSeats::prepare(db, doc, false);
        w->showDocument(doc.number);
        w->show();
        QVERIFY(activate(w));
        if (!w->ToolButton3 || !w->ToolButton3->isEnabled() || !w->ToolButton4)
            QSKIP("the window offers no 修改");
        click(w->ToolButton3);
        if (w->editState() != DocumentWindow::EditState::Edit || date->isReadOnly())
            QSKIP("the document date does not open for a change");
        const QString stood = storedDate(db, doc);
        QVERIFY(!stood.isEmpty());
        const QDate stoodDate = QDate::fromString(stood, Qt::ISODate);
        said.clear();

        // February 30th of the document's year, typed whole with the cursor in the day.
        enterText(date, Where::Day, QStringLiteral("%1/2/30").arg(stoodDate.year()));
        click(w->ToolButton4);
        QCOMPARE(said.told(), QStringList{QStringLiteral("'%1-2-30'不是有效的日期！").arg(stoodDate.year())});
        QCOMPARE(shownDate(date), stood);
        QCOMPARE(storedDate(db, doc), stood);
        QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);

        // Emptied by keys: a required date keeps its date and is saved as it stands; the work
        // order's date, which may be emptied, is said missing and nothing is saved.
        said.clear();
        placeCursor(date, Where::All);
        press(Qt::Key_Delete);
        click(w->ToolButton4);
        if (date->isEmptiable()) {
            QVERIFY(said.told().size() == 1 && said.told().constFirst().contains(QStringLiteral("不能为空")));
            QCOMPARE(shownDate(date), QString());
            QCOMPARE(storedDate(db, doc), stood);
            QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        } else {
            QCOMPARE(shownDate(date), stood);
            QCOMPARE(storedDate(db, doc), stood);
            QVERIFY2(w->editState() == DocumentWindow::EditState::Browse, qPrintable(said.told().join(" / ")));
            click(w->ToolButton3);
            QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        }

        // Another day of the month typed whole, slashes and no zeros, the cursor in the day; Enter
        // takes it and 保存 stores it.
        said.clear();
        const QDate typed(stoodDate.year(), stoodDate.month(), stoodDate.day() == 1 ? 2 : 1);
        enterText(date, Where::Day, QStringLiteral("%1/%2/%3").arg(typed.year()).arg(typed.month()).arg(typed.day()));
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(fieldDate(date), typed.toString(Qt::ISODate));
        click(w->ToolButton4);
        QVERIFY2(w->editState() == DocumentWindow::EditState::Browse, qPrintable(said.told().join(" / ")));
        QCOMPARE(storedDate(db, doc), typed.toString(Qt::ISODate));

        // Read back: the window shows the date stored.
        WindowRegistry::destroyAll();
        w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        w->showDocument(doc.number);
        QCOMPARE(shownDate(documentDate(w)), typed.toString(Qt::ISODate));
    }

private:
    // The vehicle file, opened for a change from its list: the table on its dates, then 季审日期
    // refused on 保存 and typed whole, saved and read back.
    void vehicleFile()
    {
        Database& db = m_set->db();
        const QString code = db.scalar(QStringLiteral("select min(bh) from clda")).toString();
        QVERIFY(!code.isEmpty());
        const QString stood = db.scalar(QStringLiteral("select jsrq from clda where bh = :bh"), {{"bh", code}}).toString().left(10);
        Said said;
        QStringList faults;
        QStringList saveTold;
        bool opened = false;
        auto* l = WindowRegistry::instance<Tfrm_clda>();
        ModalDriver driver([&](QDialog* d) {
            activate(d);
            if (d == l) {
                if (l->dataSet->locate(QStringLiteral("bh"), code))
                    click(l->ToolButton3);  // 修改
                click(l->ToolButton6);      // 退出
                return 0;
            }
            auto* e = qobject_cast<Tfrm_clzl*>(d);
            if (!e)
                return 0;
            opened = true;
            DBDateEdit* quarterly = nullptr;
            for (DBDateEdit* edit : dateFields(e)) {
                faults << runCases(edit, said);
                if (edit->link()->dataField() == QLatin1String("jsrq"))
                    quarterly = edit;
            }
            if (!quarterly) {
                faults << QStringLiteral("no 季审日期");
                return 0;
            }
            standDate(quarterly, stood.isEmpty() ? QStringLiteral("2026-06-01") : stood);
            said.clear();
            enterText(quarterly, Where::Day, QStringLiteral("2026/2/30"));
            click(e->BitBtn1);  // 保存: refused, nothing saved
            saveTold << said.told();
            if (e->isVisible()) {
                enterText(quarterly, Where::Day, QStringLiteral("26/12/3"));
                click(e->BitBtn1);
            }
            return 0;
        });
        l->showModal();
        QVERIFY(opened);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(saveTold, QStringList{QStringLiteral("'2026-2-30'不是有效的日期！")});
        QCOMPARE(db.scalar(QStringLiteral("select jsrq from clda where bh = :bh"), {{"bh", code}}).toString().left(10),
                 QStringLiteral("2026-12-03"));
    }

    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<DemoRows> m_demo;
    std::unique_ptr<TwoSeats::StoredDocuments> m_stored;
    TwoSeats::Kinds m_kinds;
    QStringList m_windows;  // the registered document windows
};

LC_TEST(TypedDatesTest)
#include "TypedDatesTest.moc"
