#include "BoxKeys.h"
#include "Desktop.h"
#include "DocumentListWindow.h"
#include "DocumentWindow.h"
#include "DesktopDocuments.h"
#include "Grid.h"
#include "GlobalState.h"
#include "GridCells.h"
#include "KeyScript.h"
#include "Query.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_jcd.h"
#include "WindowRegistry.h"

#include <QTimer>
#include <QToolButton>
#include <functional>

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// Keys typed at the X server, with a window manager running, the moment the key that closes a box
// is typed: each lands where the clerk typed it. A figure that the stock check refuses after the
// cell took it leaves the cursor on the cell, and the next figure goes into it; after a refused
// seventh decimal the keys go into the amount again, whether the cell was left by Tab or Enter;
// "y" and Enter typed together on a list's delete question delete the document and open nothing.
class KeysOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup()
    {
        WindowRegistry::destroyAll();
    }

    void figureAfterStockRefusalLandsInQuantity_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("stored");  // a stored document in 修改, else a new one
        QTest::newRow("销售出库单") << "Tfrm_xsd" << false;
        QTest::newRow("销售出库单 修改") << "Tfrm_xsd" << true;
        QTest::newRow("其他出库单") << "Tfrm_qtckd" << false;
        QTest::newRow("其他出库单 修改") << "Tfrm_qtckd" << true;
    }
    void figureAfterStockRefusalLandsInQuantity()
    {
        QFETCH(QString, window);
        QFETCH(bool, stored);
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        LoadSystemSettings();
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        QVERIFY(w);
        QVERIFY(enterGoodsLine(w, stored));
        // Round after round, the refused figure and the next one (of two digits, 10 to 16 of the 17
        // in stock) typed by the keyboard, the second right behind the Enter that answers the box.
        BoxKeys boxes;
        QStringList wrong;
        const int rounds = Desktop::bursts(3);
        Desktop::inWindow(w, [&] {
            for (int i = 0; i < rounds && wrong.size() < 5; ++i) {
                const int figure = 10 + i % 7;
                boxes.queue("⏎" + QString::number(figure) + "⏎");
                GridCells::click(w->DBGridEh1, 0, "sl");
                Desktop::typeFromKeyboard("999⏎");
                QTest::qWaitFor([&] { return lineValue(w, 0, "sl").toInt() == figure; }, 5000);
                Desktop::keyboardDone();
                QTest::qWait(100);
                if (lineValue(w, 0, "sl").toInt() != figure || lineValue(w, 0, "dj").toDouble() != 5.0
                    || boxes.texts().size() != i + 1)
                    wrong << QStringLiteral("round %1: %2 typed, 数量 %3 单价 %4, boxes %5")
                                 .arg(i)
                                 .arg(figure)
                                 .arg(lineValue(w, 0, "sl").toString(), lineValue(w, 0, "dj").toString())
                                 .arg(boxes.texts().size());
            }
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        QCOMPARE(boxes.texts().value(0), QString("库存不足，不能出库 ！"));
    }

    // An amount with a seventh decimal is refused as typed; the keys typed at once behind the
    // Enter that answers the box go into the amount again, whether the clerk left the cell by Tab
    // or by Enter. On a goods line the price takes them as well, on a new document and on a stored
    // one in 修改.
    void keysAfterSeventhDecimalLandInTheCell_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("leave");  // the key that leaves the cell
        QTest::addColumn<bool>("stored");    // a stored document in 修改, else a new one
        QTest::newRow("其他收入单 Tab") << "Tfrm_qtsrd" << "je" << "⇥" << false;
        QTest::newRow("其他收入单 Enter") << "Tfrm_qtsrd" << "je" << "⏎" << false;
        QTest::newRow("其他支出单 Tab") << "Tfrm_qtzcd" << "je" << "⇥" << false;
        QTest::newRow("其他支出单 Enter") << "Tfrm_qtzcd" << "je" << "⏎" << false;
        QTest::newRow("销售出库单 单价") << "Tfrm_xsd" << "dj" << "⏎" << false;
        QTest::newRow("销售出库单 修改 单价") << "Tfrm_xsd" << "dj" << "⏎" << true;
    }
    void keysAfterSeventhDecimalLandInTheCell()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, leave);
        QFETCH(bool, stored);
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        db.exec("insert into szfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '营业外收入'), ('0101', '01', '01', '租金收入'),"
                " ('02', '02', '0', '管理费用'), ('0201', '01', '02', '房租')");
        LoadSystemSettings();
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        QVERIFY(w);
        {
            MessageRecorder entering;
            w->ToolButton1Click();
            w->N1Click();
            Query* l = w->config().lines;
            if (field == "je") {
                l->setValue("mc", window == "Tfrm_qtsrd" ? "租金收入" : "房租");
                w->lineCodeTyped(QString());
                w->lineEnterPressed();
                w->lineCellEdited("je", "1");
            } else {
                w->commitField("wldw", "客户甲");
                w->commitField("ck", "一号库");
                l->setValue("bh", "A1");
                w->lineCodeTyped(QString());
                w->lineEnterPressed();
                w->lineCellEdited("sl", "2");
                w->lineCellEdited("dj", "5");
            }
            if (stored) {
                w->ToolButton4Click();
                w->ToolButton3Click();
            }
            QCOMPARE(entering.texts(), QStringList(stored ? QStringList{"存盘完成！"} : QStringList()));
        }
        // Round after round a figure of its own ("70.5"), typed by the keyboard right behind the
        // Enter that answers the box.
        BoxKeys boxes;
        QStringList wrong;
        const int rounds = Desktop::bursts(3);
        Desktop::inWindow(w, [&] {
            for (int i = 0; i < rounds && wrong.size() < 5; ++i) {
                const QString figure = QString::number(10 + i % 90) + ".5";
                boxes.queue("⏎" + figure + "⏎");
                GridCells::click(w->DBGridEh1, 0, field);
                Desktop::typeFromKeyboard("1.1234567" + leave);
                QTest::qWaitFor([&] { return lineValue(w, 0, field).toDouble() == figure.toDouble(); }, 5000);
                Desktop::keyboardDone();
                QTest::qWait(100);
                if (lineValue(w, 0, field).toDouble() != figure.toDouble() || boxes.texts().size() != i + 1)
                    wrong << QStringLiteral("round %1: %2 typed, the cell holds %3, boxes %4")
                                 .arg(i)
                                 .arg(figure, lineValue(w, 0, field).toString())
                                 .arg(boxes.texts().size());
            }
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        QCOMPARE(boxes.texts().value(0), QString("'1.1234567'的小数位数不能超过6位！"));
    }

    // The reception's 工时 cell refuses a seventh decimal; the hours typed right behind the Enter
    // that answers the box go into the cell, round after round.
    void hoursAfterSeventhDecimalLandInTheCell()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into wxhz (dh, djlx, rq, zt, wgrq, je, wlid, wldw, cph) values "
                "('QX2026120001', '99', '2026-12-01', '待修', '2026-12-05', 67.5, 'K01', '顺达物流', '沪A12345')");
        db.exec("insert into wxxmmx (dh, bh, mc, xz, gs, dj, je) values ('QX2026120001', 'XM01', '更换机油', '维修', 1.5, 45, 67.5)");
        LoadSystemSettings();
        auto* w = WindowRegistry::instance<Tfrm_jcd>();
        w->openOrder("QX2026120001");
        w->ToolButton3Click();  // 修改
        Grid* labour = w->lineSetGrid(1);
        BoxKeys boxes;
        QStringList wrong;
        const int rounds = Desktop::bursts(3);
        const auto hours = [labour] { return labour->dataSet()->valueAt(0, labour->dataSet()->fieldIndex("gs")); };
        Desktop::inWindow(w, [&] {
            for (int i = 0; i < rounds && wrong.size() < 5; ++i) {
                const QString figure = QString::number(2 + i % 8) + ".5";
                boxes.queue("⏎" + figure + "⏎");
                GridCells::click(labour, 0, "gs");
                Desktop::typeFromKeyboard("1.1234567⏎");
                QTest::qWaitFor([&] { return hours().toDouble() == figure.toDouble(); }, 5000);
                Desktop::keyboardDone();
                QTest::qWait(100);
                if (hours().toDouble() != figure.toDouble() || boxes.texts().size() != i + 1)
                    wrong << QStringLiteral("round %1: %2 typed, 工时 %3, boxes %4")
                                 .arg(i)
                                 .arg(figure, hours().toString())
                                 .arg(boxes.texts().size());
            }
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        QCOMPARE(boxes.texts().value(0), QString("'1.1234567'的小数位数不能超过6位！"));
    }

    // "y" and Enter typed together on a list's delete question: the document is deleted, and the
    // Enter, the question's, opens nothing on the list behind.
    void letterAndEnterOnListDeleteQuestion_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("kind");
        QTest::newRow("销售订单列表") << "Tfrm_xsddlb" << "09";
        QTest::newRow("银行存取款单列表") << "Tfrm_yhcqkdlb" << "22";
    }
    void letterAndEnterOnListDeleteQuestion()
    {
        QFETCH(QString, list);
        QFETCH(QString, kind);
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        for (const char* dh : {"DJ2026120001", "DJ2026120002"})
            db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, ckid, ck, zdr) values (:dh, :kind, '2026-12-10', 'K1',"
                    " '客户甲', 'C1', '一号库', :maker)",
                    {{"dh", dh}, {"kind", kind}, {"maker", G.LoginUserName}});
        LoadSystemSettings();
        auto* l = qobject_cast<DocumentListWindow*>(WindowRegistry::window(list));
        QVERIFY(l);
        ModalDriver opened([](QDialog*) { return 0; });
        BoxKeys boxes;
        boxes.queue("y⏎");
        int left = -1;
        Desktop::inWindow(l, [&] {
            l->DBGridEh1->setFocus();
            QTest::mouseClick(l->ToolButton2, Qt::LeftButton);  // 删除
            QTest::qWait(500);
            left = db.scalar("select count(*) from ywhz where djlx = :kind", {{"kind", kind}}).toInt();
        });
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().contains("删除"), qPrintable(boxes.texts().first()));
        QCOMPARE(left, 1);
        QCOMPARE(opened.shown(), QStringList());
    }

    // Keys typed at once behind the "n" that answers a list's delete question go to the list: the
    // row the clerk chose stays the current one, and the next 删除 takes that document.
    void keysBehindTheAnswerLeaveTheChosenRow()
    {
        TestAccountSet set;
        Database& db = set.db();
        const auto number = [](int i) { return QString("YH20261200%1").arg(i, 2, 10, QChar('0')); };
        for (int i = 1; i <= 45; ++i)
            db.exec("insert into ywhz (dh, djlx, rq, je, zdr) values (:dh, '22', '2026-12-10', :je, :maker)",
                    {{"dh", number(i)}, {"je", i * 10}, {"maker", G.LoginUserName}});
        LoadSystemSettings();
        auto* l = qobject_cast<DocumentListWindow*>(WindowRegistry::window("Tfrm_yhcqkdlb"));
        QVERIFY(l);
        BoxKeys boxes;
        boxes.queue("n2Y5");
        boxes.queue("y");
        QString chosen;
        Desktop::inWindow(l, [&] {
            Grid* grid = l->DBGridEh1;
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(1, grid->columnIndex("rq")));
            chosen = grid->dataSet()->valueAt(1, grid->dataSet()->fieldIndex("dh")).toString();
            QTest::mouseClick(l->ToolButton2, Qt::LeftButton);  // 删除, answered "n"
            QTest::qWait(500);
            QTest::mouseClick(l->ToolButton2, Qt::LeftButton);  // 删除, answered "y"
            QTest::qWait(500);
        });
        QCOMPARE(boxes.texts().size(), 2);
        QCOMPARE(chosen, QString("YH2026120002"));
        QStringList deleted;
        for (int i = 1; i <= 45; ++i)
            if (db.scalar("select count(*) from ywhz where dh = :dh", {{"dh", number(i)}}).toInt() == 0)
                deleted << number(i);
        QCOMPARE(deleted, QStringList{chosen});
    }

    // "y" and Enter on 帐套清空's question: the set is cleared, and "清除成功 ！" stays up until the
    // clerk answers it, not dismissed by the Enter typed with the "y".
    void letterAndEnterLeaveTheNextBoxUp()
    {
        TestAccountSet set;
        auto* w = WindowRegistry::window("Tfrm_ztqk");
        auto* dialog = qobject_cast<QDialog*>(w);
        QVERIFY(dialog);
        BoxKeys boxes;
        boxes.queue("y⏎");
        boxes.queue("⏎");
        Desktop::inWindow(dialog, [&] {
            QMetaObject::invokeMethod(w, "BitBtn1Click");
            QTest::qWait(300);
        });
        QCOMPARE(boxes.texts(), QStringList({"确认进行帐套清空操作吗？", "清除成功 ！"}));
    }
};

LC_TEST(KeysOnDesktopTest)
#include "KeysOnDesktopTest.moc"
