/*
 * Renames a bank account while a document window is in use and checks which name the window's
 * account box then shows and offers. A data row pairs a document window with one of three ways of
 * renaming; the test seeds the masters and two stored documents, then opens the window through
 * showDocument. The ModalDriver callback runs whatever `act` holds at that moment, so the steps
 * and the readings of the box happen while the dialog is up. The readings go into `shown` and
 * `names`, which are compared once the window has returned.
 */
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Query.h"
#include "SimpleMasterEditor.h"
#include "SimpleMasterList.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

LC_BOTH_BACKENDS

// The account box of a document (付款帐户, 收款帐户) names the accounts as they are called now: an
// account renamed on another workstation while the window is open reads with its new name in the
// next document begun or shown, and one renamed in 银行帐户 of this program when the window is
// next opened.

namespace {

// The new name begins with the old one, so only comparing the whole text tells them apart.
const QString oldName = QStringLiteral("工商银行");
const QString newName = QStringLiteral("工商银行城东支行");

// The codes here are the ones the documents and data rows refer to: G1 is the partner of the
// Tfrm_cgfkd rows, K1 of the Tfrm_xsd rows.
void addMasters(Database& db)
{
    db.exec("insert into wldw (bh, mc, sx) values ('G1', '供货公司', '供应商'), ('K1', '客户甲', '客户')");
    db.exec("insert into bmda (bh, mc) values ('B1', '业务部')");
    db.exec("insert into zyda (bh, xm) values ('E1', '王经办')");
    db.exec("insert into ckda (bh, mc) values ('C1', '一号库')");
    db.exec("insert into yhzh (bh, mc) values ('01', '现金'), ('02', :mc)", {{"mc", oldName}});
}

// Two stored documents of the kind: the first paid from 现金, the second from account 02.
void addDocuments(Database& db, const QString& kind, const QString& prefix, const QString& partner,
                  const QString& partnerName)
{
    // The running digit completes the number the test looks for: prefix FK and i = 1 give
    // FK2026120001. A single digit is appended, so the pattern holds for i up to 9.
    for (int i = 1; i <= 2; ++i)
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, bm, jbr, ck, ckid, yhzhid, yhzh, je, zdr, zdrid) values"
                " (:dh, :kind, '2026-12-02', :wlid, :wldw, '业务部', '王经办', '一号库', 'C1', :account, :name, 0,"
                " :zdr, :zdrid)",
                {{"dh", prefix + QStringLiteral("202612000") + QString::number(i)},
                 {"kind", kind},
                 {"wlid", partner},
                 {"wldw", partnerName},
                 {"account", i == 1 ? "01" : "02"},
                 {"name", i == 1 ? QStringLiteral("现金") : oldName},
                 {"zdr", G.LoginUserName},
                 {"zdrid", G.LoginUserId}});
}

// Another workstation renames account 02, with the copies of its name in the documents.
void renameElsewhere(const TestAccountSet& set)
{
    // The updates go through a connection of their own, so nothing in the open window takes part
    // in them. Both tables have to change, because a document stores the account's name beside its
    // code.
    std::unique_ptr<Database> other = set.openSecondConnection();
    other->exec("update yhzh set mc = :mc where bh = '02'", {{"mc", newName}});
    other->exec("update ywhz set yhzh = :mc where yhzhid = '02'", {{"mc", newName}});
}

QComboBox* accountBox(QWidget* w)
{
    return w->findChild<QComboBox*>("DBLookupComboboxEh1");
}

// The names the box offers, the empty choice left out.
QStringList offered(QComboBox* box)
{
    // Blank entries are skipped wherever they stand, so callers compare account names only, in the
    // order of the box.
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        if (!box->itemText(i).isEmpty())
            names << box->itemText(i);
    return names;
}

} // namespace

class AccountBoxTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void boxNamesTheAccountsAsTheyAreNow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("partnerName");
        QTest::addColumn<QString>("renamed");  // "elsewhere, 新增", "elsewhere, 后单", "here"
        const QList<QStringList> windows{{"Tfrm_cgfkd", "08", "FK", "G1", "供货公司"},
                                         {"Tfrm_xsd", "10", "XS", "K1", "客户甲"}};
        // Two windows by three ways of renaming give six rows.
        for (const QStringList& w : windows)
            for (const char* how : {"elsewhere, 新增", "elsewhere, 后单", "here"})
                QTest::addRow("%s renamed %s", qPrintable(w[0]), how) << w[0] << w[1] << w[2] << w[3] << w[4] << how;
    }
    void boxNamesTheAccountsAsTheyAreNow()
    {
        QFETCH(QString, window);
        QFETCH(QString, kind);
        QFETCH(QString, prefix);
        QFETCH(QString, partner);
        QFETCH(QString, partnerName);
        QFETCH(QString, renamed);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addDocuments(db, kind, prefix, partner, partnerName);
        const QString first = prefix + "2026120001";
        const QString second = prefix + "2026120002";
        MessageRecorder messages;
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        QVERIFY(w);
        QComboBox* box = accountBox(w);
        QVERIFY(box);
        Query* header = w->config().header;

        // The driver holds `act` by reference, so assigning a new function before the next dialog
        // changes what runs in it. While `act` is empty a dialog is simply ended with 0.
        std::function<void(QDialog*)> act;
        ModalDriver driver([&](QDialog* d) {
            if (act)
                act(d);
            return 0;
        });
        QString shown;
        QStringList names;
        if (renamed == "elsewhere, 新增") {
            // The document on show uses account 01, so 02 is picked by its code in the new
            // document. Reading the old names first proves that the box was filled before the
            // rename. A QCOMPARE failing in here leaves only the lambda; the test function goes on
            // to its own comparisons.
            act = [&](QDialog*) {
                QCOMPARE(offered(box), (QStringList{"现金", oldName}));
                renameElsewhere(set);
                w->ToolButton1Click();
                box->setCurrentIndex(box->findData("02"));
                shown = box->currentText();
                names = offered(box);
                QCOMPARE(header->str("yhzhid"), QString("02"));
                QCOMPARE(header->str("yhzh"), newName);  // the name beside the code, as saved
            };
            QVERIFY(w->showDocument(first));
        } else if (renamed == "elsewhere, 后单") {
            // The first document is paid from 01 and the next one from 02, so stepping forward has
            // to bring up the renamed account.
            act = [&](QDialog*) {
                renameElsewhere(set);
                w->ToolButton7Click();
                QCOMPARE(header->str("dh"), second);
                shown = box->currentText();
                names = offered(box);
            };
            QVERIFY(w->showDocument(first));
        } else {
            // Showing the second document first fills the box with the old name; without that, the
            // later opening would prove nothing about a box filled earlier.
            act = [&](QDialog*) { QCOMPARE(box->currentText(), oldName); };
            QVERIFY(w->showDocument(second));
            // 银行帐户 → 修改 → the new name → 保存.
            auto* accounts = qobject_cast<SimpleMasterList*>(WindowRegistry::window("Tfrm_yhzh"));
            accounts->show();
            // 修改 works on the current record of the list, so the data set must stand on 02 before
            // the click.
            QVERIFY(accounts->dataSet->locate("bh", "02"));
            // 修改 opens the editor as a dialog, which reaches the same driver; the cast leaves
            // dialogs of another class untouched.
            act = [&](QDialog* d) {
                if (auto* editor = qobject_cast<SimpleMasterEditor*>(d)) {
                    editor->nameEdit->setText(newName);
                    editor->BitBtn1Click();
                }
            };
            accounts->ToolButton3Click();
            accounts->hide();
            // Saving the account must also have rewritten the name copied into the stored
            // document, before that document is shown again.
            QCOMPARE(db.scalar("select yhzh from ywhz where dh = :dh", {{"dh", second}}).toString(), newName);
            act = [&](QDialog*) {
                shown = box->currentText();
                names = offered(box);
            };
            QVERIFY(w->showDocument(second));
        }
        QCOMPARE(shown, newName);
        QCOMPARE(names, (QStringList{"现金", newName}));
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(" / ")));
    }
};

LC_TEST(AccountBoxTest)
#include "AccountBoxTest.moc"
