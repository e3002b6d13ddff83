#include "Desktop.h"
#include "DocumentListWindow.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_sjql.h"
#include "Tfrm_spda.h"
#include "Tfrm_wgjsd.h"
#include "Tfrm_wgjsdlb.h"
#include "Tfrm_ztqk.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <functional>

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// A question whose 是 ends in a message, answered by "y" and Enter typed together at the X
// server: the letter answers the question, and the Enter typed with it is the question's. The
// message that follows stays up until the clerk answers it with a key of its own, and what 是 does
// happens once: a refusal leaves the data as it was, a clearing clears. Round after round, the two
// keys 0 to 30 ms apart and 80 to 150 ms apart by turns.
namespace {

// How long the message must still be up after it came up, the burst's Enter long typed by then.
constexpr int kStayMs = 500;
// A box still up this long after its keys were typed is answered by a click, so that a lost key
// fails the round instead of hanging the test.
constexpr int kGiveUpMs = 4000;

// The boxes of one round as they come up, each answered from the keyboard: the question by the
// burst, the message by Enter once it has been up kStayMs (when it still is). A box after those
// two is answered by Esc.
class RoundBoxes : public QObject {
public:
    RoundBoxes(const QString& burst, int least, int most)
        : m_burst(burst), m_least(least), m_most(most), m_previous(Messages::setResponder({}))
    {
        qApp->installEventFilter(this);
    }
    ~RoundBoxes() override
    {
        qApp->removeEventFilter(this);
        Messages::setResponder(std::move(m_previous));
    }

    QStringList texts() const { return m_texts; }
    // Whether the second box has been looked at kStayMs after it came up, and was still up.
    bool looked() const { return m_looked; }
    bool stayedUp() const { return m_stayedUp; }
    QStringList notes() const { return m_notes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->property("lc_roundSeen").toBool())
            return false;
        QString text;
        if (widget->objectName() == QLatin1String("lc_messageBox")) {
            if (event->type() != QEvent::Show)
                return false;
            if (auto* label = widget->findChild<QLabel*>(QStringLiteral("lc_text")))
                text = label->text();
        } else if (auto* box = qobject_cast<QMessageBox*>(widget)) {
            // A box of its own window is typed into once it has the keyboard.
            if (event->type() != QEvent::WindowActivate)
                return false;
            text = box->text() + QStringLiteral(" (a window of its own)");
        } else {
            return false;
        }
        widget->setProperty("lc_roundSeen", true);
        m_texts << text;
        const QPointer<QWidget> box(widget);
        const int index = int(m_texts.size()) - 1;
        if (index == 0) {
            Desktop::typeFromKeyboard(m_burst, m_least, m_most);
            giveUpOn(box, text);
        } else if (index == 1) {
            QTimer::singleShot(kStayMs, this, [this, box, text] {
                m_looked = true;
                m_stayedUp = box && box->isVisible();
                if (!m_stayedUp)
                    return;
                Desktop::typeFromKeyboard(QStringLiteral("⏎"));
                giveUpOn(box, text);
            });
        } else {
            Desktop::typeFromKeyboard(QStringLiteral("⎋"));
            giveUpOn(box, text);
        }
        return false;
    }

private:
    // Clicks the box's last button (否, or 确定) when its keys have not answered it in time.
    void giveUpOn(const QPointer<QWidget>& box, const QString& text)
    {
        QTimer::singleShot(kGiveUpMs, this, [this, box, text] {
            if (!box || !box->isVisible())
                return;
            m_notes << QStringLiteral("\"%1\" not answered by its keys").arg(text);
            const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
            if (!buttons.isEmpty())
                buttons.last()->click();
        });
    }

    QString m_burst;
    int m_least;
    int m_most;
    QStringList m_texts;
    QStringList m_notes;
    bool m_looked = false;
    bool m_stayedUp = false;
    Messages::Responder m_previous;
};

QString rows(Database& db, const QString& sql)
{
    QStringList values;
    QSqlQuery q = db.run(sql);
    while (q.next())
        values << q.value(0).toString();
    return values.join(QLatin1Char(' '));
}

void addOrder(Database& db, const QString& number, const QString& state)
{
    db.exec("insert into wxhz (dh, djlx, rq, zt, wgrq, je, wlid, wldw, cph) values "
            "(:dh, '99', '2026-12-01', :zt, '2026-12-01', 0, 'K01', '顺达物流', '沪A12345')",
            {{"dh", number}, {"zt", state}});
}

void addPurchase(Database& db, const QString& number, const QString& date)
{
    const QVariantMap values{{"dh", number}, {"rq", date}};
    db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, ckid, ck) values (:dh, '06', :rq, 'K01', '顺达物流', 'C1', '一号库')",
            values);
    db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values (:dh, '06', 'A1', '机油', 1, 5, 5)", values);
}
} // namespace

class QuestionEnterOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void letterAndEnterLeaveTheMessageUp_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("outcome");   // read after each round
        QTest::addColumn<QString>("expected");  // what it reads
        QTest::newRow("完工结算单 出厂") << "Tfrm_wgjsd" << "是否确认出厂！" << "单据未结算不能出厂！"
                                   << "select dh || ' ' || zt from wxhz" << "QX2026120001 已完工";
        QTest::newRow("完工结算单列表 出厂") << "Tfrm_wgjsdlb" << "是否确认出厂！" << "单据未结算不能出厂！"
                                     << "select dh || ' ' || zt from wxhz" << "QX2026120001 已完工";
        QTest::newRow("领料单列表 删除 of a settled order's requisition")
            << "Tfrm_lldlb" << "是否确认删除！" << "单据已被结算，不能删除！"
            << "select h.dh || ' ' || (select count(*) from ywmx m where m.dh = h.dh and m.djlx = '24') from ywhz h"
               " where h.djlx = '24'"
            << "LL2026120001 1";
        QTest::newRow("商品档案 删除 of goods in use") << "Tfrm_spda" << "您确定要删除吗？删除后不可恢复！"
                                               << "该产品已被使用，不能删除！" << "select bh from spda" << "A1";
        QTest::newRow("帐套清空") << "Tfrm_ztqk" << "确认进行帐套清空操作吗？" << "清除成功 ！"
                              << "select dh from ywhz" << "";
        QTest::newRow("数据清理") << "Tfrm_sjql" << "请再次确认，是否继续？ " << "恭喜！数据清理成功。 ！"
                              << "select dh from ywhz order by dh" << "CG2026110001";
    }
    void letterAndEnterLeaveTheMessageUp()
    {
        QFETCH(QString, window);
        QFETCH(QString, question);
        QFETCH(QString, message);
        QFETCH(QString, outcome);
        QFETCH(QString, expected);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ckda (bh, mc) values ('C1', '一号库')");
        db.exec("insert into wldw (bh, mc, sx) values ('K01', '顺达物流', '客户')");
        db.exec("insert into spda (bh, spmc, dw) values ('A1', '机油', '桶')");
        LoadSystemSettings();

        auto* w = qobject_cast<QDialog*>(WindowRegistry::window(window));
        QVERIFY(w);
        std::function<void()> eachRound;  // what a round starts from, written before it
        std::function<void()> prepare;    // in the window shown, before the question
        std::function<void()> ask;        // the button that asks
        bool closes = false;              // the window closes after the message
        // A purchase of December, for the clearings to clear in each round.
        const auto december = [&db] {
            if (rows(db, "select dh from ywhz where dh = 'CG2026120001'").isEmpty())
                addPurchase(db, "CG2026120001", "2026-12-10");
        };
        if (window == "Tfrm_wgjsd") {
            addOrder(db, "QX2026120001", "已完工");
            auto* order = static_cast<Tfrm_wgjsd*>(w);
            QVERIFY(order->openOrder("QX2026120001"));
            ask = [order] { order->ToolButton8Click(); };
        } else if (window == "Tfrm_wgjsdlb") {
            addOrder(db, "QX2026120001", "已完工");
            auto* list = static_cast<Tfrm_wgjsdlb*>(w);
            prepare = [list] { list->DBGridEh1->setFocus(); };
            ask = [list] { list->exitClick(); };
        } else if (window == "Tfrm_lldlb") {
            addOrder(db, "QX2026120002", "已结算");
            db.exec("insert into ywhz (dh, djlx, rq, ckid, ck, zdr) values ('LL2026120001', '24', '2026-12-03', 'C1', '一号库', :maker)",
                    {{"maker", G.LoginUserName}});
            db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je, wxdjlx, wxdh) values "
                    "('LL2026120001', '24', 'A1', '机油', 1, 5, 5, '99', 'QX2026120002')");
            auto* list = static_cast<DocumentListWindow*>(w);
            // The grid has the keyboard: an Enter that reached the list would open the requisition.
            prepare = [list] { list->DBGridEh1->setFocus(); };
            ask = [list] { list->ToolButton2Click(); };
        } else if (window == "Tfrm_spda") {
            addPurchase(db, "CG2026120001", "2026-12-10");
            auto* goods = static_cast<Tfrm_spda*>(w);
            goods->selectPage(goods->TabSheet2);
            ask = [goods] { goods->ToolButton2Click(); };
        } else if (window == "Tfrm_ztqk") {
            eachRound = december;
            ask = [w] { static_cast<Tfrm_ztqk*>(w)->BitBtn1Click(); };
        } else if (window == "Tfrm_sjql") {
            // Purchases of December are cleared, the one of November is kept.
            addPurchase(db, "CG2026110001", "2026-11-10");
            eachRound = december;
            auto* clearing = static_cast<Tfrm_sjql*>(w);
            prepare = [clearing] {
                clearing->DBDateTimeEditEh1->setDate(QDate(2026, 12, 1));
                clearing->DBDateTimeEditEh2->setDate(QDate(2026, 12, 31));
                for (QCheckBox* b : clearing->CheckBoxes)
                    b->setChecked(b->text() == QStringLiteral("采购入库单"));
            };
            ask = [clearing] { clearing->BitBtn1Click(); };
            closes = true;
        }
        QVERIFY(ask);

        // A window opened meanwhile (an Enter that reached a list opens its document) is recorded.
        ModalDriver opened([](QDialog*) { return 0; });
        QStringList wrong;
        const int rounds = Desktop::bursts(3);
        for (int i = 0; i < rounds && wrong.size() < 5; ++i) {
            const bool slow = i % 2 == 1;
            if (eachRound)
                eachRound();
            RoundBoxes boxes(QStringLiteral("y⏎"), slow ? 80 : 0, slow ? 150 : 30);
            bool shownAfter = false;
            const bool ran = Desktop::inWindow(w, [&] {
                if (prepare)
                    prepare();
                ask();
                if (boxes.texts().size() >= 2)
                    QTest::qWaitFor([&] { return boxes.looked(); }, kStayMs + 1000);
                Desktop::keyboardDone();
                QTest::qWait(100);
                shownAfter = w->isVisible();
            });
            const QString now = rows(db, outcome);
            if (!ran || boxes.texts() != QStringList({question, message}) || !boxes.stayedUp() || now != expected
                || !opened.shown().isEmpty() || shownAfter == closes || !boxes.notes().isEmpty()) {
                QStringList said{QStringLiteral("round %1, keys %2 ms apart").arg(i).arg(slow ? "80-150" : "0-30")};
                if (!ran)
                    said << QStringLiteral("the window never got the keyboard");
                said << "boxes [" + boxes.texts().join(" | ") + "]"
                     << (boxes.stayedUp() ? QStringLiteral("the message stayed up")
                                          : QStringLiteral("the message was gone within %1 ms").arg(kStayMs))
                     << "data \"" + now + "\""
                     << (shownAfter ? QStringLiteral("the window shown") : QStringLiteral("the window closed"))
                     << opened.shown() << boxes.notes();
                wrong << said.join(", ");
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    }
};

LC_TEST(QuestionEnterOnDesktopTest)
#include "QuestionEnterOnDesktopTest.moc"
