#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;
class Query;

// Binds the edit controls of a record editor to the current row of a dataset: load() fills the
// controls from the row, store() writes what they hold back into the row (texts trimmed, an empty
// number as 0). A number box holding no number, or one its column cannot hold (whole numbers
// within 32-bit integers, prices and amounts within 1e12), makes store() refuse: it says why,
// puts the focus on the box and writes nothing. Lookup boxes list rows of another dataset by name and store the chosen code, and
// beside it the chosen name where the record keeps a copy.
class RecordBinder : public QObject {
    Q_OBJECT
public:
    explicit RecordBinder(QObject* parent = nullptr);

    void setDataSet(Query* dataSet);
    Query* dataSet() const;

    void bindText(QLineEdit* edit, const QString& field);
    // A whole number and a price or amount; `what` names the value in a refusal ("最高库存"). The
    // box takes the keys of its number only (a minus in front where `negative`): any other key, or
    // a paste that is no such number, is refused with a message and the text that stood is kept.
    void bindInteger(QLineEdit* edit, const QString& field, const QString& what = QStringLiteral("数量"),
                     bool negative = true);
    void bindNumber(QLineEdit* edit, const QString& field, const QString& what = QStringLiteral("金额"),
                    bool negative = true);
    // A combo box whose text is the value (a fixed list offered, other text may be typed).
    void bindComboText(QComboBox* box, const QString& field);
    // A lookup box: its items carry the code as data; the field gets the code, nameField (when
    // given) the item's text.
    void bindLookup(QComboBox* box, const QString& field, const QString& nameField = {});

    // Fills a lookup box with an empty first item and one item per row of the list.
    static void fillLookup(QComboBox* box, Query* list, const QString& codeField, const QString& nameField);
    // The code a lookup box holds ("" for none).
    static QString lookupCode(const QComboBox* box);
    static void setLookupCode(QComboBox* box, const QString& code);
    // The item of the code and the name (records may share a code: two regions); without one, the
    // only item of the code, and none where several share it.
    static void setLookupCode(QComboBox* box, const QString& code, const QString& name);

    void load();
    // False (nothing written) when a number box is refused.
    bool store();

private:
    enum class Kind { Text, Integer, Number, ComboText, Lookup };
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        QString nameField;  // Lookup: the field of the name; Integer, Number: the value's name
        Kind kind;
    };
    void add(QWidget* widget, const QString& field, Kind kind, const QString& nameField = {});
    bool numbersAccepted() const;
    // Writes the value where it differs; `typed` for what the clerk typed (Query::setTypedValue),
    // not for the code and name a lookup box gives.
    void write(const QString& field, const QVariant& value, bool typed = false);

    QPointer<Query> m_dataSet;
    QList<Binding> m_bindings;
};
