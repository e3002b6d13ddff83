#include "DBControls.h"

#include "DataSource.h"
#include "FocusFrame.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "Query.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QValidator>

#include <algorithm>

// ---- one-line texts ----

namespace {
// Makes whatever text reaches a line edit one line, before the edit takes it: the edit then shows,
// reports (textEdited, textChanged) and hands on only the text so made.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        if (OneLineText::hasLineBreak(input))
            input = OneLineText::flattened(input, &pos);
        return Acceptable;
    }
};

// Puts the rule on every line edit of the application: the first event of those that come before
// any text from the user (its showing, the focus, a key, a drop, a menu, a click) reaches this
// filter before the edit.
class OneLineWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::Show:
        case QEvent::FocusIn:
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonPress:
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                OneLineText::guard(edit);
            break;
        default:
            break;
        }
        return false;
    }
};

void watchLineEdits()
{
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new OneLineWatch(app));
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchLineEdits)

namespace OneLineText {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || (u >= 0x1C && u <= 0x1E) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool hasLineBreak(const QString& text)
{
    return std::any_of(text.begin(), text.end(), isLineBreak);
}

QString flattened(const QString& text, int* cursor)
{
    QString out;
    out.reserve(text.size());
    bool pending = false;  // a run of breaks after some text: a blank if more text follows
    qsizetype markAt = -1;
    bool markPending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (cursor && i == *cursor) {
            markAt = out.size();
            markPending = pending;
        }
        const QChar c = text.at(i);
        if (isLineBreak(c)) {
            pending = !out.isEmpty();
            continue;
        }
        if (pending) {
            out += QLatin1Char(' ');
            pending = false;
        }
        out += c;
    }
    if (cursor) {
        if (markAt < 0)
            *cursor = int(out.size());
        else
            *cursor = int(std::min(out.size(), markPending && out.size() > markAt ? markAt + 1 : markAt));
    }
    return out;
}

QString firstLine(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isLineBreak(text.at(i)))
            return text.left(i);
    return text;
}

void guard(QLineEdit* edit)
{
    if (edit && !edit->validator())
        edit->setValidator(new OneLineValidator(edit));
}

} // namespace OneLineText

// ---- FieldLink ----

FieldLink::FieldLink(QWidget* editor, std::function<void(const QVariant&)> show, QObject* parent)
    : QObject(parent), m_editor(editor), m_show(std::move(show))
{
}

void FieldLink::setDataSource(DataSource* source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source)
        connect(source, &DataSource::dataSetChanged, this, &FieldLink::bind);
    bind();
}

void FieldLink::setDataField(const QString& field)
{
    m_field = field.toLower();
    refresh();
}

Query* FieldLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void FieldLink::bind()
{
    if (m_bound)
        disconnect(m_bound, nullptr, this, nullptr);
    m_bound = dataSet();
    if (m_bound) {
        connect(m_bound, &Query::currentRowChanged, this, &FieldLink::refresh);
        connect(m_bound, &Query::reset, this, &FieldLink::refresh);
        connect(m_bound, &Query::rowChanged, this, [this](int row) {
            if (m_bound && row == m_bound->row())
                refresh();
        });
    }
    refresh();
}

QVariant FieldLink::fieldValue() const
{
    Query* q = dataSet();
    if (!q || !q->isActive() || q->isEmpty() || m_field.isEmpty() || !q->hasField(m_field))
        return {};
    return q->value(m_field);
}

void FieldLink::write(const QVariant& value, bool typed)
{
    Query* q = dataSet();
    if (!q || !q->isActive() || q->isEmpty() || !q->hasField(m_field))
        return;
    const QVariant old = q->value(m_field);
    if (Query::valueToString(old) == Query::valueToString(value) && old.isNull() == value.isNull())
        return;
    m_writing = true;
    if (typed)
        q->setTypedValue(m_field, value);
    else
        q->setValue(m_field, value);
    m_writing = false;
}

void FieldLink::refresh()
{
    if (!m_writing)
        m_show(fieldValue());
}

// ---- editors ----

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent)
{
    OneLineText::guard(this);
    m_link = new FieldLink(this, [this](const QVariant& v) { showValue(v); }, this);
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::commit);
}

void DBEdit::commit()
{
    if (!isReadOnly())
        m_link->write(plainText(), true);
}

void DBEdit::setDisplayFormat(const QString& picture)
{
    m_picture = picture;
    m_link->refresh();
}

QString DBEdit::plainText() const
{
    const QString shown = text();
    return !m_shown.isEmpty() && shown == m_shown ? m_plain : shown;
}

void DBEdit::showValue(const QVariant& value)
{
    const QString plain = Query::valueToString(value);
    bool number = false;
    const double figure = plain.trimmed().toDouble(&number);
    // The number is typed over as it stands; elsewhere it reads in the picture.
    if (m_picture.isEmpty() || !number || (hasFocus() && !isReadOnly())) {
        m_shown.clear();
        setText(plain);
        return;
    }
    m_plain = plain;
    m_shown = formatFloat(m_picture, figure);
    // The picture is nothing typed: the edit's check of typing does not read it.
    const QValidator* check = validator();
    setValidator(nullptr);
    setText(m_shown);
    setValidator(check);
}

void DBEdit::focusInEvent(QFocusEvent* event)
{
    if (!isReadOnly() && !m_shown.isEmpty() && text() == m_shown) {
        m_shown.clear();
        setText(m_plain);
    }
    QLineEdit::focusInEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The number taken (or left as it stood) reads in the picture again; a text the field did not
    // take stays to be seen.
    if (m_picture.isEmpty() || hasFocus())
        return;
    bool ok = false;
    const double typed = text().trimmed().toDouble(&ok);
    const QVariant stored = m_link->fieldValue();
    if (ok && !stored.isNull() && stored.toDouble() == typed)
        m_link->refresh();
}

namespace {
// What a typed text makes: the text shown for it and the date (invalid when it makes none).
struct TypedDate {
    QString shown;
    QDate date;
    int last = 2;  // the last part typed (0 year, 1 month, 2 day)
};

int partOf(QDateTimeEdit::Section section)
{
    switch (section) {
    case QDateTimeEdit::MonthSection:
        return 1;
    case QDateTimeEdit::DaySection:
        return 2;
    default:
        return 0;
    }
}

bool allDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The text with "/" and "." made the field's own "-".
QString withDashes(QString text)
{
    return text.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
}

// Reads the typed text on the base date, from part `from` (0 year, 1 month, 2 day). Three parts, or
// eight digits, are a whole date wherever the typing began; fewer replace the parts from `from` on,
// digits without a separator filling each part to its width and running on into the next.
TypedDate readTypedText(const QString& typed, const QDate& base, int from)
{
    static constexpr int widths[3] = {4, 2, 2};
    const QString text = withDashes(typed.trimmed());
    QStringList parts = text.split(QLatin1Char('-'));
    int start = from;
    bool fits = true;
    if (parts.size() == 1) {
        const QString digits = parts.constFirst();
        parts.clear();
        if (digits.size() == 8) {
            parts << digits.left(4) << digits.mid(4, 2) << digits.mid(6, 2);
            start = 0;
        } else {
            qsizetype at = 0;
            for (int part = start; part < 3 && at < digits.size(); ++part) {
                parts << digits.mid(at, widths[part]);
                at += widths[part];
            }
            if (parts.isEmpty())
                parts << QString();
            if (at < digits.size()) {
                fits = false;  // more digits than the parts hold
                parts.last() += digits.mid(at);
            }
        }
    } else if (parts.size() == 3) {
        start = 0;
    } else if (parts.size() == 2 && parts.constLast().isEmpty()) {
        parts.removeLast();  // a separator typed to move on
    }
    // A text of other signs than digits and separators (a paste) is said as it came.
    if (parts.size() > 3 || std::any_of(parts.begin(), parts.end(), [](const QString& part) {
            return !part.isEmpty() && !allDigits(part);
        }))
        return {text, {}};
    start = std::min(start, 3 - int(parts.size()));
    QString texts[3] = {base.toString(QStringLiteral("yyyy")), base.toString(QStringLiteral("MM")),
                        base.toString(QStringLiteral("dd"))};
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        const int at = start + i;
        texts[at] = part;
        const bool sized = at == 0 ? part.size() <= 2 || part.size() == 4 : part.size() <= 2;
        fits = fits && allDigits(part) && sized;
    }
    TypedDate result{texts[0] + QLatin1Char('-') + texts[1] + QLatin1Char('-') + texts[2], {},
                     std::max(0, start + int(parts.size()) - 1)};
    if (!fits)
        return result;
    int year = texts[0].toInt();
    if (texts[0].size() <= 2) {
        // A year of one or two digits is the one of this century up to this year, else of the
        // last: "90" is 1990, "05" 2005.
        const int thisYear = QDate::currentDate().year();
        year += thisYear / 100 * 100;
        if (year > thisYear)
            year -= 100;
    }
    const QDate date(year, texts[1].toInt(), texts[2].toInt());
    if (date.isValid())
        result.date = date;
    return result;
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

bool isPlainKey(const QKeyEvent* event)
{
    return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool isDigitKey(const QKeyEvent* event)
{
    const QString t = event->text();
    return isPlainKey(event) && t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9';
}

bool isSeparatorKey(const QKeyEvent* event)
{
    const QString t = event->text();
    return isPlainKey(event)
        && (t == QLatin1String("-") || t == QLatin1String("/") || t == QLatin1String("."));
}

// The keys that go on with a typing; every other key takes it first.
bool isTypingKey(const QKeyEvent* event)
{
    const int key = event->key();
    return isDigitKey(event) || isSeparatorKey(event) || isModifierKey(key)
        || (isPlainKey(event) && (key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Escape));
}
} // namespace

DBDateEdit::DBDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setMinimumDate(emptyDate());
    setSpecialValueText(QStringLiteral(" "));
    setDate(emptyDate());
    // A text dropped on the edit would reach it past the reading of what is typed.
    lineEdit()->setAcceptDrops(false);
    m_link = new FieldLink(this, [this](const QVariant& v) {
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        setDate(d.isValid() && d > emptyDate() ? d : emptyDate());
    }, this);
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (hasFocus())
            store();
    });
    connect(this, &QDateEdit::editingFinished, this, &DBDateEdit::store);
    installEventFilter(this);
}

QDate DBDateEdit::emptyDate()
{
    return QDate(100, 1, 1);
}

void DBDateEdit::store()
{
    if (isReadOnly() || m_typing)
        return;
    m_link->write(isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(date().toString(Qt::ISODate)));
}

void DBDateEdit::clearDate()
{
    setDate(emptyDate());
    store();
}

void DBDateEdit::startFromToday()
{
    const QSignalBlocker quiet(this);
    setDate(QDate::currentDate());
    setCurrentSection(QDateTimeEdit::YearSection);
    setSelectedSection(QDateTimeEdit::YearSection);
}

void DBDateEdit::beginTyping(QDateTimeEdit::Section from)
{
    m_typing = true;
    m_typed.clear();
    m_stood = date();
    m_from = from;
    m_swallowKey = 0;
    // Ahead of the window's own filters: Enter and Tab take the typing before they move on.
    installEventFilter(this);
    // A click anywhere (a button that takes no focus, another field) takes the typing first.
    qApp->installEventFilter(this);
}

void DBDateEdit::endTyping()
{
    m_typing = false;
    m_typed.clear();
    qApp->removeEventFilter(this);
}

void DBDateEdit::showTyping()
{
    const QDate base = m_stood > emptyDate() ? m_stood : QDate::currentDate();
    const TypedDate typed = readTypedText(m_typed, base, partOf(m_from));
    // While the typing goes on the field holds the date typed so far, or the one that stood.
    const QDate now = !m_typed.isEmpty() && typed.date.isValid() && typed.date > emptyDate() ? typed.date : m_stood;
    if (now != date()) {
        const QSignalBlocker quiet(this);
        setDate(now);
    }
    QLineEdit* line = lineEdit();
    const QSignalBlocker quiet(line);
    // The edit's own check of its text would make the typing a date of the calendar (the day of
    // "2026-2-30" cut to the 28th): it is shown as typed, and read when the typing is taken.
    const QValidator* check = line->validator();
    line->setValidator(nullptr);
    line->setText(typed.shown);
    line->setValidator(check);
    // The cursor after the last part typed.
    const int parts = int(m_typed.count(QLatin1Char('-')));
    int at = int(typed.shown.size());
    if (parts < 2 && m_typed.size() < 8) {
        const int last = std::min(2, partOf(m_from) + parts);
        at = last == 2 ? int(typed.shown.size()) : int(typed.shown.section(QLatin1Char('-'), 0, last).size());
    }
    line->setCursorPosition(at);
}

bool DBDateEdit::finishTyping()
{
    if (!m_typing)
        return true;
    const QDate base = m_stood > emptyDate() ? m_stood : QDate::currentDate();
    const TypedDate typed = readTypedText(m_typed, base, partOf(m_from));
    const bool nothing = m_typed.isEmpty();
    const QDate stood = m_stood;
    endTyping();
    const bool taken = !nothing && typed.date.isValid() && typed.date > emptyDate() && typed.date >= minimumDate()
        && typed.date <= maximumDate();
    {
        // The date typed so far stood in quietly: the change is said once, from the date that stood.
        const QSignalBlocker quiet(this);
        setDate(stood);
    }
    setDate(taken ? typed.date : stood);
    // The field shows its date again (setDate leaves a text it did not set when the date is the same).
    {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(isEmpty() ? specialValueText() : textFromDateTime(dateTime()));
    }
    store();
    if (taken) {
        // The cursor stays in the last part typed, as typing part by part leaves it: Tab from a
        // whole date typed moves on to the next field.
        static constexpr QDateTimeEdit::Section sections[3] = {QDateTimeEdit::YearSection, QDateTimeEdit::MonthSection,
                                                               QDateTimeEdit::DaySection};
        setCurrentSection(sections[typed.last]);
    }
    if (taken || nothing)
        return true;
    Messages::information(QStringLiteral("'%1'不是有效的日期！").arg(typed.shown));
    return false;
}

bool DBDateEdit::takeText(const QString& text)
{
    if (isReadOnly())
        return false;
    if (m_typing) {
        m_typed.clear();  // the paste replaces what was being typed
        finishTyping();
    }
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return true;
    beginTyping(QDateTimeEdit::YearSection);
    m_typed = withDashes(typed);
    return finishTyping();
}

void DBDateEdit::deleteKeys(bool fromKeys)
{
    if (isEmpty())
        return;  // nothing to delete; the blank stays blank
    const QLineEdit* line = lineEdit();
    if (line->hasSelectedText() && line->selectedText() == line->text()) {
        if (m_emptiable)
            clearDate();
        return;  // a required date keeps its date
    }
    if (!fromKeys)
        return;
    // Delete or Backspace in a part: the part is typed afresh, and stands as it was if nothing is.
    const QDateTimeEdit::Section part = currentSection();
    if (part != QDateTimeEdit::YearSection && part != QDateTimeEdit::MonthSection && part != QDateTimeEdit::DaySection)
        return;
    beginTyping(part);
    showTyping();
}

bool DBDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == this && (type == QEvent::KeyPress || type == QEvent::ShortcutOverride)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyPress && m_swallowKey != 0 && key->key() == m_swallowKey) {
            m_swallowKey = 0;
            return true;  // its refusal was said when the key came
        }
        if (!m_typing || isTypingKey(key))
            return false;
        if (finishTyping())
            return false;
        if (type == QEvent::ShortcutOverride) {
            // No shortcut acts on a refused date, and the key's press that follows does nothing.
            m_swallowKey = key->key();
            event->accept();
        }
        return true;
    }
    const bool press = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && watched->isWidgetType();
    if (press && !m_typing && m_swallowKey == -1) {
        // The click whose focus change took a refused typing: the field keeps the focus.
        m_swallowKey = 0;
        qApp->removeEventFilter(this);
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (m_typing && press)
        return !finishTyping();  // a refused date keeps the click from acting
    return QDateEdit::eventFilter(watched, event);
}

void DBDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly())
        return QDateEdit::keyPressEvent(event);
    const int key = event->key();
    if (event->matches(QKeySequence::Paste)) {
        takeText(QGuiApplication::clipboard()->text());
        return;
    }
    if (m_typing) {
        if (isDigitKey(event)) {
            if (m_typed.size() < 10)
                m_typed += event->text();
        } else if (isSeparatorKey(event)) {
            if (!m_typed.isEmpty() && !m_typed.endsWith(QLatin1Char('-')) && m_typed.count(QLatin1Char('-')) < 2)
                m_typed += QLatin1Char('-');
        } else if (key == Qt::Key_Backspace) {
            m_typed.chop(1);
        } else if (key == Qt::Key_Escape) {
            m_typed.clear();  // the date that stood
            finishTyping();
            return;
        } else if (key == Qt::Key_Delete || isModifierKey(key)) {
            return;
        } else if (!finishTyping()) {
            return;
        } else {
            return keyPressEvent(event);
        }
        showTyping();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        lineEdit()->selectAll();
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return;  // the edit's own history holds texts that are no dates
    if (event->matches(QKeySequence::Cut)) {
        const QLineEdit* line = lineEdit();
        if (line->hasSelectedText())
            QGuiApplication::clipboard()->setText(line->selectedText());
        deleteKeys(false);
        return;
    }
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        deleteKeys(true);
        return;
    }
    if (isDigitKey(event)) {
        // The typing replaces the part the cursor stands in, the whole date from a blank or a
        // date all selected.
        const QLineEdit* line = lineEdit();
        QDateTimeEdit::Section from = currentSection();
        if (isEmpty() || (line->hasSelectedText() && line->selectedText() == line->text())
            || (from != QDateTimeEdit::MonthSection && from != QDateTimeEdit::DaySection))
            from = QDateTimeEdit::YearSection;
        beginTyping(from);
        m_typed = event->text();
        showTyping();
        return;
    }
    if (isSeparatorKey(event)) {
        // Without typing, a separator moves on to the next part, as the field's own "-" does.
        const QLineEdit* line = lineEdit();
        const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        if (isEmpty() || at == 0 || !line->text().at(at - 1).isDigit())
            return;
        if (event->text() != QLatin1String("-")) {
            QKeyEvent dash(event->type(), Qt::Key_Minus, event->modifiers(), QStringLiteral("-"));
            QDateEdit::keyPressEvent(&dash);
            return;
        }
    }
    if (isEmpty()) {
        const QString text = event->text();
        if (!text.isEmpty() && text.at(0).isPrint() && isPlainKey(event))
            return;  // a letter or a sign types nothing into a blank date
        QDateEdit::keyPressEvent(event);  // F4 or Alt+Down may open the calendar
        calendarOnToday();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DBDateEdit::focusOutEvent(QFocusEvent* event)
{
    if (!finishTyping() && event->reason() == Qt::MouseFocusReason) {
        // A click on a button that takes the focus (保存) reaches it after the focus moved: it is
        // kept from acting, as a click on a button that takes no focus is.
        m_swallowKey = -1;
        qApp->installEventFilter(this);
    }
    QDateEdit::focusOutEvent(event);
}

void DBDateEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_typing && !finishTyping())
        return;
    // The line's own menu, its edits taken as keys are: a paste is a date typed whole, a cut or a
    // delete empties only a date that may be empty.
    QPointer<QMenu> menu = lineEdit()->createStandardContextMenu();
    if (!menu)
        return;
    const auto retarget = [this](QAction* action, auto slot) {
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, slot);
    };
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
            action->setVisible(false);
        } else if (name == QLatin1String("edit-paste")) {
            retarget(action, [this] { takeText(QGuiApplication::clipboard()->text()); });
        } else if (name == QLatin1String("edit-cut")) {
            retarget(action, [this] {
                QGuiApplication::clipboard()->setText(lineEdit()->selectedText());
                deleteKeys(false);
            });
        } else if (name == QLatin1String("edit-delete")) {
            retarget(action, [this] { deleteKeys(false); });
        }
    }
    menu->addSeparator();
    const StepEnabled steps = isReadOnly() ? StepNone : stepEnabled();
    menu->addAction(tr("&Step up"), this, [this] { stepBy(1); })->setEnabled(steps.testFlag(StepUpEnabled));
    menu->addAction(tr("Step &down"), this, [this] { stepBy(-1); })->setEnabled(steps.testFlag(StepDownEnabled));
    menu->exec(event->globalPos());
    delete menu;
    event->accept();
}

void DBDateEdit::stepBy(int steps)
{
    if (m_typing && !finishTyping())
        return;
    if (!isEmpty())
        return QDateEdit::stepBy(steps);
    // A step from blank (a key, the wheel) lands on today, not next to the blank's placeholder.
    startFromToday();
    store();
}

QAbstractSpinBox::StepEnabled DBDateEdit::stepEnabled() const
{
    if (isEmpty() && !isReadOnly())
        return StepUpEnabled | StepDownEnabled;
    return QDateEdit::stepEnabled();
}

void DBDateEdit::mousePressEvent(QMouseEvent* event)
{
    const bool blank = isEmpty();
    QDateEdit::mousePressEvent(event);
    if (blank)
        calendarOnToday();
}

void DBDateEdit::calendarOnToday()
{
    // The calendar of a blank date opens on today, not on the blank's placeholder; nothing is
    // chosen until a day is clicked.
    QCalendarWidget* calendar = calendarPopup() ? calendarWidget() : nullptr;
    if (isReadOnly() || !calendar || !calendar->isVisible())
        return;
    const QSignalBlocker quiet(calendar);
    calendar->setSelectedDate(QDate::currentDate());
}

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    m_link = new FieldLink(this, [this](const QVariant& v) {
        QSignalBlocker block(this);
        setChecked(v.toString().trimmed() != QLatin1String("0") && !v.toString().trimmed().isEmpty()
                   && v.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0);
    }, this);
    connect(this, &QCheckBox::toggled, this, [this](bool on) { m_link->write(on ? 1 : 0); });
}

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent)
{
    m_link = new FieldLink(this, [this](const QVariant& v) {
        QSignalBlocker block(this);
        const QString text = Query::valueToString(v);
        const int i = findText(text);
        if (i >= 0)
            setCurrentIndex(i);
        else if (isEditable())
            setEditText(text);
        else
            setCurrentIndex(-1);
    }, this);
    // Text typed into an editable box is the user's; an item chosen from the list is not typed.
    connect(this, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_link->write(text, isEditable() && findText(text) < 0); });
}

DBLookupCombo::DBLookupCombo(QWidget* parent) : QComboBox(parent)
{
    m_link = new FieldLink(this, [this](const QVariant& v) {
        QSignalBlocker block(this);
        const int i = findData(Query::valueToString(v));
        setCurrentIndex(i);
    }, this);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_loading)
            m_link->write(i >= 0 ? itemData(i).toString() : QString());
    });
}

void DBLookupCombo::setList(Query* list, const QString& keyField, const QString& listField)
{
    m_list = list;
    m_keyField = keyField;
    m_listField = listField;
    reloadList();
}

void DBLookupCombo::reloadList()
{
    m_loading = true;
    clear();
    if (m_list && m_list->isActive()) {
        for (int r = 0; r < m_list->recordCount(); ++r)
            addItem(Query::valueToString(m_list->valueAt(r, m_list->fieldIndex(m_listField))),
                    Query::valueToString(m_list->valueAt(r, m_list->fieldIndex(m_keyField))));
    }
    m_loading = false;
    m_link->refresh();
}

QString DBLookupCombo::currentKey() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()).toString() : QString();
}

void DBLookupCombo::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        FocusFrame::paint(&painter, rect());
    }
}

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    m_link = new FieldLink(this, [this](const QVariant& v) { setPlainText(Query::valueToString(v)); }, this);
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    if (!isReadOnly())
        m_link->write(toPlainText(), true);
    QPlainTextEdit::focusOutEvent(event);
}
