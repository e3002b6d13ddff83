#include "GlobalState.h"
#include "Grid.h"
#include "GridCells.h"
#include "KeyScript.h"
#include "Query.h"
#include "QuickSearchDialog.h"
#include "RepairOrders.h"
#include "Settings.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_jcd.h"
#include "WindowRegistry.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>

LC_BOTH_BACKENDS

// The lines of a stored work order changed on screen in the reception window: a code typed over
// and its quick picker cancelled, and the nature of labour and materials.
namespace {

const QString kOrder = QStringLiteral("QX2026120001");

// Two entries in each catalogue, and a waiting order with one line of each list: fault GZ01,
// labour XM01 1.5 h at 45 (67.50), material SP01 ×2 at 150 (300), fee FY01 50.
void prepare(Database& db)
{
    LoadSystemSettings();
    db.exec("insert into wxgz (bh, mc) values ('GZ01', '发动机异响'), ('GZ02', '刹车异响')");
    db.exec("insert into wxxm (bh, mc, gs, gsdj) values ('XM01', '更换机油', 1.5, 45), ('XM02', '四轮定位', 1, 80)");
    db.exec("insert into spda (bh, spmc, dw, xsdj) values ('SP01', '机油', '桶', 150), ('SP02', '滤芯', '个', 30)");
    db.exec("insert into qtfy (bh, mc, je) values ('FY01', '拖车费', 50), ('FY02', '洗车费', 20)");
    db.exec("insert into wxhz (dh, djlx, rq, zt, wgrq, je, wlid, wldw, cph, sxr) values "
            "(:dh, '99', '2026-12-01', '待修', '2026-12-05', 0, 'K01', '顺达物流', '沪A12345', '王师傅')",
            {{"dh", kOrder}});
    db.exec("insert into wxgzmx (dh, bh, mc) values (:dh, 'GZ01', '发动机异响')", {{"dh", kOrder}});
    db.exec("insert into wxxmmx (dh, bh, mc, xz, gs, dj, je) values (:dh, 'XM01', '更换机油', '维修', 1.5, 45, 67.5)",
            {{"dh", kOrder}});
    db.exec("insert into ywmx (wxdjlx, wxdh, bh, mc, dw, xz1, sl, dj, je, zk) values "
            "('99', :dh, 'SP01', '机油', '桶', '维修', 2, 150, 300, 100)",
            {{"dh", kOrder}});
    db.exec("insert into wxfymx (dh, bh, mc, je) values (:dh, 'FY01', '拖车费', 50)", {{"dh", kOrder}});
    RecomputeRepairOrderAmount(db, kOrder);
}

// The stored lines of the order, "list:code:nature:amount" in list order.
QStringList storedLines()
{
    QStringList list;
    const auto add = [&](const char* list_, const char* sql, const char* nature, bool amount) {
        Query q(dm->ADOConnection1);
        q.open(QString::fromLatin1(sql), {{"dh", kOrder}});
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells{QString::fromLatin1(list_), q.str("bh")};
            if (nature)
                cells << q.str(QString::fromLatin1(nature));
            if (amount)
                cells << QString::number(q.field("je").asFloat());
            list << cells.join(':');
        }
    };
    add("gz", "select bh from wxgzmx where dh = :dh order by rid", nullptr, false);
    add("xm", "select bh, xz, je from wxxmmx where dh = :dh order by rid", "xz", true);
    add("cl", "select bh, xz1, je from ywmx where wxdjlx = '99' and wxdh = :dh order by id", "xz1", true);
    add("fy", "select bh, je from wxfymx where dh = :dh order by rid", nullptr, true);
    return list;
}

// The order opened by 修改 in the reception window, shown and active.
Tfrm_jcd* changeOrder()
{
    auto* w = WindowRegistry::instance<Tfrm_jcd>();
    w->openOrder(kOrder);
    w->ToolButton3Click();
    w->show();
    KeyScript::activate(w);
    return w;
}

Grid* showSet(Tfrm_jcd* w, int set)
{
    Grid* g = w->lineSetGrid(set);
    if (w->lineSetPages()->indexOf(g) >= 0)
        w->lineSetPages()->setCurrentWidget(g);
    return g;
}

} // namespace

class RepairLineEntryOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // A code typed (or pasted) over that matches two entries opens the quick picker; 取消 puts
    // back the code that stood, and 保存 keeps every line with its amount.
    void cancelledPickerKeepsTheLine_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("faults") << 0 << "GZ01" << "Tfrm_wxgzcx" << false;
        QTest::newRow("labour") << 1 << "XM01" << "Tfrm_wxxmcx" << false;
        QTest::newRow("materials") << 2 << "SP01" << "Tfrm_spcx" << false;
        QTest::newRow("fees") << 3 << "FY01" << "Tfrm_fycx" << false;
        QTest::newRow("labour, pasted") << 1 << "XM01" << "Tfrm_wxxmcx" << true;
    }
    void cancelledPickerKeepsTheLine()
    {
        QFETCH(int, set);
        QFETCH(QString, code);
        QFETCH(QString, picker);
        QFETCH(bool, pasted);
        TestAccountSet account;
        Database& db = account.db();
        prepare(db);
        const QStringList before = storedLines();
        MessageRecorder messages;
        QStringList pickers;
        ModalDriver driver([&](QDialog* d) {
            pickers << d->metaObject()->className();
            if (auto* quick = qobject_cast<QuickSearchDialog*>(d))
                QTest::mouseClick(quick->BitBtn2, Qt::LeftButton);  // 取消
            return 0;
        });
        Tfrm_jcd* w = changeOrder();
        Grid* g = showSet(w, set);
        GridCells::click(g, 0, "bh");
        if (pasted) {
            GridCells::paste(g, "0");
        } else {
            KeyScript::type("0");
        }
        KeyScript::press(Qt::Key_Return);  // the code is looked up
        QCOMPARE(pickers, QStringList{picker});
        QCOMPARE(GridCells::shown(g, 0, "bh"), code);
        QCOMPARE(G.CodeEdited, false);
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(storedLines(), before);
        QCOMPARE(db.scalar("select je from wxhz where dh = :dh", {{"dh", kOrder}}).toDouble(), 67.5 + 300 + 50);
    }

    // A line that has lost its code but carries an entry is not dropped by 保存: the save is
    // refused with the list's message, and nothing is written.
    void saveKeepsALineWithoutCode()
    {
        TestAccountSet account;
        Database& db = account.db();
        prepare(db);
        const QStringList before = storedLines();
        MessageRecorder messages;
        Tfrm_jcd* w = changeOrder();
        w->sets().labour.setValue("bh", QString());
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"项目编号不能为空！"});
        QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        QCOMPARE(w->sets().labour.recordCount(), 1);
        QCOMPARE(storedLines(), before);
    }

    // The nature of labour and materials is one of "维修", "索赔", "保险", "三包": picked from the
    // cell's list or pasted; any other text is refused and the line keeps its nature and price.
    void natureTakesItsListOnly_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");  // empty: picked with Down twice in the cell's list
        QTest::addColumn<QString>("line");
        QTest::newRow("labour, other text") << 1 << "xz" << "免费" << "xm:XM01:维修:67.5";
        QTest::newRow("labour, stray blank") << 1 << "xz" << "维修 " << "xm:XM01:维修:67.5";
        QTest::newRow("labour, a nature of the list") << 1 << "xz" << "索赔" << "xm:XM01:索赔:0";
        QTest::newRow("labour, picked") << 1 << "xz" << "" << "xm:XM01:保险:0";
        QTest::newRow("materials, other text") << 2 << "xz1" << "维修x" << "cl:SP01:维修:300";
        QTest::newRow("materials, picked") << 2 << "xz1" << "" << "cl:SP01:保险:0";
    }
    void natureTakesItsListOnly()
    {
        QFETCH(int, set);
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, line);
        TestAccountSet account;
        Database& db = account.db();
        prepare(db);
        MessageRecorder messages;
        Tfrm_jcd* w = changeOrder();
        Grid* g = showSet(w, set);
        GridCells::click(g, 0, field);
        if (pasted.isEmpty()) {
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, GridCells::centre(g, 0, field));
            auto* combo = g->viewport()->findChild<QComboBox*>();
            QVERIFY(combo);
            QVERIFY(!combo->isEditable());
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            QCOMPARE(items, (QStringList{"维修", "索赔", "保险", "三包"}));
            KeyScript::press(Qt::Key_Down);
            KeyScript::press(Qt::Key_Down);
            KeyScript::press(Qt::Key_Return);
        } else {
            GridCells::paste(g, pasted);
        }
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QVERIFY2(storedLines().contains(line), qPrintable(storedLines().join(' ')));
    }
};

LC_TEST(RepairLineEntryOnScreenTest)
#include "RepairLineEntryOnScreenTest.moc"
