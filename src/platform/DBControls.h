#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

class DataSource;
class Query;

// The rule of every one-line text of the program (a line edit, the line edit of an editable combo
// box, a grid's text cell): it holds no line break, whatever way the text comes (typed, pasted by
// keys or menu, dropped, composed by the input method, set by the program). A line break is any
// vertical separator: LF, CR, VT, FF, the file, group and record separators, NEL, U+2028 and
// U+2029. Each run of them inside the text becomes one blank, and those at its ends are dropped,
// so "甲\r\n乙" is "甲 乙" and "甲\n" is "甲". The edit shows the text so made, and that is what is
// stored. A multi-line text (DBMemo) keeps its line breaks.
namespace OneLineText {

bool isLineBreak(QChar c);
bool hasLineBreak(const QString& text);
// The text as a one-line field holds it. `cursor`, when given, is a position in the text and is
// moved to the same place in the text made.
QString flattened(const QString& text, int* cursor = nullptr);
// The text up to its first line break (a block of rows pasted into one cell gives its first).
QString firstLine(const QString& text);
// Puts the rule on a line edit, unless the edit checks its text with a validator of its own (a
// number, a date, a password: these take no line break either). Every line edit of the
// application gets it before the first key, paste, drop, menu or showing reaches it; the bound
// editors and the grids' cell editors get it when they are made.
void guard(QLineEdit* edit);

} // namespace OneLineText

// Links one editor to one field of a data source's current row: the editor shows the field's value
// whenever the row or the dataset changes, and writes what the user typed back into the field.
class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(QWidget* editor, std::function<void(const QVariant&)> show, QObject* parent);
    void setDataSource(DataSource* source);
    void setDataField(const QString& field);
    DataSource* dataSource() const { return m_source; }
    QString dataField() const { return m_field; }
    Query* dataSet() const;
    // The field's value on the current row (invalid when there is none).
    QVariant fieldValue() const;
    // Writes a value into the field of the current row (no effect without a row); `typed` when the
    // user typed it (Query::setTypedValue), not for a choice from a list.
    void write(const QVariant& value, bool typed = false);
    void refresh();

private:
    void bind();
    QWidget* m_editor;
    std::function<void(const QVariant&)> m_show;
    QPointer<DataSource> m_source;
    QPointer<Query> m_bound;
    QString m_field;
    bool m_writing = false;
};

// A line edit bound to a text or number field; the text is written when editing finishes.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    void setDataSource(DataSource* source) { m_link->setDataSource(source); }
    void setDataField(const QString& field) { m_link->setDataField(field); }
    FieldLink* link() const { return m_link; }
    // Writes the current text into the field now (as leaving the edit does).
    void commit();

    // A number in the field shows in this picture ("#,##0.00") while the edit is not typed into;
    // an edit that takes typing shows the plain number while it has the focus.
    void setDisplayFormat(const QString& picture);
    QString displayFormat() const { return m_picture; }
    // The text as the field takes it: the plain number while the picture shows it, else the text.
    QString plainText() const;
    // Shows a value (without writing it) as the field's own value is shown.
    void showValue(const QVariant& value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    FieldLink* m_link;
    QString m_picture;
    QString m_shown;  // the pictured text last shown, and the plain number it stands for
    QString m_plain;
};

// A date edit bound to a date field held as "yyyy-MM-dd" text. A field without a date shows blank
// and stays without one until a date is typed or picked; the calendar of a blank date opens on today.
// What is typed is read as the clerk typed it, whatever part of the date the cursor stood in:
// a whole date ("2026-02-03", "2026/2/3", "26.2.3", "20260203") replaces the date; digits alone
// replace the part the cursor stands in (from a blank date or all of it selected, the year) and
// run on into the parts after it. "-", "/" and "." separate the parts alike, and a year of one or
// two digits is of the last hundred years ("90/1/13" is 1990-01-13). The typing is taken when the
// user moves on (Enter, Tab, another key, a click elsewhere, the focus leaving); a text that is no
// date, or no date of the calendar ("2026-02-30"), is refused with a message and the date that
// stood is kept. Pasting a date is typing it whole. Where the date may be emptied, Delete or
// Backspace over the whole text empties it and the field is written NULL; a required date cannot
// be emptied.
class DBDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);
    void setDataSource(DataSource* source) { m_link->setDataSource(source); }
    void setDataField(const QString& field) { m_link->setDataField(field); }
    FieldLink* link() const { return m_link; }

    // The date the edit holds while it shows blank (below every date the books hold).
    static QDate emptyDate();
    bool isEmpty() const { return date() <= emptyDate(); }
    // Empties the edit and writes NULL into the field.
    void clearDate();
    // Whether keys may empty a date that stands (on by default; off for a required date).
    void setEmptiable(bool on) { m_emptiable = on; }
    bool isEmptiable() const { return m_emptiable; }

    // Takes what is being typed: the date it makes is shown and written, or the text is refused
    // with a message and the date that stood is kept (false then). True when nothing is typed.
    bool finishTyping();
    bool isTyping() const { return m_typing; }
    // Takes a text as typed whole (a paste).
    bool takeText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;

private:
    // Leaves the blank state for today's date, not written until the user moves on.
    void startFromToday();
    void calendarOnToday();
    void beginTyping(QDateTimeEdit::Section from);
    void showTyping();
    void endTyping();
    // Delete or Backspace (fromKeys), or the menu's cut and delete, over the text.
    void deleteKeys(bool fromKeys);
    void store();
    FieldLink* m_link;
    bool m_emptiable = true;
    bool m_typing = false;
    bool m_finishing = false;
    QString m_typed;  // the keys typed, separators made "-"
    QDate m_stood;    // the date that stood when the typing began
    QDateTimeEdit::Section m_from = QDateTimeEdit::YearSection;
    int m_swallowKey = 0;  // a key (-1: a click) whose refusal was said before it arrived
};

// A check box bound to a 0/1 flag field.
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& text = {}, QWidget* parent = nullptr);
    void setDataSource(DataSource* source) { m_link->setDataSource(source); }
    void setDataField(const QString& field) { m_link->setDataField(field); }
    FieldLink* link() const { return m_link; }

private:
    FieldLink* m_link;
};

// A combo box whose text is the field's value (a pick list of fixed texts, or free text when editable).
class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    void setDataSource(DataSource* source) { m_link->setDataSource(source); }
    void setDataField(const QString& field) { m_link->setDataField(field); }
    FieldLink* link() const { return m_link; }

private:
    FieldLink* m_link;
};

// A combo box that stores a key of a list dataset in the field and shows the list's name for it.
class DBLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget* parent = nullptr);
    void setDataSource(DataSource* source) { m_link->setDataSource(source); }
    void setDataField(const QString& field) { m_link->setDataField(field); }
    // The list: rows of a dataset, their key field and shown field.
    void setList(Query* list, const QString& keyField, const QString& listField);
    // Fills the items again from the list dataset.
    void reloadList();
    FieldLink* link() const { return m_link; }
    QString currentKey() const;

protected:
    // A focused combo carries the frame of the grids' current cell (FocusFrame): the style's own
    // mark of a focused drop-down list is too faint to find.
    void paintEvent(QPaintEvent* event) override;

private:
    FieldLink* m_link;
    QPointer<Query> m_list;
    QString m_keyField;
    QString m_listField;
    bool m_loading = false;
};

// A multi-line text bound to a text field.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    void setDataSource(DataSource* source) { m_link->setDataSource(source); }
    void setDataField(const QString& field) { m_link->setDataField(field); }
    FieldLink* link() const { return m_link; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    FieldLink* m_link;
};
