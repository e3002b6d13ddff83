#include "AllocationLines.h"
#include "AllocationPickDialog.h"
#include "Database.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Query.h"
#include "SettlementWindow.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <memory>

LC_BOTH_BACKENDS

// A payment or collection relies on the documents its lines settle: their partner, total and audit
// state as the window read them when the lines came onto it. Another workstation that deletes one
// of them, moves it to another partner, changes its total or its audit state after that has the
// save refused with a message that names the document, writing nothing, and the clerk goes on
// without that line. What the save does not rely on (a look, a remark, a save that changed nothing)
// lets it pass. And a save writes a settled amount only where it moves, so that the version of a
// document it leaves as it was stays where it was.
namespace {

// One side of the books: the settling window, its partner and another one.
struct Side {
    QString window;       // "Tfrm_xsskd"
    QString partner, name;
    QString other, otherName;
    QString paid;         // the money moved ("skje")
};

Side side(bool collection)
{
    if (collection)
        return {"Tfrm_xsskd", "K1", "客户甲", "K2", "客户乙", "skje"};
    return {"Tfrm_cgfkd", "G1", "供货公司", "G2", "供货二厂", "fkje"};
}

SettlementWindow* window(const Side& s)
{
    return qobject_cast<SettlementWindow*>(WindowRegistry::window(s.window));
}

void addMasters(Database& db)
{
    db.exec("insert into wldw (bh, mc, sx) values ('K1', '客户甲', '客户'), ('K2', '客户乙', '客户'),"
            " ('G1', '供货公司', '供应商'), ('G2', '供货二厂', '供应商')");
    db.exec("insert into yhzh (bh, mc) values ('02', '工商银行')");
}

// A stored document of the kind for the side's partner, audited or not, that nothing settles yet.
void addDocument(Database& db, const Side& s, const QString& kind, const QString& number, double total, bool audited = false)
{
    db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, je, sh, shr, bz, zdr, zdrid) values"
            " (:dh, :kind, '2026-12-02', :wlid, :wldw, :je, :sh, :shr, '', :zdr, :zdrid)",
            {{"dh", number}, {"kind", kind}, {"wlid", s.partner}, {"wldw", s.name}, {"je", total},
             {"sh", audited ? 1 : 0}, {"shr", audited ? G.LoginUserName : QString()}, {"zdr", G.LoginUserName},
             {"zdrid", G.LoginUserId}});
}

double settledOf(Database& db, const AllocationConfig& a, const QString& number)
{
    return db.scalar(QStringLiteral("select %1 from ywhz where dh = :dh").arg(a.settledField), {{"dh", number}}).toDouble();
}

qint64 versionOf(Database& db, const QString& number)
{
    return db.scalar("select rowver from ywhz where dh = :dh", {{"dh", number}}).toLongLong();
}

// 选单 of the documents named, ticked and 确定.
void pick(SettlementWindow* w, const QStringList& numbers)
{
    auto* dialog = qobject_cast<AllocationPickDialog*>(WindowRegistry::window(w->allocations()->config().pickDialog));
    dialog->setAllocations(w->allocations());
    dialog->prepare();
    dialog->BitBtn1Click();
    Query* rows = dialog->ado_pick;
    for (int r = 0; r < rows->recordCount(); ++r)
        if (numbers.contains(rows->valueAt(r, rows->fieldIndex("dh")).toString().trimmed()))
            rows->setValueAt(r, rows->fieldIndex("xz"), 1);
    dialog->BitBtn4Click();
}

void setLine(SettlementWindow* w, const QString& number, double amount)
{
    const AllocationConfig& a = w->allocations()->config();
    QVERIFY(w->config().lines->locate(a.linkField, number));
    w->config().lines->setValue(a.amountField, amount);
}

// The lines' amounts and the money moved by the settling document being entered.
void enterAmounts(SettlementWindow* w, const Side& s, const QList<QPair<QString, double>>& amounts)
{
    double total = 0;
    for (const auto& [number, amount] : amounts) {
        setLine(w, number, amount);
        total += amount;
    }
    w->commitField(s.paid, Allocations::plain(total));
}

// A new settling document of the side's partner over the documents, with those amounts.
void enterNew(SettlementWindow* w, const Side& s, const QList<QPair<QString, double>>& amounts)
{
    w->ToolButton1Click();
    w->commitField("wldw", s.name);
    w->config().header->setValue("yhzhid", "02");
    w->config().header->setValue("yhzh", "工商银行");
    QStringList numbers;
    for (const auto& a : amounts)
        numbers << a.first;
    pick(w, numbers);
    QCOMPARE(w->config().lines->recordCount(), int(amounts.size()));
    enterAmounts(w, s, amounts);
}

// What the other workstation does to a document, on its own connection.
void actOn(Database& other, const Side& s, const QString& what, const QString& kind, const QString& number)
{
    const QVariantMap key{{"kind", kind}, {"dh", number}};
    const QString where = QStringLiteral(" where djlx = :kind and dh = :dh");
    if (what == QLatin1String("deleted")) {
        other.exec("delete from ywmx" + where, key);
        other.exec("delete from ywhz" + where, key);
    } else if (what == QLatin1String("moved to another partner")) {
        QVariantMap p = key;
        p.insert("wlid", s.other);
        p.insert("wldw", s.otherName);
        other.exec("update ywhz set wlid = :wlid, wldw = :wldw" + where, p);
    } else if (what == QLatin1String("total changed")) {
        other.exec("update ywhz set je = je + 10" + where, key);
    } else if (what == QLatin1String("audited")) {
        other.exec("update ywhz set sh = 1, shr = '审核员'" + where, key);
    } else if (what == QLatin1String("un-audited")) {
        other.exec("update ywhz set sh = 0, shr = ''" + where, key);
    } else if (what == QLatin1String("opened")) {
        other.scalar("select count(*) from ywhz" + where, key);
    } else if (what == QLatin1String("remark changed")) {
        other.exec("update ywhz set bz = '另一工作站的备注'" + where, key);
    } else if (what == QLatin1String("saved unchanged")) {
        // A save that writes the row as it stood: its version moves, nothing of it changes.
        const qint64 before = other.scalar("select rowver from ywhz" + where, key).toLongLong();
        other.exec("update ywhz set je = je, wlid = wlid, sh = sh" + where, key);
        QVERIFY(other.scalar("select rowver from ywhz" + where, key).toLongLong() != before);
    } else {
        QFAIL(qPrintable("unknown act " + what));
    }
}

} // namespace

class SettledDocumentsHeldTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // A settling document over the named document T (a goods document or a return) and another
    // goods document U of the same partner. T is stored audited where the act un-audits it. The
    // window reads T (picked into a new document, or shown by 修改 of a stored one), then the other
    // workstation acts on T, then 保存.
    void namedDocumentHeld_data()
    {
        QTest::addColumn<bool>("collection");
        QTest::addColumn<bool>("onReturn");
        QTest::addColumn<bool>("stored");  // 修改 of a stored document, else a new one
        QTest::addColumn<QString>("act");
        QTest::addColumn<int>("refused");  // 0 saved, 1 deleted, 2 changed
        const struct {
            const char* act;
            int refused;
            bool whenStored;  // the act can befall a document that a stored line settles
        } acts[] = {
            {"deleted", 1, false},          {"moved to another partner", 2, false}, {"total changed", 2, false},
            {"audited", 2, true},           {"un-audited", 2, true},                {"opened", 0, true},
            {"remark changed", 0, true},    {"saved unchanged", 0, true},
        };
        for (bool collection : {true, false})
            for (bool onReturn : {false, true})
                for (bool stored : {false, true})
                    for (const auto& a : acts) {
                        // A document that a stored line settles can be neither changed nor deleted.
                        if (stored && !a.whenStored)
                            continue;
                        QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3: %4")
                                                     .arg(collection ? "collection" : "payment",
                                                          onReturn ? "return" : "goods", stored ? "change" : "new",
                                                          QLatin1String(a.act))))
                            << collection << onReturn << stored << QString::fromLatin1(a.act) << a.refused;
                    }
    }
    void namedDocumentHeld()
    {
        QFETCH(bool, collection);
        QFETCH(bool, onReturn);
        QFETCH(bool, stored);
        QFETCH(QString, act);
        QFETCH(int, refused);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        const Side s = side(collection);
        SettlementWindow* w = window(s);
        const AllocationConfig a = w->allocations()->config();
        const AllocationTarget& target = a.targets.at(onReturn ? 1 : 0);
        const QString t = QStringLiteral("T2026120001"), u = QStringLiteral("U2026120001");
        addDocument(db, s, target.kind, t, onReturn ? 300 : 1000, act == QLatin1String("un-audited"));
        addDocument(db, s, a.targets.first().kind, u, 500);
        const double onT = onReturn ? -100 : 600;
        // U's share keeps the money moved above 0 beside a return's negative share.
        const double onU = onReturn ? 200 : 100, onUChanged = onReturn ? 150 : 50;
        MessageRecorder messages;

        double settledT = 0, settledU = 0;
        if (stored) {
            enterNew(w, s, {{t, onT}, {u, onU}});
            w->ToolButton4Click();
            QCOMPARE(messages.texts(), QStringList{"保存成功！"});
            settledT = std::abs(onT);
            settledU = onU;
            messages.clear();
            w->ToolButton3Click();
            QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
            enterAmounts(w, s, {{t, onT}, {u, onUChanged}});
        } else {
            enterNew(w, s, {{t, onT}, {u, onU}});
        }
        const QString number = w->config().header->str("dh");
        const int documentsBefore = db.scalar("select count(*) from ywhz where djlx = :k", {{"k", a.documentKind}}).toInt();
        const QString linesSql = QStringLiteral("select coalesce(sum(%1), 0) || '/' || count(*) from ywmx where djlx = :k")
                                     .arg(a.amountField);
        const QString linesBefore = db.scalar(linesSql, {{"k", a.documentKind}}).toString();

        {
            std::unique_ptr<Database> other = set.openSecondConnection();
            actOn(*other, s, act, target.kind, t);
        }
        messages.clear();
        w->ToolButton4Click();

        if (refused == 0) {
            QCOMPARE(messages.texts(), QStringList{"保存成功！"});
            QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
            QCOMPARE(settledOf(db, a, t), std::abs(onT));
            QCOMPARE(settledOf(db, a, u), stored ? onUChanged : onU);
            return;
        }
        // Refused, naming T; nothing written, and what was typed is still there.
        const QString record = QStringLiteral("%1 %2").arg(target.typeName, t);
        QCOMPARE(messages.texts(), QStringList{RelatedRecordRefusal(record, refused == 1).message()});
        QVERIFY(messages.last().startsWith(record + QStringLiteral(" 已被其他工作站")));
        QCOMPARE(w->editState(), stored ? DocumentWindow::EditState::Edit : DocumentWindow::EditState::New);
        QCOMPARE(w->config().lines->recordCount(), 2);
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = :k", {{"k", a.documentKind}}).toInt(), documentsBefore);
        QCOMPARE(db.scalar(linesSql, {{"k", a.documentKind}}).toString(), linesBefore);
        QCOMPARE(settledOf(db, a, u), settledU);
        if (refused == 2)
            QCOMPARE(settledOf(db, a, t), settledT);

        // The clerk takes T's line out and saves what is left.
        messages.clear();
        QVERIFY(w->config().lines->locate(a.linkField, t));
        w->N2Click();
        const double left = stored ? onUChanged : onU;
        w->commitField(s.paid, Allocations::plain(left));
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(settledOf(db, a, u), left);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from ywmx where djlx = :k and dh = :dh and %1 = :t").arg(a.linkField),
                           {{"k", a.documentKind}, {"dh", number}, {"t", t}})
                     .toInt(),
                 0);
        if (refused == 2)
            QCOMPARE(settledOf(db, a, t), 0.0);
    }

    // A new payment or collection picks documents of one partner, then its partner is changed: on
    // screen the picked lines go with it; a line that came onto the document past the screen is
    // refused at the save, naming the document; either way no line settles another partner's
    // document, and the document's settled amount stays.
    void partnerChangedAfterPick_data()
    {
        QTest::addColumn<bool>("collection");
        QTest::addColumn<bool>("onScreen");
        for (bool collection : {true, false})
            for (bool onScreen : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(collection ? "collection" : "payment",
                                                                       onScreen ? "partner typed over" : "line past the screen")))
                    << collection << onScreen;
    }
    void partnerChangedAfterPick()
    {
        QFETCH(bool, collection);
        QFETCH(bool, onScreen);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        const Side s = side(collection);
        Side otherSide = s;
        std::swap(otherSide.partner, otherSide.other);
        std::swap(otherSide.name, otherSide.otherName);
        SettlementWindow* w = window(s);
        const AllocationConfig a = w->allocations()->config();
        const QString goods = a.targets.first().kind;
        const QString theirs = QStringLiteral("X2026120001"), ours = QStringLiteral("Y2026120001");
        addDocument(db, otherSide, goods, theirs, 800);
        addDocument(db, s, goods, ours, 500);
        MessageRecorder messages;
        const QString record = QStringLiteral("%1 %2").arg(a.targets.first().typeName, theirs);

        w->ToolButton1Click();
        w->config().header->setValue("yhzhid", "02");
        w->config().header->setValue("yhzh", "工商银行");
        if (onScreen) {
            // 选单 of the other partner's document, then the partner typed over.
            QVERIFY(w->commitField("wldw", otherSide.name));
            pick(w, {theirs});
            QCOMPARE(w->config().lines->recordCount(), 1);
            QVERIFY(w->commitField("wldw", s.name));
            QCOMPARE(w->config().header->str("wlid").trimmed(), s.partner);
            QCOMPARE(w->config().lines->recordCount(), 0);
            // What is picked now is the partner's own.
            pick(w, {ours, theirs});
            QCOMPARE(w->config().lines->recordCount(), 1);
            enterAmounts(w, s, {{ours, 300}});
            w->ToolButton4Click();
            QCOMPARE(messages.texts(), QStringList{"保存成功！"});
            QCOMPARE(settledOf(db, a, ours), 300.0);
        } else {
            // A line of the other partner's document, as read, on a document of this partner.
            QVERIFY(w->commitField("wldw", s.name));
            const QVariant id = db.scalar("select id from ywhz where dh = :dh", {{"dh", theirs}});
            w->allocations()->append(goods, theirs, "2026-12-02", 800, 0, {id, otherSide.partner, 800, false});
            enterAmounts(w, s, {{theirs, 200}});
            w->ToolButton4Click();
            QCOMPARE(messages.texts(), QStringList{Allocations::OtherPartnerRefusal(record, collection ? "客户" : "供应商", s.name).message()});
            QVERIFY(messages.last().startsWith(record + QStringLiteral(" 不是")));
            QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        }
        QCOMPARE(settledOf(db, a, theirs), 0.0);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from ywmx where djlx = :k and %1 = :t").arg(a.linkField),
                           {{"k", a.documentKind}, {"t", theirs}})
                     .toInt(),
                 0);
    }

    // A save refused because a settled document changed meanwhile leaves its line relying on the
    // document as stored now: saved again at once, it passes; and 选单 of the same document, after
    // the other workstation changed it once more, takes it as stored then, and the save passes.
    void staleLineTakenAsStored_data()
    {
        QTest::addColumn<bool>("collection");
        QTest::addColumn<QString>("act");
        QTest::addColumn<bool>("pickAgain");
        for (bool collection : {true, false})
            for (const char* act : {"total changed", "audited"})
                for (bool pickAgain : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(collection ? "collection" : "payment",
                                                                                QLatin1String(act),
                                                                                pickAgain ? "picked again" : "saved again")))
                        << collection << QString::fromLatin1(act) << pickAgain;
    }
    void staleLineTakenAsStored()
    {
        QFETCH(bool, collection);
        QFETCH(QString, act);
        QFETCH(bool, pickAgain);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        const Side s = side(collection);
        SettlementWindow* w = window(s);
        const AllocationConfig a = w->allocations()->config();
        const QString goods = a.targets.first().kind;
        const QString t = QStringLiteral("T2026120001"), u = QStringLiteral("U2026120001");
        addDocument(db, s, goods, t, 1000);
        addDocument(db, s, goods, u, 500);
        MessageRecorder messages;
        enterNew(w, s, {{t, 600}, {u, 100}});
        std::unique_ptr<Database> other = set.openSecondConnection();
        actOn(*other, s, act, goods, t);
        w->ToolButton4Click();
        const QString record = QStringLiteral("%1 %2").arg(a.targets.first().typeName, t);
        QCOMPARE(messages.texts(), QStringList{RelatedRecordRefusal(record, false).message()});
        QCOMPARE(w->config().lines->recordCount(), 2);
        // The line shows the document as stored.
        QVERIFY(w->config().lines->locate(a.linkField, t));
        QCOMPARE(w->config().lines->field(a.totalField).asFloat(), act == "total changed" ? 1010.0 : 1000.0);
        if (pickAgain) {
            actOn(*other, s, "total changed", goods, t);
            pick(w, {t});
            QCOMPARE(w->config().lines->recordCount(), 2);
            QVERIFY(w->config().lines->locate(a.linkField, t));
            QCOMPARE(w->config().lines->field(a.totalField).asFloat(), act == "total changed" ? 1020.0 : 1010.0);
        }
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(settledOf(db, a, t), 600.0);
        QCOMPARE(settledOf(db, a, u), 100.0);
    }

    // A save writes the settled amount of a document only where it moves: a change of one line's
    // amount moves that document's version alone, a change of the remark none; the other
    // workstation's audit of a document read before such a save then goes through.
    void versionsMoveOnlyWithTheirRows_data()
    {
        QTest::addColumn<bool>("collection");
        QTest::newRow("collection") << true;
        QTest::newRow("payment") << false;
    }
    void versionsMoveOnlyWithTheirRows()
    {
        QFETCH(bool, collection);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        const Side s = side(collection);
        SettlementWindow* w = window(s);
        const AllocationConfig a = w->allocations()->config();
        const QString goods = a.targets.at(0).kind, returned = a.targets.at(1).kind;
        addDocument(db, s, goods, "D2026120001", 1000);
        addDocument(db, s, goods, "D2026120002", 500);
        addDocument(db, s, returned, "R2026120001", 300);
        MessageRecorder messages;
        enterNew(w, s, {{"D2026120001", 600}, {"D2026120002", 100}, {"R2026120001", -100}});
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        const auto versions = [&db] {
            return QList<qint64>{versionOf(db, "D2026120001"), versionOf(db, "D2026120002"), versionOf(db, "R2026120001")};
        };
        const QList<qint64> saved = versions();

        // One line's amount changed: only its document's settled amount, and version, move.
        w->ToolButton3Click();
        enterAmounts(w, s, {{"D2026120001", 600}, {"D2026120002", 50}, {"R2026120001", -100}});
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        const QList<qint64> changed = versions();
        QCOMPARE(changed.at(0), saved.at(0));
        QVERIFY(changed.at(1) != saved.at(1));
        QCOMPARE(changed.at(2), saved.at(2));
        QCOMPARE(settledOf(db, a, "D2026120002"), 50.0);

        // The other workstation reads the first document, then this one saves a remark.
        std::unique_ptr<Database> other = set.openSecondConnection();
        const qint64 read = other->scalar("select rowver from ywhz where dh = 'D2026120001'").toLongLong();
        w->ToolButton3Click();
        w->commitField("bz", "只改备注");
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(versions(), changed);
        // Its audit, written under the version it read, finds the row as it read it.
        QCOMPARE(other->exec("update ywhz set sh = 1, rowver = rowver + 1 where dh = 'D2026120001' and rowver = :v",
                             {{"v", read}}),
                 1);
    }
};

LC_TEST(SettledDocumentsHeldTest)
#include "SettledDocumentsHeldTest.moc"
