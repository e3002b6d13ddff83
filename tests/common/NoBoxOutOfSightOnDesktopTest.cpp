#include "DBControls.h"
#include "Desktop.h"
#include "DesktopBoxes.h"
#include "DesktopDocuments.h"
#include "DocumentWindow.h"
#include "Grid.h"
#include "GridCells.h"
#include "OutOfSight.h"
#include "Query.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QDialog>

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// A document window with no box up, out of sight on a desktop with a window manager, keys typed at
// the X server by the test's keyboard: minimized over the main window (the keys typed there),
// covered by another program's window while it keeps the keyboard, or moved so that its focused
// field lies off the screen while it keeps the keyboard (the X server hands the keys straight to
// it). Figures, letters and Enter, as a burst or at a person's pace, change nothing of it, save
// nothing and raise no box nor window.
class NoBoxOutOfSightOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // A stored 销售出库单 in 修改, shown modally over the main window, the cursor in a quantity of its
    // lines or in its 备注 by turns, round after round.
    void keysReachNothingInADocumentOutOfSight_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<KeyGaps>("gaps");
        const std::pair<const char*, KeysOutOfSight::Way> ways[] = {{"minimized", KeysOutOfSight::Minimized},
                                                                   {"covered", KeysOutOfSight::Covered},
                                                                   {"focused field off the screen", KeysOutOfSight::Moved}};
        for (const auto& [name, way] : ways) {
            QTest::addRow("%s, a burst", name) << int(way) << "7⏎abc⏎3⏎" << KeyGaps{{0, 20}};
            QTest::addRow("%s, 150 ms a key", name) << int(way) << "7⏎a⏎" << KeyGaps{{150, 150}};
        }
    }
    void keysReachNothingInADocumentOutOfSight()
    {
        QFETCH(int, way);
        QFETCH(QString, keys);
        QFETCH(KeyGaps, gaps);
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        LoadSystemSettings();
        MainWindow main;
        DocumentWindow* d = storedDeliveryInEdit();
        QVERIFY(d);
        const QString number = d->config().header->value("dh").toString();
        MessageRecorder boxes;
        ModalDriver opened([](QDialog*) { return 0; });
        KeysOutOfSight k;
        k.window = d;
        k.main = &main.window;
        k.way = KeysOutOfSight::Way(way);
        int round = 0;
        k.prepare = [d, &round] {
            if (round++ % 2 == 0)
                GridCells::click(d->DBGridEh1, 0, "sl");
            else
                d->editorOf("bz")->setFocus();
        };
        k.outcome = [&] {
            return QStringLiteral("%1, %2 lines, 数量 %3, 备注 \"%4\", stored 数量 %5, boxes [%6], windows [%7]")
                .arg(d->editState() == DocumentWindow::EditState::Edit ? QStringLiteral("修改") : QStringLiteral("not 修改"))
                .arg(d->config().lines->recordCount())
                .arg(lineValue(d, 0, "sl").toDouble())
                .arg(d->config().header->value("bz").toString())
                .arg(db.scalar("select sl from ywmx where dh = :dh and djlx = '10'", {{"dh", number}}).toDouble())
                .arg(boxes.texts().join('|'), opened.shown().join('|'));
        };
        const QStringList wrong = k.rounds(keys, gaps);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(lineValue(d, 0, "sl").toDouble(), 2.0);
        QCOMPARE(d->editState(), DocumentWindow::EditState::Edit);
        QCOMPARE(boxes.texts(), QStringList());
    }
};

LC_TEST(NoBoxOutOfSightOnDesktopTest)
#include "NoBoxOutOfSightOnDesktopTest.moc"
