#include "DocumentListWindow.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Grid.h"
#include "MasterDemoData.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_spda.h"
#include "WindowRegistry.h"

#include <QScreen>

// Every list in one form, and the list and document windows opening wide enough for their grids.
namespace {
const QStringList lists{"Tfrm_cgddlb", "Tfrm_cgdlb", "Tfrm_cgthdlb", "Tfrm_qtfkdlb", "Tfrm_yfqclb"};

DocumentListWindow* listOf(const QString& className)
{
    return qobject_cast<DocumentListWindow*>(WindowRegistry::window(className));
}

// The width a window needs to show every column of its grid, as far as the screen allows.
int neededWidth(QWidget* window, Grid* grid)
{
    return std::min(grid->sizeHint().width(), window->screen()->availableGeometry().width() - 8);
}
} // namespace

class ListFormTest : public QObject {
    Q_OBJECT
private slots:
    // The tick and the audit flag are check boxes, "合计：" stands under the tick, the numbers are
    // counted and the amounts summed in the money picture, in every list.
    void everyListHasOneForm_data()
    {
        QTest::addColumn<QString>("list");
        for (const QString& name : lists)
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyListHasOneForm()
    {
        QFETCH(QString, list);
        TestAccountSet set;
        const QString kind = listOf(list)->config().kind;
        set.db().exec("insert into ywhz (dh, djlx, rq, zdr, sh, je) values ('X1', :k, '2026-12-01', '系统管理员', 1, 1234.5),"
                      " ('X2', :k, '2026-12-02', '系统管理员', 0, 88)",
                      {{"k", kind}});
        DocumentListWindow* w = listOf(list);
        w->reload();
        Grid* g = w->DBGridEh1;
        const GridColumn* tick = g->column("xz");
        QVERIFY(tick);
        QCOMPARE(g->columnIndex("xz"), 0);
        QCOMPARE(int(tick->kind), int(GridColumnKind::CheckBox));
        QCOMPARE(g->footerValue("xz"), QString("合计："));
        const GridColumn* audit = g->column("sh");
        QVERIFY(audit);
        QCOMPARE(int(audit->kind), int(GridColumnKind::CheckBox));
        QVERIFY(audit->readOnly);
        const QModelIndex audited = g->model()->index(0, g->columnIndex("sh"));
        QCOMPARE(g->model()->data(audited, Qt::DisplayRole).toString(), QString());
        QCOMPARE(g->model()->data(audited, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(g->footerValue("dh"), QString("2"));
        QCOMPARE(g->footerValue("je"), QString("1,322.50"));
        QCOMPARE(g->model()->data(g->model()->index(1, g->columnIndex("je"))).toString(), QString("88.00"));
        for (int i = 0; i < g->gridColumnCount(); ++i) {
            const GridColumn& c = g->columnAt(i);
            if (c.footer == GridFooterKind::Sum)
                QCOMPARE(c.displayFormat + " " + c.fieldName, "#,##0.00 " + c.fieldName);
        }
        // Only the tick can be changed in a list; the row is the selection.
        QVERIFY(g->model()->flags(g->model()->index(0, 0)) & Qt::ItemIsUserCheckable);
        QVERIFY(!(g->model()->flags(audited) & Qt::ItemIsUserCheckable));
        QCOMPARE(g->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    // The goods list shows its sale prices as the documents show theirs.
    void goodsPricesInTheMoneyFormat()
    {
        TestAccountSet set;
        set.db().exec("insert into spda (bh, spmc, xsdj) values ('A1', '机油', 88), ('A2', '滤芯', 45)");
        LoadSystemSettings();
        auto* goods = WindowRegistry::instance<Tfrm_spda>();
        QString format, shown;
        ModalDriver driver([&](QDialog*) {
            Grid* g = goods->DBGridEh2;
            format = g->column("xsdj")->displayFormat;
            shown = g->model()->data(g->model()->index(0, g->columnIndex("xsdj"))).toString();
            return 0;
        });
        goods->showAsPicker();
        QCOMPARE(driver.shown(), QStringList{"Tfrm_spda"});
        QCOMPARE(format, G.MoneyFormat);
        QCOMPARE(shown, QString("￥88.00"));
    }

    // A list or document window opens wide enough for its grid's columns and footer totals, as
    // far as the screen goes, and reopens where it was.
    void windowsOpenWideEnoughAndStay_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString& name : lists)
            QTest::newRow(qPrintable(name)) << name;
        for (const char* name : {"Tfrm_cgdd", "Tfrm_cgd", "Tfrm_cgthd"})
            QTest::newRow(name) << QString(name);
    }
    void windowsOpenWideEnoughAndStay()
    {
        QFETCH(QString, window);
        TestAccountSet set;
        MasterDemoData::fill(set.db());
        LoadSystemSettings();
        auto* form = qobject_cast<Form*>(WindowRegistry::window(window));
        QVERIFY(form);
        Grid* grid = form->findChild<Grid*>("DBGridEh1");
        QVERIFY(grid);
        if (auto* document = qobject_cast<DocumentWindow*>(form))
            document->ToolButton1Click();  // a new document, as the list starts one
        QList<QRect> seen;
        ModalDriver driver([&](QDialog* d) {
            const QRect screen = d->screen()->availableGeometry();
            seen << d->geometry();
            [&] {
                QVERIFY(d->width() >= form->designSize().boundedTo(screen.size() - QSize(8, 32)).width());
                QVERIFY2(d->width() >= neededWidth(d, grid), qPrintable(QString("%1 < %2").arg(d->width()).arg(neededWidth(d, grid))));
                QVERIFY(d->width() <= screen.width());
            }();
            if (seen.size() == 1)
                d->move(d->pos() + QPoint(-2, 3));  // the user moves it (staying on the screen)
            return 0;
        });
        form->showModal();
        const QRect moved = seen.at(0).translated(-2, 3);
        form->showModal();
        form->showModal();
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.at(1), moved);
        QCOMPARE(seen.at(2), moved);
    }
};

LC_TEST(ListFormTest)
#include "ListFormTest.moc"
