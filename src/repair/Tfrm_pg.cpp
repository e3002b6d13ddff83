/*
 * Collects the mechanic, team, inspector and two dates of a dispatch and passes them to
 * DispatchLine with the ado_pgdmx query. Each of the first three is a pair of edits, a visible
 * name and a hidden code. A typed name goes through takeName, on Enter or on leaving the edit,
 * which fills the pair from a single match or opens the quick picker. The browse buttons open a
 * different window for the same pair. FormShow empties the pairs, so one dispatch does not start
 * with the entries of the last.
 */
#include "Tfrm_pg.h"

#include "DBControls.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Lookup.h"
#include "PickKeyScope.h"
#include "Query.h"
#include "RepairDispatch.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QDateEdit* dateEdit(const char* name, QWidget* parent)
{
    // Held by its concrete type because setEmptiable is not a QDateEdit method; BitBtn4Click reads
    // both dates without testing for an empty one.
    auto* d = new DBDateEdit(parent);
    d->setEmptiable(false);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

QToolButton* browseButton(const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("…"));
    return b;
}
} // namespace

Tfrm_pg::Tfrm_pg(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("派工"));
    Edit1 = lineEdit("Edit1", this);
    Edit2 = lineEdit("Edit2", this);
    Edit3 = lineEdit("Edit3", this);
    Edit4 = lineEdit("Edit4", this);
    Edit5 = lineEdit("Edit5", this);
    Edit6 = lineEdit("Edit6", this);
    // The code edits stay hidden but carry the ids that BitBtn4Click reads.
    for (QLineEdit* code : {Edit2, Edit4, Edit6})
        code->hide();
    DateTimePicker1 = dateEdit("DateTimePicker1", this);
    DateTimePicker2 = dateEdit("DateTimePicker2", this);
    BitBtn1 = browseButton("BitBtn1", this);
    BitBtn2 = browseButton("BitBtn2", this);
    BitBtn3 = browseButton("BitBtn3", this);
    BitBtn4 = FormWidgets::makeButton("BitBtn4", QStringLiteral("确定"), this);
    BitBtn5 = FormWidgets::makeButton("BitBtn5", QStringLiteral("取消"), this);

    // Pairs 0 and 2 share the lookup kind and the picker window; only the pick key, pg against
    // pg1, tells them apart.
    m_pairs[0] = {Edit1, Edit2, QStringLiteral("zyda"), QStringLiteral("Tfrm_zycx"), QStringLiteral("pg"), {}};
    m_pairs[1] = {Edit3, Edit4, QStringLiteral("bmda"), QStringLiteral("Tfrm_bmcx"), QStringLiteral("pg"), {}};
    m_pairs[2] = {Edit5, Edit6, QStringLiteral("zyda"), QStringLiteral("Tfrm_zycx"), QStringLiteral("pg1"), {}};

    auto* grid = new QGridLayout;
    const auto row = [&](int r, const char* label, QWidget* editor, QToolButton* browse) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), r, 0);
        grid->addWidget(editor, r, 1);
        if (browse)
            grid->addWidget(browse, r, 2);
    };
    row(0, "维修员工：", Edit1, BitBtn1);
    row(1, "部门：", Edit3, BitBtn2);
    row(2, "检验员：", Edit5, BitBtn3);
    row(3, "派工日期：", DateTimePicker1, nullptr);
    row(4, "预计完工日期：", DateTimePicker2, nullptr);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn5);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setDesignSize(QSize(360, 220));

    for (int i = 0; i < 3; ++i) {
        m_pairs[i].name->installEventFilter(this);
        // Leaving an edit looks its name up. The focus lost to an opening quick picker must not
        // start a second lookup, hence m_picking.
        connect(m_pairs[i].name, &QLineEdit::editingFinished, this, [this, i] {
            if (!m_picking && !m_pairs[i].name->hasFocus())
                takeName(m_pairs[i]);
        });
    }
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2})
        d->installEventFilter(this);
    // The inner lambda copies its arguments because it runs long after this call has returned; the
    // char pointers stay valid as they point to string literals.
    const auto browse = [this](QToolButton* b, const char* window, const char* key, int pair) {
        connect(b, &QToolButton::clicked, this, [this, window, key, pair] {
            const QString cls = QString::fromLatin1(window);
            if (!WindowRegistry::isRegistered(cls))
                return;
            const PickKeyScope pickKey(QString::fromLatin1(key));
            // Needed only to receive the return value. When the window has no invokable
            // showAsPicker, the call fails and the window is opened the ordinary way.
            int result = -1;
            if (!QMetaObject::invokeMethod(WindowRegistry::window(cls), "showAsPicker", Q_RETURN_ARG(int, result)))
                WindowRegistry::open(cls);
            // Whatever name is there now counts as looked up, so leaving the edit does not search
            // for it again.
            m_pairs[pair].looked = m_pairs[pair].name->text();
        });
    };
    browse(BitBtn1, "Tfrm_zyda", "pg", 0);
    browse(BitBtn2, "Tfrm_bmda", "pg", 1);
    browse(BitBtn3, "Tfrm_zyda", "pg1", 2);
    connect(BitBtn4, &QPushButton::clicked, this, &Tfrm_pg::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &Tfrm_pg::BitBtn5Click);
}

void Tfrm_pg::FormShow()
{
    for (Pair& p : m_pairs) {
        p.name->clear();
        p.code->clear();
        // Left standing, the old text would make takeName skip the lookup when the same name is
        // typed for the next dispatch.
        p.looked.clear();
    }
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    Edit1->setFocus();
}

void Tfrm_pg::openQuickPicker(Pair& p)
{
    if (!WindowRegistry::isRegistered(p.quickPicker))
        return;
    // Restored when the function returns, whichever way the picker is closed.
    const QScopedValueRollback<bool> picking(m_picking, true);
    const PickKeyScope pickKey(p.key);
    WindowRegistry::open(p.quickPicker);
    p.looked = p.name->text();
}

// Turns the typed name into a name and code. No match or several matches both lead to the quick
// picker; an empty name or one already looked up is left alone.
void Tfrm_pg::takeName(Pair& p)
{
    const QString text = p.name->text().trimmed();
    if (text.isEmpty() || text == p.looked)
        return;
    p.looked = text;
    if (QuickLookup(p.kind, text, text) && G.LookupCount == 1) {
        p.code->setText(G.LookupCode);
        p.name->setText(G.LookupName);
        // The found name may differ from the typed text: if A finds AB, looked becomes AB, and
        // leaving the edit does not search again.
        p.looked = p.name->text();
        return;
    }
    p.name->clear();
    p.code->clear();
    p.name->setFocus();
    p.name->setText(text);  // the picker starts from what was typed
    openQuickPicker(p);
    // An empty code means nothing was chosen, so the typed text is dropped rather than kept as a
    // name without a code.
    if (p.code->text().isEmpty())
        p.name->clear();
}

// Enter on an empty name opens the picker and stays on the pair. Otherwise focus moves on once
// something is entered: pair 0 to 1, 1 to 2, and 2 to the first date.
void Tfrm_pg::enterIn(int pair)
{
    Pair& p = m_pairs[pair];
    if (p.name->text().trimmed().isEmpty()) {
        p.name->clear();
        p.code->clear();
        openQuickPicker(p);
        return;
    }
    takeName(p);
    if (p.code->text().isEmpty() && p.name->text().trimmed().isEmpty())
        return;  // nothing chosen: the edit keeps the focus
    if (pair < 2)
        m_pairs[pair + 1].name->setFocus();
    else
        DateTimePicker1->setFocus();
}

// Enter walks the three names, the two dates and then BitBtn4. Returning true keeps the key from
// the edit and the dialog, so enterIn has to do the lookup itself.
bool Tfrm_pg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (int i = 0; i < 3; ++i)
                if (watched == m_pairs[i].name) {
                    enterIn(i);
                    return true;
                }
            if (watched == DateTimePicker1) {
                DateTimePicker2->setFocus();
                return true;
            }
            if (watched == DateTimePicker2) {
                BitBtn4->setFocus();
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

void Tfrm_pg::BitBtn4Click()
{
    Query* lines = dm->query(QStringLiteral("ado_pgdmx"));
    DispatchEntry e;
    e.mechanicId = Edit2->text();
    e.mechanic = Edit1->text();
    e.teamId = Edit4->text();
    e.team = Edit3->text();
    e.inspectorId = Edit6->text();
    e.inspector = Edit5->text();
    e.dispatched = DateTimePicker1->date().toString(Qt::ISODate);
    e.expected = DateTimePicker2->date().toString(Qt::ISODate);
    DispatchLine(*lines, e);
    accept();
}

void Tfrm_pg::BitBtn5Click()
{
    reject();
}
