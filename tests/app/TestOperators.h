#pragma once
#include <QDate>
#include <QString>

class Database;
class QDialog;

// Operators and rights rows for the tests of the login chain and the main window.
namespace TestOperators {
// Adds an operator with a hashed password; withAllRights gives one granted row per catalogue code.
void add(Database& db, const QString& code, const QString& name, const QString& password = {},
         bool withAllRights = false);
// Writes rights rows of a user from "code=1,code=0,code=null" (an empty text writes none).
void setRights(Database& db, const QString& user, const QString& rows);
// Answers a user login dialog (Tfrm_login2): name, password and date, then "确定".
// Returns the dialog's result.
int answerLogin(QDialog* dialog, const QString& name, const QString& password, const QDate& date);
} // namespace TestOperators
