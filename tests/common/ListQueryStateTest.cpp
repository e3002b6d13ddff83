#include "DocumentListWindow.h"
#include "DocumentQueryDialog.h"
#include "GlobalState.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QPushButton>
#include <QSet>

LC_BOTH_BACKENDS

// The 单据状态 of a list's query dialog belongs to one showing of that dialog: chosen and then
// cancelled, it restricts neither that list nor any other.
namespace {

struct StateList {
    QString name;
    DocumentListWindow* list = nullptr;
};

// Every registered list whose query dialog offers 单据状态.
QList<StateList> listsWithStateBox()
{
    QList<StateList> lists;
    for (const QString& name : WindowRegistry::registeredNames()) {
        auto* list = qobject_cast<DocumentListWindow*>(WindowRegistry::window(name));
        if (!list)
            continue;
        auto* dialog = qobject_cast<DocumentQueryDialog*>(WindowRegistry::window(list->config().queryDialog));
        if (dialog && dialog->ComboBox4)
            lists << StateList{name, list};
    }
    return lists;
}

DocumentQueryDialog* dialogOf(const StateList& l)
{
    return qobject_cast<DocumentQueryDialog*>(WindowRegistry::window(l.list->config().queryDialog));
}

QStringList numbersIn(Query* q)
{
    QStringList numbers;
    for (bool more = q->first(); more; more = q->next())
        numbers << q->str("dh");
    numbers.sort();
    return numbers;
}

// Opens the list's query dialog as a clerk does, and handles it with the given step.
void query(const StateList& l, const std::function<void(DocumentQueryDialog*)>& step)
{
    ModalDriver driver([&](QDialog* shown) {
        auto* dialog = qobject_cast<DocumentQueryDialog*>(shown);
        if (dialog)
            step(dialog);
        return shown->result();
    });
    l.list->ToolButton4Click();
}

// 单据状态 chosen with the keyboard (the first item, 已审核), then 取消.
void chooseAuditedAndCancel(DocumentQueryDialog* d)
{
    d->ComboBox4->setFocus();
    QTest::keyClick(d->ComboBox4, Qt::Key_Down);
    QCOMPARE(d->ComboBox4->currentText(), QString("已审核"));
    d->findChild<QPushButton*>("BitBtn2")->click();
}

// 确定 with every box as the dialog shows it.
void confirmEmpty(DocumentQueryDialog* d)
{
    QCOMPARE(d->ComboBox4->currentText(), QString());
    d->findChild<QPushButton*>("BitBtn1")->click();
}
} // namespace

class ListQueryStateTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // For each list: 已审核 chosen and cancelled in its dialog; then 确定 with the box empty in the
    // next list's dialog and in its own lists every document of the period, audited or not.
    void cancelledStateRestrictsNothing()
    {
        TestAccountSet set;
        const QList<StateList> lists = listsWithStateBox();
        QVERIFY(!lists.isEmpty());
        QHash<QString, QStringList> documents;  // list name -> its documents
        QSet<QString> kinds;
        for (const StateList& l : lists) {
            const DocumentQueryConfig& c = dialogOf(l)->config();
            const QStringList numbers{"S" + c.kind + "01", "S" + c.kind + "02"};
            documents.insert(l.name, numbers);
            if (kinds.contains(c.kind))
                continue;
            kinds.insert(c.kind);
            for (int audited = 0; audited < 2; ++audited) {
                QString columns = "dh, djlx, rq, sh, zdr";
                QString values = ":dh, :kind, :rq, :sh, '系统管理员'";
                QVariantMap params{{"dh", numbers.at(audited)},
                                   {"kind", c.kind},
                                   {"rq", G.PeriodStart.addDays(audited).toString(Qt::ISODate)},
                                   {"sh", audited}};
                for (int i = 0; i < c.fixedFilters.size(); ++i) {
                    columns += ", " + c.fixedFilters.at(i).first;
                    values += QString(", :fixed%1").arg(i);
                    params.insert(QString("fixed%1").arg(i), c.fixedFilters.at(i).second);
                }
                set.db().exec(QString("insert into %1 (%2) values (%3)").arg(c.headerTable, columns, values), params);
            }
        }
        for (int i = 0; i < lists.size(); ++i) {
            const StateList& here = lists.at(i);
            const StateList& next = lists.at((i + 1) % lists.size());
            query(here, chooseAuditedAndCancel);
            query(next, confirmEmpty);
            QCOMPARE(numbersIn(next.list->config().header), documents.value(next.name));
            query(here, confirmEmpty);
            QCOMPARE(numbersIn(here.list->config().header), documents.value(here.name));
        }
    }
};

LC_TEST(ListQueryStateTest)
#include "ListQueryStateTest.moc"
