#include "DataSource.h"
#include "DisplayFormats.h"
#include "Form.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_xsgs.h"
#include "WindowRegistry.h"

#include <QVBoxLayout>

LC_BOTH_BACKENDS

// A list window as the business folders make them: its main grid DBGridEh1, its format applied
// when it is shown.
class Tfrm_gsdemo : public Form {
    Q_OBJECT
public:
    Tfrm_gsdemo()
    {
        DBGridEh1 = new Grid(this);
        DBGridEh1->setObjectName("DBGridEh1");
        for (const char* f : {"rq", "dh", "wldw", "je", "bz"})
            DBGridEh1->addColumn(f, QString("原") + f);
        (new QVBoxLayout(this))->addWidget(DBGridEh1);
    }
    Grid* DBGridEh1;

protected:
    void FormShow() override { ApplyDisplayFormat("gsdemo", DBGridEh1); }
};

namespace {
void addRows(Database& db, const QString& key, const QList<QStringList>& rows)
{
    int id = 0;
    for (const QStringList& r : rows)
        db.exec("insert into xsgs (tbname, id, bh, name, caption, \"check\") values (:k, :id, :bh, :n, :c, :ch)",
                {{"k", key}, {"id", ++id}, {"bh", r[0]}, {"n", r[1]}, {"c", r[1]}, {"ch", r.value(2, "1").toInt()}});
}

QStringList shownTitles(Grid* g)
{
    QStringList titles;
    for (int i = 0; i < g->gridColumnCount(); ++i)
        if (g->columnAt(i).visible && !g->isColumnHidden(i))
            titles << g->columnAt(i).title;
    return titles;
}

Tfrm_gsdemo* showDemo()
{
    auto* w = WindowRegistry::instance<Tfrm_gsdemo>();
    ModalDriver driver({});
    w->showModal();
    return w;
}

// Opens the format dialog of a key and runs `act` on it.
void withDialog(const QString& key, const std::function<void(Tfrm_xsgs*)>& act)
{
    G.GridFormatKey = key;
    ModalDriver driver([&](QDialog* d) {
        act(qobject_cast<Tfrm_xsgs*>(d));
        return 0;
    });
    WindowRegistry::open("Tfrm_xsgs");
}

int rowOf(Query* q, const QString& bh)
{
    for (int r = 0; r < q->recordCount(); ++r)
        if (q->valueAt(r, q->fieldIndex("bh")).toString().trimmed() == bh)
            return r;
    return -1;
}
} // namespace

class DisplayFormatTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        WindowRegistry::registerWindow("Tfrm_gsdemo", [] { return new Tfrm_gsdemo; });
    }

    // Unticking a column in the dialog hides it at once and after the window is shown again.
    void untickedColumnHidesAtOnceAndAfterReopening()
    {
        TestAccountSet set;
        addRows(set.db(), "gsdemo", {{"rq", "日期"}, {"dh", "单号"}, {"wldw", "供应商"}, {"je", "金额"}, {"bz", "备注"}});
        Tfrm_gsdemo* w = showDemo();
        QCOMPARE(shownTitles(w->DBGridEh1), QStringList({"日期", "单号", "供应商", "金额", "备注"}));

        withDialog("gsdemo", [&](Tfrm_xsgs* d) {
            QCOMPARE(d->windowTitle(), QString("显示格式"));
            QCOMPARE(d->ToolButton1->text(), QString("保 存"));
            QCOMPARE(d->ToolButton2->text(), QString("退 出"));
            QCOMPARE(d->ado_xsgs->recordCount(), 5);
            const int row = rowOf(d->ado_xsgs, "wldw");
            Grid* g = d->DBGridEh1;
            QVERIFY(g->model()->setData(g->model()->index(row, g->columnIndex("check")), Qt::Unchecked, Qt::CheckStateRole));
            d->ToolButton1Click();
            QCOMPARE(shownTitles(w->DBGridEh1), QStringList({"日期", "单号", "金额", "备注"}));
            QVERIFY(w->DBGridEh1->isColumnHidden(w->DBGridEh1->columnIndex("wldw")));
            d->ToolButton2Click();
        });
        QCOMPARE(set.db().scalar("select \"check\" from xsgs where tbname = 'gsdemo' and bh = 'wldw'").toInt(), 0);

        WindowRegistry::destroyAll();  // a new instance reads the stored rows
        WindowRegistry::registerWindow("Tfrm_gsdemo", [] { return new Tfrm_gsdemo; });
        w = showDemo();
        QCOMPARE(shownTitles(w->DBGridEh1), QStringList({"日期", "单号", "金额", "备注"}));
    }

    // Titles are used as stored; field names match without their blanks; a row naming no column is
    // passed over and the rows after it still apply.
    void rowsApplyAsStored()
    {
        TestAccountSet set;
        addRows(set.db(), "gsdemo",
                {{"rq ", "日期  "}, {"nosuch", "无此列"}, {" dh", "单  号"}, {"je", "金额", "0"}, {"wldw", "客户"}});
        Tfrm_gsdemo* w = showDemo();
        QCOMPARE(shownTitles(w->DBGridEh1), QStringList({"日期  ", "单  号", "客户", "原bz"}));
        QVERIFY(w->DBGridEh1->isColumnHidden(w->DBGridEh1->columnIndex("je")));
    }

    // The book-stock summary draws the group over a shown column's title, not over a hidden one;
    // shown again through the dialog, the column gets its group again.
    void bookStockColumnsGetTheirGroup()
    {
        TestAccountSet set;
        // The window's own format is in a new account set: these rows take its place.
        set.db().exec("delete from xsgs where tbname = 'zmkchzb'");
        addRows(set.db(), "zmkchzb", {{"bh", "商品编号"}, {"qcsl", "数量"}, {"qcje", "金额", "0"}, {"qmjcje", "金额"}});
        Grid grid;
        for (const char* f : {"bh", "qcsl", "qcje", "qmjcje"})
            grid.addColumn(f, f);
        ApplyDisplayFormat("zmkchzb", &grid);
        QCOMPARE(grid.column("bh")->title, QString("商品编号"));
        QCOMPARE(grid.column("qcsl")->title, QString("期初结余|数量"));
        QCOMPARE(grid.column("qcje")->title, QString("金额"));
        QCOMPARE(grid.column("qmjcje")->title, QString("期末结存|金额"));
        QCOMPARE(DisplayFormatTitle("zmkcmxb", "srdj", "单价", true), QString("收入|单价"));
        QCOMPARE(DisplayFormatTitle("zmkcmxb", "jcje", "金额", false), QString("金额"));
        QCOMPARE(DisplayFormatTitle("cgdlb", "qcsl", "数量", true), QString("数量"));

        // Through the dialog: the window of the key is found by its class name.
        QCOMPARE(DisplayFormatWindowClass("zmkchzb"), QString("Tfrm_zmkchzb"));
        QCOMPARE(DisplayFormatWindowClass("kcqcd"), QString("Tfrm_kcqc"));
        QCOMPARE(DisplayFormatWindowClass("yfqcdlb"), QString("Tfrm_yfqclb"));
        QCOMPARE(DisplayFormatGrid("gsdemo"), nullptr);  // not made by asking
        addRows(set.db(), "gsdemo", {{"je", "金额", "0"}});
        Grid* g = showDemo()->DBGridEh1;
        QCOMPARE(DisplayFormatGrid("gsdemo"), g);
        QVERIFY(g->isColumnHidden(g->columnIndex("je")));
        withDialog("gsdemo", [&](Tfrm_xsgs* d) {
            Grid* dg = d->DBGridEh1;
            dg->model()->setData(dg->model()->index(0, dg->columnIndex("check")), Qt::Checked, Qt::CheckStateRole);
            d->ToolButton1Click();
        });
        QVERIFY(!g->isColumnHidden(g->columnIndex("je")));
    }

    // A row left is written at once; "退 出" drops only the row in hand.
    void leavingARowWritesItAndExitDropsTheRowInHand()
    {
        TestAccountSet set;
        addRows(set.db(), "gsdemo", {{"rq", "日期"}, {"dh", "单号"}, {"wldw", "供应商"}});
        withDialog("gsdemo", [&](Tfrm_xsgs* d) {
            Grid* g = d->DBGridEh1;
            QAbstractItemModel* m = g->model();
            QVERIFY(m->setData(m->index(0, g->columnIndex("caption")), "开单日期", Qt::EditRole));
            g->setCurrentIndex(m->index(1, 0));  // leaves the row
            QCOMPARE(set.db().scalar("select caption from xsgs where tbname = 'gsdemo' and bh = 'rq'").toString(),
                     QString("开单日期"));
            QVERIFY(m->setData(m->index(1, g->columnIndex("caption")), "编号", Qt::EditRole));
            d->ToolButton2Click();
        });
        QCOMPARE(set.db().scalar("select caption from xsgs where tbname = 'gsdemo' and bh = 'dh'").toString(), QString("单号"));
        withDialog("gsdemo", [&](Tfrm_xsgs* d) {
            QCOMPARE(d->ado_xsgs->str("caption"), QString("开单日期"));
            QCOMPARE(d->ado_xsgs->recordCount(), 3);
            d->ToolButton2Click();
        });
        Tfrm_gsdemo* w = showDemo();
        QCOMPARE(w->DBGridEh1->column("rq")->title, QString("开单日期"));
    }

    void registeredRowsGoIntoTheTemplate()
    {
        TestAccountSet set;
        RegisterDisplayFormat("gsdemo", {{"rq", "日期"}, {"dh", "单号"}});
        RegisterDisplayFormat("gsdemo", {{"rq", "日期"}, {"dh", "单号"}, {"je", "金额"}});  // the later list holds
        WriteRegisteredDisplayFormats(set.db());
        QStringList rows;
        QSqlQuery q = set.db().run("select id, bh, name, caption, \"check\" from xsgs where tbname = 'gsdemo' order by id");
        while (q.next())
            rows << QString("%1 %2 %3 %4 %5").arg(q.value(0).toInt()).arg(q.value(1).toString(), q.value(2).toString(),
                                                                          q.value(3).toString()).arg(q.value(4).toInt());
        QCOMPARE(rows, QStringList({"1 rq 日期 日期 1", "2 dh 单号 单号 1", "3 je 金额 金额 1"}));
    }
};

LC_TEST(DisplayFormatTest)
#include "DisplayFormatTest.moc"
