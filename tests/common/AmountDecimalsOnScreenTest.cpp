#include "DBControls.h"
#include "DataSource.h"
#include "DocumentWindow.h"
#include "KeyScript.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QLineEdit>

LC_BOTH_BACKENDS

using namespace KeyScript;

// Every amount field of the program takes a figure as its one guard says: typed by keys, a
// seventh decimal ("1.1234567") is refused as it is typed and said, and the field keeps the
// figure typed up to it, which is what the field gives on; no field holds a figure that its save
// would read as another (a payment's discount read as 0).
namespace {

// The document windows whose header takes an amount typed, and that amount's field.
const QList<std::pair<const char*, const char*>> kHeaderAmounts{
    {"Tfrm_cgfkd", "fkje"}, {"Tfrm_cgfkd", "yfcd"}, {"Tfrm_cgfkd", "cgzr"}, {"Tfrm_xsskd", "skje"},
    {"Tfrm_xsskd", "xszr"}, {"Tfrm_yhcqkd", "je"},  {"Tfrm_qtfkd", "je"},   {"Tfrm_qtskd", "je"},
    {"Tfrm_cgd", "fkje"},
};

// The dialogs with an amount of their own, and its edit.
const QList<std::pair<const char*, const char*>> kDialogAmounts{
    {"Tfrm_lssk", "Edit1"},      // 零售收款: the tender
    {"Tfrm_szzhqc", "DBEditEh1"},  // 收支帐户期初: the amount
    {"Tfrm_wxjs", "Edit4"},      // 维修结算: the discount
};

bool shownAndActive(QWidget* w)
{
    if (!w)
        return false;
    w->show();
    return activate(w);
}
} // namespace

class AmountDecimalsOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void seventhDecimalRefusedAsTyped_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("header");
        for (const auto& [window, field] : kHeaderAmounts)
            QTest::addRow("%s %s", window, field) << window << field << true;
        for (const auto& [window, edit] : kDialogAmounts)
            QTest::addRow("%s %s", window, edit) << window << edit << false;
    }
    void seventhDecimalRefusedAsTyped()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(bool, header);
        TestAccountSet set;
        MessageRecorder messages;
        QWidget* w = WindowRegistry::window(window);
        QVERIFY(shownAndActive(w));
        QLineEdit* edit = nullptr;
        auto* document = qobject_cast<DocumentWindow*>(w);
        if (header) {
            QVERIFY(document);
            document->ToolButton1Click();
            QCOMPARE(document->editState(), DocumentWindow::EditState::New);
            edit = document->editorOf(field);
        } else {
            edit = w->findChild<QLineEdit*>(field);
        }
        QVERIFY(edit);
        QVERIFY(!edit->isReadOnly() && edit->isEnabled());
        edit->setFocus();
        edit->selectAll();
        QCOMPARE(focused(), static_cast<QWidget*>(edit));
        messages.clear();

        type("1.1234567");
        QCOMPARE(messages.texts(), QStringList{"'1.1234567'的小数位数不能超过6位！"});
        QCOMPARE(edit->text(), QString("1.123456"));
        if (header) {
            // Given on as the field is left: the figure typed, not another.
            edit->clearFocus();
            QCoreApplication::processEvents();
            QCOMPARE(document->config().header->field(field).asFloat(), 1.123456);
            QCOMPARE(messages.texts().size(), 1);
        }
        w->hide();
    }
};

LC_TEST(AmountDecimalsOnScreenTest)
#include "AmountDecimalsOnScreenTest.moc"
