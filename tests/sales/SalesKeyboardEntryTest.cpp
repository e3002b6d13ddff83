#include "GlobalState.h"
#include "Grid.h"
#include "KeyScript.h"
#include "Query.h"
#include "SalesFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QLineEdit>
#include <QToolButton>

LC_BOTH_BACKENDS

using namespace KeyScript;
using namespace SalesFixture;

// The sales document windows entered as a clerk enters them: real keys on whatever widget has the
// focus, from the first header field to a saved document. Runs offscreen with the tests; when
// LANCHUAN_SCREENSHOTS names a folder it leaves pictures of the header-only windows there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_sales SalesKeyboardEntryTest
class SalesKeyboardEntryTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // 新增, then only keys from 单号 on: each field by Enter, names typed and looked up, an account
    // chosen with the arrow key, the lines typed into the empty grid; 保存 is a button of the
    // toolbar.
    void newDocumentByKeyboard_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("header");  // wldw/bm/jbr/ck/yhzh/amount/bz/rq of the stored header
        QTest::addColumn<QString>("lines");

        const QStringList header{"@DBEditEh1", "⏎", "@DBDateTimeEditEh1", "⏎", "@DBEditEh2", "客户", "⏎",
                                 "@DBEditEh3", "销售", "⏎", "@DBEditEh4", "王", "⏎"};
        // The lines: the delivery leaves the goods' name and 规格 open, so Enter stops on them too.
        const auto goods = [](bool namesOpen) {
            const QStringList toQuantity = namesOpen ? QStringList{"@grid:mc", "⏎", "@grid:gg", "⏎", "@grid:sl"}
                                                     : QStringList{"@grid:sl"};
            return QStringList{"@DBEditEh5", "一号", "⏎", "@DBLookupComboboxEh1", "↓", "⏎", "@DBEditEh6", "30", "⏎",
                               "@grid", "A1", "⏎"}
                + toQuantity + QStringList{"2", "⏎", "@grid:dj", "25", "⏎", "⏎⏎line", "A2", "⏎"} + toQuantity
                + QStringList{"1", "⏎", "8", "⏎"};
        };
        const QString goodsHeader = "客户甲/销售部/王销售/一号库/现金/30//2026-12-15";
        QTest::newRow("sales order") << "Tfrm_xsdd" << "09" << header + goods(false) << "存盘完成！" << goodsHeader
                                     << "A1:2:25|A2:1:8";
        QTest::newRow("sales delivery") << "Tfrm_xsd" << "10" << header + goods(true) << "存盘完成！" << goodsHeader
                                        << "A1:2:25|A2:1:8";
        QTest::newRow("sales return") << "Tfrm_xsthd" << "11" << header + goods(false) << "存盘完成！" << goodsHeader
                                      << "A1:2:25|A2:1:8";
        QTest::newRow("other receipt")
            << "Tfrm_qtskd" << "26"
            << header + QStringList{"@DBLookupComboboxEh1", "↓", "⏎", "@DBEditEh5", "300", "⏎", "@DBEditEh6", "代收", "⏎"}
            << "保存成功！" << "客户甲/销售部/王销售//现金/300/代收/2026-12-15" << "";
        // The opening receivable is dated before the opening date: the year one down by the arrow key.
        QStringList opening = header;
        opening.insert(3, "↓");
        QTest::newRow("opening receivable") << "Tfrm_ysqcd" << "02"
                                            << opening + QStringList{"@DBEditEh5", "1000", "⏎", "@DBEditEh6", "期初", "⏎"}
                                            << "保存成功！" << "客户甲/销售部/王销售///1000/期初/2025-12-15" << "";
    }
    void newDocumentByKeyboard()
    {
        QFETCH(QString, window);
        QFETCH(QString, kind);
        QFETCH(QStringList, script);
        QFETCH(QString, saved);
        QFETCH(QString, header);
        QFETCH(QString, lines);
        TestAccountSet set;
        addMasters(set.db());
        addStock(set.db(), "C1", "A1", 20);
        addStock(set.db(), "C1", "A2", 20);
        MessageRecorder messages;
        ModalDriver pickers([](QDialog*) { return 0; });
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        w->show();
        QVERIFY(activate(w));
        QTest::mouseClick(w->ToolButton1, Qt::LeftButton);  // 新增
        QCOMPARE(focusName(), QString("DBEditEh2"));  // the customer first
        QTest::mouseClick(w->findChild<QWidget*>("DBEditEh1"), Qt::LeftButton);  // then from the first field
        run(script);
        if (QTest::currentTestFailed()) {
            w->hide();
            return;
        }
        QTest::mouseClick(w->ToolButton4, Qt::LeftButton);  // 保存
        const QString number = w->config().header->str("dh");
        w->hide();
        QCOMPARE(pickers.shown(), QStringList());
        QCOMPARE(messages.texts(), QStringList{saved});
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);

        Query stored(dm->ADOConnection1);
        stored.open("select * from ywhz where dh = :dh and djlx = :kind", {{"dh", number}, {"kind", kind}});
        QCOMPARE(stored.recordCount(), 1);
        const QString amountField = kind == "26" || kind == "02" ? "je" : "skje";
        QStringList values;
        for (const char* f : {"wldw", "bm", "jbr", "ck", "yhzh"})
            values << stored.str(f);
        values << QString::number(stored.field(amountField).asFloat()) << stored.str("bz") << stored.str("rq").left(10);
        QCOMPARE(values.join('/'), header);
        QCOMPARE(storedLines(number, kind), lines);
    }

    // A header-only document: no grid, the window sized for its fields; a letter in the amount
    // says so and leaves 0 or an empty field, as the window has it.
    void headerOnlyDocuments_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("left");  // the amount's text after a letter was typed into it
        QTest::addColumn<QString>("picture");
        QTest::newRow("other receipt") << "Tfrm_qtskd" << "0" << "other-receipt.png";
        QTest::newRow("opening receivable") << "Tfrm_ysqcd" << "" << "opening-receivable.png";
    }
    void headerOnlyDocuments()
    {
        QFETCH(QString, window);
        QFETCH(QString, left);
        QFETCH(QString, picture);
        TestAccountSet set;
        addMasters(set.db());
        MessageRecorder messages;
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        w->show();
        QVERIFY(activate(w));
        QVERIFY(!w->DBGridEh1->isVisible());
        QVERIFY2(w->height() < 360, qPrintable(QString::number(w->height())));
        auto* amount = w->findChild<QLineEdit*>("DBEditEh5");
        QTest::mouseClick(w->ToolButton1, Qt::LeftButton);  // 新增
        QTest::mouseClick(amount, Qt::LeftButton);
        type("12");
        type("x");
        QCOMPARE(messages.texts(), QStringList{"请输入数字！"});
        QCOMPARE(amount->text(), left);
        QCOMPARE(w->config().header->field("je").asFloat(), 0.0);
        amount->selectAll();
        type("45");
        press(Qt::Key_Return);
        QCOMPARE(focusName(), QString("DBEditEh6"));
        QCOMPARE(w->config().header->field("je").asFloat(), 45.0);
        typeHeader(*w, "客户甲");
        type("代收");
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        if (!pictures.isEmpty()) {
            QTest::qWait(100);
            QVERIFY(w->grab().save(QDir(pictures).filePath(picture)));
        }
        w->hide();
    }
};

LC_TEST(SalesKeyboardEntryTest)
#include "SalesKeyboardEntryTest.moc"
