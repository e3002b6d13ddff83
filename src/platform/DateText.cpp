/*
 * Reduces a value to its calendar day, then formats that day.
 */
#include "DateText.h"

#include "Query.h"

#include <QDateTime>

QString formatDate(const QString& picture, const QVariant& value)
{
    // Text is cut to ten characters, dropping any time: "2024-03-05 14:30" parses as 2024-03-05.
    QDate date;
    if (value.typeId() == QMetaType::QDate)
        date = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else
        date = QDate::fromString(Query::valueToString(value).trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    // An impossible day such as "2024-02-30" falls back to its full, untrimmed text.
    return date.isValid() ? date.toString(picture) : Query::valueToString(value);
}
