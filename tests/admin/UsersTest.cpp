/*
 * Tests adding, changing and deleting operators through the list window and its modal editor, and
 * checks the outcome in the users and qxfp tables. A button of the list opens the editor, and a
 * ModalDriver made beforehand runs a callback on it, usually one from fillEditor, before the click
 * returns. MessageRecorder collects the message boxes and gives the queued answers in order, so
 * answers must be queued before the click that leads to the question. The account set starts with
 * one user, 001, who is logged in.
 */
#include "GlobalState.h"
#include "Operators.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_yhgl.h"
#include "Tfrm_yhglmx.h"
#include "WindowRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

LC_BOTH_BACKENDS

namespace {
struct EditorInput {
    QString code, name, password;
    // False leaves the password box untouched, which is not the same as typing an empty password.
    bool typePassword = true;
};

// Fills the editor and presses "确定"; the editor's result.
std::function<int(QDialog*)> fillEditor(const EditorInput& in, bool* codeEnabled = nullptr)
{
    // Captures by value because callers pass a temporary EditorInput, which is gone when the
    // editor opens. Only the pointer codeEnabled is copied, so the caller's bool must outlive the
    // dialog.
    return [=](QDialog* d) {
        auto* e = qobject_cast<Tfrm_yhglmx*>(d);
        if (codeEnabled)
            *codeEnabled = e->DBEditEh1->isEnabled();
        // The code box is disabled while an existing user is changed; in.code is then ignored.
        if (e->DBEditEh1->isEnabled())
            e->DBEditEh1->setText(in.code);
        e->DBEditEh2->setText(in.name);
        if (in.typePassword) {
            e->DBEditEh3->setText(in.password);
            // QLineEdit::setText does not emit textEdited, which Qt reserves for input by the
            // user. It is emitted by hand so that the editor sees the password as typed.
            emit e->DBEditEh3->textEdited(in.password);
        }
        e->BitBtn1Click();
        return e->result();
    };
}

int count(Database& db, const QString& sql, const QVariantMap& params = {})
{
    return db.scalar(sql, params).toInt();
}
} // namespace

class UsersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void newUserGetsEveryRight()
    {
        TestAccountSet set;
        MessageRecorder messages;
        auto* list = WindowRegistry::instance<Tfrm_yhgl>();
        list->show();
        bool codeEnabled = false;
        {
            // The blanks around all three values must be dropped: the checks below expect the name
            // without them and accept the password as plain "secret".
            ModalDriver driver(fillEditor({" 002 ", " 张会计 ", " secret "}, &codeEnabled));
            list->BitBtn1Click();
        }
        QVERIFY(codeEnabled);
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(messages.boxes().first().caption, QString("提示"));
        QVERIFY(list->BitBtn1->isEnabled() && list->BitBtn2->isEnabled());
        Database& db = set.db();
        QCOMPARE(db.scalar("select name from users where bm = '002'").toString(), QString("张会计"));
        // The password must not be stored in readable form.
        QVERIFY(!db.scalar("select password from users where bm = '002'").toString().contains("secret"));
        QVERIFY(CheckOperatorPassword("002", "secret"));
        // The check ignores blanks around the code and the password, but the next one shows that
        // case counts. An unknown code fails even with an empty password.
        QVERIFY(CheckOperatorPassword(" 002", "secret  "));
        QVERIFY(!CheckOperatorPassword("002", "Secret"));
        QVERIFY(!CheckOperatorPassword("009", ""));
        QCOMPARE(count(db, "select count(*) from qxfp where xmid = '002' and xz = 1"), count(db, "select count(*) from qxmx"));
        QCOMPARE(count(db, "select count(*) from qxfp where xmid = '002' and id in ('0803', '0804') and xz = 1"), 2);
        // The join counts only rights rows whose code and copied name both match the catalogue, so
        // a wrong name in qxmx would make the count fall short.
        QCOMPARE(count(db, "select count(*) from qxfp q join qxmx m on m.bm = q.id and m.qxmc = q.qxmx where q.xmid = '002'"),
                 count(db, "select count(*) from qxmx"));
    }

    void editorRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << "  " << "张会计" << "用户编号不能为空！";
        QTest::newRow("no name") << "002" << " " << "用户姓名不能为空！";
        QTest::newRow("code taken") << "001" << "张会计" << "用户编号重复，请重输！";
        // The duplicate check has to compare the trimmed code, or "001 " would pass as a new one.
        QTest::newRow("code taken, typed with blanks") << "001 " << "张会计" << "用户编号重复，请重输！";
    }
    void editorRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestAccountSet set;
        MessageRecorder messages;
        auto* list = WindowRegistry::instance<Tfrm_yhgl>();
        list->show();
        int result = -1;
        {
            // Wraps the filling callback to keep the editor's result for the check after the
            // dialog has been dealt with.
            ModalDriver driver([&](QDialog* d) { return result = fillEditor({code, name, ""})(d); });
            list->BitBtn1Click();
        }
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.boxes().first().caption, QString("信息"));
        QVERIFY(result != QDialog::Accepted);  // the editor stays open
        // A refusal writes nothing: 001 is still the only user, and nobody else has rights rows.
        QCOMPARE(count(set.db(), "select count(*) from users"), 1);
        QCOMPARE(count(set.db(), "select count(*) from qxfp where xmid <> '001'"), 0);
    }

    void changingKeepsTheCodeAndThePassword()
    {
        TestAccountSet set;
        MessageRecorder messages;
        Database& db = set.db();
        db.exec("insert into users (bm, name, password) values ('002', '张会计', :pw)", {{"pw", HashOperatorPassword("old")}});
        auto* list = WindowRegistry::instance<Tfrm_yhgl>();
        list->show();
        QVERIFY(dm->ado_yhgl->locate("bm", "002"));
        // Starts as the opposite of the expected value, so the check below passes only if the
        // callback really ran.
        bool codeEnabled = true;
        {
            // The code 999 must have no effect, since the box is disabled. The password box is not
            // touched either, so the old password has to survive.
            ModalDriver driver(fillEditor({"999", "张主管", "", false}, &codeEnabled));
            list->BitBtn2Click();
        }
        QVERIFY(!codeEnabled);
        QCOMPARE(db.scalar("select name from users where bm = '002'").toString(), QString("张主管"));
        QVERIFY(CheckOperatorPassword("002", "old"));  // nothing typed: the password stays
        // Goes to 002 again, so that the second change does not depend on where the first one left
        // the dataset.
        QVERIFY(dm->ado_yhgl->locate("bm", "002"));
        {
            ModalDriver driver(fillEditor({"", "张主管", "new"}));
            list->BitBtn2Click();
        }
        QVERIFY(CheckOperatorPassword("002", "new"));
        QVERIFY(!CheckOperatorPassword("002", "old"));
        // Still 001 and 002: changing a user adds no row.
        QCOMPARE(count(db, "select count(*) from users"), 2);
    }

    void closingTheEditorAsks()
    {
        TestAccountSet set;
        MessageRecorder messages;
        auto* list = WindowRegistry::instance<Tfrm_yhgl>();
        list->show();
        {
            ModalDriver driver([&](QDialog* d) {
                auto* e = qobject_cast<Tfrm_yhglmx*>(d);
                e->DBEditEh1->setText("002");
                e->BitBtn2Click();  // No: stays
                e->BitBtn2Click();  // Yes: the new row is dropped
                return e->result();
            });
            // The two answers match the two presses of the cancel button in the callback, which
            // runs inside BitBtn1Click below.
            messages.queue(Messages::Answer::No);
            messages.queue(Messages::Answer::Yes);
            list->BitBtn1Click();
        }
        QCOMPARE(messages.texts(), QStringList(2, "是否停止新增并退出！"));
        QCOMPARE(messages.boxes().first().caption, QString("提示"));
        QCOMPARE(messages.boxes().first().defaultAnswer, Messages::Answer::No);
        QVERIFY(list->BitBtn1->isEnabled());
        // The abandoned row must be gone from the dataset as well, with nothing pending that a
        // later save could write.
        QCOMPARE(dm->ado_yhgl->recordCount(), 1);
        QVERIFY(!dm->ado_yhgl->hasPendingChanges());
    }

    void deleting()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into users (bm, name) values ('002', '张会计'), ('003', '李出纳')");
        db.exec("insert into qxfp (id, xmid, qxmx, xz) select bm, '002', qxmc, 1 from qxmx");
        db.exec("insert into qxfp (id, xmid, qxmx, xz) select bm, '003', qxmc, 1 from qxmx");
        // User 003 made a document in ywhz and 002 one in wxhz. Only the first kind stands in the
        // way of a deletion, as the cases below show.
        db.exec("insert into ywhz (dh, djlx, rq, zdrid, zdr) values ('CG2026120001', '06', '2026-12-01', '003', '李出纳')");
        db.exec("insert into wxhz (dh, rq, zdrid, zdr) values ('QX2026120001', '2026-12-01', '002', '张会计')");
        auto* list = WindowRegistry::instance<Tfrm_yhgl>();
        list->show();
        {
            MessageRecorder messages;  // the logged-in user: refused before any question
            QVERIFY(dm->ado_yhgl->locate("bm", "001"));
            list->BitBtn3Click();
            QCOMPARE(messages.texts(), QStringList{"当前登陆用户，不能删除！"});
        }
        {
            MessageRecorder messages;  // a maker of a document
            messages.queue(Messages::Answer::Yes);
            QVERIFY(dm->ado_yhgl->locate("bm", "003"));
            list->BitBtn3Click();
            QCOMPARE(messages.texts(), (QStringList{"确实要删除吗？", "该用户已被使用，不能删除！"}));
        }
        {
            MessageRecorder messages;  // No keeps the user
            QVERIFY(dm->ado_yhgl->locate("bm", "002"));
            list->BitBtn3Click();
            QCOMPARE(messages.boxes().first().caption, QString("信息"));
        }
        // Neither the two refusals nor the declined question removed anyone.
        QCOMPARE(count(db, "select count(*) from users"), 3);
        {
            MessageRecorder messages;  // named only on a repair order: deleted with its rights
            messages.queue(Messages::Answer::Yes);
            QVERIFY(dm->ado_yhgl->locate("bm", "002"));
            list->BitBtn3Click();
            QCOMPARE(messages.texts(), QStringList{"确实要删除吗？"});
        }
        QCOMPARE(count(db, "select count(*) from users where bm = '002'"), 0);
        QCOMPARE(count(db, "select count(*) from qxfp where xmid = '002'"), 0);
        // The deletion must take the rights of 002 only.
        QVERIFY(count(db, "select count(*) from qxfp where xmid = '003'") > 0);
        // The list has followed the deletion and holds 001 and 003.
        QCOMPARE(dm->ado_yhgl->recordCount(), 2);
    }
};

LC_TEST(UsersTest)
#include "UsersTest.moc"
