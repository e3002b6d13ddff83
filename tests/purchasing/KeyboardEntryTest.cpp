#include "DBControls.h"
#include "GlobalState.h"
#include "Grid.h"
#include "KeyScript.h"
#include "PurchaseFixture.h"
#include "Query.h"
#include "QuickSearchDialog.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QInputMethodEvent>
#include <QToolButton>

LC_BOTH_BACKENDS

using namespace KeyScript;
using namespace PurchaseFixture;

// The document windows entered as a clerk enters them: real keys on whatever widget has the focus,
// from the first header field to a saved document. Runs offscreen with the tests; when
// LANCHUAN_SCREENSHOTS names a folder it leaves pictures of the header-only windows there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_purchasing KeyboardEntryTest headerOnlyDocuments

class KeyboardEntryTest : public QObject {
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

        const QStringList header{"@DBEditEh1", "⏎", "@DBDateTimeEditEh1", "⏎", "@DBEditEh2", "供货", "⏎",
                                 "@DBEditEh3", "采购", "⏎", "@DBEditEh4", "王", "⏎"};
        // The lines: the receipt leaves the goods' name and 规格 open, so Enter stops on them too.
        const auto goods = [](bool namesOpen) {
            const QStringList toQuantity = namesOpen ? QStringList{"@grid:mc", "⏎", "@grid:gg", "⏎", "@grid:sl"}
                                                     : QStringList{"@grid:sl"};
            return QStringList{"@DBEditEh5", "一号", "⏎", "@DBLookupComboboxEh1", "⏎", "@DBEditEh6", "⏎", "@grid", "A1", "⏎"}
                + toQuantity + QStringList{"2", "⏎", "@grid:dj", "25", "⏎", "⏎⏎line", "A2", "⏎"} + toQuantity
                + QStringList{"1", "⏎", "8", "⏎"};
        };
        const QString goodsHeader = "供货公司/采购部/王采购/一号库//0//2026-12-15";
        QTest::newRow("purchase order") << "Tfrm_cgdd" << "05" << header + goods(false) << "存盘完成！" << goodsHeader
                                        << "A1:2:25|A2:1:8";
        QTest::newRow("purchase receipt") << "Tfrm_cgd" << "06" << header + goods(true) << "存盘完成！" << goodsHeader
                                          << "A1:2:25|A2:1:8";
        QTest::newRow("purchase return") << "Tfrm_cgthd" << "07" << header + goods(false) << "存盘完成！" << goodsHeader
                                         << "A1:2:25|A2:1:8";
        QTest::newRow("other payment")
            << "Tfrm_qtfkd" << "27"
            << header + QStringList{"@DBLookupComboboxEh1", "↓", "⏎", "@DBEditEh5", "300", "⏎", "@DBEditEh6", "现付", "⏎"}
            << "保存成功！" << "供货公司/采购部/王采购//现金/300/现付/2026-12-15" << "";
        // The opening payable is dated before the opening date: the year one down by the arrow key.
        QStringList opening = header;
        opening.insert(3, "↓");
        QTest::newRow("opening payable") << "Tfrm_yfqcd" << "03"
                                         << opening + QStringList{"@DBEditEh5", "1000", "⏎", "@DBEditEh6", "期初", "⏎"}
                                         << "保存成功！" << "供货公司/采购部/王采购///1000/期初/2025-12-15" << "";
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
        // Stock for the return's lines to leave.
        set.db().exec("insert into ywhz (dh, djlx, rq, wlid, ckid) values ('CG2026110001', '06', '2026-11-01', 'G1', 'C1')");
        set.db().exec("insert into ywmx (dh, djlx, bh, sl) values ('CG2026110001', '06', 'A1', 20), ('CG2026110001', '06', 'A2', 20)");
        MessageRecorder messages;
        ModalDriver pickers([](QDialog*) { return 0; });
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        w->show();
        QVERIFY(activate(w));
        QTest::mouseClick(w->ToolButton1, Qt::LeftButton);  // 新增
        QCOMPARE(focusName(), QString("DBEditEh2"));  // the supplier first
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
        const QString amountField = kind == "27" || kind == "03" ? "je" : "fkje";
        QStringList values;
        for (const char* f : {"wldw", "bm", "jbr", "ck", "yhzh"})
            values << stored.str(f);
        values << QString::number(stored.field(amountField).asFloat()) << stored.str("bz") << stored.str("rq").left(10);
        QCOMPARE(values.join('/'), header);
        QCOMPARE(storedLines(number, kind), lines);
    }

    // One Enter is one action: a typed text is looked up (or picked) once and Enter moves on,
    // whatever the picker gave; an empty field opens its picker once; an unchanged name is not
    // looked up again.
    void pickerOncePerEnter_data()
    {
        QTest::addColumn<QString>("before");  // the supplier's name before the key
        QTest::addColumn<QString>("typed");   // typed over it; "=" types nothing
        QTest::addColumn<QString>("answer");  // in the picker: 取消, or the code chosen by keys
        QTest::addColumn<QString>("listed");  // what the picker listed
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("focus");
        QTest::newRow("part of a name, 取消") << "" << "公司" << "取消" << "G1 G3" << "" << "DBEditEh3";
        QTest::newRow("part of a name, chosen") << "" << "公司" << "G3" << "G1 G3" << "供货公司二部" << "DBEditEh3";
        QTest::newRow("empty field, 取消") << "" << "=" << "取消" << "G1 G2 G3" << "" << "DBEditEh2";
        QTest::newRow("a name emptied, 取消") << "供货公司" << "" << "取消" << "G1 G2 G3" << "" << "DBEditEh2";
        QTest::newRow("name as it stands") << "供货公司" << "=" << "" << "" << "供货公司" << "DBEditEh3";
    }
    void pickerOncePerEnter()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(QString, listed);
        QFETCH(QString, supplier);
        QFETCH(QString, focus);
        TestAccountSet set;
        addMasters(set.db());
        // A second supplier whose name holds the first one's: the stored name alone is not unique.
        set.db().exec("insert into wldw (bh, mc, sx) values ('G3', '供货公司二部', '供应商')");
        MessageRecorder messages;
        QStringList seen;
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_cgd"));
        ModalDriver pickers([&](QDialog* d) {
            auto* picker = qobject_cast<QuickSearchDialog*>(d);
            if (!picker || !activate(picker))
                return 0;
            QStringList codes;
            for (int r = 0; r < picker->dataSet->recordCount(); ++r)
                codes << picker->dataSet->valueAt(r, picker->dataSet->fieldIndex("bh")).toString();
            codes.sort();
            seen << codes.join(' ');
            if (answer == QStringLiteral("取消")) {
                QTest::mouseClick(picker->BitBtn2, Qt::LeftButton);
            } else {
                picker->DBGridEh1->setFocus();
                picker->dataSet->locate("bh", answer);
                press(Qt::Key_Return);
            }
            return 0;
        });
        w->show();
        QVERIFY(activate(w));
        QTest::mouseClick(w->ToolButton1, Qt::LeftButton);  // 新增
        if (!before.isEmpty()) {
            w->config().header->setValue("wlid", "G1");
            w->config().header->setValue("wldw", before);
        }
        QCOMPARE(focusName(), QString("DBEditEh2"));
        if (typed != QLatin1String("=")) {
            auto* edit = qobject_cast<QLineEdit*>(focused());
            edit->selectAll();
            press(Qt::Key_Backspace);
            type(typed);
        }
        press(Qt::Key_Return);
        QVERIFY(activate(w));  // back from the picker
        const QString shownFocus = focusName();
        w->hide();
        QCOMPARE(seen, listed.isEmpty() ? QStringList() : QStringList{listed});
        QCOMPARE(w->config().header->isEmpty() ? QString() : w->config().header->str("wldw"), supplier);
        QCOMPARE(shownFocus, focus);
    }

    // A header-only document: no grid, the footer right below the header, the window sized for its
    // fields; a letter in the amount says so and leaves 0 or an empty field, as the window has it.
    void headerOnlyDocuments_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("left");  // the amount's text after a letter was typed into it
        QTest::addColumn<QString>("picture");
        QTest::newRow("other payment") << "Tfrm_qtfkd" << "0" << "other-payment.png";
        QTest::newRow("opening payable") << "Tfrm_yfqcd" << "" << "opening-payable.png";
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
        auto* remark = w->findChild<QLineEdit*>("DBEditEh6");
        const int gap = remark->mapTo(w, QPoint(0, 0)).y() - amount->mapTo(w, QPoint(0, amount->height())).y();
        QVERIFY2(gap < 40, qPrintable(QString::number(gap)));

        QTest::mouseClick(w->ToolButton1, Qt::LeftButton);  // 新增
        QTest::mouseClick(amount, Qt::LeftButton);
        type("12");
        type("x");
        QCOMPARE(messages.texts(), QStringList{"请输入数字！"});
        QCOMPARE(amount->text(), left);
        QCOMPARE(w->config().header->field("je").asFloat(), 0.0);
        // Keys that type nothing pass without a word.
        press(Qt::Key_Left);
        QTest::keyClick(focused(), Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(messages.texts().size(), 1);
        amount->selectAll();
        type("45");
        press(Qt::Key_Return);
        QCOMPARE(focusName(), QString("DBEditEh6"));
        QCOMPARE(w->config().header->field("je").asFloat(), 45.0);
        typeHeader(*w, "供货");
        type("现付");
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        if (!pictures.isEmpty()) {
            QTest::qWait(100);
            QVERIFY(w->grab().save(QDir(pictures).filePath(picture)));
        }
        w->hide();
    }

    // A payment typed from its first field: the amount paid, then Enter on the empty line grid
    // opens the receipt pick, which is run by keys too (查询, 全选, 确定); the amount given to the
    // picked receipt is typed into its line.
    void paymentByKeyboard()
    {
        TestAccountSet set;
        addMasters(set.db());
        set.db().exec("insert into ywhz (dh, djlx, rq, wlid, wldw, je, fkje, fkje2) values"
                      " ('CG2026120001', '06', '2026-12-02', 'G1', '供货公司', 1000, 100, 100)");
        MessageRecorder messages;
        ModalDriver pickers([&](QDialog* d) {
            if (!activate(d))
                return 0;
            const QStringList script{"@BitBtn1", "⏎", "@DBGridEh1", "\t", "@BitBtn2", "⏎", "\t", "\t", "@BitBtn4", "⏎"};
            for (const QString& step : script) {
                if (step == QLatin1String("\t"))
                    press(Qt::Key_Tab);
                else
                    run({step});
                if (QTest::currentTestFailed())
                    return 0;
            }
            return 1;
        });
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_cgfkd"));
        w->show();
        QVERIFY(activate(w));
        QTest::mouseClick(w->ToolButton1, Qt::LeftButton);  // 新增
        QCOMPARE(focusName(), QString("DBEditEh2"));
        QTest::mouseClick(w->findChild<QWidget*>("DBEditEh1"), Qt::LeftButton);
        run({"@DBEditEh1", "⏎", "@DBDateTimeEditEh1", "⏎", "@DBEditEh2", "供货", "⏎", "@DBEditEh3", "采购", "⏎",
             "@DBEditEh4", "王", "⏎", "@DBLookupComboboxEh1", "↓", "⏎", "@DBEditEh7", "ZP001", "⏎", "@DBEditEh8", "700",
             "⏎", "@grid", "⏎"});
        if (!QTest::currentTestFailed()) {
            QVERIFY(activate(w));  // back from the pick
            QCoreApplication::processEvents();
            run({"@grid:fkje", "700", "⏎", "@grid:bz"});
        }
        if (QTest::currentTestFailed()) {
            w->hide();
            return;
        }
        QTest::mouseClick(w->ToolButton4, Qt::LeftButton);  // 保存
        const QString number = w->config().header->str("dh");
        w->hide();
        QCOMPARE(pickers.shown(), QStringList{"Tfrm_cgdxz"});
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        Query stored(dm->ADOConnection1);
        stored.open("select * from ywhz where dh = :dh and djlx = '08'", {{"dh", number}});
        QCOMPARE(stored.recordCount(), 1);
        QStringList values;
        for (const char* f : {"wldw", "bm", "jbr", "yhzh", "pjh"})
            values << stored.str(f);
        values << QString::number(stored.field("fkje").asFloat()) << QString::number(stored.field("je").asFloat());
        QCOMPARE(values.join('/'), QString("供货公司/采购部/王采购/现金/ZP001/700/700"));
        Query line(dm->ADOConnection1);
        line.open("select cgdh, fkje from ywmx where dh = :dh and djlx = '08'", {{"dh", number}});
        QCOMPARE(line.recordCount(), 1);
        QCOMPARE(line.str("cgdh") + ":" + QString::number(line.field("fkje").asFloat()), QString("CG2026120001:700"));
        QCOMPARE(set.db().scalar("select fkje2 from ywhz where dh = 'CG2026120001'").toDouble(), 800.0);
    }
};

LC_TEST(KeyboardEntryTest)
#include "KeyboardEntryTest.moc"
