#pragma once
#include <QString>

class TestAccountSet;

// The demo account set's rows (master files, documents of every kind entered through their
// windows, work orders in every state) on the back end of the run: while it lives, dm and the second
// workstations of the TestAccountSet work on a fresh copy of the demo set, with the test set's
// settings (opening date, company); afterwards on the test set's own rows again.
class DemoRows {
public:
    explicit DemoRows(TestAccountSet& set);
    ~DemoRows();
    DemoRows(const DemoRows&) = delete;
    DemoRows& operator=(const DemoRows&) = delete;

private:
    TestAccountSet& m_set;
    QString m_ownCode;  // the test set's own G.AccountSetCode
    QString m_copy;     // the copy: a PostgreSQL database, or a SQLite file
    QString m_costMethod;
    qint16 m_priceDecimals = 0;
    qint16 m_defaultTaxRate = 0;
    QString m_priceFormat;
};
