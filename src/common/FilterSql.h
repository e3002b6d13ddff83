#pragma once
#include <QString>
#include <QVariantMap>

class QComboBox;
class QWidget;

// The statement of a filter or query dialog, grown condition by condition. A text condition
// matches its text anywhere inside the column, letters in either case ("%" and "_" typed by the
// user stay wildcards); every value reaches the database bound, and the column names come from
// the code.
class FilterSql {
public:
    explicit FilterSql(QString select, QVariantMap params = {});
    // " and <column> LIKE :fN" with "%text%", when the trimmed text is not empty.
    FilterSql& contains(const QString& column, const QString& text);
    // Further statement text with the values it binds.
    FilterSql& add(const QString& text, const QVariantMap& params = {});
    QString sql() const { return m_sql; }
    QVariantMap params() const { return m_params; }

private:
    QString m_sql;
    QVariantMap m_params;
    int m_next = 0;
};

// A filter box of a query or pick dialog: its choices are offered, and any text may be typed. It
// takes what is typed as it stands: no choice is completed from a typed start ("已" stays "已" and
// matches every name that holds it).
QComboBox* NewFilterBox(const QString& objectName = {}, QWidget* parent = nullptr);
// Makes a box of choices such a filter box.
void MakeFilterBox(QComboBox* box);

// Fills the choices of a filter box with one column of a select, and leaves no choice made.
void FillFilterChoices(QComboBox* box, const QString& select, const QString& field);
