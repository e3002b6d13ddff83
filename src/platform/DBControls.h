#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

class DataSource;
class Query;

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
    // Writes a value into the field of the current row (no effect without a row).
    void write(const QVariant& value);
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
// and stays without one until a date is typed or picked: the first digit typed into a blank edit
// starts from today's date with its year selected, the calendar opens on today. "-", "/" and "."
// separate the parts alike, and a year typed with two digits is of the last hundred years ("90/1/13"
// is 1990-01-13). Where the date may be emptied, Delete or Backspace over the whole text empties
// it, and the field is written NULL.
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;

private:
    // Leaves the blank state for today's date, not written until the user moves on.
    void startFromToday();
    void calendarOnToday();
    // A year of one or two digits closed by a separator: made a full year, the month selected.
    bool finishShortYear();
    void store();
    FieldLink* m_link;
    bool m_emptiable = true;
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
