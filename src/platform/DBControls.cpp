#include "DBControls.h"

#include "DataSource.h"
#include "FocusFrame.h"
#include "NumberFormat.h"
#include "Query.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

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

void FieldLink::write(const QVariant& value)
{
    Query* q = dataSet();
    if (!q || !q->isActive() || q->isEmpty() || !q->hasField(m_field))
        return;
    const QVariant old = q->value(m_field);
    if (Query::valueToString(old) == Query::valueToString(value) && old.isNull() == value.isNull())
        return;
    m_writing = true;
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
    m_link = new FieldLink(this, [this](const QVariant& v) { showValue(v); }, this);
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::commit);
}

void DBEdit::commit()
{
    if (!isReadOnly())
        m_link->write(plainText());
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

DBDateEdit::DBDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setMinimumDate(emptyDate());
    setSpecialValueText(QStringLiteral(" "));
    setDate(emptyDate());
    m_link = new FieldLink(this, [this](const QVariant& v) {
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        setDate(d.isValid() && d > emptyDate() ? d : emptyDate());
    }, this);
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (hasFocus())
            store();
    });
    connect(this, &QDateEdit::editingFinished, this, &DBDateEdit::store);
}

QDate DBDateEdit::emptyDate()
{
    return QDate(100, 1, 1);
}

void DBDateEdit::store()
{
    if (isReadOnly())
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

void DBDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly())
        return QDateEdit::keyPressEvent(event);
    const int key = event->key();
    if (event->matches(QKeySequence::SelectAll)) {
        lineEdit()->selectAll();
        return;
    }
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        const QLineEdit* line = lineEdit();
        if (isEmpty())
            return;  // nothing to delete; the blank stays blank
        if (m_emptiable && line->hasSelectedText() && line->selectedText() == line->text()) {
            clearDate();
            return;
        }
    }
    if (const QString t = event->text(); !isEmpty() && (t == QLatin1String("-") || t == QLatin1String("/") || t == QLatin1String("."))) {
        // "/" and "." are taken as the field's own "-": left to the edit they would be dropped, and
        // "90/01" typed would leave the digits "9001" in the year. A separator typed where one
        // stands already (a year typed in full moves on to the month by itself) is no step on to
        // the next part: "1980-05-12" typed is that day.
        const QLineEdit* line = lineEdit();
        const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        if (at == 0 || !line->text().at(at - 1).isDigit())
            return;
        if (currentSection() == QDateTimeEdit::YearSection && finishShortYear())
            return;
        if (t != QLatin1String("-")) {
            QKeyEvent dash(event->type(), Qt::Key_Minus, event->modifiers(), QStringLiteral("-"));
            QDateEdit::keyPressEvent(&dash);
            return;
        }
    }
    if (isEmpty()) {
        const QString text = event->text();
        const bool digit = text.size() == 1 && text.at(0).isDigit();
        if (digit) {
            startFromToday();
        } else if (!text.isEmpty() && text.at(0).isPrint()
                   && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            return;  // a letter or a sign types nothing into a blank date
        } else {
            QDateEdit::keyPressEvent(event);  // F4 or Alt+Down may open the calendar
            calendarOnToday();
            return;
        }
    }
    QDateEdit::keyPressEvent(event);
}

bool DBDateEdit::finishShortYear()
{
    // The year typed so far: the digits before the first "-".
    const QString text = lineEdit()->text();
    const QString typed = text.section(QLatin1Char('-'), 0, 0).trimmed();
    bool ok = false;
    const int digits = int(typed.size());
    const int year = typed.toInt(&ok);
    if (!ok || digits < 1 || digits > 2)
        return false;
    // A year of two digits is the one of this century up to this year, else of the last:
    // "90" is 1990, "05" 2005.
    const int thisYear = QDate::currentDate().year();
    int full = thisYear / 100 * 100 + year;
    if (full > thisYear)
        full -= 100;
    const QDate shown = QDate::fromString(text.section(QLatin1Char('-'), 1).prepend(QStringLiteral("2000-")), Qt::ISODate);
    const int month = shown.isValid() ? shown.month() : date().month();
    const int day = shown.isValid() ? shown.day() : date().day();
    setDate(QDate(full, month, std::min(day, QDate(full, month, 1).daysInMonth())));
    setCurrentSection(QDateTimeEdit::MonthSection);
    setSelectedSection(QDateTimeEdit::MonthSection);
    return true;
}

void DBDateEdit::stepBy(int steps)
{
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
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) { m_link->write(text); });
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
        m_link->write(toPlainText());
    QPlainTextEdit::focusOutEvent(event);
}
