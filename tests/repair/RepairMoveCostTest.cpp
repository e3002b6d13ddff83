#include "Database.h"
#include "Messages.h"
#include "Query.h"
#include "RepairFixture.h"
#include "RepairOrders.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cjwx.h"
#include "Tfrm_cjwxlb.h"
#include "Tfrm_jcd.h"
#include "Tfrm_jcdlb.h"
#include "WindowRegistry.h"

LC_BOTH_BACKENDS

namespace {
// `count` orders in `state`, numbered from `first`, registered one a day.
void addOrders(Database& db, int first, int count, const QString& state)
{
    for (int i = first; i < first + count; ++i)
        db.exec("insert into wxhz (dh, djlx, rq, zt, fx, je) values (:dh, '99', :rq, :zt, 0, 0)",
                {{"dh", QStringLiteral("QX20261%1").arg(i, 5, 10, QLatin1Char('0'))},
                 {"rq", QDate(2026, 1, 1).addDays(i % 300).toString(Qt::ISODate)},
                 {"zt", state}});
}

// The statements the program runs on `db` while `work` runs.
QStringList statementsOf(const std::function<void()>& work)
{
    QStringList seen;
    Database::setFaultHook([&seen](Database&, const QString& sql, bool answered) {
        if (answered)
            seen << sql.simplified();
    });
    work();
    Database::setFaultHook({});
    return seen;
}
} // namespace

// A move of a work order from its window or its list costs the same statements however many
// orders are stored: the moved order's row is read again by itself and leaves the orders shown,
// which are not read again.
class RepairMoveCostTest : public QObject {
    Q_OBJECT
private slots:
    void moveRunsTheSameStatementsWhateverTheOrders_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("转入车间, window") << "Tfrm_jcd";
        QTest::newRow("转入车间, list") << "Tfrm_jcdlb";
        QTest::newRow("转出车间, window") << "Tfrm_cjwx";
        QTest::newRow("转出车间, list") << "Tfrm_cjwxlb";
    }

    void moveRunsTheSameStatementsWhateverTheOrders()
    {
        QFETCH(QString, from);
        const bool reception = from.startsWith("Tfrm_jcd");
        const QString state = reception ? RepairState::waiting() : RepairState::inWorkshop();
        QList<QStringList> statements;
        for (const int orders : {3, 60}) {
            TestAccountSet set;
            Database& db = set.db();
            RepairFixture::addDemoMasters(db, RepairFixture::WithSettings);
            addOrders(db, 1, orders, state);
            addOrders(db, 1000, orders, RepairState::gone());
            const QString moved = db.scalar("select dh from wxhz where zt = :zt order by rq, id limit 1 offset 1",
                                            {{"zt", state}})
                                      .toString();
            MessageRecorder messages;
            messages.queue(Messages::Answer::Yes);
            Query* shown = nullptr;
            std::function<void()> click;
            if (from == "Tfrm_jcd") {
                auto* w = WindowRegistry::instance<Tfrm_jcd>();
                QVERIFY(w->openOrder(moved));
                shown = w->config().header;
                click = [w] { w->ToolButton10Click(); };
            } else if (from == "Tfrm_cjwx") {
                auto* w = WindowRegistry::instance<Tfrm_cjwx>();
                QVERIFY(w->openOrder(moved));
                shown = w->config().header;
                click = [w] { w->ToolButton11Click(); };
            } else if (from == "Tfrm_jcdlb") {
                auto* list = WindowRegistry::instance<Tfrm_jcdlb>();
                list->reload();
                shown = list->config().header;
                QVERIFY(shown->locate("dh", moved));
                click = [list] { list->ToolButton5Click(); };
            } else {
                auto* list = WindowRegistry::instance<Tfrm_cjwxlb>();
                list->reopen();
                shown = list->config().header;
                QVERIFY(shown->locate("dh", moved));
                click = [list] { list->moveOutClick(); };
            }
            const QStringList seen = statementsOf(click);
            // Moved, and shown as the window showed it before: the waiting (or workshop) orders
            // without it, the first of them current.
            QCOMPARE(db.scalar("select zt from wxhz where dh = :dh", {{"dh", moved}}).toString(),
                     reception ? RepairState::inWorkshop() : RepairState::finished());
            QCOMPARE(shown->recordCount(), orders - 1);
            QVERIFY(!shown->locate("dh", moved));
            shown->setRow(0);
            QCOMPARE(shown->str("dh"),
                     db.scalar("select dh from wxhz where zt = :zt order by rq, id", {{"zt", state}}).toString());
            // No statement reads the orders by their state.
            for (const QString& sql : seen)
                QVERIFY2(!sql.contains("zt = :zt order by") && !sql.contains("zt in ("), qPrintable(sql));
            statements << seen;
        }
        QCOMPARE(statements.at(1), statements.at(0));
    }
};

LC_TEST(RepairMoveCostTest)
#include "RepairMoveCostTest.moc"
