#include "DocumentWindow.h"

#include "Arithmetic.h"
#include "DBControls.h"
#include "FormWidgets.h"
#include "DataSource.h"
#include "DisplayFormats.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Lookup.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "NumberInput.h"
#include "Numbering.h"
#include "OperationLog.h"
#include "PickKeyScope.h"
#include "PrintService.h"
#include "PrintVariables.h"
#include "Query.h"
#include "ReportRefresh.h"
#include "Rights.h"
#include "SharedChecks.h"
#include "Stock.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <climits>

namespace {
// Handles Enter and the minus key of the header and footer editors for the window; the other keys
// of an amount are the edit's NumberValidator's (GuardNumberEdit).
class HeaderKeyFilter : public QObject {
public:
    HeaderKeyFilter(DocumentWindow* window, const DocumentField& field)
        : QObject(window), m_window(window), m_field(field.field),
          m_money(field.type == DocumentField::Type::Money), m_minusMessage(field.minusKeyMessage)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (m_money && !m_minusMessage.isEmpty() && key->text() == QLatin1String("-")) {
            Messages::information(m_minusMessage);
            if (auto* edit = qobject_cast<DBEdit*>(watched)) {
                edit->setText(QStringLiteral("0"));
                edit->commit();
            }
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            m_window->enterPressedIn(m_field);
            return true;
        }
        return false;
    }

private:
    DocumentWindow* m_window;
    QString m_field;
    bool m_money;
    QString m_minusMessage;
};

// The select of a header dataset opened on one stored document: its header alone. A dataset
// opened with it walks the stored headers of the kind one read at a time (stepStored).
QString oneDocumentSql(const QString& table)
{
    return QStringLiteral("select * from %1 where djlx = :kind and id = :id").arg(table);
}

bool holdsOneDocument(const Query* h, const QString& table)
{
    return h->isActive() && h->sql() == oneDocumentSql(table);
}

// Where the current header stands in the order the kind's headers are walked: date, then entry.
struct WalkPlace {
    QVariant rq;
    QVariant id;
};

WalkPlace placeOf(const Query* h)
{
    if (!h->isActive() || h->isEmpty() || h->row() < 0)
        return {};
    if (h->rowStatus(h->row()) == Query::RowStatus::Inserted)
        return {h->value(QStringLiteral("rq")), h->value(QStringLiteral("id"))};
    return {h->originalValue(QStringLiteral("rq")), h->originalValue(QStringLiteral("id"))};
}

// Opens on h the stored header of the kind that follows (step > 0) or precedes the place, in the
// order of "order by rq, id"; false, h left as it stood, when there is none.
bool stepStored(Query* h, const QString& table, const QString& kind, const WalkPlace& place, int step)
{
    if (place.rq.isNull() || place.id.isNull())
        return false;
    const QString sql = step > 0
        ? QStringLiteral("select id from %1 where djlx = :kind and (rq > :rq or (rq = :rq and id > :id))"
                         " order by rq, id limit 1")
        : QStringLiteral("select id from %1 where djlx = :kind and (rq < :rq or (rq = :rq and id < :id))"
                         " order by rq desc, id desc limit 1");
    const QVariant id = h->database()->scalar(sql.arg(table), {{QStringLiteral("kind"), kind},
                                                               {QStringLiteral("rq"), place.rq},
                                                               {QStringLiteral("id"), place.id}});
    if (id.isNull())
        return false;
    h->open(oneDocumentSql(table), {{QStringLiteral("kind"), kind}, {QStringLiteral("id"), id}});
    return true;
}

// A window on one document whose document is gone gives way to the stored one after it, or
// before it when it was the last, as the whole list would.
void giveWay(Query* h, const QString& table, const QString& kind, const WalkPlace& place)
{
    if (!stepStored(h, table, kind, place, 1))
        stepStored(h, table, kind, place, -1);
}
} // namespace

DocumentWindow::DocumentWindow(QWidget* parent) : Form(parent) {}

// ---- building ----

void DocumentWindow::setupDocument(const DocumentConfig& config)
{
    m_config = config;
    setWindowTitle(config.caption);
    setDesignSize(config.size);

    auto* layout = new QVBoxLayout(this);
    if (m_config.buttons.isEmpty())
        m_config.buttons = defaultButtons();
    if (m_config.saveChecks.isEmpty())
        m_config.saveChecks = defaultSaveChecks();
    buildToolBar(layout);

    m_title = new QLabel(config.title.isEmpty() ? config.caption : config.title, this);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title);

    const auto fieldGrid = [&](const QList<DocumentField>& fields) {
        auto* panel = new QWidget(this);
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(0, 0, 0, 0);
        int i = 0;
        for (const DocumentField& f : fields) {
            const int row = i / 3, col = (i % 3) * 2;
            grid->addWidget(new QLabel(f.label, panel), row, col, Qt::AlignRight);
            grid->addWidget(makeEditor(f, panel), row, col + 1);
            ++i;
        }
        return panel;
    };
    layout->addWidget(fieldGrid(config.headerFields));

    DBGridEh1 = new Grid(this);
    // A document whose lines are all in line sets leaves the name to the first set's grid.
    if (config.lines || config.lineSets.isEmpty())
        DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    if (config.lineSource) {
        DBGridEh1->setDataSource(config.lineSource);
        for (const DocumentColumn& c : config.lineColumns) {
            GridColumn& gc = DBGridEh1->addColumn(c.field, c.title, c.width);
            gc.readOnly = c.readOnly;
            gc.displayFormat = c.picture;
            if (c.sum) {
                gc.footer = GridFooterKind::Sum;
                gc.footerFormat = c.picture;
            }
        }
        // "合计：" under the first column when it carries no sum of its own.
        if (DBGridEh1->gridColumnCount() > 0 && DBGridEh1->columnAt(0).footer == GridFooterKind::None) {
            DBGridEh1->columnAt(0).footer = GridFooterKind::Text;
            DBGridEh1->columnAt(0).footerText = QStringLiteral("合计：");
        }
        DBGridEh1->applyColumns();
        connectLineGrid();
    } else {
        DBGridEh1->hide();
    }
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("新增"), this, &DocumentWindow::N1Click);
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("删除"), this, &DocumentWindow::N2Click);
    N2->setObjectName(QStringLiteral("N2"));
    N1->setVisible(config.lineRules.typedLines);
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(pos)); });
    layout->addWidget(DBGridEh1, 1);
    buildLineSets(layout);
    layout->addWidget(fieldGrid(config.footerFields));
    if (!hasLines()) {
        // Without lines the footer's fields follow the header's.
        layout->addStretch(1);
    }

    setEditState(EditState::Browse);
    ApplyEditState();
}

QWidget* DocumentWindow::makeEditor(const DocumentField& f, QWidget* parent)
{
    using T = DocumentField::Type;
    QWidget* editor = nullptr;
    if (f.type == T::Date) {
        auto* date = new DBDateEdit(parent);
        date->setDataSource(m_config.headerSource);
        date->setDataField(f.field);
        date->setEmptiable(f.mayBeEmpty);
        date->installEventFilter(new HeaderKeyFilter(this, f));
        editor = date;
    } else if (f.type == T::Account) {
        auto* combo = new DBLookupCombo(parent);
        combo->setDataSource(m_config.headerSource);
        combo->setDataField(f.codeField);
        // The name is kept beside the code; an emptied choice clears both.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, f](int index) {
            Query* h = m_config.header;
            if (editState() == EditState::Browse || !h->isActive() || h->isEmpty())
                return;
            h->setValue(f.field, index >= 0 ? combo->currentText() : QString());
            if (index < 0)
                h->setValue(f.codeField, QString());
        });
        editor = combo;
    } else if (f.type == T::Choice) {
        auto* combo = new DBComboBox(parent);
        combo->addItems(f.choices);
        combo->setDataSource(m_config.headerSource);
        combo->setDataField(f.field);
        combo->installEventFilter(new HeaderKeyFilter(this, f));
        editor = combo;
    } else {
        auto* edit = new DBEdit(parent);
        edit->setDataSource(m_config.headerSource);
        edit->setDataField(f.field);
        if (f.type == T::Lookup || f.type == T::Money) {
            // A typed name is looked up instead of being stored as it stands; a typed amount is
            // read as a number first.
            disconnect(edit, &QLineEdit::editingFinished, edit, &DBEdit::commit);
            // Leaving the editor for the picker it opened is no second lookup.
            connect(edit, &QLineEdit::editingFinished, this, [this, edit, f] {
                if (!m_pickerOpen && !edit->isReadOnly() && edit->plainText() != edit->link()->fieldValue().toString())
                    commitField(f.field, edit->plainText());
            });
        }
        if (f.type == T::Money) {
            // A key that is no part of an amount empties the field, or sets it to 0 where the
            // field says so; that 0 is the amount at once.
            NumberValidator* guard = GuardNumberEdit(edit, NumberKind::Money, QStringLiteral("金额"), false,
                                                     f.refusedKeyZeroes ? RefusedKey::Zero : RefusedKey::Clear);
            if (f.refusedKeyZeroes)
                connect(guard, &NumberValidator::keyRefused, edit, &DBEdit::commit);
            // An amount reads as the amounts of the lines do; it is typed as a plain number.
            edit->setDisplayFormat(QStringLiteral("#,##0.00"));
        }
        edit->installEventFilter(new HeaderKeyFilter(this, f));
        editor = edit;
    }
    if (f.type == T::Account)
        editor->installEventFilter(new HeaderKeyFilter(this, f));
    editor->setObjectName(f.objectName);
    m_editors << editor;

    if (f.browseButton.isEmpty())
        return editor;
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(editor, 1);
    auto* browse = new QToolButton(box);
    browse->setObjectName(f.browseButton);
    browse->setText(QStringLiteral("…"));
    row->addWidget(browse);
    m_browseButtons << browse;
    connect(browse, &QToolButton::clicked, this, [this, f] {
        if (editState() == EditState::Browse || !WindowRegistry::isRegistered(f.browsePicker))
            return;
        QWidget* w = WindowRegistry::window(f.browsePicker);
        // A master window opened as a browse picker shows its pick hint and writes the chosen
        // record into this window's header through PickTarget.
        int result = -1;
        const PickKeyScope pickKey(pickKeyOf(f));
        if (!QMetaObject::invokeMethod(w, "showAsPicker", Q_RETURN_ARG(int, result)))
            WindowRegistry::open(f.browsePicker);
        if (auto* edit = qobject_cast<DBEdit*>(findChild<QWidget*>(f.objectName)))
            edit->link()->refresh();
    });
    return box;
}

QList<DocumentField> DocumentWindow::allFields() const
{
    return m_config.headerFields + m_config.footerFields;
}

const DocumentField* DocumentWindow::findField(const QString& field) const
{
    for (const DocumentField& f : m_config.headerFields)
        if (f.field == field)
            return &f;
    for (const DocumentField& f : m_config.footerFields)
        if (f.field == field)
            return &f;
    return nullptr;
}

DBEdit* DocumentWindow::editorOf(const QString& field) const
{
    const DocumentField* f = findField(field);
    return f ? findChild<DBEdit*>(f->objectName) : nullptr;
}

QString DocumentWindow::fieldText(const QString& field) const
{
    if (DBEdit* edit = editorOf(field))
        return edit->plainText();
    // An account combo keeps the chosen account's name in its field, as its text shows it.
    Query* h = m_config.header;
    return h && h->isActive() && !h->isEmpty() && h->hasField(field) ? h->str(field) : QString();
}

PrintVariableList DocumentWindow::partnerPrintVariables(
    std::initializer_list<std::pair<const char*, const char*>> fields) const
{
    PrintVariableList v = PartnerPrintVariables(m_config.header->str(QStringLiteral("wlid")));
    for (const auto& [caption, field] : fields)
        v << qMakePair(QString::fromUtf8(caption), fieldText(QLatin1String(field)));
    return v;
}

void DocumentWindow::loadAccountList()
{
    // Read again as each document is begun or shown: an account renamed meanwhile (here or on
    // another workstation) shows its name as it is now.
    const QList<DocumentField> fields = allFields();
    if (std::none_of(fields.cbegin(), fields.cend(),
                     [](const DocumentField& f) { return f.type == DocumentField::Type::Account; }))
        return;
    Query* accounts = dm->query(QStringLiteral("ado_yhzh2"));
    accounts->open(QStringLiteral("select * from yhzh order by bh"));
    for (const DocumentField& f : fields) {
        if (f.type != DocumentField::Type::Account)
            continue;
        auto* combo = findChild<DBLookupCombo*>(f.objectName);
        if (!combo)
            continue;
        {
            // Filling the list is no choice of the user's.
            QSignalBlocker quiet(combo);
            combo->setList(accounts, QStringLiteral("bh"), QStringLiteral("mc"));
            combo->insertItem(0, QString(), QString());
        }
        combo->link()->refresh();
    }
}

// ---- toolbar declarations ----

QList<DocumentButton> DocumentWindow::defaultButtons()
{
    using A = DocumentAction;
    return {button(A::New, QStringLiteral("ToolButton1")),       button(A::Delete, QStringLiteral("ToolButton2")),
            button(A::Change, QStringLiteral("ToolButton3")),    button(A::Save, QStringLiteral("ToolButton4")),
            separator(),
            button(A::Previous, QStringLiteral("ToolButton6")),  button(A::Next, QStringLiteral("ToolButton7")),
            button(A::Audit, QStringLiteral("ToolButton9")),
            separator(),
            button(A::Format, QStringLiteral("ToolButton11")),   button(A::Print, QStringLiteral("ToolButton12")),
            button(A::Exit, QStringLiteral("ToolButton13"))};
}

DocumentButton DocumentWindow::button(DocumentAction action, const QString& name, const QString& caption)
{
    using A = DocumentAction;
    using S = DocumentButton::State;
    DocumentButton b;
    b.name = name;
    b.action = action;
    const auto set = [&](const char* text, const char* right, unsigned states, QToolButton* DocumentWindow::*member) {
        b.caption = QString::fromUtf8(text);
        b.right = QLatin1String(right);
        b.enabledIn = states;
        b.member = member;
    };
    switch (action) {
    // 新增 and 修改 carry the edit state: each is disabled while its own entry is in progress.
    case A::New: set("新增", "01", S::Browse | S::Edit, &DocumentWindow::ToolButton1); break;
    case A::Delete: set("删除", "02", S::Always, &DocumentWindow::ToolButton2); break;
    case A::Change: set("修改", "03", S::Browse | S::New, &DocumentWindow::ToolButton3); break;
    case A::Save: set("保存", "04", S::Editing, &DocumentWindow::ToolButton4); break;
    case A::Previous: set("前单", "", S::Always, &DocumentWindow::ToolButton6); break;
    case A::Next: set("后单", "", S::Always, &DocumentWindow::ToolButton7); break;
    case A::Pick: set("选单", "", S::Editing, &DocumentWindow::ToolButton8); break;
    case A::Audit: set("审核", "05", S::Browse, &DocumentWindow::ToolButton9); break;
    case A::Format: set("格式", "", S::Always, &DocumentWindow::ToolButton11); break;
    case A::Print: set("打印", "", S::Always, &DocumentWindow::ToolButton12); break;
    case A::Exit: set("退出", "", S::Always, &DocumentWindow::ToolButton13); break;
    case A::Own: break;
    }
    if (!caption.isEmpty())
        b.caption = caption;
    return b;
}

DocumentButton DocumentWindow::separator()
{
    return {};
}

void DocumentWindow::buildToolBar(QLayout* layout)
{
    QToolBar* toolbar = FormWidgets::makeToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    for (const DocumentButton& b : std::as_const(m_config.buttons)) {
        if (b.isSeparator()) {
            toolbar->addSeparator();
            m_toolButtons << nullptr;
            continue;
        }
        QToolButton* widget = FormWidgets::addToolButton(toolbar, qPrintable(b.name), b.caption);
        m_toolButtons << widget;
        if (b.member)
            this->*b.member = widget;
        connect(widget, &QToolButton::clicked, this, [this, b] { pressButton(b); });
    }
    layout->addWidget(toolbar);
}

void DocumentWindow::pressButton(const DocumentButton& b)
{
    using A = DocumentAction;
    switch (b.action) {
    case A::New: ToolButton1Click(); break;
    case A::Delete: ToolButton2Click(); break;
    case A::Change: ToolButton3Click(); break;
    case A::Save: ToolButton4Click(); break;
    case A::Previous: ToolButton6Click(); break;
    case A::Next: ToolButton7Click(); break;
    case A::Pick: ToolButton8Click(); break;
    case A::Audit: ToolButton9Click(); break;
    case A::Format: ToolButton11Click(); break;
    case A::Print: ToolButton12Click(); break;
    case A::Exit: ToolButton13Click(); break;
    case A::Own:
        // The base's handlers check their rights themselves (openers call them too); a window's
        // own button is checked here.
        if (!b.right.isEmpty() && !hasRight(b.right))
            return;
        if (b.handler)
            b.handler();
        break;
    }
}

const DocumentButton* DocumentWindow::declaredButton(DocumentAction action) const
{
    for (const DocumentButton& b : m_config.buttons)
        if (!b.isSeparator() && b.action == action)
            return &b;
    return nullptr;
}

bool DocumentWindow::allowed(DocumentAction action) const
{
    const DocumentButton* b = declaredButton(action);
    return b && (b->right.isEmpty() || hasRight(b->right));
}

void DocumentWindow::applyButtonStates(bool all)
{
    const unsigned state = m_state == EditState::Browse ? DocumentButton::Browse
        : m_state == EditState::New                     ? DocumentButton::New
                                                        : DocumentButton::Edit;
    for (int i = 0; i < m_toolButtons.size(); ++i) {
        const DocumentButton& b = m_config.buttons.at(i);
        const bool carriesState = b.action == DocumentAction::New || b.action == DocumentAction::Change;
        if (m_toolButtons.at(i) && (all || carriesState))
            m_toolButtons.at(i)->setEnabled((b.enabledIn & state) != 0);
    }
}

// ---- save check declarations ----

DocumentCheck DocumentCheck::audited(const QString& message)
{
    return {Kind::Audited, message};
}

DocumentCheck DocumentCheck::browseState(const QString& message)
{
    return {Kind::BrowseState, message};
}

DocumentCheck DocumentCheck::dateFromOpening(const QString& message)
{
    return {Kind::DateFromOpening, message};
}

DocumentCheck DocumentCheck::dateBeforeOpening(const QString& message)
{
    return {Kind::DateBeforeOpening, message};
}

DocumentCheck DocumentCheck::numberEmpty(const QString& message)
{
    return {Kind::NumberEmpty, message};
}

DocumentCheck DocumentCheck::numberTaken(const QString& message)
{
    return {Kind::NumberTaken, message};
}

DocumentCheck DocumentCheck::required(const QString& field, const QString& message)
{
    return {Kind::Required, message, field};
}

DocumentCheck DocumentCheck::requiredFields()
{
    return {Kind::RequiredFields};
}

DocumentCheck DocumentCheck::accountAndAmount(const QString& amountField, const QString& codeField,
                                      const QString& accountWithoutAmount, const QString& amountWithoutAccount)
{
    return {Kind::AccountAndAmount, accountWithoutAmount, amountField, codeField, amountWithoutAccount};
}

DocumentCheck DocumentCheck::positiveAmount(const QString& field, const QString& message)
{
    return {Kind::PositiveAmount, message, field};
}

DocumentCheck DocumentCheck::noLines(const QString& message)
{
    return {Kind::NoLines, message};
}

DocumentCheck DocumentCheck::lines(const QString& message)
{
    return {Kind::Lines, message};
}

DocumentCheck DocumentCheck::own()
{
    return {Kind::Own};
}

DocumentCheck DocumentCheck::ownLines()
{
    return {Kind::OwnLines};
}

QList<DocumentCheck> DocumentWindow::defaultSaveChecks()
{
    return {DocumentCheck::audited(),        DocumentCheck::dateFromOpening(), DocumentCheck::numberEmpty(),
            DocumentCheck::requiredFields(), DocumentCheck::own(),             DocumentCheck::noLines(),
            DocumentCheck::numberTaken(),    DocumentCheck::lines()};
}

// ---- state ----

DocumentWindow::EditState DocumentWindow::editState() const
{
    return m_state;
}

void DocumentWindow::setEditState(EditState state)
{
    m_state = state;
    applyButtonStates(false);  // 新增 and 修改 show the state at once
}

bool DocumentWindow::linesTakeEntry() const
{
    return editState() != EditState::Browse && !documentLocked();
}

void DocumentWindow::ApplyEditState()
{
    const bool editing = linesTakeEntry();
    const QList<DocumentField> fields = allFields();
    for (int i = 0; i < fields.size() && i < m_editors.size(); ++i) {
        const bool writable = editing && fields.at(i).type != DocumentField::Type::ReadOnly;
        QWidget* e = m_editors.at(i);
        if (auto* line = qobject_cast<QLineEdit*>(e))
            line->setReadOnly(!writable);
        else if (auto* date = qobject_cast<QDateEdit*>(e))
            date->setReadOnly(!writable);
        else
            e->setEnabled(writable);
    }
    for (QToolButton* b : std::as_const(m_browseButtons))
        b->setEnabled(editing);
    applyButtonStates(true);
    if (documentLocked()) {
        for (int i = 0; i < m_toolButtons.size(); ++i)
            if (m_toolButtons.at(i) && m_config.buttons.at(i).action == DocumentAction::Own)
                m_toolButtons.at(i)->setEnabled(false);
    }
    N1->setEnabled(editing);
    N2->setEnabled(editing);
    for (QAction* a : std::as_const(m_lineSetActions))
        a->setEnabled(editing);
    // A picker button shown or taken away lays out the grid's columns again.
    const auto setEllipsis = [editing](GridColumn* c) {
        if (!c || c->ellipsis == editing)
            return false;
        c->ellipsis = editing;
        return true;
    };
    for (Grid* g : std::as_const(m_lineSetGrids)) {
        g->setGridReadOnly(!editing);
        // The first column carries its picker button while the document is entered.
        if (g->gridColumnCount() > 0 && setEllipsis(&g->columnAt(0)))
            g->applyColumns();
    }
    DBGridEh1->setGridReadOnly(!editing);
    bool pickersChanged = false;
    // The code and quantity cells carry their picker buttons while the document is entered.
    if (m_config.lines && m_config.lineRules.goods)
        for (const QString& f : {QStringLiteral("bh"), m_config.lineRules.quantityField})
            pickersChanged |= setEllipsis(DBGridEh1->column(f));
    // The item cell carries the item file's picker button while the document is entered.
    if (m_config.lines && m_config.lineRules.items)
        pickersChanged |= setEllipsis(DBGridEh1->column(QStringLiteral("mc")));
    if (pickersChanged)
        DBGridEh1->applyColumns();
    onEditStateApplied();
}

void DocumentWindow::focusFirstEditor()
{
    const DocumentField* f = m_config.focusField.isEmpty() ? nullptr : findField(m_config.focusField);
    QWidget* editor = f ? findChild<QWidget*>(f->objectName) : m_editors.value(0);
    if (editor)
        editor->setFocus();
}

void DocumentWindow::RefreshAuditCaption()
{
    Query* h = m_config.header;
    const bool audited = h && h->isActive() && !h->isEmpty() && h->hasField(QStringLiteral("sh"))
        && h->field(QStringLiteral("sh")).asBoolean();
    if (ToolButton9)
        ToolButton9->setText(audited ? QStringLiteral("反审") : QStringLiteral("审核"));
}

void DocumentWindow::loadLines()
{
    Query* lines = m_config.lines;
    if (!hasLines())
        return;
    Query* h = m_config.header;
    if (lines && h && h->isActive() && !h->isEmpty())
        lines->open(QStringLiteral("select * from ywmx where dh = :dh and djlx = :kind order by id"),
                    {{"dh", h->str(QStringLiteral("dh"))}, {"kind", m_config.kind}});
    else if (lines)
        lines->open(QStringLiteral("select * from ywmx where 1 <> 1"));
    loadLineSets();
    onLinesLoaded();
}

void DocumentWindow::loadLineSets()
{
    Query* h = m_config.header;
    const bool current = h && h->isActive() && !h->isEmpty() && h->row() >= 0;
    const QString number = current ? h->str(QStringLiteral("dh")) : QString();
    for (const DocumentLineSetConfig& set : std::as_const(m_config.lineSets)) {
        if (!current) {
            set.lines->open(QStringLiteral("select * from %1 where 1 <> 1").arg(set.table));
            continue;
        }
        QString sql = QStringLiteral("select * from %1 where %2 = :dh").arg(set.table, set.keyField);
        QVariantMap params{{QStringLiteral("dh"), number}};
        for (int i = 0; i < set.fixedKeys.size(); ++i) {
            sql += QStringLiteral(" and %1 = :k%2").arg(set.fixedKeys.at(i).first).arg(i);
            params.insert(QStringLiteral("k%1").arg(i), set.fixedKeys.at(i).second);
        }
        set.lines->open(sql + QStringLiteral(" order by %1").arg(set.orderBy), params);
    }
}

void DocumentWindow::openHeaders()
{
    if (!m_oneDocument.isEmpty()) {
        // One document is shown: its header alone is read (the first of the number in the
        // kind's order, as a locate in the whole list would find it).
        Query* h = m_config.header;
        h->open(QStringLiteral("select * from %1 where djlx = :kind and dh = :dh order by rq, id limit 1")
                    .arg(m_config.headerTable),
                {{"kind", m_config.kind}, {"dh", m_oneDocument}});
        if (!h->isEmpty()) {
            // Held from here on as every one document is: by its id.
            const QVariant id = h->value(QStringLiteral("id"));
            h->setSql(oneDocumentSql(m_config.headerTable));
            h->setParams({{"kind", m_config.kind}, {"id", id}});
        }
        return;
    }
    m_config.header->open(QStringLiteral("select * from %1 where djlx = :kind order by rq, id").arg(m_config.headerTable),
                          {{"kind", m_config.kind}});
}

bool DocumentWindow::writeDocument()
{
    // A change is checked again against the document as stored, inside the write: another
    // workstation may have made a document that follows it since 修改.
    bool followedMeanwhile = false;
    const auto check = [this, &followedMeanwhile] {
        if (editState() == EditState::Edit
            && DocumentRuleChecks::checkChange(m_config.rules, *m_config.header, m_config.kind, QStringLiteral("请先进行反审核！"))
                != DocumentRuleChecks::Refusal::None) {
            followedMeanwhile = true;
            return false;
        }
        return linesInStock();
    };
    m_saveOutcome = StoreDocument(*m_config.header, m_config.lines, m_config.kind, G.CurrentDocNo, check,
                                  [this] { afterWrite(); }, m_config.failedSaveMessage);
    if (followedMeanwhile) {
        // Another workstation made a document that follows this one since 修改: what was typed
        // cannot be stored; the window shows the document as it is stored.
        onAbandonEdit();
        ShowStoredDocument(*m_config.header, m_config.lines, m_config.kind);
        m_saveOutcome = SaveOutcome::Stale;
    }
    return m_saveOutcome == SaveOutcome::Saved;
}

bool DocumentWindow::linesInStock()
{
    // Every line is counted, however it came onto the document: typed, or taken over from another.
    Query* l = m_config.lines;
    if (!l || m_config.lineRules.stockCheck != DocumentLineRules::StockCheck::Outbound || G.AllowNegativeStock)
        return true;
    Query* h = m_config.header;
    const QString stored = editState() == EditState::Edit ? G.CurrentDocNo : QString();
    // Run inside the save's transaction: the walk holds the goods before it sums their stock, so
    // that two workstations issuing the last units are checked one after the other.
    const int shortLine = OutboundShortLine(
        OutboundStockWalk(*h->database(), *l, h->str(QStringLiteral("ckid")), m_config.kind, stored));
    if (shortLine < 0)
        return true;
    l->setRow(shortLine);
    Messages::box(QStringLiteral("提示"), QStringLiteral("库存不足，不能出库 ！"));
    return false;
}

void DocumentWindow::showFoundStored(const QString& number)
{
    // The datasets were reopened on the stored document: the window shows it as saved.
    Query* h = m_config.header;
    m_saveUnanswered = false;
    if (!h->isActive() || h->isEmpty() || h->row() < 0 || h->str(QStringLiteral("dh")).trimmed() != number) {
        openHeaders();
        h->locate(QStringLiteral("dh"), number);
    }
    setEditState(EditState::Browse);
    ReloadDocument();
    RefreshAuditCaption();
}

void DocumentWindow::refusedAsStale(const DbError& error)
{
    Messages::information(StaleDocumentMessage(error));
    for (const DocumentLineSetConfig& set : std::as_const(m_config.lineSets))
        set.lines->cancelBatch();
    ShowStoredDocument(*m_config.header, m_config.lines, m_config.kind);
    m_saveOutcome = SaveOutcome::Stale;
}

void DocumentWindow::showStoredAfterCheck()
{
    // A refusal may come from what another workstation did since this window read the document
    // (settled, audited): it shows the document as stored, so that what it says is what is seen.
    Query* h = m_config.header;
    try {
        if (h->row() >= 0 && h->rowStatus(h->row()) == Query::RowStatus::Unchanged && !h->hasPendingChanges())
            h->refreshRow(h->row());
    } catch (const DbError&) {
        return;  // read again by the next action
    }
    showStoredAfterRefusal();
}

void DocumentWindow::showStoredAfterRefusal()
{
    // What this window held is given up: it shows the document as another workstation left it
    // (or the next one, when it was deleted), for browsing, so that the clerk can go on from there.
    Query* h = m_config.header;
    setEditState(EditState::Browse);
    readShownAsStored();
    G.CurrentDocNo = h->isActive() && !h->isEmpty() ? h->str(QStringLiteral("dh")) : QString();
    ReloadDocument();
    RefreshAuditCaption();
}

void DocumentWindow::readShownAsStored()
{
    // The header the window stands on came from its list, read maybe long ago: it is read again,
    // and one that another workstation has deleted since gives way to the next, read in its turn.
    Query* h = m_config.header;
    try {
        while (h->isActive() && !h->isEmpty() && h->row() >= 0
               && h->rowStatus(h->row()) != Query::RowStatus::Inserted) {
            const bool one = holdsOneDocument(h, m_config.headerTable);
            const WalkPlace place = one ? placeOf(h) : WalkPlace{};
            if (h->refreshRow(h->row()))
                break;
            if (one && h->isEmpty())
                giveWay(h, m_config.headerTable, m_config.kind, place);
        }
    } catch (const DbError&) {
        // Read again by the window's next action.
    }
}

bool DocumentWindow::deleteDocument()
{
    return DocumentRuleChecks::deleteDocument(m_config.rules, *m_config.header, m_config.kind, m_config.lines != nullptr,
                                              m_config.auditedDeleteMessage);
}

bool DocumentWindow::hasLines() const
{
    return m_config.lines || !m_config.lineSets.isEmpty();
}

void DocumentWindow::buildLineSets(QBoxLayout* layout)
{
    for (int i = 0; i < m_config.lineSets.size(); ++i) {
        const DocumentLineSetConfig& set = m_config.lineSets.at(i);
        auto* grid = new Grid(this);
        grid->setObjectName(set.gridName);
        grid->setDataSource(set.source);
        for (const DocumentColumn& c : set.columns) {
            GridColumn& gc = grid->addColumn(c.field, c.title, c.width);
            gc.readOnly = c.readOnly;
            gc.displayFormat = c.picture;
            if (c.sum) {
                gc.footer = GridFooterKind::Sum;
                gc.footerFormat = c.picture;
            }
        }
        grid->applyColumns();
        connect(grid, &Grid::cellEdited, this, [this, i](int row, const QString& field) {
            lineSetCellEdited(i, row, field);
        });
        connect(grid, &Grid::cellRetyped, this, [this, i](int row, const QString& field) {
            if (field == QLatin1String("bh"))
                lineSetCellEdited(i, row, field);
        });
        connect(grid, &Grid::ellipsisClicked, this, [this, i](int row, const QString& field) {
            lineSetEllipsis(i, row, field);
        });
        connect(grid, &Grid::newLineRequested, this, [this, i](int) { appendLineSetLine(i); });
        grid->setEnterHook([this, i](int row, const QString& field) {
            return linesTakeEntry() && lineSetEnter(i, row, field);
        });
        // A text typed or pasted into a cell is the window's to refuse before it is stored; the
        // cell then keeps the value that stood.
        grid->setTextCheck([this, i](int row, const QString& field, const QString& text) {
            const QString refusal = lineSetTextRefusal(i, row, field, text);
            if (!refusal.isEmpty())
                Messages::information(refusal);
            return refusal.isEmpty();
        });
        auto* menu = new QMenu(this);
        QAction* add = menu->addAction(QStringLiteral("新增"), this, [this, i] { appendLineSetLine(i); });
        QAction* remove = menu->addAction(QStringLiteral("删除"), this, [this, i] { removeLineSetLine(i); });
        m_lineSetActions << add << remove;
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [grid, menu](const QPoint& pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
        m_lineSetGrids << grid;
        m_lineSetMenus << menu;
        if (set.page.isEmpty()) {
            layout->addWidget(grid, 1);
            continue;
        }
        if (!m_lineSetPages) {
            m_lineSetPages = new QTabWidget(this);
            m_lineSetPages->setObjectName(QStringLiteral("PageControl1"));
            layout->addWidget(m_lineSetPages, 1);
        }
        m_lineSetPages->addTab(grid, set.page);
    }
}

void DocumentWindow::appendLineSetLine(int set)
{
    Query* l = m_config.lineSets.value(set).lines;
    if (!l || !linesTakeEntry() || !l->isActive())
        return;
    l->append();
    lineSetAppended(set);
}

void DocumentWindow::removeLineSetLine(int set)
{
    Query* l = m_config.lineSets.value(set).lines;
    if (!l || !linesTakeEntry() || !l->isActive() || l->isEmpty())
        return;
    if (!lineSetLineRemovable(set, l->row()))
        return;
    l->remove();
}

void DocumentWindow::ReloadDocument()
{
    m_saveUnanswered = false;
    loadAccountList();
    loadLines();
    Query* h = m_config.header;
    G.CurrentDocNo = h && h->isActive() && !h->isEmpty() ? h->str(QStringLiteral("dh")) : QString();
    setEditState(EditState::Browse);
    ApplyEditState();
}

void DocumentWindow::cancelPending()
{
    m_saveUnanswered = false;  // what was typed is given up: there is nothing left to settle
    m_config.header->cancelBatch();
    if (m_config.lines)
        m_config.lines->cancelBatch();
    for (const DocumentLineSetConfig& set : std::as_const(m_config.lineSets))
        set.lines->cancelBatch();
}

bool DocumentWindow::checkAccountAndAmount(const QString& amountField, const QString& codeField,
                                           const QString& accountWithoutAmount, const QString& amountWithoutAccount)
{
    Query* h = m_config.header;
    if (fieldText(amountField).trimmed().isEmpty())
        h->setValue(amountField, 0);
    const bool account = !h->str(codeField).trimmed().isEmpty();
    const double amount = h->field(amountField).asFloat();
    if (account && amount <= 0) {
        Messages::information(accountWithoutAmount);
        return false;
    }
    if (!account && amount > 0) {
        Messages::information(amountWithoutAccount);
        return false;
    }
    return true;
}

bool DocumentWindow::hasRight(const QString& lastPair) const
{
    return HasRight(m_config.rightStem + lastPair, G.LoginUserId);
}

bool DocumentWindow::startNewDocument()
{
    // Begun all or nothing: a new document cut off half-way (the connection lost while its lines
    // are read) leaves no half-made header behind, and the window as it was.
    const QString previousNo = G.CurrentDocNo;
    try {
        return beginNewDocument();
    } catch (const DbError&) {
        cancelPending();
        G.CurrentDocNo = previousNo;
        setEditState(EditState::Browse);
        try {
            loadLines();
        } catch (const DbError&) {
            // The lines of the document at hand are read again by the next action.
        }
        throw;
    }
}

bool DocumentWindow::beginNewDocument()
{
    m_saveUnanswered = false;
    m_unansweredNo.clear();
    const QString number = NewDocumentNumber(m_config.prefix, m_config.headerTable, m_config.kind);
    if (number.isEmpty())
        return false;
    Query* h = m_config.header;
    if (!h->isActive())
        openHeaders();
    // A new document starts from nothing of the one shown before: no input left pending on the
    // headers (a list's ticks among them), which its save would write with it; no line, line id,
    // version or removal read with another document; no code being typed into a line.
    if (h->hasPendingChanges())
        h->cancelBatch();
    m_writingLineCode = false;
    G.CodeEdited = false;
    G.CodeBeforeEdit.clear();
    loadAccountList();
    h->append();
    for (const char* flag : {"sh", "xz"})
        if (h->hasField(QLatin1String(flag)))
            h->setValue(QLatin1String(flag), 0);
    h->setValue(QStringLiteral("djlx"), m_config.kind);
    h->setValue(QStringLiteral("rq"), G.WorkDate.left(10));
    h->setValue(QStringLiteral("zdr"), G.LoginUserName);
    h->setValue(QStringLiteral("zdrid"), G.LoginUserId);
    newHeaderDefaults();
    if (m_config.lines)
        m_config.lines->open(QStringLiteral("select * from ywmx where 1 <> 1"));
    for (const DocumentLineSetConfig& set : std::as_const(m_config.lineSets))
        set.lines->open(QStringLiteral("select * from %1 where 1 <> 1").arg(set.table));
    h->setValue(QStringLiteral("dh"), number);
    G.CurrentDocNo = number;
    setEditState(EditState::New);
    if (m_config.lines && m_config.lineRules.startsWithEmptyLine)
        N1Click();
    return true;
}

bool DocumentWindow::showDocument(const QString& number)
{
    Query* h = m_config.header;
    {
        const QScopedValueRollback<QString> one(m_oneDocument, number);
        openHeaders();
    }
    if (!h->locate(QStringLiteral("dh"), number)) {
        // Not stored: nothing is shown, and the window reads its headers afresh when next used.
        h->close();
        return false;
    }
    ReloadDocument();
    RefreshAuditCaption();
    showModal();
    return true;
}

// ---- toolbar ----

void DocumentWindow::ToolButton1Click()
{
    if (!allowed(DocumentAction::New))
        return;
    if (editState() == EditState::Edit) {
        if (!Messages::confirm(QStringLiteral("是否确认取消修改并新增！")))
            return;
        onAbandonEdit();
        cancelPending();
        setEditState(EditState::Browse);
    }
    bool begun = false;
    try {
        begun = startNewDocument();
    } catch (const DbError& e) {
        ApplyEditState();
        Messages::information(QStringLiteral("新增失败：%1").arg(e.message()));
        return;
    }
    if (!begun) {
        ApplyEditState();
        return;
    }
    ApplyEditState();
    focusFirstEditor();
    RefreshAuditCaption();
}

void DocumentWindow::ToolButton3Click()
{
    Query* h = m_config.header;
    if (!allowed(DocumentAction::Change) || !h->isActive() || h->isEmpty())
        return;
    if (editState() == EditState::New) {
        if (!Messages::confirm(QStringLiteral("是否中止当前新增操作！")))
            return;
        setEditState(EditState::Browse);
        cancelPending();
        if (h->isEmpty()) {
            ReloadDocument();
            return;
        }
    }
    // The change starts from the document as stored now, not as this window or its list read it
    // (another workstation may have audited, settled or deleted it since); what other rows of the
    // headers hold pending (a list's ticks) is not written with it.
    if (h->hasPendingChanges())
        h->cancelBatch();
    try {
        if (h->rowStatus(h->row()) != Query::RowStatus::Inserted && !h->refreshRow(h->row())) {
            Messages::information(DocumentDeletedMessage());
            showStoredAfterRefusal();
            return;
        }
        // The accounts too, as they are called now: the stored header may name one renamed since.
        loadAccountList();
    } catch (const DbError& e) {
        Messages::information(QStringLiteral("读取单据失败：%1").arg(e.message()));
        return;
    }
    RefreshAuditCaption();
    if (DocumentRuleChecks::checkChange(m_config.rules, *h, m_config.kind, QStringLiteral("请先进行反审核！"))
        != DocumentRuleChecks::Refusal::None)
        return;
    G.CurrentDocNo = h->str(QStringLiteral("dh"));
    setEditState(EditState::Edit);
    loadLines();
    RefreshAuditCaption();
    h->edit();
    focusFirstEditor();
    ApplyEditState();
}

bool DocumentWindow::requiredFieldFilled(const DocumentField& f, const QString& message)
{
    using R = DocumentField::Required;
    const bool required = f.required == R::Always || (f.required == R::IfDepartmentRequired && G.DepartmentRequired)
        || (f.required == R::IfHandlerRequired && G.HandlerRequired);
    if (required && fieldText(f.field).trimmed().isEmpty()) {
        Messages::information(message.isEmpty() ? f.requiredMessage : message);
        return false;
    }
    return true;
}

bool DocumentWindow::lineComplete() const
{
    Query* l = m_config.lines;
    if (m_config.lineRules.items)
        return !l->str(QStringLiteral("mc")).trimmed().isEmpty() && l->field(QStringLiteral("je")).asFloat() > 0;
    return !l->str(QStringLiteral("bh")).trimmed().isEmpty() && !l->str(QStringLiteral("mc")).trimmed().isEmpty()
        && l->field(QStringLiteral("sl")).asInteger() >= 1;
}

bool DocumentWindow::stampLines(const QString& message)
{
    Query* l = m_config.lines;
    if (!l)
        return true;
    const QString number = fieldText(QStringLiteral("dh")).trimmed();
    for (l->first(); !l->eof(); l->next()) {
        l->setValue(QStringLiteral("dh"), number);
        l->setValue(QStringLiteral("djlx"), m_config.kind);
        l->setValue(QStringLiteral("djlxmc"), m_config.kindName);
        stampLine();
        if (!lineComplete()) {
            Messages::information(message);
            return false;
        }
    }
    return true;
}

bool DocumentWindow::passes(const DocumentCheck& check)
{
    using K = DocumentCheck::Kind;
    Query* h = m_config.header;
    const auto refuse = [](const QString& message) {
        Messages::information(message);
        return false;
    };
    switch (check.kind) {
    case K::Audited:
        return !h->field(QStringLiteral("sh")).asBoolean() || refuse(check.message);
    case K::BrowseState:
        return editState() != EditState::Browse || refuse(check.message);
    case K::DateFromOpening:
        return G.OpeningDate.isEmpty() || h->str(QStringLiteral("rq")).left(10) >= G.OpeningDate.left(10)
            || refuse(check.message);
    case K::DateBeforeOpening: {
        // What was owed or held before the account set began: dated before the opening date.
        const QString date = fieldText(QStringLiteral("rq")).left(10);
        return G.OpeningDate.isEmpty() || date < G.OpeningDate.trimmed().left(10)
            || refuse(check.message.arg(date, G.OpeningDate.trimmed()));
    }
    case K::NumberEmpty:
        return !fieldText(QStringLiteral("dh")).trimmed().isEmpty() || refuse(check.message);
    case K::NumberTaken:
        return !IsDocumentNumberTaken(G.CurrentDocNo, fieldText(QStringLiteral("dh")).trimmed(), m_config.kind)
            || refuse(check.message);
    case K::Required: {
        const DocumentField* f = findField(check.field);
        return !f || requiredFieldFilled(*f, check.message);
    }
    case K::RequiredFields:
        for (const DocumentField& f : std::as_const(m_config.headerFields))
            if (!requiredFieldFilled(f, QString()))
                return false;
        return true;
    case K::AccountAndAmount:
        return checkAccountAndAmount(check.field, check.codeField, check.message, check.otherMessage);
    case K::PositiveAmount:
        if (fieldText(check.field).trimmed().isEmpty())
            h->setValue(check.field, 0);
        return h->field(check.field).asFloat() > 0 || refuse(check.message);
    case K::NoLines:
        return !m_config.lines || !m_config.lines->isEmpty() || refuse(check.message);
    case K::Lines:
        return stampLines(check.message);
    case K::Own:
        return checkHeader();
    case K::OwnLines:
        return checkLines();
    }
    return true;
}

bool DocumentWindow::passesSaveChecks()
{
    // What the user typed reaches the record before it is checked.
    for (DBDateEdit* date : findChildren<DBDateEdit*>())
        if (!date->finishTyping())
            return false;
    if (m_config.lines)
        DBGridEh1->commitEdit();
    for (Grid* g : std::as_const(m_lineSetGrids))
        g->commitEdit();
    for (const DocumentField& f : allFields()) {
        DBEdit* edit = editorOf(f.field);
        // A refused text ends the save: its refusal is the one message.
        if (edit && !edit->isReadOnly() && edit->plainText() != edit->link()->fieldValue().toString()
            && !commitField(f.field, edit->plainText()))
            return false;
    }
    if (m_config.lines && m_config.lineRules.dropUntouchedLines && editState() != EditState::Browse) {
        // A line appended and never entered (no goods, no remark) is not kept.
        Query* l = m_config.lines;
        for (int r = l->recordCount() - 1; r >= 0; --r) {
            l->setRow(r);
            if (l->str(QStringLiteral("bh")).trimmed().isEmpty() && l->str(QStringLiteral("bz")).trimmed().isEmpty())
                l->remove();
        }
    }
    for (const DocumentCheck& check : std::as_const(m_config.saveChecks))
        if (!passes(check))
            return false;
    return true;
}

void DocumentWindow::ToolButton4Click()
{
    if (!allowed(DocumentAction::Save))
        return;
    Query* h = m_config.header;
    if (!h->isActive() || h->isEmpty())
        return;
    if (m_saveUnanswered && editState() != EditState::Browse) {
        // The last 保存 lost its answer with the connection: was it stored after all?
        switch (SettleUnansweredSave(*h, m_config.lines, m_config.kind, m_unansweredNo)) {
        case SaveOutcome::FoundStored:
            showFoundStored(m_unansweredNo);
            return;
        case SaveOutcome::Unanswered:
            return;
        default:
            m_saveUnanswered = false;
            break;
        }
    }
    if (!passesSaveChecks())
        return;
    const QString number = fieldText(QStringLiteral("dh")).trimmed();
    if (editState() == EditState::Browse)
        return;

    if (documentLocked()) {
        // A locked document is stored as it stands: whatever reached its lines is dropped.
        if (m_config.lines)
            m_config.lines->cancelBatch();
        for (const DocumentLineSetConfig& set : std::as_const(m_config.lineSets))
            set.lines->cancelBatch();
    }
    h->setValue(QStringLiteral("dh"), number);
    computeTotals();
    m_saveOutcome = SaveOutcome::Saved;  // a kind that writes its own way tells only true or false
    const bool written = writeDocument();
    if (m_saveOutcome == SaveOutcome::FoundStored) {
        showFoundStored(number);
        return;
    }
    if (m_saveOutcome == SaveOutcome::Stale) {
        showStoredAfterRefusal();
        return;
    }
    m_saveUnanswered = m_saveOutcome == SaveOutcome::Unanswered;
    m_unansweredNo = m_saveUnanswered ? number : QString();
    if (!written)
        return;
    Messages::information(m_config.savedMessage);
    setEditState(EditState::Browse);
    // The save took the account's name as stored now: the box names the accounts so too.
    try {
        loadAccountList();
    } catch (const DbError&) {
        // Read again as the next document is begun or shown.
    }
    ApplyEditState();
    G.CurrentDocNo = h->str(QStringLiteral("dh"));
}

void DocumentWindow::ToolButton2Click()
{
    Query* h = m_config.header;
    if (!allowed(DocumentAction::Delete) || !h->isActive() || h->isEmpty())
        return;
    if (DocumentRuleChecks::checkDelete(m_config.rules, *h, m_config.kind, m_config.auditedDeleteMessage)
        != DocumentRuleChecks::Refusal::None) {
        if (editState() == EditState::Browse)
            showStoredAfterCheck();
        return;
    }
    if (editState() == EditState::New) {
        Messages::information(QStringLiteral("请完成新增操作后再继续！"));
        return;
    }
    if (editState() == EditState::Edit) {
        Messages::information(QStringLiteral("请完成修改操作后再继续！"));
        return;
    }
    if (!Messages::confirm(m_config.rules.deleteQuestion))
        return;
    cancelPending();
    const bool one = holdsOneDocument(h, m_config.headerTable);
    const WalkPlace place = one ? placeOf(h) : WalkPlace{};
    if (!deleteDocument()) {
        // A document that another workstation deleted or wrote meanwhile is shown as stored (one
        // deleted gives way to the next, as stored too).
        readShownAsStored();
        ReloadDocument();
        RefreshAuditCaption();
        return;
    }
    if (one && h->isEmpty())
        giveWay(h, m_config.headerTable, m_config.kind, place);
    readShownAsStored();
    loadLines();
    RefreshAuditCaption();
    G.CurrentDocNo = h->isEmpty() ? QString() : h->str(QStringLiteral("dh"));
}

void DocumentWindow::ToolButton9Click()
{
    Query* h = m_config.header;
    if (!allowed(DocumentAction::Audit) || !h->isActive() || h->isEmpty())
        return;
    if (editState() != EditState::Browse) {
        Messages::information(QStringLiteral("请先进行存盘操作！"));
        return;
    }
    // Only the document's flag is written: what other rows of the headers hold pending (a list's
    // ticks) stays out of it.
    if (h->hasPendingChanges())
        h->cancelBatch();
    const bool audited = h->field(QStringLiteral("sh")).asBoolean();
    h->setValue(QStringLiteral("shr"), audited ? QString() : G.LoginUserName);
    h->setValue(QStringLiteral("shrid"), audited ? QString() : G.LoginUserId);
    h->setValue(QStringLiteral("sh"), audited ? 0 : 1);
    try {
        h->updateBatch();
    } catch (const DbError& e) {
        h->cancelBatch();
        if (e.isStale()) {
            // Deleted or written by another workstation since this window read it: shown as stored.
            Messages::information(StaleDocumentMessage(e));
            ShowStoredDocument(*h, nullptr, m_config.kind);
            showStoredAfterRefusal();
            return;
        }
        Messages::information(e.isRelatedChange() ? e.message() : QStringLiteral("保存失败：%1").arg(e.message()));
        return;
    }
    Messages::information(audited ? QStringLiteral("反审核完成！") : QStringLiteral("审核完成！"));
    RefreshAuditCaption();
}

bool DocumentWindow::giveUpForMove(int step)
{
    const EditState state = editState();
    if (state == EditState::Browse)
        return true;
    if (!Messages::confirm(step < 0 ? QStringLiteral("是否中止当前操作并上移一张！")
                                    : QStringLiteral("是否中止当前操作并下移一张！")))
        return false;
    if (state == EditState::Edit)
        onAbandonEdit();
    setEditState(EditState::Browse);
    cancelPending();
    return true;
}

void DocumentWindow::moveDocument(int step)
{
    Query* h = m_config.header;
    const EditState state = editState();
    if (!giveUpForMove(step))
        return;
    if (state != EditState::New && h->isActive()) {
        if (holdsOneDocument(h, m_config.headerTable))
            stepStored(h, m_config.headerTable, m_config.kind, placeOf(h), step);
        else if (step < 0)
            h->prior();
        else
            h->next();
    }
    readShownAsStored();
    ReloadDocument();
    RefreshAuditCaption();
}

void DocumentWindow::ToolButton6Click()
{
    moveDocument(-1);
}

void DocumentWindow::ToolButton7Click()
{
    moveDocument(1);
}

void DocumentWindow::ToolButton11Click()
{
    G.GridFormatKey = m_config.key;
    WindowRegistry::open(QStringLiteral("Tfrm_xsgs"));
    ApplyDisplayFormat(m_config.key, DBGridEh1);
}

QList<Query*> DocumentWindow::printDataSets()
{
    return {m_config.lines ? m_config.lines : m_config.header};
}

void DocumentWindow::ToolButton12Click()
{
    G.PrintReportKey = m_config.key;
    SetPrintVariables(printVariables());
    const QList<Query*> sets = printDataSets();
    OpenPrintForm(sets.value(0), sets.value(1), sets.value(2), sets.value(3));
}

void DocumentWindow::ToolButton13Click()
{
    close();
}

void DocumentWindow::resetPickerProtocol()
{
    G.PickTarget.clear();
    G.PartnerKind = 3;
}

bool DocumentWindow::FormCloseQuery()
{
    bool allow = true;
    switch (editState()) {
    case EditState::Browse:
        resetPickerProtocol();
        break;
    case EditState::New:
        allow = Messages::confirm(QStringLiteral("是否中止新增并退出！"));
        if (allow) {
            setEditState(EditState::Browse);
            cancelPending();
            resetPickerProtocol();
        }
        break;
    case EditState::Edit:
        allow = Messages::confirm(QStringLiteral("是否中止修改并退出！"));
        if (allow) {
            onAbandonEdit();
            setEditState(EditState::Browse);
            cancelPending();
            resetPickerProtocol();
        }
        break;
    }
    if (allow)
        ApplyEditState();
    ReportRefresh::rerunVisible(m_config.relatedReports);
    return allow;
}

void DocumentWindow::FormShow()
{
    G.PickTarget = m_config.key;
    G.PartnerKind = m_config.partnerKind;
    focusFirstEditor();
    RefreshAuditCaption();
    onShow();
    ApplyDisplayFormat(m_config.key, DBGridEh1);
    for (const char* price : {"dj", "hsdj"})
        if (GridColumn* c = DBGridEh1->column(QLatin1String(price)))
            c->displayFormat = G.MoneyFormat;
    DBGridEh1->applyColumns();
    ApplyEditState();
}

// ---- header editors ----

bool DocumentWindow::commitField(const QString& field, const QString& text)
{
    const DocumentField* f = findField(field);
    Query* h = m_config.header;
    if (!f || !h->isActive() || h->isEmpty())
        return true;
    if (f->type != DocumentField::Type::Lookup) {
        if (DBEdit* edit = editorOf(field)) {
            if (f->type == DocumentField::Type::Money) {
                const TypedNumber amount = ReadTypedNumber(text, NumberKind::Money, QStringLiteral("金额"));
                if (!amount.ok) {
                    // The field shows the amount that stood before the refusal is said: the
                    // message box takes the focus, and the field that loses it then has nothing
                    // left to commit and refuse a second time.
                    edit->link()->refresh();
                    Messages::information(amount.refusal);
                    return false;
                }
            }
            edit->setText(text);
            edit->commit();
            if (f->type == DocumentField::Type::Money)
                edit->link()->refresh();  // as taken: in its picture unless it is being typed
        }
        return true;
    }
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        h->setValue(f->codeField, QString());
        h->setValue(f->field, QString());
        return true;
    }
    QuickLookup(f->lookupKind, typed, typed);
    if (G.LookupCount == 1) {
        h->setValue(f->codeField, G.LookupCode);
        h->setValue(f->field, G.LookupName);
    } else {
        openPicker(*f, typed);
    }
    if (DBEdit* edit = editorOf(field))
        edit->link()->refresh();
    return true;
}

void DocumentWindow::openPicker(const DocumentField& f, const QString& text)
{
    if (m_pickerOpen)
        return;
    const QScopedValueRollback<bool> open(m_pickerOpen, true);
    Query* h = m_config.header;
    const QString oldCode = h->str(f.codeField);
    const QString oldName = h->str(f.field);
    DBEdit* edit = editorOf(f.field);
    if (edit)
        edit->setText(text);  // the picker starts from the text in the caller's box
    if (WindowRegistry::isRegistered(f.quickPicker)) {
        const PickKeyScope pickKey(pickKeyOf(f));
        WindowRegistry::open(f.quickPicker);
    }
    // Nothing chosen: the box shows the record it named before, never a name without its code.
    if (h->str(f.codeField) == oldCode && h->str(f.field) != oldName)
        h->setValue(f.field, oldName);
    if (edit)
        edit->link()->refresh();
}

void DocumentWindow::enterPressedIn(const QString& field)
{
    const DocumentField* f = findField(field);
    if (!f)
        return;
    // What was typed is taken first, as leaving the editor takes it: a changed lookup text is
    // looked up (or picked) once, and Enter then moves on whatever the picker gave.
    bool lookedUp = false;
    if (auto* date = findChild<DBDateEdit*>(f->objectName); date && !date->isReadOnly()) {
        if (!date->finishTyping())
            return;  // refused: the date that stood is kept, and Enter stays on it
    } else if (DBEdit* edit = editorOf(field); edit && !edit->isReadOnly()) {
        if (f->type != DocumentField::Type::Lookup) {
            edit->commit();
        } else if (edit->plainText() != edit->link()->fieldValue().toString()) {
            lookedUp = !edit->plainText().trimmed().isEmpty();
            commitField(field, edit->plainText());
        }
    }
    if (!ToolButton4 || !ToolButton4->isEnabled())
        return;
    if (f->type == DocumentField::Type::Lookup && !lookedUp && fieldText(field).trimmed().isEmpty()) {
        openPicker(*f, QString());
        return;
    }
    focusAfter(field);
}

void DocumentWindow::focusAfter(const QString& field)
{
    // The header's editors in order, then the line grid; a window without lines goes on to the
    // footer's editors (remark), where the chain ends.
    const QList<DocumentField> fields = allFields();
    const int headerCount = int(m_config.headerFields.size());
    if (const DocumentField* own = findField(field)) {
        if (own->enterToLines && hasLines()) {
            focusLineGrid();
            return;
        }
        const DocumentField* next = own->enterNext.isEmpty() ? nullptr : findField(own->enterNext);
        // Reached as by Tab: a box's standing text (a 0 amount) is selected, so typing replaces it.
        if (QWidget* editor = next ? findChild<QWidget*>(next->objectName) : nullptr) {
            editor->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    int i = 0;
    while (i < fields.size() && fields.at(i).field != field)
        ++i;
    for (int j = i + 1; j < fields.size(); ++j) {
        if (j == headerCount && hasLines()) {
            focusLineGrid();
            return;
        }
        if (fields.at(j).type != DocumentField::Type::ReadOnly) {
            if (QWidget* next = findChild<QWidget*>(fields.at(j).objectName))
                next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (i < headerCount && hasLines())
        focusLineGrid();
}

void DocumentWindow::focusLineGrid()
{
    if (!m_config.lines) {
        if (Grid* g = m_lineSetGrids.value(0))
            g->setFocus();
        return;
    }
    DBGridEh1->setFocus();
    // On the code column of the current line; an empty grid starts its first line when typed into.
    Query* l = m_config.lines;
    if (l && l->isActive() && !l->isEmpty() && l->row() >= 0)
        for (int c = 0; c < DBGridEh1->gridColumnCount(); ++c)
            if (!DBGridEh1->isColumnHidden(c)) {
                DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(l->row(), c));
                break;
            }
}

// ---- lines ----

void DocumentWindow::N1Click()
{
    Query* l = m_config.lines;
    if (!l || !linesTakeEntry() || !m_config.lineRules.typedLines)
        return;
    l->append();
    l->setValue(QStringLiteral("zk"), 100);
}

void DocumentWindow::N2Click()
{
    Query* l = m_config.lines;
    if (!l || !linesTakeEntry() || l->isEmpty())
        return;
    if (editState() == EditState::Edit)
        onLineRemoved();
    l->remove();
}

// ---- line entry ----

bool DocumentWindow::lineGate(bool ellipsis)
{
    // A document in browse, or one that its state locks, keeps its grid read-only.
    if (!linesTakeEntry() || !m_config.lines)
        return false;
    const bool needWarehouse = (G.WarnSafeStock && m_config.lineRules.warehouseGate)
        || (ellipsis && m_config.lineRules.ellipsisNeedsWarehouse);
    if (needWarehouse && IsWarehouseEmpty(m_config.header)) {
        Messages::information(QStringLiteral("请先选择仓库！"));
        DBGridEh1->setGridReadOnly(true);
        return false;
    }
    DBGridEh1->setGridReadOnly(false);
    return true;
}

double DocumentWindow::defaultLinePrice(const QString& code)
{
    Query* h = m_config.header;
    return LastUnitPrice(dm->ado_cx, dm->ado_cx1, h->str(QStringLiteral("wlid")), code, QString(), m_config.kind,
                         h->str(QStringLiteral("ckid")));
}

void DocumentWindow::fillGoodsLine()
{
    Query* goods = dm->ado_xmcx;
    Query* l = m_config.lines;
    if (l->isEmpty())
        l->append();
    const QString code = goods->str(QStringLiteral("bh"));
    l->setValue(QStringLiteral("bh"), code);
    l->setValue(QStringLiteral("mc"), goods->str(QStringLiteral("mc")));
    for (const char* f : {"txm", "gg", "dw", "lxbm", "lxmc", "bdw", "sdw"})
        l->setValue(QLatin1String(f), goods->str(QLatin1String(f)));
    l->setValue(QStringLiteral("js"), QString());
    for (const char* f : {"bbz", "sbz", "sjs", "sl", "gb"})
        l->setValue(QLatin1String(f), 0);
    l->setValue(QStringLiteral("bbz1"), goods->field(QStringLiteral("bbz")).asInteger());
    l->setValue(QStringLiteral("sbz1"), goods->field(QStringLiteral("sbz")).asInteger());
    G.ItemMaxStock = goods->field(QStringLiteral("maxkc")).asInteger();
    G.ItemMinStock = goods->field(QStringLiteral("minkc")).asInteger();
    l->setValue(QStringLiteral("zk"), 100);
    l->setValue(QStringLiteral("spsl"), m_config.lineRules.settingsTaxRate ? int(G.DefaultTaxRate) : 0);
    l->setValue(QStringLiteral("dj"), defaultLinePrice(code));
    PriceFromNet(l);
    CalcLineAmounts(l);
    afterGoodsFill();
    m_lineCode = code;
}

void DocumentWindow::lineCodeTyped(const QString& previousCode)
{
    G.CodeBeforeEdit = previousCode;
    G.CodeEdited = true;
}

void DocumentWindow::lineEnterPressed()
{
    beforeLineEntry();
    if (!lineGate(false))
        return;
    Query* l = m_config.lines;
    if (l->isEmpty())
        l->append();
    if (!lineClosed() && m_config.lineRules.goods && (G.CodeEdited || l->str(QStringLiteral("bh")).trimmed().isEmpty())) {
        lookUpLineCode();
        G.CodeEdited = false;
        G.CodeBeforeEdit.clear();
        rememberLineCode();
    }
    if (m_config.lineRules.items && (G.CodeEdited || l->str(QStringLiteral("bh")).trimmed().isEmpty())) {
        lookUpLineItem();
        G.CodeEdited = false;
        G.CodeBeforeEdit.clear();
        rememberLineCode();
    }
    if (m_config.lineRules.goods && l->str(QStringLiteral("bh")).trimmed().isEmpty()) {
        Messages::information(QStringLiteral("商品编号不能为空，请重选！"));
        DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(l->row(), 0));
        return;
    }
    if (m_config.lineRules.items && l->str(QStringLiteral("bh")).trimmed().isEmpty()) {
        Messages::information(QStringLiteral("收支项目不能为空，请重选！"));
        DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(l->row(), 0));
        return;
    }
    const QModelIndex current = DBGridEh1->currentIndex();
    int next = current.column() + 1;
    while (next < DBGridEh1->gridColumnCount() && (DBGridEh1->isColumnHidden(next) || DBGridEh1->columnAt(next).readOnly))
        ++next;
    if (next < DBGridEh1->gridColumnCount()) {
        const bool moves = lineClosed() || l->field(m_config.lineRules.quantityField).asInteger() >= 0;
        if (moves)
            DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(l->row(), next));
        int after = next + 1;
        while (after < DBGridEh1->gridColumnCount() && DBGridEh1->isColumnHidden(after))
            ++after;
        // An item line: standing in the last column after the move appends the next line at once.
        if (!m_config.lineRules.items || !moves || after < DBGridEh1->gridColumnCount())
            return;
    }
    N1Click();
    DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(l->row(), 0));
}

void DocumentWindow::lookUpLineCode()
{
    Query* l = m_config.lines;
    const QString typed = l->str(QStringLiteral("bh"));
    const QString name = l->str(QStringLiteral("mc"));
    QuickLookup(QStringLiteral("spda"), typed, typed);
    if (G.LookupCount == 1) {
        fillGoodsLine();
        return;
    }
    if (WindowRegistry::isRegistered(QStringLiteral("Tfrm_spcx"))) {
        const PickKeyScope pickKey(m_config.key);
        WindowRegistry::open(QStringLiteral("Tfrm_spcx"));
    }
    // Nothing chosen: the cell shows the code it held before it was typed over.
    if (G.CodeEdited && l->str(QStringLiteral("bh")) == typed && l->str(QStringLiteral("mc")) == name)
        l->setValue(QStringLiteral("bh"), G.CodeBeforeEdit);
}

void DocumentWindow::fillItemLine(Query* lines, const QString& code, const QString& name)
{
    if (lines->isEmpty())
        lines->append();
    lines->setValue(QStringLiteral("bh"), code);
    lines->setValue(QStringLiteral("mc"), name);
    for (const char* f : {"gg", "dw", "lxbm", "lxmc", "bdw", "sdw"})
        lines->setValue(QLatin1String(f), QString());
    for (const char* f : {"bbz", "sbz", "sjs", "bbz1", "sbz1", "sl", "dj", "spsl", "gb", "je"})
        lines->setValue(QLatin1String(f), 0);
    lines->setValue(QStringLiteral("zk"), 100);
}

void DocumentWindow::lookUpLineItem()
{
    Query* l = m_config.lines;
    const QString typed = l->str(QStringLiteral("mc"));
    const QString code = l->str(QStringLiteral("bh"));
    QuickLookup(QStringLiteral("szxm"), typed, typed);
    if (G.LookupCount == 1) {
        fillItemLine(l, G.LookupCode, G.LookupName);
        m_lineCode = G.LookupName;
        return;
    }
    if (WindowRegistry::isRegistered(QStringLiteral("Tfrm_szxmcx"))) {
        const PickKeyScope pickKey(m_config.key);
        WindowRegistry::open(QStringLiteral("Tfrm_szxmcx"));
    }
    // Nothing chosen: the cell shows the name it held before it was typed over.
    if (G.CodeEdited && l->str(QStringLiteral("mc")) == typed && l->str(QStringLiteral("bh")) == code)
        l->setValue(QStringLiteral("mc"), G.CodeBeforeEdit);
}

namespace {
// The amount of an income or expense item is above zero (the save refuses any other): no minus.
constexpr bool itemAmountsNegative = false;
} // namespace

QString DocumentWindow::lineKeyField() const
{
    return m_config.lineRules.items ? QStringLiteral("mc") : QStringLiteral("bh");
}

bool DocumentWindow::itemAmountAccepted(const QString& text) const
{
    const TypedNumber typed = ReadTypedNumber(text, NumberKind::Money, QStringLiteral("金额"), itemAmountsNegative);
    if (!typed.ok)
        Messages::information(typed.refusal);
    return typed.ok;
}

void DocumentWindow::lineCellClicked()
{
    beforeLineEntry();
    if (!lineGate(false))
        return;
    Query* l = m_config.lines;
    if (!l->isEmpty() && m_config.lineRules.items) {
        if (!G.CodeEdited && !l->str(QStringLiteral("bh")).trimmed().isEmpty())
            return;
        lookUpLineItem();
        G.CodeEdited = false;
        G.CodeBeforeEdit.clear();
        rememberLineCode();
        return;
    }
    if (l->isEmpty() || !m_config.lineRules.goods || lineClosed())
        return;
    if (!G.CodeEdited && !l->str(QStringLiteral("bh")).trimmed().isEmpty())
        return;
    lookUpLineCode();
    G.CodeEdited = false;
    G.CodeBeforeEdit.clear();
    rememberLineCode();
}

bool DocumentWindow::stockLimitAccepts()
{
    using S = DocumentLineRules::StockCheck;
    Query* l = m_config.lines;
    const S check = m_config.lineRules.stockCheck;
    if (check == S::None)
        return true;
    const QString code = l->str(QStringLiteral("bh"));
    const QString warehouse = m_config.header->str(QStringLiteral("ckid"));
    const int qty = l->field(QStringLiteral("sl")).asInteger();
    // The limits of the goods on this line, whatever was put on another line since.
    Query goods(dm->ADOConnection1);
    goods.open(QStringLiteral("select maxkc, minkc from spda where bh = :bh"), {{"bh", code.trimmed()}});
    const int maxStock = goods.isEmpty() ? 0 : goods.field(QStringLiteral("maxkc")).asInteger();
    const int minStock = goods.isEmpty() ? 0 : goods.field(QStringLiteral("minkc")).asInteger();
    const auto ask = [](const QString& text) {
        return Messages::show({QStringLiteral("警告"), text, Messages::Icon::Warning, Messages::Buttons::YesNo,
                               Messages::Answer::Yes}) == Messages::Answer::Yes;
    };
    if (check == S::Inbound) {
        if (G.WarnSafeStock && maxStock > 0) {
            const int stock = CurrentStock(QStringLiteral("bh"), code, warehouse);
            if (stock + qty > maxStock && !ask(QStringLiteral("%1大于最大库存：%2是否继续？").arg(stock + qty).arg(maxStock)))
                return false;
        }
        return true;
    }
    if (!G.WarnSafeStock && G.AllowNegativeStock)
        return true;
    // What the line may take: the warehouse's stock, with what the document being changed issues
    // of the goods as stored given back as far as its other lines do not take it again, as 保存
    // counts it.
    const QString stored = editState() == EditState::Edit ? G.CurrentDocNo : QString();
    const int available =
        OutboundLineAvailable(*m_config.header->database(), *l, l->row(), code, warehouse, m_config.kind, stored);
    if (G.WarnSafeStock && minStock > 0 && available - qty < minStock
        && !ask(QStringLiteral("%1小于最小库存：%2是否继续？").arg(available - qty).arg(minStock)))
        return false;
    if (!G.AllowNegativeStock && qty > available) {
        Messages::box(QStringLiteral("提示"), QStringLiteral("库存不足，不能出库 ！"));
        return false;
    }
    return true;
}

namespace {
// The number columns of a goods line: how a typed text is read, the name a refusal gives it, and
// whether the value may be below zero (a rate may not: the line would count it as none).
struct LineNumberColumn {
    NumberKind kind;
    QString what;
    bool negative;
};

const QHash<QString, LineNumberColumn>& lineNumberColumns()
{
    static const QHash<QString, LineNumberColumn> columns = {
        {QStringLiteral("sl"), {NumberKind::Whole, QStringLiteral("数量"), true}},
        {QStringLiteral("sl2"), {NumberKind::Whole, QStringLiteral("实盘数量"), true}},
        {QStringLiteral("dj"), {NumberKind::Money, QStringLiteral("单价"), true}},
        {QStringLiteral("hsdj"), {NumberKind::Money, QStringLiteral("含税单价"), true}},
        {QStringLiteral("spsl"), {NumberKind::Whole, QStringLiteral("税率"), false}},
        {QStringLiteral("zk"), {NumberKind::Whole, QStringLiteral("扣率"), false}},
    };
    return columns;
}

TypedNumber readLineNumber(const LineNumberColumn& column, const QString& text)
{
    return ReadTypedNumber(text, column.kind, column.what, column.negative);
}

// Why a text typed into a number column of row `row` of the lines is refused, empty when the line
// takes it: no number, one its column cannot hold, a gross price under a tax of -100% (which
// leaves no net price), or one that takes the line's prices or amounts beyond what they hold.
QString lineTextRefusal(const Query* l, int row, const QString& field, const QString& text)
{
    const auto column = lineNumberColumns().constFind(field);
    if (column == lineNumberColumns().constEnd())
        return {};
    const TypedNumber typed = readLineNumber(*column, text);
    // A number the line cannot hold is said as out of range, however it is written; a text refused
    // for its form ("1e3", "2.5" as a quantity) is said so after that.
    if (!typed.ok && !typed.formRefused)
        return typed.refusal;
    const auto stored = [&](const char* name) {
        const int i = l->fieldIndex(QLatin1String(name));
        return i < 0 || row < 0 || row >= l->recordCount() ? QVariant() : l->valueAt(row, i);
    };
    if (Query::valueToString(stored("bh")).trimmed().isEmpty())
        return typed.refusal;  // a line without goods takes 0
    const auto whole = [&](const char* name) {
        return int(std::clamp(stored(name).toDouble(), double(INT_MIN), double(INT_MAX)));
    };
    // The line as the column's rules would compute it.
    LineMoney m;
    m.sl = whole("sl");
    m.dj = stored("dj").toDouble();
    m.hsdj = stored("hsdj").toDouble();
    m.zk = whole("zk");
    m.spsl = whole("spsl");
    const int decimals = currentPriceDecimals();
    const double number = typed.ok ? typed.value : typed.read;
    const int value = typed.empty ? 0 : int(number);
    if (field == QLatin1String("sl2")) {
        // A counted quantity: the line's difference to its book quantity.
        m.sl = value - whole("sl1");
        if (!FitsNumberKind(double(value) - whole("sl1"), NumberKind::Whole))
            return QStringLiteral("数量超出范围！");
    } else if (field == QLatin1String("sl")) {
        m.sl = value;
    } else if (field == QLatin1String("dj")) {
        m.dj = number;
        priceFromNet(m, decimals);
    } else if (field == QLatin1String("hsdj")) {
        if (1 + m.spsl / 100.0 == 0)
            return QStringLiteral("税率为-100%，不能由含税单价计算单价！");
        m.hsdj = number;
        priceFromGross(m, decimals);
    } else if (field == QLatin1String("spsl")) {
        m.spsl = typed.empty || value < 0 ? 0 : value;
    } else {
        m.zk = typed.empty || value < 0 || value > 100 ? 100 : value;
    }
    calcLineAmounts(m, decimals);
    const QString lineRefusal = LineMoneyRefusal(m);
    return lineRefusal.isEmpty() ? typed.refusal : lineRefusal;
}
} // namespace

void DocumentWindow::lineCellEdited(const QString& field, const QString& text)
{
    Query* l = m_config.lines;
    if (!l || l->isEmpty())
        return;
    if (m_config.lineRules.items) {
        if (field != QLatin1String("je"))
            return;
        // No amount before the item; an empty text counts as 0; the amount keeps six decimals.
        const TypedNumber typed = ReadTypedNumber(text, NumberKind::Money, QStringLiteral("金额"), itemAmountsNegative);
        if (!typed.ok) {
            Messages::information(typed.refusal);
            return;
        }
        const bool hasItem = !l->str(QStringLiteral("bh")).trimmed().isEmpty();
        l->setValue(field, hasItem && !typed.empty ? std::round(typed.value * 1e6) / 1e6 : 0.0);
        return;
    }
    // What the line cannot hold is refused, and the line keeps the value that stood.
    const QString refusal = lineTextRefusal(l, l->row(), field, text);
    if (!refusal.isEmpty()) {
        Messages::information(refusal);
        return;
    }
    const bool hasCode = !l->str(QStringLiteral("bh")).trimmed().isEmpty();
    const auto column = lineNumberColumns().constFind(field);
    const TypedNumber typed = column == lineNumberColumns().constEnd()
        ? TypedNumber{}
        : readLineNumber(*column, text);
    const bool ok = typed.ok && !typed.empty;
    const double number = typed.value;
    if (column != lineNumberColumns().constEnd() && typed.ok) {
        if (!hasCode) {
            if (field == QLatin1String("sl2")) {
                l->setValue(field, 0);
                return;
            }
        } else if (lineCellOwn(field, ok ? number : 0)) {
            return;
        }
    }
    if (field == QLatin1String("sl")) {
        if (!hasCode) {
            l->setValue(field, 0);
            return;
        }
        l->setValue(field, ok ? qint64(number) : 0);
        if (!stockLimitAccepts())
            l->setValue(field, 0);
        CalcLineAmounts(l);
        TakenQuantityPackText(l);  // the save refuses a quantity below one
    } else if (field == QLatin1String("dj") || field == QLatin1String("hsdj")) {
        if (!hasCode) {
            l->setValue(field, 0);
            return;
        }
        l->setValue(field, ok ? roundPrice(number, currentPriceDecimals()) : 0.0);
        if (field == QLatin1String("dj"))
            PriceFromNet(l);
        else
            PriceFromGross(l);
        CalcLineAmounts(l);
    } else if (field == QLatin1String("spsl")) {
        if (!hasCode || !ok || number < 0) {
            l->setValue(field, 0);
            if (!hasCode)
                return;
        } else {
            l->setValue(field, int(number));
        }
        CalcLineAmounts(l);
    } else if (field == QLatin1String("zk")) {
        if (!hasCode || !ok || number < 0 || number > 100) {
            l->setValue(field, 100);
            if (!hasCode)
                return;
        } else {
            l->setValue(field, int(number));
        }
        CalcLineAmounts(l);
    }
}

void DocumentWindow::lineEllipsis(const QString& field)
{
    Query* l = m_config.lines;
    if (!l || lineClosed())
        return;
    if (field == QLatin1String("mc") && m_config.lineRules.items) {
        if (!lineGate(true))
            return;
        if (l->isEmpty())
            l->append();
        QWidget* picker = WindowRegistry::window(QStringLiteral("Tfrm_szxm"));
        int result = -1;
        const PickKeyScope pickKey(m_config.key);
        if (picker && !QMetaObject::invokeMethod(picker, "showAsPicker", Q_RETURN_ARG(int, result)))
            WindowRegistry::open(QStringLiteral("Tfrm_szxm"));
        return;
    }
    if (field == QLatin1String("bh")) {
        if (!lineGate(true))
            return;
        if (l->isEmpty())
            l->append();
        QWidget* picker = WindowRegistry::window(QStringLiteral("Tfrm_spda"));
        int result = -1;
        const PickKeyScope pickKey(m_config.key);
        if (picker && !QMetaObject::invokeMethod(picker, "showAsPicker", Q_RETURN_ARG(int, result)))
            WindowRegistry::open(QStringLiteral("Tfrm_spda"));
    } else if (field == m_config.lineRules.quantityField) {
        if (!linesTakeEntry() || l->isEmpty() || l->str(QStringLiteral("bh")).trimmed().isEmpty())
            return;
        G.QtyEntryDataSet = l;
        WindowRegistry::open(QStringLiteral("Tfrm_spslfzll"));
    }
}

// ---- the line grid ----

void DocumentWindow::connectLineGrid()
{
    Grid* grid = DBGridEh1;
    connect(grid, &Grid::cellEdited, this, &DocumentWindow::gridCellEdited);
    // A code typed again as it stood is looked up again by Enter, as a new one is: the record
    // is read as stored now (after a save refused over it, say).
    connect(grid, &Grid::cellRetyped, this, [this](int row, const QString& field) {
        if (field == lineKeyField())
            gridCellEdited(row, field);
    });
    connect(grid, &Grid::ellipsisClicked, this, [this](int row, const QString& field) {
        setLineRow(row);
        lineEllipsis(field);
        rememberLineCode();
    });
    connect(grid, &Grid::newLineRequested, this, [this](int row) {
        if (row >= 0) {
            N1Click();
            return;
        }
        // The first line of an empty grid, begun by typing into it: the line entry's gate first.
        beforeLineEntry();
        if (lineGate(false))
            N1Click();
    });
    connect(grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        setLineRow(index.row());
        lineCellClicked();
    });
    // A number typed into a line is read before it is stored; what the line cannot hold is
    // refused there, and the cell keeps its value.
    grid->setTextCheck([this](int row, const QString& field, const QString& text) {
        // The code that stood stays the one to restore while the new one is written.
        if (field == lineKeyField())
            m_writingLineCode = true;
        if (m_config.lineRules.items)
            return field != QLatin1String("je") || itemAmountAccepted(text);
        const QString refusal = lineTextRefusal(m_config.lines, row, field, text);
        if (!refusal.isEmpty())
            Messages::information(refusal);
        return refusal.isEmpty();
    });
    // Enter on a cell of a document being entered is the window's: lookup, next column, new line.
    grid->setEnterHook([this](int row, const QString&) {
        if (!linesTakeEntry())
            return false;
        setLineRow(row);
        lineEnterPressed();
        return true;
    });
    connect(m_config.lines, &Query::currentRowChanged, this, [this](int) { rememberLineCode(); });
    // A line written by a picker keeps its new code as the one to restore; a code the user is
    // typing into the cell is not remembered before it is looked up.
    connect(m_config.lines, &Query::rowChanged, this, [this](int row) {
        const QModelIndex cell = DBGridEh1->currentIndex();
        const QWidget* focus = QApplication::focusWidget();
        const bool typingCode = focus && DBGridEh1->viewport()->isAncestorOf(focus) && cell.isValid()
            && DBGridEh1->columnAt(cell.column()).fieldName == lineKeyField();
        if (row == m_config.lines->row() && !typingCode && !m_writingLineCode)
            rememberLineCode();
    });
    connect(m_config.lines, &Query::reset, this, [this] { rememberLineCode(); });
}

void DocumentWindow::setLineRow(int row)
{
    Query* l = m_config.lines;
    if (l && row >= 0 && row < l->recordCount() && l->row() != row)
        l->setRow(row);
}

void DocumentWindow::rememberLineCode()
{
    Query* l = m_config.lines;
    m_lineCode = l && l->isActive() && !l->isEmpty() && l->row() >= 0 ? l->str(lineKeyField()) : QString();
}

void DocumentWindow::gridCellEdited(int row, const QString& field)
{
    m_writingLineCode = false;
    setLineRow(row);
    Query* l = m_config.lines;
    if (m_config.lineRules.items) {
        if (field == QLatin1String("mc")) {
            // The item name typed over: looked up by Enter or a click.
            lineCodeTyped(m_lineCode);
        } else if (field == QLatin1String("je")) {
            lineCellEdited(field, l->str(field));
        }
        return;
    }
    if (field == QLatin1String("bh")) {
        // The code typed over: looked up by Enter or a click, the code before it restored when
        // the quick picker is cancelled.
        lineCodeTyped(m_lineCode);
        return;
    }
    static const QStringList numeric{QStringLiteral("sl"), QStringLiteral("dj"), QStringLiteral("hsdj"),
                                     QStringLiteral("spsl"), QStringLiteral("zk"), QStringLiteral("sl2")};
    if (numeric.contains(field))
        lineCellEdited(field, l->str(field));
}
