#include "DemoRows.h"
#include "DocumentListWindow.h"
#include "DocumentStore.h"
#include "DocumentWindow.h"
#include "FormWidgets.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "TwoSeatsFixture.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QDialog>
#include <QToolButton>

LC_BOTH_BACKENDS

// Every registered document window and document list, with a second workstation on its own
// connection: after this seat read a stored document, the other seat deletes, audits, changes
// (a line added), settles or processes it; then this seat's 保存, 删除 (window and list), 审核 and
// 反审 are refused with one clear message and write nothing, every header of the kind keeps the sum
// of its lines, no line is left without its header, and the window or list shows the document as
// stored (the window in its browse state). The cases run on the demo set, each from its documents
// as they were.
namespace {

using TwoSeats::Act;
using TwoSeats::Doc;
using TwoSeats::Said;

enum class Press { Save, Delete, Audit, Unaudit, ListDelete, ListAudit, ListUnaudit };

QString pressName(Press press)
{
    switch (press) {
    case Press::Save: return QStringLiteral("保存");
    case Press::Delete: return QStringLiteral("删除");
    case Press::Audit: return QStringLiteral("审核");
    case Press::Unaudit: return QStringLiteral("反审");
    case Press::ListDelete: return QStringLiteral("列表删除");
    case Press::ListAudit: return QStringLiteral("列表审核");
    case Press::ListUnaudit: return QStringLiteral("列表反审");
    }
    return {};
}

// The document is read audited, to be un-audited.
bool readAudited(Press press)
{
    return press == Press::Unaudit || press == Press::ListUnaudit;
}

bool declares(DocumentWindow* w, DocumentAction action)
{
    for (const DocumentButton& b : w->config().buttons)
        if (!b.isSeparator() && b.action == action)
            return true;
    return false;
}

bool shown(QToolButton* button)
{
    if (!button)
        return false;
    QAction* action = FormWidgets::toolBarAction(button);
    return action ? action->isVisible() : !button->isHidden();
}

// One row of the table: a window (or a list and its window), what the other seat does, what this
// seat presses; or what cannot apply, with the reason.
struct Row {
    QString name;
    QString window;
    QString list;
    Act act = Act::Deleted;
    Press press = Press::Save;
    QString skip;
};

// This seat's change of the document in the edit state: the header's remark and the first line's.
bool changeSomething(DocumentWindow* w)
{
    const QString text = QStringLiteral("本工作站改过");
    bool changed = w->editorOf(QStringLiteral("bz")) && w->commitField(QStringLiteral("bz"), text);
    QList<Query*> lines;
    if (w->config().lines)
        lines << w->config().lines;
    for (const DocumentLineSetConfig& set : w->config().lineSets)
        lines << set.lines;
    for (Query* l : std::as_const(lines)) {
        if (l->isEmpty() || !l->hasField(QStringLiteral("bz")))
            continue;
        l->setRow(0);
        l->edit();
        l->setValue(QStringLiteral("bz"), text);
        l->post();
        changed = true;
        break;
    }
    return changed;
}

QToolButton* buttonOf(Press press, DocumentWindow* w, DocumentListWindow* list)
{
    switch (press) {
    case Press::Save: return w->ToolButton4;
    case Press::Delete: return w->ToolButton2;
    case Press::Audit:
    case Press::Unaudit: return w->ToolButton9;
    case Press::ListDelete: return list->ToolButton2;
    case Press::ListAudit: return list->ToolButton8;
    case Press::ListUnaudit: return list->ToolButton9;
    }
    return nullptr;
}

// The messages that refuse the press after the other seat's act: the state-changed or deleted
// message, or the kind's own refusal of a change or delete of a document settled or audited.
QStringList refusals(Act act, Press press, DocumentWindow* w, DocumentListWindow* list)
{
    if (act == Act::Deleted)
        return {DocumentDeletedMessage()};
    QStringList accepted{DocumentStateChangedMessage()};
    const DocumentRules& rules = list ? list->config().rules : w->config().rules;
    if (press == Press::Save)
        accepted << rules.referencedChangeMessage << QStringLiteral("请先进行反审核！");
    if (press == Press::Delete || press == Press::ListDelete) {
        accepted << rules.referencedDeleteMessage
                 << (list ? list->config().auditedDeleteMessage : w->config().auditedDeleteMessage);
        if (act == Act::Issued)
            accepted << QStringLiteral("该单已有材料领料出库，不能删除！");
    }
    accepted.removeAll(QString());
    return accepted;
}

} // namespace

class TwoSeatsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!TestAccountSet::backendAvailable())
            return;
        m_set = std::make_unique<TestAccountSet>();
        m_demo = std::make_unique<DemoRows>(*m_set);
        m_stored = std::make_unique<TwoSeats::StoredDocuments>(m_set->db());
        m_demoRows = TwoSeats::storedRows(m_set->db());
        m_other = m_set->openSecondConnection();
        m_kinds = TwoSeats::Kinds::fromRegistry();
        for (const QString& name : WindowRegistry::registeredNames()) {
            QWidget* window = WindowRegistry::window(name);
            if (auto* w = qobject_cast<DocumentWindow*>(window)) {
                addRows(m_set->db(), name, nullptr);
                if (declares(w, DocumentAction::Save) && declares(w, DocumentAction::Change))
                    m_saving << name;
            }
            else if (auto* list = qobject_cast<DocumentListWindow*>(window))
                addRows(m_set->db(), list->config().documentWindow, list);
        }
        cleanup();
    }

    void init() { LC_REQUIRE_BACKEND(); }

    // Each case starts from the demo set's documents as they were.
    void cleanup()
    {
        WindowRegistry::destroyAll();
        if (!m_stored)
            return;
        m_stored->restore(m_set->db());
        QCOMPARE(TwoSeats::storedRows(m_set->db()), m_demoRows);
    }

    void cleanupTestCase()
    {
        m_other.reset();
        m_stored.reset();
        m_demo.reset();
        m_set.reset();
    }

    void refusedAfterTheOtherSeat_data()
    {
        QTest::addColumn<int>("row");
        if (m_rows.isEmpty())
            QTest::newRow("no back end") << -1;
        for (int i = 0; i < m_rows.size(); ++i)
            QTest::newRow(qPrintable(m_rows.at(i).name)) << i;
    }

    void refusedAfterTheOtherSeat()
    {
        QFETCH(int, row);
        const Row& r = m_rows.at(row);
        if (!r.skip.isEmpty())
            QSKIP(qPrintable(r.skip));
        Database& db = m_set->db();
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(r.window));
        auto* list = r.list.isEmpty() ? nullptr : qobject_cast<DocumentListWindow*>(WindowRegistry::window(r.list));
        QVERIFY(w && (r.list.isEmpty() || list));
        const Doc doc = TwoSeats::chooseDocument(db, w, m_kinds);
        QVERIFY2(!doc.number.isEmpty(), "the demo set holds no document of the kind that this seat may change");
        TwoSeats::prepare(db, doc, readAudited(r.press));
        ModalDriver modal([](QDialog*) { return 0; });
        Said said;

        // This seat reads the document: in its list, or in its window (修改 and a change for 保存).
        Query* h = list ? list->config().header : w->config().header;
        if (list) {
            list->show();
            QVERIFY2(h->locate(QStringLiteral("dh"), doc.number), "the list does not show the document");
            if (r.press != Press::ListDelete) {
                h->setValueAt(h->row(), h->fieldIndex(QStringLiteral("xz")), 1);
                h->post();
            }
        } else {
            w->showDocument(doc.number);
            QCOMPARE(h->str(QStringLiteral("dh")), doc.number);
            if (r.press == Press::Save) {
                QVERIFY(w->ToolButton3 && w->ToolButton3->isEnabled());
                w->ToolButton3->click();
                QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
                QVERIFY2(changeSomething(w), "nothing to change on the document");
            }
        }
        QCOMPARE(said.told(), QStringList());

        // The other seat acts on its own connection; then this seat presses.
        try {
            TwoSeats::act(*m_other, r.act, doc, m_kinds, TwoSeats::workOrderState(w));
        } catch (const DbError& e) {
            QFAIL(qPrintable(QStringLiteral("the other seat could not act: %1").arg(e.message())));
        }
        const QStringList stored = TwoSeats::storedRows(db);
        QToolButton* button = buttonOf(r.press, w, list);
        QVERIFY2(button && button->isEnabled(), "the button is not enabled");
        button->click();

        QStringList faults;
        const QStringList accepted = refusals(r.act, r.press, w, list);
        if (said.told().size() != 1 || !accepted.contains(said.told().constFirst()))
            faults << QStringLiteral("told [%1], expected one of [%2]").arg(said.told().join(" / "), accepted.join(" / "));
        const QStringList after = TwoSeats::storedRows(db);
        if (after != stored)
            faults << TwoSeats::rowsDiffer(stored, after);
        faults << TwoSeats::brokenRules(db, doc.kind, m_kinds);
        const qint64 version = TwoSeats::storedVersion(db, doc);
        if (list) {
            // The list's row shows the document as stored, or is gone with it.
            int shownRow = -1;
            for (int i = 0; h->isActive() && i < h->recordCount(); ++i)
                if (h->valueAt(i, h->fieldIndex(QStringLiteral("dh"))).toString() == doc.number)
                    shownRow = i;
            const qint64 shownVersion =
                shownRow < 0 ? -1 : h->valueAt(shownRow, h->fieldIndex(Query::versionField())).toLongLong();
            if (shownVersion != version)
                faults << QStringLiteral("the list shows version %1 of the document, stored %2").arg(shownVersion).arg(version);
            list->hide();
        } else {
            if (w->editState() != DocumentWindow::EditState::Browse)
                faults << QStringLiteral("the window is left in its edit state");
            const bool showsIt = h->isActive() && !h->isEmpty() && h->row() >= 0 && h->str(QStringLiteral("dh")) == doc.number;
            const qint64 shownVersion = showsIt ? h->value(Query::versionField()).toLongLong() : -1;
            if (shownVersion != version)
                faults << QStringLiteral("the window shows version %1 of the document, stored %2").arg(shownVersion).arg(version);
            if (showsIt && w->config().lines) {
                const int lines = db.scalar(QStringLiteral("select count(*) from ywmx where dh = :dh and djlx = :kind"),
                                            {{"dh", doc.number}, {"kind", doc.kind}})
                                      .toInt();
                if (w->config().lines->recordCount() != lines)
                    faults << QStringLiteral("the window shows %1 lines, stored %2").arg(w->config().lines->recordCount()).arg(lines);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // 修改 and 保存 with nothing changed, on every document window that saves: the save is told as
    // done and writes nothing, no stored row's version moves, and the other seat, which read the
    // document before, then audits it from its list (a kind without audit: writes it) as it read it.
    void unchangedSaveMovesNothing_data()
    {
        QTest::addColumn<QString>("window");
        if (!m_set)
            QTest::newRow("no back end") << QString();
        for (const QString& name : std::as_const(m_saving))
            QTest::newRow(qPrintable(name)) << name;
    }
    void unchangedSaveMovesNothing()
    {
        QFETCH(QString, window);
        if (window.isEmpty())
            QSKIP("no back end");
        Database& db = m_set->db();
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        QVERIFY(w);
        const Doc doc = TwoSeats::chooseDocument(db, w, m_kinds);
        QVERIFY2(!doc.number.isEmpty(), "the demo set holds no document of the kind that this seat may change");
        TwoSeats::prepare(db, doc, false);
        // A document copied from a settled one holds, as one that nothing settles, what was paid
        // on it: a save would otherwise put that right.
        if (m_kinds.settledBy.contains(doc.kind)) {
            const AllocationConfig& a = m_kinds.settledBy.value(doc.kind).allocations;
            db.exec(QStringLiteral("update ywhz set %1 = %2 where id = :id").arg(a.settledField, a.ownAmountField),
                    {{"id", doc.id}});
        }
        ModalDriver modal([](QDialog*) { return 0; });
        Said said;

        // The other seat's list reads the document first.
        Query other(m_other.get());
        other.open(QStringLiteral("select * from %1 where id = :id").arg(doc.table), {{"id", doc.id}});
        QCOMPARE(other.recordCount(), 1);

        w->showDocument(doc.number);
        QCOMPARE(w->config().header->str(QStringLiteral("dh")), doc.number);
        QVERIFY(w->ToolButton3 && w->ToolButton3->isEnabled());
        w->ToolButton3->click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        const QStringList stored = TwoSeats::storedRows(db);
        w->ToolButton4->click();
        QCOMPARE(said.told(), QStringList{w->config().savedMessage});
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        const QStringList after = TwoSeats::storedRows(db);
        QVERIFY2(after == stored, qPrintable(TwoSeats::rowsDiffer(stored, after)));

        // The other seat's write names the version it read.
        const bool audits = other.hasField(QStringLiteral("sh"));
        other.edit();
        if (audits) {
            other.setValue(QStringLiteral("sh"), 1);
            other.setValue(QStringLiteral("shr"), QStringLiteral("另一工作站"));
        } else {
            other.setValue(QStringLiteral("bz"), QStringLiteral("另一工作站改过"));
        }
        other.post();
        try {
            other.updateBatch();
        } catch (const DbError& e) {
            QFAIL(qPrintable(QStringLiteral("the other seat's %1 was refused: %2").arg(audits ? "审核" : "write", e.message())));
        }
    }

private:
    // The rows of a document window (list null) or of a list and its document window.
    void addRows(Database& db, const QString& windowName, DocumentListWindow* list)
    {
        const QString owner = list ? QString::fromLatin1(list->metaObject()->className()) : windowName;
        const auto add = [&](const QString& what, Act act, Press press, const QString& skip) {
            m_rows << Row{owner + QLatin1Char(' ') + what, windowName, list ? owner : QString(), act, press, skip};
        };
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(windowName));
        const QString nothingShown = list ? QStringLiteral("the list shows neither 删除 nor the ticks of 审核 and 反审")
                                          : QStringLiteral("the window has neither 保存, 删除 nor 审核");
        if (!w) {
            const bool presses = shown(list->ToolButton2) || list->config().ticks;
            add(presses ? QStringLiteral("no window") : QStringLiteral("no press"), Act::Deleted, Press::Save,
                presses ? QStringLiteral("the list opens no document window") : nothingShown);
            return;
        }
        const bool audits = db.columnsOf(w->config().headerTable).contains(QStringLiteral("sh"));
        const QList<std::pair<Press, bool>> offered =
            list ? QList<std::pair<Press, bool>>{{Press::ListDelete, shown(list->ToolButton2)},
                                                 {Press::ListAudit, audits && list->config().ticks},
                                                 {Press::ListUnaudit, audits && list->config().ticks}}
                 : QList<std::pair<Press, bool>>{{Press::Save, declares(w, DocumentAction::Save)},
                                                 {Press::Delete, declares(w, DocumentAction::Delete)},
                                                 {Press::Audit, audits && declares(w, DocumentAction::Audit)},
                                                 {Press::Unaudit, audits && declares(w, DocumentAction::Audit)}};
        QList<Press> presses;
        for (const auto& [press, there] : offered)
            if (there)
                presses << press;
        if (presses.isEmpty()) {
            add(QStringLiteral("no press"), Act::Deleted, Press::Save, nothingShown);
            return;
        }
        const Doc doc = TwoSeats::chooseDocument(db, w, m_kinds);
        QList<Act> acts{Act::Deleted};
        if (audits)
            acts << Act::Audited;
        else
            add(QStringLiteral("audited"), Act::Audited, Press::Save, QStringLiteral("the kind has no audit"));
        acts << Act::Changed;
        Act settling;
        if (m_kinds.settledOrProcessed(w, &settling))
            acts << settling;
        else
            add(QStringLiteral("settled or processed"), Act::Settled, Press::Save,
                QStringLiteral("no other document settles or processes the kind"));
        if (TwoSeats::mayBeIssued(db, w, doc))
            acts << Act::Issued;
        for (Act act : std::as_const(acts))
            for (Press press : std::as_const(presses)) {
                // An audited document is neither audited again nor changed: 反审 meets a deleted or
                // settled one.
                if (readAudited(press) && (act == Act::Audited || act == Act::Changed || act == Act::Issued))
                    continue;
                if (act == Act::Fulfilled && press != Press::Save && press != Press::Delete && press != Press::ListDelete) {
                    add(TwoSeats::actName(act) + QLatin1Char(' ') + pressName(press), act, press,
                        QStringLiteral("a receipt writes only the delivered quantities of the order's lines: the order as "
                                       "audited is what was read"));
                    continue;
                }
                add(TwoSeats::actName(act) + QLatin1Char(' ') + pressName(press), act, press, {});
            }
    }

    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<DemoRows> m_demo;  // the demo set's rows in the test set's place
    std::unique_ptr<TwoSeats::StoredDocuments> m_stored;
    QStringList m_demoRows;  // the keys and versions of the demo set's documents
    std::unique_ptr<Database> m_other;  // the other workstation's connection
    TwoSeats::Kinds m_kinds;
    QList<Row> m_rows;
    QStringList m_saving;  // the document windows that change and save a stored document
};

LC_TEST(TwoSeatsTest)
#include "TwoSeatsTest.moc"
