/*
 * Puts operators and their rights straight into the database and answers the login window for
 * tests. The password given to add is stored hashed, while answerLogin types it in clear.
 */
#include "TestOperators.h"

#include "Database.h"
#include "Operators.h"
#include "Tfrm_login2.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace TestOperators {
void add(Database& db, const QString& code, const QString& name, const QString& password, bool withAllRights)
{
    db.exec("insert into users (bm, name, password) values (:bm, :name, :password)",
            {{"bm", code}, {"name", name}, {"password", HashOperatorPassword(password)}});
    // Grants one right for each row qxmx holds at this moment.
    if (withAllRights)
        db.exec("insert into qxfp (id, xmid, qxmx, xz) select bm, :xmid, qxmc, 1 from qxmx", {{"xmid", code}});
}

// Takes rows such as "0101=1,0102=null": "null" stores SQL NULL, and a part without "=" stores 0.
void setRights(Database& db, const QString& user, const QString& rows)
{
    for (const QString& part : rows.split(',', Qt::SkipEmptyParts)) {
        const QString code = part.section('=', 0, 0);
        const QString value = part.section('=', 1);
        db.exec("insert into qxfp (id, xmid, qxmx, xz) values (:id, :xmid, 'x', :xz)",
                {{"id", code}, {"xmid", user}, {"xz", value == "null" ? QVariant() : QVariant(value.toInt())}});
    }
}

int answerLogin(QDialog* dialog, const QString& name, const QString& password, const QDate& date)
{
    // Another kind of dialog is left untouched and gives 0, the value of QDialog::Rejected.
    auto* login = qobject_cast<Tfrm_login2*>(dialog);
    if (!login)
        return 0;
    login->ComboBox1->setEditText(name);
    login->Edit1->setText(password);
    login->DateTimePicker1->setDate(date);
    login->BitBtn1Click();
    return login->result();
}
} // namespace TestOperators
