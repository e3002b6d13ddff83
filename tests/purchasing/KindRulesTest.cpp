#include "DocumentListWindow.h"
#include "DocumentWindow.h"
#include "PurchaseFixture.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

LC_BOTH_BACKENDS

using namespace PurchaseFixture;

// The delete rules of a kind hold alike whether the document is deleted in its window or from its
// list: the kind's own refusals come after the confirmation, and nothing is deleted.
class KindRulesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void deleteRulesOfTheKind_data()
    {
        QTest::addColumn<QString>("deleter");  // the document window or the list
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        for (const auto& [window, list] : {std::pair{"Tfrm_cgd", "Tfrm_cgdlb"}, std::pair{"Tfrm_cgdd", "Tfrm_cgddlb"}}) {
            const bool receipt = QString(window) == "Tfrm_cgd";
            const QString number = receipt ? "CG2026120001" : "CD2026120001";
            const QString message = receipt ? "本单存在付款记录，不能删除！" : "预付款余额不足，不能删除！";
            QTest::newRow(window) << window << number << message;
            QTest::newRow(list) << list << number << message;
        }
    }
    void deleteRulesOfTheKind()
    {
        QFETCH(QString, deleter);
        QFETCH(QString, number);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        // A receipt paid later than it was saved; an order whose deposit its supplier's payments
        // have partly offset.
        db.exec("insert into ywhz (dh, djlx, rq, zdr, wlid, fkje, fkje2) values"
                " ('CG2026120001', '06', '2026-12-01', '系统管理员', 'G1', 100, 150),"
                " ('CD2026120001', '05', '2026-12-01', '系统管理员', 'G1', 300, 0)");
        db.exec("insert into ywhz (dh, djlx, rq, wlid, yfcd) values ('FK2026120001', '08', '2026-12-05', 'G1', 100)");
        QWidget* w = WindowRegistry::window(deleter);
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        if (auto* doc = qobject_cast<DocumentWindow*>(w)) {
            Query* h = doc->config().header;
            h->open("select * from ywhz where djlx = :kind order by rq, id", {{"kind", doc->config().kind}});
            QVERIFY(h->locate("dh", number));
            doc->ReloadDocument();
            doc->ToolButton2Click();
        } else {
            auto* list = qobject_cast<DocumentListWindow*>(w);
            list->reload();
            QVERIFY(list->config().header->locate("dh", number));
            list->ToolButton2Click();
        }
        QCOMPARE(messages.texts(), QStringList({"是否确认删除！", message}));
        QCOMPARE(count(db, "select count(*) from ywhz where dh = :dh", {{"dh", number}}), 1);
    }
};

LC_TEST(KindRulesTest)
#include "KindRulesTest.moc"
