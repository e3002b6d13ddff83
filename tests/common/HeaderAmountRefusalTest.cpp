#include "DBControls.h"
#include "DataSource.h"
#include "DocumentWindow.h"
#include "Messages.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QTest>

LC_BOTH_BACKENDS

// An amount typed into a header field of a document window and refused on 保存 is said once: the
// refusal ends the save, and a message box that takes the focus from the field does not have the
// field refuse it again.
namespace {

// Like a real message box, each box takes the focus from the widget that has it, and is recorded.
class FocusTakingBoxes {
public:
    FocusTakingBoxes()
        : m_previous(Messages::setResponder([this](const Messages::Box& box) {
              if (QWidget* focused = QApplication::focusWidget())
                  focused->clearFocus();
              m_texts << box.text;
              return box.buttons == Messages::Buttons::Ok ? Messages::Answer::Ok : box.defaultAnswer;
          }))
    {
    }
    ~FocusTakingBoxes() { Messages::setResponder(std::move(m_previous)); }
    QStringList texts() const { return m_texts; }

private:
    QStringList m_texts;
    Messages::Responder m_previous;
};

// The windows with an amount typed into their header, and that amount's field.
const QList<std::pair<const char*, const char*>> kAmountFields{
    {"Tfrm_cgfkd", "fkje"}, {"Tfrm_cgfkd", "yfcd"}, {"Tfrm_xsskd", "skje"}, {"Tfrm_yhcqkd", "je"},
    {"Tfrm_qtfkd", "je"},   {"Tfrm_qtskd", "je"},   {"Tfrm_cgd", "fkje"},
};

// The window, shown and active, with a new document started and the focus in the field.
DocumentWindow* startNew(const QString& window, const QString& field)
{
    auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
    if (!w)
        return nullptr;
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    w->ToolButton1Click();
    if (w->editState() != DocumentWindow::EditState::New)
        return nullptr;
    DBEdit* edit = w->editorOf(field);
    if (!edit)
        return nullptr;
    edit->setFocus();
    QCoreApplication::processEvents();
    return w;
}
} // namespace

class HeaderAmountRefusalTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void oneRefusalOneBox_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        for (const auto& [window, field] : kAmountFields) {
            QTest::addRow("%s %s out of range", window, field) << window << field << "10000000000000" << "金额超出范围！";
            QTest::addRow("%s %s no number", window, field) << window << field << "1.2.3" << "请输入数字！";
        }
    }
    void oneRefusalOneBox()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestAccountSet set;
        MessageRecorder before;
        DocumentWindow* w = startNew(window, field);
        QVERIFY(w);
        Query* h = w->config().header;
        const QString stood = h->str(field);
        DBEdit* edit = w->editorOf(field);
        edit->setText(text);

        FocusTakingBoxes boxes;
        w->ToolButton4Click();
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(h->str(field), stood);
        QCOMPARE(edit->plainText(), stood);
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(set.db().scalar("select count(*) from ywhz").toInt(), 0);
        w->hide();
    }
};

LC_TEST(HeaderAmountRefusalTest)
#include "HeaderAmountRefusalTest.moc"
