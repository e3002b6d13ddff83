#pragma once
#include "Database.h"

#include <QString>
#include <QStringList>

// A receipt (kind '06') with one line, and the numbers of the stored receipts in order.
void addReceipt(Database& db, const QString& number);
QStringList receipts(Database& db);

// The files of the given database file that this process holds open although they have been
// deleted.
QStringList deletedFilesHeld(const QString& file);

// This workstation with the register of account sets and its embedded set open, as after a login.
// After something that must not touch their files, verifyStillHeld shows that it still holds them:
// another workstation logs in (reading the register) and leaves, which removes no journal under
// this one, and what this one writes next reaches both files.
//
// The other workstation is a SeatProcess of the test class, which serves it with seatCommand:
//     void initTestCase() { SeatProcess::serveIfSeat(&HeldFiles::seatCommand); }
class HeldFiles {
public:
    HeldFiles(Database& db, const QString& testClass);
    void verifyStillHeld();

    // The seat's commands "register" (reads the register, as a login does, and lets it go) and
    // "leave" (leaves the account set, as 更换账套 does); an empty text for any other.
    static QString seatCommand(const QString& command);

    const QString setFile;
    const QString registerFile;

private:
    Database& m_db;
    Database& m_reg;
    const QString m_testClass;
};
