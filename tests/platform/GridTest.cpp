#include "DataSource.h"
#include "DisplayFormats.h"
#include "FocusFrame.h"
#include "Grid.h"
#include "GridDelegate.h"
#include "GridFooter.h"
#include "GridHeader.h"
#include "DemoRows.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// Lines of a document in a small table, a grid over them like a document window's.
struct Lines {
    Lines()
    {
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, xz integer, bh text, mc text, dw text, sl integer, je real, ck text)");
        db.exec("create table ck (bh text, mc text)");
        db.exec("insert into ck values ('C1', '一号库'), ('C2', '二号库')");
        db.exec("insert into t (xz, bh, mc, dw, sl, je, ck) values (0, 'A1', '机油', '桶', 2, 100.5, 'C1'),"
                " (1, 'B2', '滤芯', '个', 3, 1234.25, 'C2'), (0, 'C3', '刹车片', '副', 1, 0.25, 'C1')");
        q.setDatabase(&db);
        q.open("select * from t order by id");
        stores.setDatabase(&db);
        stores.open("select * from ck order by bh");
        source.setDataSet(&q);
        grid.resize(700, 300);
        GridColumn& xz = grid.addColumn("xz", "选择", 40);
        xz.kind = GridColumnKind::CheckBox;
        xz.footer = GridFooterKind::Text;
        xz.footerText = "合计：";
        GridColumn& bh = grid.addColumn("bh", "编号", 80);
        bh.ellipsis = true;
        bh.footer = GridFooterKind::Count;
        grid.addColumn("mc", "商品名称", 120).readOnly = true;
        GridColumn& dw = grid.addColumn("dw", "单位", 50);
        dw.kind = GridColumnKind::PickList;
        dw.pickList = QStringList{"个", "桶", "副", "箱"};
        GridColumn& sl = grid.addColumn("sl", "数量|基本", 60);
        sl.footer = GridFooterKind::Sum;
        GridColumn& je = grid.addColumn("je", "数量|金额", 90);
        je.displayFormat = "#,##0.00";
        je.footer = GridFooterKind::Sum;
        GridColumn& ck = grid.addColumn("ck", "仓库", 80);
        ck.kind = GridColumnKind::Lookup;
        ck.lookupDataSet = &stores;
        ck.lookupKeyField = "bh";
        ck.lookupResultField = "mc";
        grid.setDataSource(&source);
        grid.applyColumns();
    }
    QModelIndex index(int row, const QString& field) { return grid.model()->index(row, grid.columnIndex(field)); }

    QTemporaryDir dir;
    Database db;
    Query q;
    Query stores;
    DataSource source;
    Grid grid;
};

// The editor the grid has open (a closed one may linger until it is deleted).
template <class T>
T* openEditor(Grid& grid)
{
    for (T* w : grid.viewport()->findChildren<T*>())
        if (w->isVisible())
            return w;
    return nullptr;
}

QColor pixel(QWidget* w, const QPoint& p)
{
    return w->grab().toImage().pixelColor(p * w->devicePixelRatioF());
}
} // namespace

class GridTest : public QObject {
    Q_OBJECT
private slots:
    void footerShowsTextCountAndSumsAndFollowsChanges()
    {
        Lines l;
        QCOMPARE(l.grid.footerValue("xz"), QString("合计："));
        QCOMPARE(l.grid.footerValue("bh"), QString("3"));
        QCOMPARE(l.grid.footerValue("sl"), QString("6"));
        QCOMPARE(l.grid.footerValue("je"), QString("1,335.00"));
        QCOMPARE(l.grid.footerValue("mc"), QString());

        l.q.setRow(1);
        l.q.setValue("je", 1000.0);
        QCOMPARE(l.grid.footerValue("je"), QString("1,100.75"));
        l.q.append();
        l.q.setValue("je", "9.9");  // typed text counts as its number
        QCOMPARE(l.grid.footerValue("bh"), QString("4"));
        QCOMPARE(l.grid.footerValue("je"), QString("1,110.65"));
        l.q.remove();
        l.q.first();
        l.q.remove();
        QCOMPARE(l.grid.footerValue("bh"), QString("2"));
        QCOMPARE(l.grid.footerValue("je"), QString("1,000.25"));
        QCOMPARE(l.grid.fieldSum("sl"), 4.0);
    }

    void coloursOfRowsAndFooter()
    {
        Lines l;
        l.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l.grid));
        QAbstractItemModel* m = l.grid.model();
        QCOMPARE(m->data(m->index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(0xF6, 0xF6, 0xFF));  // record 1
        QCOMPARE(m->data(m->index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        auto* footer = l.grid.findChild<GridFooter*>();
        QVERIFY(footer && footer->isVisible());
        QVERIFY(footer->geometry().top() >= l.grid.viewport()->geometry().bottom());
        // The titles keep their place above the rows.
        QHeaderView* header = l.grid.horizontalHeader();
        QVERIFY(header->isVisible() && header->height() > 0);
        QVERIFY(header->geometry().top() >= 0);
        QCOMPARE(l.grid.viewport()->geometry().top(), header->geometry().bottom() + 1);
        QCOMPARE(header->height(), header->sizeHint().height());
        const int x = l.grid.horizontalHeader()->sectionViewportPosition(2) + 10;
        QCOMPARE(pixel(footer, QPoint(x, footer->height() / 2)), QColor(0xFD, 0xEE, 0xD0));
    }

    void twoLevelTitlesShareTheirUpperPart()
    {
        Lines l;
        auto* header = qobject_cast<GridHeader*>(l.grid.horizontalHeader());
        QVERIFY(header);
        QCOMPARE(header->spanOf(l.grid.columnIndex("sl")), qMakePair(4, 5));
        QCOMPARE(header->spanOf(l.grid.columnIndex("je")), qMakePair(4, 5));
        QCOMPARE(header->spanOf(l.grid.columnIndex("mc")), qMakePair(2, 2));
        QCOMPARE(GridHeader::upperTitle("数量|金额"), QString("数量"));
        QCOMPARE(GridHeader::lowerTitle("数量|金额"), QString("金额"));
        const int twoLevels = header->sizeHint().height();
        l.grid.column("sl")->title = "数量";
        l.grid.column("je")->title = "金额";
        l.grid.applyColumns();
        QVERIFY(header->sizeHint().height() < twoLevels);
        // A hidden column in the middle of a group does not split it.
        l.grid.column("sl")->title = "期末|数量";
        l.grid.column("je")->title = "期末|金额";
        l.grid.column("dw")->title = "期末|单位";
        l.grid.column("sl")->visible = false;
        l.grid.applyColumns();
        QCOMPARE(header->spanOf(l.grid.columnIndex("je")), qMakePair(3, 5));
    }

    void editsWriteTheFieldAndReport()
    {
        Lines l;
        QSignalSpy edited(&l.grid, &Grid::cellEdited);
        QAbstractItemModel* m = l.grid.model();
        QVERIFY(m->setData(l.index(1, "sl"), "7", Qt::EditRole));
        QCOMPARE(l.q.valueAt(1, l.q.fieldIndex("sl")), QVariant(qint64(7)));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toInt(), 1);
        QCOMPARE(edited.at(0).at(1).toString(), QString("sl"));
        QCOMPARE(l.grid.footerValue("sl"), QString("10"));

        QVERIFY(!m->setData(l.index(1, "sl"), "七", Qt::EditRole));   // not a number
        QVERIFY(!m->setData(l.index(1, "mc"), "改名", Qt::EditRole));  // read-only column
        QVERIFY(!(m->flags(l.index(1, "mc")) & Qt::ItemIsEditable));
        QCOMPARE(l.q.str("mc"), QString("滤芯"));

        // Leaving a cell as it was does not change the row.
        l.q.cancelBatch();
        QVERIFY(m->setData(l.index(0, "bh"), "A1", Qt::EditRole));
        QVERIFY(!l.q.hasPendingChanges());

        l.grid.setGridReadOnly(true);
        QVERIFY(!m->setData(l.index(0, "bh"), "X", Qt::EditRole));
        QVERIFY(!m->setData(l.index(0, "xz"), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(!(m->flags(l.index(0, "xz")) & Qt::ItemIsUserCheckable));
    }

    // The window's check reads a typed text before it is stored: a refused text leaves the cell
    // as it stood and reports no edit; an accepted one is stored as before.
    void textCheckBeforeTheStore()
    {
        Lines l;
        QStringList checked;
        l.grid.setTextCheck([&](int row, const QString& field, const QString& text) {
            checked << QStringLiteral("%1/%2/%3").arg(row).arg(field, text);
            return text.size() < 5;
        });
        QSignalSpy edited(&l.grid, &Grid::cellEdited);
        QAbstractItemModel* m = l.grid.model();
        const QVariant stood = l.q.valueAt(1, l.q.fieldIndex("sl"));
        QVERIFY(!m->setData(l.index(1, "sl"), "6901234567890", Qt::EditRole));
        QCOMPARE(l.q.valueAt(1, l.q.fieldIndex("sl")), stood);
        QCOMPARE(edited.count(), 0);
        QVERIFY(!l.q.hasPendingChanges());
        QVERIFY(m->setData(l.index(1, "sl"), "8", Qt::EditRole));
        QCOMPARE(l.q.valueAt(1, l.q.fieldIndex("sl")), QVariant(qint64(8)));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(checked, QStringList({"1/sl/6901234567890", "1/sl/8"}));
    }

    void checkBoxToggledByClickAndSpace()
    {
        Lines l;
        l.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l.grid));
        const QRect cell = l.grid.visualRect(l.index(0, "xz"));
        QTest::mouseClick(l.grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(l.q.valueAt(0, l.q.fieldIndex("xz")), QVariant(1));
        QCOMPARE(l.grid.model()->data(l.index(0, "xz"), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(l.grid.model()->data(l.index(0, "xz"), Qt::DisplayRole).toString(), QString());
        l.grid.setCurrentIndex(l.index(1, "xz"));
        QTest::keyClick(&l.grid, Qt::Key_Space);
        QCOMPARE(l.q.valueAt(1, l.q.fieldIndex("xz")), QVariant(0));
    }

    void lookupAndPickListColumns()
    {
        Lines l;
        QCOMPARE(l.grid.model()->data(l.index(1, "ck")).toString(), QString("二号库"));
        l.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l.grid));

        l.grid.setCurrentIndex(l.index(1, "ck"));
        l.grid.edit(l.index(1, "ck"));
        auto* combo = openEditor<QComboBox>(l.grid);
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QString("二号库"));
        combo->setCurrentIndex(combo->findText("一号库"));
        l.grid.commitEdit();
        QCOMPARE(l.q.valueAt(1, l.q.fieldIndex("ck")).toString(), QString("C1"));  // the key is stored
        QCOMPARE(l.grid.model()->data(l.index(1, "ck")).toString(), QString("一号库"));
        // A renamed store shows its new name once the columns are applied again.
        l.stores.setRow(0);
        l.stores.setValue("mc", "总库");
        l.grid.applyColumns();
        QCOMPARE(l.grid.model()->data(l.index(1, "ck")).toString(), QString("总库"));

        l.grid.setCurrentIndex(l.index(0, "dw"));
        l.grid.edit(l.index(0, "dw"));
        combo = openEditor<QComboBox>(l.grid);
        QVERIFY(combo && combo->isEditable());
        QCOMPARE(combo->count(), 4);
        combo->setCurrentText("瓶");  // a text outside the list is allowed
        l.grid.commitEdit();
        QCOMPARE(l.q.valueAt(0, l.q.fieldIndex("dw")).toString(), QString("瓶"));
    }

    // Ctrl+V writes the clipboard's first line into the current cell through the checks a typed
    // text passes; a read-only cell or grid takes nothing. A list-only pick list takes its items
    // (blanks around them aside) and refuses any other text, typed or pasted.
    void pasteAndListOnlyPickList_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("readOnlyGrid");
        QTest::addColumn<QString>("stored");
        QTest::newRow("number") << "sl" << "7\nignored" << false << "7";
        QTest::newRow("refused by the check") << "sl" << "-5" << false << "2";
        QTest::newRow("no number") << "sl" << "1e300x" << false << "2";
        QTest::newRow("read-only column") << "mc" << "别的" << false << "机油";
        QTest::newRow("read-only grid") << "sl" << "7" << true << "2";
        QTest::newRow("list item with a blank") << "dw" << "箱 " << false << "箱";
        QTest::newRow("text outside the list") << "dw" << "瓶" << false << "桶";
    }
    void pasteAndListOnlyPickList()
    {
        QFETCH(QString, field);
        QFETCH(QString, clipboard);
        QFETCH(bool, readOnlyGrid);
        QFETCH(QString, stored);
        Lines l;
        l.grid.column("dw")->pickListOnly = true;
        l.grid.setTextCheck([](int, const QString& f, const QString& text) {
            return f != QLatin1String("sl") || !text.trimmed().startsWith(QLatin1Char('-'));
        });
        l.grid.setGridReadOnly(readOnlyGrid);
        l.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l.grid));
        l.grid.setCurrentIndex(l.index(0, field));
        QGuiApplication::clipboard()->setText(clipboard);
        QTest::keyClick(&l.grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Query::valueToString(l.q.valueAt(0, l.q.fieldIndex(field))), stored);

        if (field == "dw") {
            l.grid.setCurrentIndex(l.index(0, "dw"));
            l.grid.edit(l.index(0, "dw"));
            auto* combo = openEditor<QComboBox>(l.grid);
            QVERIFY(combo && !combo->isEditable());
        }
    }

    void enterMovesRightAndAsksForANewLine()
    {
        Lines l;
        l.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l.grid));
        l.grid.column("dw")->visible = false;
        l.grid.applyColumns();
        QSignalSpy newLine(&l.grid, &Grid::newLineRequested);
        l.grid.setCurrentIndex(l.index(0, "mc"));
        QTest::keyClick(&l.grid, Qt::Key_Return);
        QCOMPARE(l.grid.currentIndex().column(), l.grid.columnIndex("sl"));  // past the hidden column

        // Enter in an editor writes the cell, then moves on.
        l.grid.edit(l.index(0, "sl"));
        auto* editor = openEditor<QLineEdit>(l.grid);
        QVERIFY(editor);
        editor->setText("5");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(l.grid.currentIndex().column(), l.grid.columnIndex("je"));
        QCOMPARE(l.q.valueAt(0, l.q.fieldIndex("sl")), QVariant(qint64(5)));

        // The last column asks for a new line; the window appends one and the first column gets the cursor.
        connect(&l.grid, &Grid::newLineRequested, &l.q, [&l] { l.q.append(); });
        l.grid.setCurrentIndex(l.index(0, "ck"));
        QTest::keyClick(&l.grid, Qt::Key_Enter);
        QCOMPARE(newLine.count(), 1);
        QCOMPARE(newLine.at(0).at(0).toInt(), 0);
        QCOMPARE(l.q.recordCount(), 4);
        QCOMPARE(l.grid.currentIndex(), l.index(3, "xz"));

        // A hook that takes the key stops the move.
        QStringList seen;
        l.grid.setEnterHook([&](int row, const QString& field) {
            seen << QString("%1:%2").arg(row).arg(field);
            return field == "bh";
        });
        l.grid.setCurrentIndex(l.index(2, "bh"));
        QTest::keyClick(&l.grid, Qt::Key_Return);
        QCOMPARE(l.grid.currentIndex(), l.index(2, "bh"));
        QCOMPARE(seen, QStringList{"2:bh"});
    }

    // A grid that is only looked at leaves Enter to its window's default button.
    void readOnlyGridLeavesEnterToTheWindow()
    {
        QDialog dialog;  // made first: the grid leaves it before it goes
        Lines l;
        auto* print = new QPushButton("打印", &dialog);
        print->setDefault(true);
        l.grid.setParent(&dialog);
        l.grid.setGridReadOnly(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy clicked(print, &QPushButton::clicked);
        QSignalSpy newLine(&l.grid, &Grid::newLineRequested);
        l.grid.setCurrentIndex(l.index(0, "ck"));
        QTest::keyClick(&l.grid, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(newLine.count(), 0);
        QCOMPARE(l.grid.currentIndex(), l.index(0, "ck"));
    }

    // A character typed where no cell opens for it leaves the current row where it is: a list's
    // 删除 and 修改 act on the row the clerk chose, not on one a stray key jumped to.
    void typedCharacterKeepsTheCurrentRow_data()
    {
        QTest::addColumn<bool>("readOnlyGrid");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");  // what the cell of a later row starts with
        QTest::newRow("grid only looked at, a letter") << true << "bh" << "C";
        QTest::newRow("grid only looked at, a figure") << true << "je" << "1";
        QTest::newRow("column only looked at") << false << "mc" << "刹";
    }
    void typedCharacterKeepsTheCurrentRow()
    {
        QFETCH(bool, readOnlyGrid);
        QFETCH(QString, field);
        QFETCH(QString, text);
        Lines l;
        l.grid.setGridReadOnly(readOnlyGrid);
        l.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l.grid));
        l.grid.setCurrentIndex(l.index(0, field));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&l.grid, &press);
        QCOMPARE(l.grid.currentIndex(), l.index(0, field));
        QCOMPARE(l.q.row(), 0);
        QVERIFY(!openEditor<QLineEdit>(l.grid));
    }

    void ellipsisButtonWritesTheTextAndReports()
    {
        Lines l;
        l.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l.grid));
        QSignalSpy pressed(&l.grid, &Grid::ellipsisClicked);
        l.grid.setCurrentIndex(l.index(2, "bh"));
        l.grid.edit(l.index(2, "bh"));
        auto* edit = openEditor<QLineEdit>(l.grid);
        auto* button = openEditor<QToolButton>(l.grid);
        QVERIFY(edit && button);
        edit->setText("C9");
        button->click();
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.at(0).at(0).toInt(), 2);
        QCOMPARE(pressed.at(0).at(1).toString(), QString("bh"));
        QCOMPARE(l.q.valueAt(2, l.q.fieldIndex("bh")).toString(), QString("C9"));
    }

    void gridAndDataSetKeepOneCurrentRow()
    {
        Lines l;
        l.q.setRow(2);
        QCOMPARE(l.grid.currentIndex().row(), 2);
        l.grid.setCurrentIndex(l.index(1, "bh"));
        QCOMPARE(l.q.row(), 1);
        QSignalSpy clicked(&l.grid, &Grid::rowDoubleClicked);
        emit l.grid.doubleClicked(l.index(2, "mc"));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 2);
        // Reopening keeps the columns' widths and visibility as set.
        l.grid.column("mc")->visible = false;
        l.grid.applyColumns();
        l.grid.horizontalHeader()->resizeSection(1, 133);
        l.q.open("select * from t order by id");
        QVERIFY(l.grid.isColumnHidden(2));
        QCOMPARE(l.grid.columnWidth(1), 133);
    }

    // The current cell is framed wherever it stands; an editable grid selects the cell alone, a
    // grid that is only looked at selects the row and keeps the current cell in its own colours.
    void currentCellAlwaysShows_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("line grid") << false;
        QTest::newRow("list") << true;
    }
    void currentCellAlwaysShows()
    {
        QFETCH(bool, readOnly);
        Lines l;
        l.grid.setGridReadOnly(readOnly);
        l.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l.grid));
        l.grid.setCurrentIndex(l.index(1, "mc"));
        QItemSelectionModel* selection = l.grid.selectionModel();
        QVERIFY(selection->isSelected(l.index(1, "mc")));
        QCOMPARE(selection->isSelected(l.index(1, "bh")), readOnly);

        const QImage image = l.grid.viewport()->grab().toImage();
        const auto at = [&](const QString& field, int dx, int dy) {
            const QRect r = l.grid.visualRect(l.index(1, field));
            return image.pixelColor(QPoint(dx < 0 ? r.right() + 1 + dx : r.left() + dx, r.top() + dy) * image.devicePixelRatio());
        };
        const int middle = l.grid.visualRect(l.index(1, "mc")).height() / 2;
        for (const QPoint& edge : {QPoint(0, middle), QPoint(1, middle), QPoint(-2, middle), QPoint(20, 0), QPoint(20, 1)})
            QCOMPARE(at("mc", edge.x(), edge.y()), FocusFrame::colour());
        QVERIFY(at("bh", 1, middle) != FocusFrame::colour());
        QVERIFY(at("dw", 1, middle) != FocusFrame::colour());
        // Inside the frame, away from the text: the row's highlight is not over the current cell.
        const QColor inside = at("mc", -6, 4);
        const QColor highlight = l.grid.palette().color(l.grid.isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
        if (readOnly) {
            QCOMPARE(inside, QColor(Qt::white));  // row 2's own colour
            QCOMPARE(at("dw", -6, 4), highlight);
        } else {
            QCOMPARE(inside, highlight);
            QCOMPARE(at("dw", -6, 4), QColor(Qt::white));
        }

        // It moves with the cursor.
        l.grid.setCurrentIndex(l.index(2, "dw"));
        const QImage moved = l.grid.viewport()->grab().toImage();
        const QRect was = l.grid.visualRect(l.index(1, "mc"));
        const QRect now = l.grid.visualRect(l.index(2, "dw"));
        QVERIFY(moved.pixelColor(QPoint(was.left(), was.center().y()) * moved.devicePixelRatio()) != FocusFrame::colour());
        QCOMPARE(moved.pixelColor(QPoint(now.left(), now.center().y()) * moved.devicePixelRatio()), FocusFrame::colour());
    }

    // A figure never shows a part of its digits: its column grows to its widest figure and footer
    // total when filled, the width set for the column stays the least, and a column the user
    // narrows below its figures shows "###".
    void figuresAreNeverCut()
    {
        QTemporaryDir dir;
        Database db;
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, dh text, je real, sl integer)");
        db.exec("insert into t (dh, je, sl) values ('D1', 1870000000.09, 3), ('D2', 97964.0, -1200000), ('D3', 0.5, 7)");
        Query q(&db);
        q.open("select * from t order by id");
        DataSource source(&q);
        Grid grid;
        grid.resize(600, 200);
        grid.addColumn("dh", "单号", 30).footer = GridFooterKind::Count;
        GridColumn& je = grid.addColumn("je", "金额", 40);
        je.displayFormat = "#,##0.00";
        je.footer = GridFooterKind::Sum;
        grid.addColumn("sl", "数量", 20);
        grid.addColumn("id", "序号", 150);
        grid.setDataSource(&source);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        const int total = grid.columnIndex("je"), count = grid.columnIndex("dh"), quantity = grid.columnIndex("sl");
        QCOMPARE(grid.footerValue(total), QString("1,870,097,964.59"));
        QVERIFY(grid.columnWidth(total) >= grid.figureWidth("1,870,097,964.59"));
        QCOMPARE(grid.shownFooterValue(total), QString("1,870,097,964.59"));
        QCOMPARE(grid.shownText(0, total), QString("1,870,000,000.09"));
        QVERIFY(grid.columnWidth(quantity) >= grid.figureWidth("-1200000"));  // the most negative figure
        QCOMPARE(grid.shownText(1, quantity), QString("-1200000"));
        QCOMPARE(grid.columnWidth(count), 30);                                 // "3" fits in the width set
        QCOMPARE(grid.columnWidth(grid.columnIndex("id")), 150);               // never narrowed
        QCOMPARE(grid.column("je")->width, 40);                                // the window's width stays the least
        // As painted: the cell's rectangle is its column less the grid line.
        struct Painted : GridDelegate {
            using GridDelegate::GridDelegate;
            QString text(Grid& g, int row, int column) const
            {
                QStyleOptionViewItem option;
                option.rect = QRect(0, 0, g.columnWidth(column) - 1, 20);
                initStyleOption(&option, g.model()->index(row, column));
                return option.text;
            }
        };
        const Painted painted(&grid);
        QCOMPARE(grid.columnWidth(total), grid.figureWidth("1,870,000,000.09"));
        QCOMPARE(painted.text(grid, 0, total), QString("1,870,000,000.09"));
        QCOMPARE(painted.text(grid, 1, quantity), QString("-1200000"));

        // The user narrows the column: the figures that no longer fit read "###", the rest stand.
        grid.horizontalHeader()->resizeSection(total, grid.figureWidth("97,964.00"));
        QCOMPARE(grid.shownFooterValue(total), QString("###"));
        QCOMPARE(grid.shownText(0, total), QString("###"));
        QCOMPARE(grid.shownText(1, total), QString("97,964.00"));
        QCOMPARE(grid.footerValue(total), QString("1,870,097,964.59"));  // the value itself is whole
        grid.grab();

        // Filled again, it grows again; a footer that grows with an edit widens its column too.
        q.open("select * from t order by id");
        QCOMPARE(grid.shownFooterValue(total), QString("1,870,097,964.59"));
        q.setRow(2);
        q.setValue("je", 98000000000.0);
        QTRY_COMPARE(grid.shownFooterValue(total), QString("99,870,097,964.09"));
        QCOMPARE(grid.shownText(2, total), QString("98,000,000,000.00"));

        // The grid asks for the width of every visible column.
        int columns = 0;
        for (int i = 0; i < grid.gridColumnCount(); ++i)
            columns += grid.columnWidth(i);
        QVERIFY(grid.sizeHint().width() > columns);
    }

    // A list of 100,000 rows opens, sums its footer and paints at once.
    // Figures stand right whatever their column says of them; a date column shows the dates stored
    // with or without a time in its picture, and anything else as it stands; a column without a
    // picture of its own takes the program's default for its field.
    void figuresDatesAndDefaultPictures_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("right");
        QTest::newRow("a whole number") << QVariant(24) << "" << "sl" << "24" << true;
        QTest::newRow("a fraction") << QVariant(2.5) << "" << "gs" << "2.5" << true;
        QTest::newRow("a code") << QVariant("0012") << "" << "bh" << "0012" << false;
        QTest::newRow("a price by default") << QVariant(28) << "" << "dj" << "28.00" << true;
        QTest::newRow("a price stored as text") << QVariant("298") << "" << "dj" << "298.00" << true;
        QTest::newRow("a date") << QVariant("2026-12-06") << "yyyy-MM-dd" << "jsrq" << "2026-12-06" << false;
        QTest::newRow("a date and time") << QVariant("2026-12-06 10:00") << "yyyy-MM-dd" << "jsrq" << "2026-12-06" << false;
        QTest::newRow("with seconds") << QVariant("2026-12-06 10:00:59") << "yyyy-MM-dd" << "jsrq" << "2026-12-06" << false;
        QTest::newRow("a QDate") << QVariant(QDate(2026, 1, 2)) << "yyyy-MM-dd" << "jsrq" << "2026-01-02" << false;
        QTest::newRow("no date") << QVariant() << "yyyy-MM-dd" << "jsrq" << "" << false;
        QTest::newRow("no date but text") << QVariant("未结算") << "yyyy-MM-dd" << "jsrq" << "未结算" << false;
    }
    void figuresDatesAndDefaultPictures()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, dateFormat);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QFETCH(bool, right);
        QTemporaryDir dir;
        Database db;
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        Query q(&db);
        q.open(QString("select 1 as %1").arg(field));
        q.setValueAt(0, 0, value);
        DataSource source(&q);
        Grid g;
        GridColumn& c = g.addColumn(field, "值", 60);
        c.dateFormat = dateFormat;
        g.setDataSource(&source);
        QueryModel::setDefaultPicture([](const QString& f) { return f == "dj" ? QString("#,##0.00") : QString(); });
        const QModelIndex cell = g.model()->index(0, 0);
        const QString text = cell.data(Qt::DisplayRole).toString();
        const int side = cell.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
        g.fitColumns();
        const int width = g.columnWidth(0);
        QueryModel::setDefaultPicture(DefaultFieldPicture);  // as the program sets it
        QCOMPARE(text, shown);
        QCOMPARE(side, int(right ? Qt::AlignRight : Qt::AlignLeft));
        QVERIFY(width >= g.figureWidth(text));
    }

    // A text shows whole where the grid has room: the room the columns leave goes to the text
    // columns whose widest text is cut, each up to the width it needs (in proportion when the room
    // is short), and the rest to the column that takes the room. A width the user drags stays; the
    // room given is not asked for, so a window fitted to its grid does not grow with it.
    void textsTakeTheRoomToSpare()
    {
        QTemporaryDir dir;
        Database db;
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, dh text, mc text, bz text, je real)");
        db.exec("insert into t (dh, mc, bz, je) values ('D1', '长城汽车股份有限公司保定分公司', '短', 1.5),"
                " ('D2', '甲', '客户自带配件，不保修，请注意', 12345.5)");
        Query q;
        q.setDatabase(&db);
        q.open("select * from t order by id");
        DataSource source(&q);
        Grid grid;
        grid.resize(900, 200);
        grid.addColumn("dh", "单号", 50);
        grid.addColumn("mc", "单位名称", 60);
        grid.addColumn("bz", "备注", 60);
        grid.addColumn("je", "金额", 80).displayFormat = "#,##0.00";
        grid.setDataSource(&source);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int dh = grid.columnIndex("dh"), mc = grid.columnIndex("mc"), bz = grid.columnIndex("bz");
        const int name = grid.figureWidth("长城汽车股份有限公司保定分公司");
        const int remark = grid.figureWidth("客户自带配件，不保修，请注意");
        const auto columns = [&] {
            int sum = 0;
            for (int i = 0; i < grid.gridColumnCount(); ++i)
                sum += grid.columnWidth(i);
            return sum;
        };
        QTRY_COMPARE(grid.columnWidth(mc), name);
        QCOMPARE(grid.columnWidth(bz), remark);
        QCOMPARE(grid.columnWidth(dh), 50);  // its texts fit
        QCOMPARE(grid.column("mc")->width, 60);  // the column's own width stays
        const int asked = grid.sizeHint().width();

        // Short of room: shared in proportion, and nothing beyond the grid.
        const int je = grid.columnIndex("je");
        grid.resize(grid.width() - grid.viewport()->width() + 50 + name + 60 + grid.columnWidth(je), 200);
        QTRY_VERIFY(grid.columnWidth(mc) < name);
        QVERIFY(grid.columnWidth(mc) > 60 && grid.columnWidth(bz) > 60);
        QVERIFY(columns() <= grid.viewport()->width());
        QVERIFY(qAbs((grid.columnWidth(mc) - 60) * (remark - 60) - (grid.columnWidth(bz) - 60) * (name - 60))
                <= name + remark);
        QCOMPARE(grid.sizeHint().width(), asked);

        // A column that takes the room takes the rest; one the user drags keeps its width.
        grid.column("dh")->takesRoom = true;
        grid.resize(1200, 200);
        QTRY_COMPARE(columns(), grid.viewport()->width());
        QCOMPARE(grid.columnWidth(mc), name);
        grid.horizontalHeader()->resizeSection(bz, 70);
        QTRY_COMPARE(columns(), grid.viewport()->width());
        QCOMPARE(grid.columnWidth(bz), 70);
        QCOMPARE(grid.sizeHint().width(), asked + 70 - 60);
    }

    // A result of a hundred thousand rows is measured in parts at once: its columns take the widths
    // that its telling rows alone give (the widest figures, and of texts of one weight the first
    // ones found), wherever in the result those rows lie.
    void largeResultsMeasuredAsOne_data()
    {
        QTest::addColumn<QList<int>>("narrow");
        QTest::addColumn<int>("wide");
        QTest::addColumn<bool>("wideShown");
        QTest::newRow("the first texts narrow") << QList<int>{10, 20, 30, 40} << 95000 << false;
        QTest::newRow("a wide text first") << QList<int>{60000, 70000, 80000, 99000} << 5 << true;
        QTest::newRow("across the parts") << QList<int>{30000, 52000, 75000, 99990} << 99995 << false;
    }
    void largeResultsMeasuredAsOne()
    {
        QFETCH(QList<int>, narrow);
        QFETCH(int, wide);
        QFETCH(bool, wideShown);
        QTemporaryDir dir;
        Database db;
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, dh text, bz text, rq text, je real)");
        db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000)"
                " insert into t (id, dh, bz, rq, je) select i, 'D' || i, 'x', null, 1 from n");
        db.exec("update t set rq = '2026-03-01' where id = 70001");
        db.exec("update t set je = 123456789.5 where id = 90000");
        db.exec("update t set je = -98765.25 where id = 30000");
        const QString narrowText(20, QLatin1Char('i'));
        const QString wideText(20, QLatin1Char('W'));
        QList<int> telling{1, 70001, 90000, 30000, wide};
        for (int id : narrow) {
            db.exec("update t set bz = :bz where id = :id", {{"bz", narrowText}, {"id", id}});
            telling << id;
        }
        db.exec("update t set bz = :bz where id = :id", {{"bz", wideText}, {"id", wide}});
        QStringList ids;
        for (int id : telling)
            ids << QString::number(id);

        const auto widths = [&](const QString& sql, Grid& grid) {
            Query q;
            q.setDatabase(&db);
            q.open(sql);
            DataSource source(&q);
            grid.resize(1400, 300);
            grid.addColumn("dh", "单号", 30);
            grid.addColumn("bz", "备注", 30);
            grid.addColumn("rq", "日期", 30).dateFormat = "yyyy-MM-dd";
            grid.addColumn("je", "金额", 30).displayFormat = "#,##0.00";
            grid.setDataSource(&source);
            grid.show();
            QTest::qWaitForWindowExposed(&grid);
            grid.fitPendingColumns();
            QList<int> result;
            for (const char* column : {"bz", "rq", "je"})
                result << grid.columnWidth(grid.columnIndex(column));
            grid.setDataSource(nullptr);
            return result;
        };
        Grid large, few;
        const QList<int> measured = widths("select * from t order by id", large);
        const QList<int> expected =
            widths(QStringLiteral("select * from t where id in (%1) order by id").arg(ids.join(", ")), few);
        QCOMPARE(measured, expected);
        QCOMPARE(measured.at(0) >= large.figureWidth(wideText), wideShown);
        QVERIFY(measured.at(1) >= large.figureWidth("2026-03-01"));
        QVERIFY(measured.at(2) >= large.figureWidth("123,456,789.50"));
    }

    // After a large result, a small one (or none) is shown with the row numbers as before: shown,
    // as high, numbering its own rows; the header that held the large result's rows is gone.
    void rowNumbersAfterALargeResult()
    {
        QTemporaryDir dir;
        Database db;
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, dh text)");
        db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000)"
                " insert into t (id, dh) select i, 'D' || i from n");
        Query q;
        q.setDatabase(&db);
        DataSource source(&q);
        Grid grid;
        grid.addColumn("dh", "单号", 80);
        grid.setDataSource(&source);
        grid.verticalHeader()->setVisible(true);
        grid.show();
        q.open("select * from t order by id");
        QCOMPARE(grid.verticalHeader()->count(), 100000);
        const QPointer<QHeaderView> large = grid.verticalHeader();
        q.open("select * from t where id <= 3 order by id");
        QVERIFY(!large);
        QCOMPARE(grid.verticalHeader()->count(), 3);
        QVERIFY(grid.verticalHeader()->isVisible());
        QCOMPARE(grid.verticalHeader()->defaultSectionSize(), 22);
        QCOMPARE(grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QCOMPARE(grid.rowHeight(2), 22);
        q.close();
        QCOMPARE(grid.verticalHeader()->count(), 0);
        q.open("select * from t where id <= 5 order by id");
        QCOMPARE(grid.verticalHeader()->count(), 5);
    }

    // The vehicle file, the reception list and the work-order manager on the demo set: every text
    // of their lists shows whole while the grid has room for it. With LANCHUAN_SCREENSHOTS set, a
    // picture of each is written there.
    void listsShowTheirNamesWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("车辆档案列表") << "Tfrm_clda";
        QTest::newRow("接车单列表") << "Tfrm_jcdlb";
        QTest::newRow("汽修工单管理") << "Tfrm_gdgl";
    }
    void listsShowTheirNamesWhole()
    {
        QFETCH(QString, window);
        TestAccountSet set;
        DemoRows demo(set);
        MessageRecorder messages;
        ModalDriver modal([](QDialog*) { return 0; });
        QWidget* w = WindowRegistry::window(window);
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* grid = w->findChild<Grid*>("DBGridEh1");
        QVERIFY(grid);
        Query* q = grid->dataSet();
        QVERIFY(q && q->recordCount() > 0);
        // The texts cut, and the room the columns leave in the grid.
        const auto cut = [&] {
            QStringList texts;
            for (int i = 0; i < grid->gridColumnCount(); ++i) {
                if (grid->isColumnHidden(i))
                    continue;
                for (int r = 0; r < q->recordCount(); ++r) {
                    const QString text = grid->shownText(r, i);
                    if (grid->figureWidth(text) > grid->columnWidth(i))
                        texts << grid->columnAt(i).fieldName + ": " + text;
                }
            }
            return texts;
        };
        const auto room = [&] {
            int left = grid->viewport()->width();
            for (int i = 0; i < grid->gridColumnCount(); ++i)
                if (!grid->isColumnHidden(i))
                    left -= grid->columnWidth(i);
            return left;
        };
        // On a screen with room for the window's columns and their names. The partner's names
        // show whole in any case.
        w->resize(1600, w->height());
        QTRY_VERIFY2(cut().isEmpty() || room() <= 0, qPrintable(cut().join(", ")));
        QVERIFY2(cut().filter(QRegularExpression("^wldw: ")).isEmpty(), qPrintable(cut().join(", ")));
        const QString folder = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(w->grab().save(QDir(folder).filePath(window + ".png")));
        }
        // However narrow the window, the grid keeps the columns' own widths and scrolls.
        w->resize(500, w->height());
        QTRY_VERIFY(room() <= 0);
        w->hide();
        WindowRegistry::destroyAll();
    }

    void fastOnALargeList()
    {
        QTemporaryDir dir;
        Database db;
        db.openSqliteFile(dir.path() + "/big.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, dh text, je real)");
        db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000)"
                " insert into t (dh, je) select 'D' || i, i * 0.5 from n");
        Query q(&db);
        q.open("select * from t order by id");
        DataSource source(&q);
        Grid grid;
        grid.resize(800, 600);
        grid.addColumn("dh", "单号").footer = GridFooterKind::Count;
        GridColumn& je = grid.addColumn("je", "金额");
        je.displayFormat = "#,##0.00";
        je.footer = GridFooterKind::Sum;

        QElapsedTimer timer;
        timer.start();
        grid.setDataSource(&source);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.grab();
        QCOMPARE(grid.footerValue("je"), QString("2,500,025,000.00"));
        q.last();
        QCOMPARE(grid.currentIndex().row(), 99999);
        grid.grab();
        for (int i = 0; i < 1000; ++i)
            q.setValueAt(i, 2, 0.0);  // a thousand edits, then one footer
        QCOMPARE(grid.footerValue("je"), QString("2,499,774,750.00"));
        const qint64 ms = timer.elapsed();
        QVERIFY2(ms < 3000, qPrintable(QString("%1 ms").arg(ms)));
    }
};

LC_TEST(GridTest)
#include "GridTest.moc"
