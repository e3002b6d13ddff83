#pragma once
#include <QString>
#include <QVariant>

// A date, or a date and time, as the books store them ("yyyy-MM-dd", "yyyy-MM-dd hh:mm[:ss]") or
// as read, shown in a date picture ("yyyy-MM-dd": the date alone); any other value as it stands.
QString formatDate(const QString& picture, const QVariant& value);
