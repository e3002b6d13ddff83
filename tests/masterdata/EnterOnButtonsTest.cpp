#include "GlobalState.h"
#include "PickerFixture.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_spdagycx.h"
#include "Tfrm_spslfzll.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

LC_BOTH_BACKENDS

using namespace PickerFixture;

// The dialogs of the masters used by keyboard alone: Enter moves through their boxes onto a
// button, and Enter on the button presses it.
namespace {
QWidget* focused()
{
    return QApplication::focusWidget();
}

void key(Qt::Key k)
{
    QVERIFY(focused());
    QTest::keyClick(focused(), k);
    QCoreApplication::processEvents();
}

void type(const QString& text)
{
    QVERIFY(focused());
    QTest::keyClicks(focused(), text);
    QCoreApplication::processEvents();
}

bool activate(QWidget* w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}
} // namespace

class EnterOnButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // 商品数据辅助录入: base, small and big counts each by Enter, then Enter on 确定 accepts.
    void quantityDialogAcceptedByEnter()
    {
        TestAccountSet set;
        set.db().exec("insert into spda (bh, spmc, dw, sdw, sbz, bdw, bbz) values ('A1', '机油', '个', '盒', 10, '箱', 100)");
        Query* line = openWithRow("ado_cgdmx");
        for (const auto& [field, value] : QList<std::pair<const char*, QVariant>>{
                 {"bh", "A1"}, {"dw", "个"}, {"sdw", "盒"}, {"sbz1", 10}, {"bdw", "箱"}, {"bbz1", 100}, {"dj", 2.5}, {"zk", 100}})
            line->setValue(field, value);
        G.QtyEntryDataSet = line;
        QStringList path;
        bool closed = false;
        ModalDriver driver([&](QDialog* d) {
            auto* w = qobject_cast<Tfrm_spslfzll*>(d);
            if (!activate(w))
                return 0;
            for (const char* count : {"3", "2", "1"}) {
                path << focused()->objectName();
                type(QLatin1String(count));
                key(Qt::Key_Return);
            }
            path << focused()->objectName();
            key(Qt::Key_Return);
            closed = !w->isVisible();
            return 0;
        });
        WindowRegistry::instance<Tfrm_spslfzll>()->showModal();
        QCOMPARE(path, QStringList({"Edit4", "Edit5", "Edit6", "BitBtn1"}));
        QVERIFY(closed);
        QCOMPARE(line->str("sl") + "/" + line->str("js"), QString("123/1箱2盒3个"));
    }

    // 商品档案查询: Enter in the box goes to the search button, Enter there searches and goes to
    // the list.
    void goodsPickerSearchByEnter()
    {
        TestAccountSet set;
        set.db().exec("insert into spda (bh, spmc, gg, txm) values ('A1', '机油', '5L', ''), ('B1', '滤芯', 'W712', 'A1X'),"
                      " ('C1', '刹车片', '前轮', '')");
        QStringList seen;
        ModalDriver driver([&](QDialog* d) {
            auto* w = qobject_cast<Tfrm_spdagycx*>(d);
            if (!activate(w))
                return 0;
            type("A1");
            seen << QString::number(w->ado_spdagycx->recordCount());  // typing looks at the barcode too
            key(Qt::Key_Return);
            seen << focused()->objectName();
            key(Qt::Key_Return);
            seen << focused()->objectName() << QString::number(w->ado_spdagycx->recordCount());
            return 0;
        });
        WindowRegistry::open("Tfrm_spdagycx");
        QCOMPARE(seen, QStringList({"2", "BitBtn8", "DBGridEh1", "1"}));
    }
};

LC_TEST(EnterOnButtonsTest)
#include "EnterOnButtonsTest.moc"
