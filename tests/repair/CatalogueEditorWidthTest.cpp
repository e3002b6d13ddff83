/*
 * Stores one record with a long name in a catalogue table, opens that catalogue's list window by
 * its class name and clicks through to the editor. The modal driver, set up before the click,
 * measures the name field while the dialog is up and then closes it. The checks run afterwards on
 * the values it left in local variables.
 */
#include "KeyScript.h"
#include "SimpleMasterEditor.h"
#include "SimpleMasterList.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QLineEdit>

// The editors of the repair catalogues open wide enough to show a long name whole.
class CatalogueEditorWidthTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each data row, so no window outlives the account set of its row.
    void cleanup() { WindowRegistry::destroyAll(); }

    void editorShowsALongNameWhole_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("table");
        QTest::newRow("car types") << "Tfrm_qclx" << "qclx";
        QTest::newRow("processes") << "Tfrm_wxgy" << "wxgy";
        QTest::newRow("repair types") << "Tfrm_wxlx" << "wxlx";
        QTest::newRow("repair items") << "Tfrm_wxxm" << "wxxm";
        QTest::newRow("faults") << "Tfrm_wxgz" << "wxgz";
        QTest::newRow("other fees") << "Tfrm_qtfy" << "qtfy";
    }
    void editorShowsALongNameWhole()
    {
        QFETCH(QString, list);
        QFETCH(QString, table);
        TestAccountSet set;
        const QString name = QStringLiteral("上海大众帕萨特领驭二点零升自动挡豪华型发动机");
        set.db().exec(QStringLiteral("insert into %1 (bh, mc) values ('01', :mc)").arg(table), {{"mc", name}});
        MessageRecorder messages;
        auto* l = qobject_cast<SimpleMasterList*>(WindowRegistry::window(list));
        QVERIFY(l);
        // Start values that fail the width check if no editor is measured.
        int shown = -1, needed = 0;
        QString text;
        ModalDriver driver([&](QDialog* d) {
            auto* editor = qobject_cast<SimpleMasterEditor*>(d);
            if (!editor)
                return 0;
            QTest::qWaitForWindowExposed(d);
            text = editor->nameEdit->text();
            shown = editor->nameEdit->width();
            needed = editor->nameEdit->fontMetrics().horizontalAdvance(name) + 8;  // with the edit's frame
            // Queued before the click, because the question is asked while BitBtn2Click runs.
            messages.queue(Messages::Answer::Yes);  // 是否停止修改并退出！
            editor->BitBtn2Click();
            return 0;
        });
        l->show();
        QVERIFY(KeyScript::activate(l));
        l->ToolButton3Click();  // 修改
        QCOMPARE(text, name);
        QVERIFY2(shown >= needed, qPrintable(QString("%1 < %2").arg(shown).arg(needed)));
        l->hide();
    }
};

LC_TEST(CatalogueEditorWidthTest)
#include "CatalogueEditorWidthTest.moc"
