/*
 * Checks how stored settings reach the global G. The first three tests each open a fresh account
 * set, overwrite its settings with an update, run the loader and compare the members of G; the
 * period test sets G.WorkDate instead. The updates have no where clause, so they rely on the
 * account set already holding a settings row. G outlives each test, so a value left by one can
 * still be there in the next.
 */
#include "GlobalState.h"
#include "NumberFormat.h"
#include "Settings.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void systemSettings()
    {
        TestAccountSet set;
        // The company name is stored with a blank on both sides and expected back without them,
        // while the blank inside the bank account number has to survive.
        set.db().exec("update xtpz set dwmc = ' 澜川汽修 ', dz = '北京路1号', dh = '0571-1234', khyhzh = '6222 0001',"
                      " swdjh = '330100', yb = '310000', cbhs = '移动加权平均法', djxs = 3, slxs = 13, ackc = 1,"
                      " fkc = 0, jbr = 1, bm = 0, kzrq = '2025-07-01'");
        LoadSystemSettings();
        QCOMPARE(G.OpeningDate, QString("2025-07-01"));
        QCOMPARE(G.CompanyName, QString("澜川汽修"));
        QCOMPARE(G.CompanyAddress, QString("北京路1号"));
        QCOMPARE(G.CompanyPhone, QString("0571-1234"));
        QCOMPARE(G.CompanyBankAccount, QString("6222 0001"));
        QCOMPARE(G.CompanyTaxNo, QString("330100"));
        QCOMPARE(G.CompanyPostcode, QString("310000"));
        QCOMPARE(G.CostMethod, QString("移动加权平均法"));
        QCOMPARE(G.PriceDecimals, qint16(3));
        QCOMPARE(G.DefaultTaxRate, qint16(13));
        // Two of the flags are stored as 1 and two as 0, so a loader that swapped a set flag with
        // a clear one fails here.
        QVERIFY(G.WarnSafeStock && !G.AllowNegativeStock && G.HandlerRequired && !G.DepartmentRequired);
    }

    // The price format uses optional digits (#) and the money format fixed ones (0), so with 2
    // decimals 1234.5 keeps its short form as a price but is padded as money.
    void priceFormats_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("priceFormat");
        QTest::addColumn<QString>("moneyFormat");
        QTest::newRow("0") << 0 << "0" << "￥#,##0";
        QTest::newRow("1") << 1 << "0.#" << "￥#,##0.0";
        QTest::newRow("2") << 2 << "0.##" << "￥#,##0.00";
        QTest::newRow("4") << 4 << "0.####" << "￥#,##0.0000";
        QTest::newRow("6") << 6 << "0.######" << "￥#,##0.000000";
        // Empty strings are expected because the test clears both formats before loading: a loader
        // that leaves them alone leaves them empty.
        QTest::newRow("7 keeps the formats") << 7 << "" << "";
    }
    void priceFormats()
    {
        QFETCH(int, decimals);
        QFETCH(QString, priceFormat);
        QFETCH(QString, moneyFormat);
        TestAccountSet set;
        // Without this, formats loaded for an earlier row could still be in G and hide what this
        // load did.
        G.PriceFormat.clear();
        G.MoneyFormat.clear();
        set.db().exec("update xtpz set djxs = :d", {{"d", decimals}});
        LoadSystemSettings();
        QCOMPARE(G.PriceFormat, priceFormat);
        QCOMPARE(G.MoneyFormat, moneyFormat);
        if (decimals == 2)
            QCOMPARE(formatFloat(G.MoneyFormat, 1234.5), QString("￥1,234.50"));
    }

    // The customer code is stored as 'K01 ' and must arrive without its trailing blank.
    void retailSettings()
    {
        TestAccountSet set;
        set.db().exec("update pospz set wlid = 'K01 ', wldw = '零售客户', ckid = 'C1', ck = '门市库', yhzhid = 'Y1',"
                      " yhzh = '现金', dwxg = 1, ckxg = 0, yhxg = 1, slxg = 0, zkxg = 1, djxg = 0, thxg = 1");
        LoadPosSettings();
        QCOMPARE(G.PosCustomerId, QString("K01"));
        QCOMPARE(G.PosCustomerName, QString("零售客户"));
        QCOMPARE(G.PosWarehouseId, QString("C1"));
        QCOMPARE(G.PosWarehouseName, QString("门市库"));
        QCOMPARE(G.PosAccountId, QString("Y1"));
        QCOMPARE(G.PosAccountName, QString("现金"));
        // The stored flags alternate 1, 0, 1, 0, 1, 0, 1, so reading a neighbouring column by
        // mistake changes the list.
        QCOMPARE((QList<bool>{G.PosAllowCustomerChange, G.PosAllowWarehouseChange, G.PosAllowAccountChange,
                              G.PosAllowQtyChange, G.PosAllowDiscountChange, G.PosAllowPriceChange, G.PosAllowReturn}),
                 (QList<bool>{true, false, true, false, true, false, true}));
    }

    // Each row is a month whose end is easy to get wrong: day 31 as the work date, a month of 30
    // days, 29 February in 2028, and December, where the following month lies in another year.
    void currentPeriod_data()
    {
        QTest::addColumn<QString>("workDate");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("31st") << "2026-01-31" << QDate(2026, 1, 1) << QDate(2026, 1, 31);
        QTest::newRow("30-day month") << "2026-04-30" << QDate(2026, 4, 1) << QDate(2026, 4, 30);
        QTest::newRow("leap February") << "2028-02-10" << QDate(2028, 2, 1) << QDate(2028, 2, 29);
        QTest::newRow("December") << "2026-12-01" << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    }
    void currentPeriod()
    {
        QFETCH(QString, workDate);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        // The work date is text in year-month-day order; 2028-02-10 has to give 2028-02-01 to
        // 2028-02-29.
        G.WorkDate = workDate;
        SetCurrentPeriod();
        QCOMPARE(G.PeriodStart, start);
        QCOMPARE(G.PeriodEnd, end);
    }
};

LC_TEST(SettingsTest)
#include "SettingsTest.moc"
