/*
 * Checks that a document window picks up an account name changed through a second database
 * connection. Each data row enters a document on account 02, renames the account at one of three
 * moments, and then compares the box, its list and the header with the new name. The code 02 must
 * stay the same throughout, since it ties the document to the account.
 */
#include "CashFixture.h"
#include "GlobalState.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QComboBox>

LC_BOTH_BACKENDS

using namespace CashFixture;

// The account box of a document names the account as it is called now after 保存 and when 修改
// is pressed, though another workstation renamed it while the window held the old list.

namespace {

const QString oldName = QStringLiteral("工商银行");
const QString newName = QStringLiteral("工商银行城东支行");

// Another workstation renames account 02, with the copies of its name in the stored documents.
void renameElsewhere(const TestAccountSet& set)
{
    // A connection of its own stands for the other workstation, so the window under test gets no
    // notice of the change and has to read it from the database.
    std::unique_ptr<Database> other = set.openSecondConnection();
    other->exec("update yhzh set mc = :mc where bh = '02'", {{"mc", newName}});
    other->exec("update ywhz set yhzh = :mc where yhzhid = '02'", {{"mc", newName}});
}

// Empty entries are left out, so only real account names are compared.
QStringList offered(QComboBox* box)
{
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        if (!box->itemText(i).isEmpty())
            names << box->itemText(i);
    return names;
}

} // namespace

class AccountRenamedTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    // Windows are destroyed after every data row; one kept alive would carry its account list into
    // the next row.
    void cleanup() { WindowRegistry::destroyAll(); }

    void boxAfterSaveAndChange_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("when");  // when the other workstation renames the account
        for (const char* w : {"Tfrm_qtsrd", "Tfrm_qtzcd"})
            for (const char* when : {"before 保存 of a new document", "before 修改", "after 修改, before 保存"})
                QTest::addRow("%s: renamed %s", w, when) << QString(w) << QString(when);
    }
    void boxAfterSaveAndChange()
    {
        QFETCH(QString, window);
        QFETCH(QString, when);
        TestAccountSet set;
        addMasters(set.db());
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        QVERIFY(w);
        auto* box = w->findChild<QComboBox*>("DBLookupComboboxEh1");
        QVERIFY(box);
        MessageRecorder messages;

        w->ToolButton1Click();
        // Selects by the code held as item data, which a rename does not touch.
        box->setCurrentIndex(box->findData("02"));
        QCOMPARE(box->currentText(), oldName);
        typeItem(*w, "租金", "300");
        if (when == "before 保存 of a new document")
            renameElsewhere(set);
        w->ToolButton4Click();
        if (when == "before 修改") {
            renameElsewhere(set);
            w->ToolButton3Click();
            QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        } else if (when == "after 修改, before 保存") {
            w->ToolButton3Click();
            renameElsewhere(set);
            w->ToolButton4Click();
        }
        QCOMPARE(box->currentText(), newName);
        // The old name must be gone from the list, not merely joined by the new one.
        QCOMPARE(offered(box), (QStringList{"现金", newName}));
        QCOMPARE(w->config().header->str("yhzhid"), QString("02"));
        QCOMPARE(w->config().header->str("yhzh"), newName);
        // Only the third case saves twice: once to create the document and once after the change.
        const int saves = when == "after 修改, before 保存" ? 2 : 1;
        QCOMPARE(messages.texts(), QStringList(saves, QStringLiteral("存盘完成！")));
    }
};

LC_TEST(AccountRenamedTest)
#include "AccountRenamedTest.moc"
