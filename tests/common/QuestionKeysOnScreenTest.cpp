#include "BoxKeys.h"
#include "DocumentWindow.h"
#include "KeyScript.h"
#include "Query.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_qtrkd.h"
#include "WindowRegistry.h"
#include "WindowSystemInput.h"

#include <QToolButton>

LC_BOTH_BACKENDS

// A letter that answers a question answers it at once. On 是否确认删除！ (否 preselected) "y" and
// Enter typed with no pause delete the document: the Enter lands neither on the preselected 否
// nor on the window behind (where it would press 删除 again). "n" keeps it, and so does Enter
// alone.
namespace {

// Two stored 其他入库单 of A1 in 一号库, typed into the window; the second one is shown.
void saveTwoReceipts(Database& db, DocumentWindow* w)
{
    db.exec("insert into ckda (bh, mc) values ('C1', '一号库')");
    db.exec("insert into spda (bh, spmc, dw) values ('A1', '机油', '桶')");
    for (const char* quantity : {"3", "4"}) {
        w->ToolButton1Click();
        w->commitField("ck", "一号库");
        Query* l = w->config().lines;
        w->N1Click();
        l->setValue("bh", "A1");
        w->lineCodeTyped(QString());
        w->lineEnterPressed();
        l->first();
        w->lineCellEdited("dj", "5");
        w->lineCellEdited("sl", quantity);
        w->ToolButton4Click();
    }
}

int stored(Database& db)
{
    return db.scalar("select count(*) from ywhz where djlx = '14'").toInt();
}
} // namespace

class QuestionKeysOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void letterAnswersAtOnce_data()
    {
        QTest::addColumn<QString>("keys");  // typed into the question the moment it comes up
        QTest::addColumn<int>("left");      // documents stored after it
        QTest::newRow("y and Enter") << "y⏎" << 1;
        QTest::newRow("y") << "y" << 1;
        QTest::newRow("n and Enter") << "n⏎" << 2;
        QTest::newRow("Enter") << "⏎" << 2;
    }
    void letterAnswersAtOnce()
    {
        QFETCH(QString, keys);
        QFETCH(int, left);
        TestAccountSet set;
        Database& db = set.db();
        LoadSystemSettings();
        auto* w = WindowRegistry::instance<Tfrm_qtrkd>();
        {
            MessageRecorder saving;
            saveTwoReceipts(db, w);
        }
        QCOMPARE(stored(db), 2);
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        w->show();
        QVERIFY(KeyScript::activate(w));

        // 删除 pressed by Enter, as the window system hands the key over.
        BoxKeys boxes;
        boxes.queue(keys);
        w->ToolButton2->setFocus();
        queueKey(w, Qt::Key_Return, "\r");
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts().size(), 1, 2000);
        QTest::qWait(300);
        QCOMPARE(boxes.texts(), QStringList{"是否确认删除！"});
        QCOMPARE(stored(db), left);
        w->hide();
    }
};

LC_TEST(QuestionKeysOnScreenTest)
#include "QuestionKeysOnScreenTest.moc"
