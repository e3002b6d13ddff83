#pragma once
#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVector>

#include <vector>

// The values of a dataset's rows, kept column by column. A column keeps one word for each row: a
// whole number (a real one too, where it is whole), the bits of any other real number, the day of
// a date, or the number of a text among the column's texts, each of which is kept once however
// many rows show it. The words of a column are as wide as its largest needs: one byte for flags,
// small figures and a few texts, up to eight for real numbers with fractions. Where the rows of a
// column differ in type (whole numbers beside real ones, a null among texts), a byte for each row
// says which. A value of any other type is kept as it stands, aside.
//
// Every value reads back as it was given: the same type, the same value, null where it was null
// (with the type of its null). A copy shares the columns with the store it was taken from until
// either writes to one; reading is safe from several threads at once while nothing writes.
class RowStore {
public:
    // What keptText gives: the text's number in the column known by its serial, and the text.
    struct KeptText {
        quint64 serial;
        quint32 number;
        QString text;
    };

    RowStore() = default;
    explicit RowStore(int columns);

    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }
    bool isEmpty() const { return m_rows == 0; }

    QVariant value(int row, int column) const;
    void setValue(int row, int column, const QVariant& value);
    QVector<QVariant> row(int row) const;
    void setRow(int row, const QVector<QVariant>& values);

    // Appends a row of `count` values (the columns past them null), given or pointed at.
    void appendRow(const QVariant* values, int count);
    void appendRow(const QVariant* const* values, int count);
    void appendRow(const QVector<QVariant>& values) { appendRow(values.constData(), int(values.size())); }
    void insertRow(int at, const QVector<QVariant>& values);
    void removeRow(int row);
    // Keeps the rows whose flag is set, in their order.
    void keepRows(const std::vector<bool>& keep);
    void reserve(int rows);

    // A text of a column as the store keeps it: a row that gives this value (appendRow, setValue)
    // in that column takes the text without looking it up among the column's texts again. In any
    // other column, or once the column was copied, it stands for the text as given.
    QVariant keptText(int column, const QString& text);

    // For passes over many rows, without making a value of each cell: a cell's type
    // (QMetaType::UnknownType for a null without a type), whether it is null, its figure (0 for a
    // null, a text or a date) and its characters (a text cell's; empty for any other, valid until
    // the store is changed), read at once.
    struct CellView {
        int type;
        bool null;
        double number;
        QStringView text;
    };
    CellView view(int row, int column) const;

private:
    // What a row's byte stands for in a column: a type, whether the value is null, and how the
    // word holds it.
    enum class Holds : quint8 { Null, Integer, Unsigned, Real, WholeReal, Text, NullText, Date, Aside };
    struct Tag {
        int type;
        Holds holds;
    };
    // A number of its own for every column, a copy's too: the texts kept for one column are not
    // known to be those of its copy once either has changed.
    struct Serial {
        Serial();
        Serial(const Serial&);
        Serial& operator=(const Serial&);
        quint64 value;
    };
    struct Column : QSharedData {
        Serial serial;
        // The words, `width` bytes each.
        QList<quint8> words;
        int width = 1;
        QList<quint8> tags;  // empty while every row has the first tag
        QList<Tag> tagTable;
        // The texts one after the other; text n is chars[starts[n], starts[n + 1]).
        QList<char16_t> chars;
        QList<quint32> starts{0};
        // Open addressing over the texts: the high half of a slot holds the text's hash, the low
        // half its number + 1; 0 is a free slot.
        QList<quint64> probes;
        int lastText = -1;  // the text last added or found, tried first
        int lastTag = -1;  // the tag last given
        QList<QVariant> aside;

        int tagOf(int row) const { return tags.isEmpty() ? 0 : tags.at(row); }
        int rows() const { return int(words.size() / width); }
        quint64 word(int row) const;
        void setWord(int row, quint64 word);
        void widen(int to);
        QStringView text(quint64 n) const
        {
            return QStringView(chars.constData() + starts.at(qsizetype(n)), qsizetype(starts.at(qsizetype(n) + 1) - starts.at(qsizetype(n))));
        }
        quint32 intern(const QString& text);
        void growProbes();
        int tagFor(int type, Holds holds);
        int findTag(int type, Holds holds);
        void setTag(int row, int tag);
    };

    void encode(Column& c, int row, const QVariant& value);
    static QVariant decode(const Column& c, int row);
    Column& writable(int column);
    template <class ValueOf>
    void appendWith(int count, const ValueOf& valueOf);

    QList<QSharedDataPointer<Column>> m_columns;
    int m_rows = 0;
};
