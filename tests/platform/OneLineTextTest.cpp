#include "DBControls.h"
#include "DataSource.h"
#include "DemoRows.h"
#include "DocumentWindow.h"
#include "ForeignText.h"
#include "Grid.h"
#include "KeyScript.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_login.h"
#include "Tfrm_login1.h"
#include "Tfrm_login2.h"
#include "Tfrm_login3.h"
#include "Tfrm_spda.h"
#include "Tfrm_spzl.h"
#include "WindowRegistry.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QIntValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

LC_BOTH_BACKENDS

// A one-line text never holds a line break, whatever way it comes: every line edit and every text
// cell of every window, pasted, dropped, typed or composed, shows and stores the text on one line;
// a document's remarks and a goods name pasted with a line break are stored on one line.
namespace {

const QString Pasted = QStringLiteral("甲\n乙");

// Every way a clerk's text reaches a line edit.
enum class Way { CtrlV, ShiftInsert, MenuPaste, Drop, KeyText, InputMethod };
const Way kWays[] = {Way::CtrlV, Way::ShiftInsert, Way::MenuPaste, Way::Drop, Way::KeyText, Way::InputMethod};

QString wayName(Way way)
{
    switch (way) {
    case Way::CtrlV:
        return QStringLiteral("Ctrl+V");
    case Way::ShiftInsert:
        return QStringLiteral("Shift+Insert");
    case Way::MenuPaste:
        return QStringLiteral("menu paste");
    case Way::Drop:
        return QStringLiteral("drop");
    case Way::KeyText:
        return QStringLiteral("key text");
    case Way::InputMethod:
        return QStringLiteral("input method");
    }
    return {};
}

// A key whose text is the whole text, as a scanner or an input method sends it.
void sendKeyText(QWidget* target, const QString& text)
{
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text, Qt::NoModifier);
}

void sendComposed(QWidget* target, const QString& text)
{
    QInputMethodEvent composed;
    composed.setCommitString(text);
    QCoreApplication::sendEvent(target, &composed);
}

// Puts the text over all of the edit's text the way given.
void putOver(QLineEdit* edit, Way way, const QString& text)
{
    switch (way) {
    case Way::CtrlV:
        return ForeignText::putOver(edit, ForeignText::Way::CtrlV, text);
    case Way::ShiftInsert:
        return ForeignText::putOver(edit, ForeignText::Way::ShiftInsert, text);
    case Way::Drop:
        return ForeignText::putOver(edit, ForeignText::Way::Drop, text);
    case Way::MenuPaste:
    case Way::KeyText:
    case Way::InputMethod:
        break;
    }
    edit->setFocus();
    edit->selectAll();
    if (way == Way::MenuPaste) {
        QGuiApplication::clipboard()->setText(text);
        edit->paste();  // what the edit's menu item does
    } else if (way == Way::KeyText) {
        sendKeyText(edit, text);
    } else {
        sendComposed(edit, text);
    }
    QCoreApplication::processEvents();
}

bool hasBreak(const QString& text)
{
    return OneLineText::hasLineBreak(text);
}

// The line edits of a window that take text from the user (a date or number spin box has its own
// rule of what it takes).
QList<QLineEdit*> textEdits(QWidget* window)
{
    QList<QLineEdit*> edits;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (edit->isReadOnly() || !edit->isEnabledTo(window) || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue;
        if (qobject_cast<Grid*>(edit->parentWidget() ? edit->parentWidget()->parentWidget() : nullptr))
            continue;  // an open cell editor: the grids are walked by their cells
        edits << edit;
    }
    return edits;
}

// Every way on every line edit of the window; returns the faults.
QStringList walkEdits(const QString& name, QWidget* window, int& tried)
{
    QStringList faults;
    for (QLineEdit* edit : textEdits(window)) {
        for (Way way : kWays) {
            if (edit->isReadOnly() || !edit->isEnabledTo(window))
                break;  // a paste before may have changed the window's state
            putOver(edit, way, Pasted);
            ++tried;
            const QString what = QStringLiteral("%1.%2 (%3)").arg(name, edit->objectName(), wayName(way));
            if (hasBreak(edit->text()))
                faults << what + QStringLiteral(": holds a line break");
            if (auto* bound = qobject_cast<DBEdit*>(edit)) {
                if (hasBreak(bound->plainText()))
                    faults << what + QStringLiteral(": would write a line break");
                bound->commit();
                if (hasBreak(Query::valueToString(bound->link()->fieldValue())))
                    faults << what + QStringLiteral(": wrote a line break");
            }
        }
    }
    return faults;
}

// The line edit of a grid's open cell editor (a plain edit, an ellipsis editor's, an editable
// drop-down's); nullptr when none is open or it takes no text.
QLineEdit* cellEditor(Grid* grid)
{
    for (QObject* child : grid->viewport()->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || !w->isVisible())
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit;
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->lineEdit();
        if (auto* edit = w->findChild<QLineEdit*>())
            return edit;
    }
    return nullptr;
}

enum class CellWay { PasteOnCell, PasteInEditor, KeyTextInEditor, KeyTextOnCell, ComposedOnCell };
const CellWay kCellWays[] = {CellWay::PasteOnCell, CellWay::PasteInEditor, CellWay::KeyTextInEditor,
                             CellWay::KeyTextOnCell, CellWay::ComposedOnCell};

QString cellWayName(CellWay way)
{
    switch (way) {
    case CellWay::PasteOnCell:
        return QStringLiteral("Ctrl+V on the cell");
    case CellWay::PasteInEditor:
        return QStringLiteral("Ctrl+V in the editor");
    case CellWay::KeyTextInEditor:
        return QStringLiteral("key text in the editor");
    case CellWay::KeyTextOnCell:
        return QStringLiteral("key text on the cell");
    case CellWay::ComposedOnCell:
        return QStringLiteral("input method on the cell");
    }
    return {};
}

// Every way on every editable text cell of the grid's current row; returns the faults.
QStringList walkCells(const QString& name, Grid* grid, int& tried)
{
    QStringList faults;
    Query* q = grid->dataSet();
    if (grid->isGridReadOnly() || !q || !q->isActive() || q->isEmpty())
        return faults;
    for (int column = 0; column < grid->gridColumnCount(); ++column) {
        const GridColumn& c = grid->columnAt(column);
        if (!c.visible || (c.kind != GridColumnKind::Text && c.kind != GridColumnKind::PickList))
            continue;
        const QString field = c.fieldName;
        for (CellWay way : kCellWays) {
            grid->cancelEdit();
            const int row = std::max(0, q->row());
            if (row >= q->recordCount())
                break;
            const QModelIndex cell = grid->model()->index(row, column);
            if (!(grid->model()->flags(cell) & Qt::ItemIsEditable))
                break;
            grid->setFocus();
            grid->setCurrentIndex(cell);
            QGuiApplication::clipboard()->setText(Pasted);
            const QString what = QStringLiteral("%1.%2:%3 (%4)").arg(name, grid->objectName(), field, cellWayName(way));
            switch (way) {
            case CellWay::PasteOnCell:
                QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
                break;
            case CellWay::PasteInEditor:
            case CellWay::KeyTextInEditor: {
                grid->edit(cell);
                QLineEdit* editor = cellEditor(grid);
                if (!editor)
                    continue;  // a drop-down of fixed texts
                editor->selectAll();
                if (way == CellWay::PasteInEditor)
                    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
                else
                    sendKeyText(editor, Pasted);
                if (hasBreak(editor->text()))
                    faults << what + QStringLiteral(": the editor holds a line break");
                break;
            }
            case CellWay::KeyTextOnCell:
                sendKeyText(grid, Pasted);
                break;
            case CellWay::ComposedOnCell:
                sendComposed(grid, Pasted);
                break;
            }
            grid->commitEdit();
            QCoreApplication::processEvents();
            ++tried;
            const int f = q->fieldIndex(field);
            if (f >= 0 && row < q->recordCount() && hasBreak(Query::valueToString(q->valueAt(row, f))))
                faults << what + QStringLiteral(": stored a line break");
        }
    }
    grid->cancelEdit();
    return faults;
}

// A document window is walked with a new document and a line in each grid: every field and cell
// then takes typing.
void prepareDocument(DocumentWindow* d)
{
    if (d->ToolButton1 && d->ToolButton1->isEnabled())
        d->ToolButton1Click();
    if (d->editState() == DocumentWindow::EditState::Browse)
        return;
    if (d->DBGridEh1 && d->config().lineRules.typedLines)
        d->N1Click();
    for (int set = 0; set < d->config().lineSets.size(); ++set)
        d->appendLineSetLine(set);
}

QStringList walkWindow(const QString& name, QWidget* w, int& edits, int& cells)
{
    w->show();
    QCoreApplication::processEvents();
    if (auto* d = qobject_cast<DocumentWindow*>(w))
        prepareDocument(d);
    QStringList faults = walkEdits(name, w, edits);
    // The grids of every page of the window's tabs.
    QList<Grid*> walked;
    const auto walkShownGrids = [&] {
        for (Grid* grid : w->findChildren<Grid*>()) {
            if (walked.contains(grid) || !grid->isVisibleTo(w))
                continue;
            walked << grid;
            faults << walkCells(name, grid, cells);
        }
    };
    walkShownGrids();
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            walkShownGrids();
        }
    }
    w->hide();
    return faults;
}
} // namespace

class OneLineTextTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void flattened_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("flat");
        QTest::addColumn<int>("flatCursor");
        QTest::newRow("LF") << "甲\n乙" << 3 << "甲 乙" << 3;
        QTest::newRow("CR LF, cursor in the break") << "甲\r\n乙" << 2 << "甲 乙" << 2;
        QTest::newRow("CR") << "甲\r乙" << 0 << "甲 乙" << 0;
        QTest::newRow("line separator") << QString("甲") + QChar(0x2028) + "乙" << 1 << "甲 乙" << 1;
        QTest::newRow("paragraph separator") << QString("甲") + QChar(0x2029) + "乙" << 3 << "甲 乙" << 3;
        QTest::newRow("NEL") << QString("甲") + QChar(0x85) + "乙" << 3 << "甲 乙" << 3;
        QTest::newRow("vertical tab and form feed") << "甲\v\f乙" << 4 << "甲 乙" << 3;
        QTest::newRow("record separator") << "甲\x1e乙" << 3 << "甲 乙" << 3;
        QTest::newRow("breaks at the ends") << "\r\n甲 乙\n\n" << 7 << "甲 乙" << 3;
        QTest::newRow("several runs, cursor after a run") << "a\nb\n\nc" << 5 << "a b c" << 4;
        QTest::newRow("only breaks") << "\n\r\n" << 1 << "" << 0;
        QTest::newRow("blanks and tabs stay") << "甲 \t乙 " << 5 << "甲 \t乙 " << 5;
    }
    void flattened()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, flat);
        QFETCH(int, flatCursor);
        int at = cursor;
        QCOMPARE(OneLineText::flattened(text, &at), flat);
        QCOMPARE(at, flatCursor);
        QCOMPARE(OneLineText::hasLineBreak(text), text != flat);
    }

    // Any line edit, made by any code, takes the text on one line; a number edit with a check of
    // its own refuses it whole; a memo keeps it.
    void anyLineEditTakesOneLine_data()
    {
        QTest::addColumn<int>("way");
        for (Way way : kWays)
            QTest::newRow(qPrintable(wayName(way))) << int(way);
    }
    void anyLineEditTakesOneLine()
    {
        QFETCH(int, way);
        QLineEdit plain;
        plain.show();
        QSignalSpy edited(&plain, &QLineEdit::textEdited);
        putOver(&plain, Way(way), QStringLiteral("甲\r\n乙\n"));
        QCOMPARE(plain.text(), QString("甲 乙"));
        // The window hears of the text as it stands, never of the line break.
        for (const QList<QVariant>& signal : std::as_const(edited))
            QVERIFY(!hasBreak(signal.at(0).toString()));

        // One never shown takes it as well, from the first event that brings it (a menu's paste
        // comes after the menu's own event).
        if (Way(way) != Way::MenuPaste) {
            QLineEdit unseen;
            putOver(&unseen, Way(way), Pasted);
            QCOMPARE(unseen.text(), QString("甲 乙"));
        }

        QLineEdit number;
        number.show();
        number.setValidator(new QIntValidator(&number));
        number.setText("12");
        putOver(&number, Way(way), QStringLiteral("3\n4"));
        QCOMPARE(number.text(), QString("12"));

        DBMemo memo;
        memo.setPlainText("甲\n乙");
        QCOMPARE(memo.toPlainText(), QString("甲\n乙"));
    }

    // Every line edit and every editable text cell of every window (the registered ones and the
    // login chain's), a document window with a new document and a line: "甲\n乙" put in every way
    // leaves no line break in what the field shows or would write, nor in the cell's field.
    void everyWindowTakesOneLine()
    {
        LC_REQUIRE_BACKEND();
        TestAccountSet set;
        DemoRows demo(set);
        MessageRecorder messages;
        ModalDriver modal([](QDialog*) { return 0; });
        QStringList faults;
        int edits = 0, cells = 0;
        for (const QString& name : WindowRegistry::registeredNames()) {
            QWidget* w = WindowRegistry::window(name);
            QVERIFY2(w, qPrintable(name));
            faults << walkWindow(name, w, edits, cells);
            WindowRegistry::destroyAll();
        }
        // The windows of the login chain are made fresh for each use.
        std::vector<std::unique_ptr<QWidget>> chain;
        chain.emplace_back(new Tfrm_login);
        chain.emplace_back(new Tfrm_login1);
        chain.emplace_back(new Tfrm_login2);
        chain.emplace_back(new Tfrm_login3);
        for (const auto& w : chain)
            faults << walkWindow(QString::fromLatin1(w->metaObject()->className()), w.get(), edits, cells);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        qInfo("%d line edits and %d text cells walked", edits, cells);
        QVERIFY(edits > 3000);
        QVERIFY(cells > 300);
    }

    // A receipt whose remark and lines' remarks were pasted with line breaks, then a rename of its
    // goods pasted with one: the rows stored hold each text on one line.
    void pastedRemarksAndRenameStoredOnOneLine()
    {
        LC_REQUIRE_BACKEND();
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into wldw (bh, mc, sx) values ('G1', '供货公司', '供应商')");
        db.exec("insert into ckda (bh, mc) values ('C1', '一号库')");
        db.exec("insert into dw (mc) values ('桶'), ('个')");
        db.exec("insert into spfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '油品')");
        db.exec("insert into spda (bh, spmc, gg, dw, lxbm, lxmc) values ('A1', '机油', '5L', '桶', '01', '油品'),"
                " ('A2', '滤芯', 'W712', '个', '01', '油品')");
        MessageRecorder messages;
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_cgd"));
        QVERIFY(w);
        w->show();
        QVERIFY(KeyScript::activate(w));
        w->ToolButton1Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        const QString number = w->config().header->str("dh");
        QVERIFY(w->commitField("wldw", "供货公司"));
        QVERIFY(w->commitField("ck", "一号库"));

        // The remark: pasted, then left.
        DBEdit* remark = w->editorOf("bz");
        QVERIFY(remark);
        ForeignText::putOver(remark, ForeignText::Way::CtrlV, "到货\r\n待验\n");
        QCOMPARE(remark->text(), QString("到货 待验"));
        w->DBGridEh1->setFocus();
        QCoreApplication::processEvents();

        // Two lines: a remark pasted into the cell's editor, and one pasted onto the cell.
        Grid* grid = w->DBGridEh1;
        Query* lines = w->config().lines;
        for (const char* code : {"A1", "A2"}) {
            w->N1Click();
            lines->setValue("bh", QString::fromLatin1(code));
            w->lineCodeTyped(QString());
            w->lineEnterPressed();
            w->lineCellEdited("sl", "2");
            w->lineCellEdited("dj", "10");
        }
        QCOMPARE(lines->recordCount(), 2);
        const int bz = grid->columnIndex("bz");
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, bz));
        grid->edit(grid->currentIndex());
        QLineEdit* editor = cellEditor(grid);
        QVERIFY(editor);
        editor->selectAll();
        QGuiApplication::clipboard()->setText(QString("左前") + QChar(0x2029) + "右后");
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor->text(), QString("左前 右后"));
        grid->commitEdit();
        grid->setCurrentIndex(grid->model()->index(1, bz));
        QGuiApplication::clipboard()->setText("整箱\r\n另一行");
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);  // a block's first line

        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(db.scalar("select bz from ywhz where djlx = '06' and dh = :dh", {{"dh", number}}).toString(),
                 QString("到货 待验"));
        QCOMPARE(db.scalar("select bz from ywmx where djlx = '06' and dh = :dh and bh = 'A1'", {{"dh", number}}).toString(),
                 QString("左前 右后"));
        QCOMPARE(db.scalar("select bz from ywmx where djlx = '06' and dh = :dh and bh = 'A2'", {{"dh", number}}).toString(),
                 QString("整箱"));
        w->hide();

        // The goods renamed with a name pasted over two lines: the goods and the receipt's line
        // carry it on one.
        auto* goods = WindowRegistry::instance<Tfrm_spda>();
        goods->selectPage(goods->TabSheet2);
        goods->show();
        goods->TreeView2->setCurrentItem(goods->TreeView2->topLevelItem(0));
        QString shown;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_spzl*>(d);
            if (!e)
                return 0;
            ForeignText::putOver(e->spmcEdit, ForeignText::Way::CtrlV, "美孚\n机油");
            shown = e->spmcEdit->text();
            e->BitBtn1Click();
            return 0;
        });
        QVERIFY(goods->ado_spda->locate("bh", "A1"));
        messages.clear();
        goods->ToolButton3Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(shown, QString("美孚 机油"));
        QCOMPARE(db.scalar("select spmc from spda where bh = 'A1'").toString(), QString("美孚 机油"));
        QCOMPARE(db.scalar("select mc from ywmx where djlx = '06' and dh = :dh and bh = 'A1'", {{"dh", number}}).toString(),
                 QString("美孚 机油"));
    }
};

LC_TEST(OneLineTextTest)
#include "OneLineTextTest.moc"
