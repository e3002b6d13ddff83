#include "DataSource.h"
#include "Form.h"
#include "Grid.h"
#include "Query.h"
#include "TestRegistry.h"

#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A list window: a grid of documents whose columns are wider together than the window's own
// size, with a footer total wider than its column.
class ListForm : public Form {
public:
    explicit ListForm(int columns)
    {
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, dh text, je real)");
        db.exec("insert into t (dh, je) values ('CG2026120001', 935048982.3), ('CG2026120002', 935048982.29)");
        q.setDatabase(&db);
        source.setDataSet(&q);
        auto* layout = new QVBoxLayout(this);
        grid = new Grid(this);
        for (int i = 0; i < columns; ++i)
            grid->addColumn("dh", QString("单号%1").arg(i), 100);
        GridColumn& je = grid->addColumn("je", "金额", 40);
        je.displayFormat = "#,##0.00";
        je.footer = GridFooterKind::Sum;
        grid->setDataSource(&source);
        layout->addWidget(grid);
        setDesignSize(QSize(300, 200));
    }
    int shows = 0;
    Grid* grid;

protected:
    void FormShow() override
    {
        ++shows;
        q.open("select * from t order by id");  // filled when shown, as a list is
    }

private:
    QTemporaryDir dir;
    Database db;
    Query q;
    DataSource source;
};

QRect available(QWidget* w)
{
    return w->screen()->availableGeometry();
}
} // namespace

class FormTest : public QObject {
    Q_OBJECT
private slots:
    // A window opens at least at its own size and wide enough for its grid's columns and totals.
    void opensWideEnoughForItsColumns()
    {
        ListForm form(3);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.shows, 1);
        QCOMPARE(form.grid->shownFooterValue(3), QString("1,870,097,964.59"));
        QVERIFY(form.width() > 3 * 100 + form.grid->figureWidth("1,870,097,964.59"));
        QVERIFY(form.height() >= 200);
        QCOMPARE(form.grid->horizontalScrollBar()->maximum(), 0);  // nothing to scroll to
        QVERIFY(available(&form).contains(form.frameGeometry()) || form.frameGeometry().width() <= available(&form).width());
    }

    // Where the columns are wider than the screen, the window stops at the screen.
    void neverWiderThanTheScreen()
    {
        ListForm form(40);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.width() <= available(&form).width());
        QVERIFY(form.width() >= available(&form).width() - 40);
        QVERIFY(form.height() <= available(&form).height());
    }

    // The user may move and resize a window; it reopens where it was, as it was, every time.
    void reopensWhereItWas()
    {
        ListForm form(2);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect placed(available(&form).topLeft() + QPoint(23, 31), QSize(520, 260));
        form.setGeometry(placed);
        for (int i = 0; i < 3; ++i) {
            form.hide();
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QCOMPARE(form.geometry(), placed);
        }
        QCOMPARE(form.shows, 4);
    }
};

LC_TEST(FormTest)
#include "FormTest.moc"
