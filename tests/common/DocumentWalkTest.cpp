#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Query.h"
#include "SampleDocument.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

// A document window opened on one document (a report's drill-down) walks 前单 and 后单, and gives
// way after a deletion, through the same documents as the window opened from the list of its kind
// (the headers of the kind by date, then by entry).
namespace {
// Receipts entered out of date order, a return of another kind among them, each with one line.
void enterReceipts(Database& db)
{
    const char* const rows[][3] = {{"CG2026120003", "06", "2026-12-03"}, {"CG2026120001", "06", "2026-12-01"},
                                   {"CT2026120001", "07", "2026-12-02"}, {"CG2026120002", "06", "2026-12-02"},
                                   {"CG2026120005", "06", "2026-12-02"}, {"CG2026120004", "06", "2026-12-04"}};
    for (const auto& r : rows) {
        db.exec("insert into ywhz (dh, djlx, rq, zdr) values (:dh, :kind, :rq, '系统管理员')",
                {{"dh", r[0]}, {"kind", r[1]}, {"rq", r[2]}});
        db.exec("insert into ywmx (dh, djlx, bh, sl) values (:dh, :kind, :bh, 1)",
                {{"dh", r[0]}, {"kind", r[1]}, {"bh", QString(r[0]).right(1)}});
    }
}

// Opens the window on `start` the way a list does (its dataset holds every receipt of the kind)
// or as a drill-down does, then runs the script: "6" 前单, "7" 后单, "d" 删除 answered 是,
// "x<number>" another workstation deletes that receipt. After each step: the number shown and the
// line's code, with what was said.
QStringList walk(bool drilled, const QString& start, const QStringList& script)
{
    TestAccountSet set;
    Database& db = set.db();
    enterReceipts(db);
    SampleDocument w;
    Query* h = w.config().header;
    if (drilled) {
        ModalDriver shown([](QDialog*) { return 0; });
        w.showDocument(start);
    } else {
        h->open("select * from ywhz where djlx = '06' order by rq, id");
        h->locate("dh", start);
        w.ReloadDocument();
    }
    QStringList seen;
    MessageRecorder messages;
    for (const QString& step : script) {
        messages.clear();
        if (step == "6") {
            w.ToolButton6Click();
        } else if (step == "7") {
            w.ToolButton7Click();
        } else if (step == "d") {
            messages.queue(Messages::Answer::Yes);
            w.ToolButton2Click();
        } else {
            db.exec("delete from ywmx where dh = :dh", {{"dh", step.mid(1)}});
            db.exec("delete from ywhz where dh = :dh", {{"dh", step.mid(1)}});
            continue;
        }
        const Query* l = w.config().lines;
        seen << QStringLiteral("%1 %2 %3").arg(G.CurrentDocNo, l->isEmpty() ? QString("-") : l->str("bh"),
                                               messages.texts().join("|"));
    }
    return seen;
}
} // namespace

class DocumentWalkTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void walksAsTheList_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("numbers");  // the numbers shown, step by step
        QTest::newRow("后单 to the last, then stays")
            << "CG2026120002" << QStringList{"7", "7", "7", "7"}
            << QStringList{"CG2026120005", "CG2026120003", "CG2026120004", "CG2026120004"};
        QTest::newRow("前单 to the first, then stays")
            << "CG2026120003" << QStringList{"6", "6", "6", "6"}
            << QStringList{"CG2026120005", "CG2026120002", "CG2026120001", "CG2026120001"};
        QTest::newRow("the next deleted meanwhile")
            << "CG2026120005" << QStringList{"xCG2026120003", "7", "6"} << QStringList{"CG2026120004", "CG2026120005"};
        QTest::newRow("删除 shows the next") << "CG2026120002" << QStringList{"d", "6", "7"}
                                            << QStringList{"CG2026120005", "CG2026120001", "CG2026120005"};
        QTest::newRow("删除 of the last shows the one before")
            << "CG2026120004" << QStringList{"d", "7"} << QStringList{"CG2026120003", "CG2026120003"};
        QTest::newRow("删除 of the only one left")
            << "CG2026120001"
            << QStringList{"xCG2026120002", "xCG2026120003", "xCG2026120004", "xCG2026120005", "d", "6"}
            << QStringList{"", ""};
    }
    void walksAsTheList()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, script);
        QFETCH(QStringList, numbers);
        const QStringList fromList = walk(false, start, script);
        QStringList shown;
        for (const QString& s : fromList)
            shown << s.section(' ', 0, 0);
        QCOMPARE(shown, numbers);
        QCOMPARE(walk(true, start, script), fromList);
    }

    // The drill-down reads the document it shows, not every header of the kind; so does each step.
    void readsOneHeaderAtATime()
    {
        TestAccountSet set;
        enterReceipts(set.db());
        SampleDocument w;
        Query* h = w.config().header;
        {
            ModalDriver shown([](QDialog*) { return 0; });
            w.showDocument("CG2026120005");
        }
        QCOMPARE(h->recordCount(), 1);
        QCOMPARE(w.config().lines->str("bh"), QString("5"));
        w.ToolButton7Click();
        QCOMPARE(h->recordCount(), 1);
        QCOMPARE(h->str("dh"), QString("CG2026120003"));
        QCOMPARE(w.config().lines->str("bh"), QString("3"));
    }

    // A number no longer stored (another workstation deleted the document after the report was
    // run) shows nothing; the window shows the next document asked for.
    void numberNotStoredShowsNothing()
    {
        TestAccountSet set;
        enterReceipts(set.db());
        SampleDocument w;
        ModalDriver shown([](QDialog*) { return 0; });
        QVERIFY(!w.showDocument("CG2026120009"));
        QVERIFY(shown.shown().isEmpty());
        QVERIFY(!w.config().header->isActive());
        QVERIFY(w.showDocument("CG2026120004"));
        QCOMPARE(shown.shown().size(), 1);
        QCOMPARE(w.config().header->str("dh"), QString("CG2026120004"));
        QCOMPARE(w.config().lines->str("bh"), QString("4"));
    }
};

LC_TEST(DocumentWalkTest)
#include "DocumentWalkTest.moc"
