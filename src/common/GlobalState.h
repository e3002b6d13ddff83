#pragma once
#include <QDate>
#include <QString>
#include <array>

class Query;

// The process-wide values through which the windows hand each other the operator, the working
// date, the loaded settings and the context of pickers, printing and report re-runs. One object,
// every value under its own name; all start empty, zero or false.
struct GlobalState {
    // Login chain
    QString LoginResult;       // "0"/"1" hand-off of the chain's dialogs
    QString ConnectionPrefix;  // connection text up to the database name
    QString AccountSetCode;    // code (and database name) of the open account set
    QString AccountSetName;

    // Login
    QString LoginUserName;  // users.name of the operator, trimmed
    QString LoginUserId;    // users.bm of the operator, trimmed
    QString WorkDate;       // working date, "yyyy-MM-dd"
    QDate PeriodStart;      // first day of the month of WorkDate
    QDate PeriodEnd;        // last day of the month of WorkDate

    // Settings copies (xtpz)
    QString OpeningDate;  // kzrq, "yyyy-MM-dd"
    QString CompanyName;
    QString CompanyAddress;
    QString CompanyPhone;
    QString CompanyBankAccount;
    QString CompanyTaxNo;
    QString CompanyPostcode;
    QString CostMethod;  // "全月一次加权平均法" or "移动加权平均法"
    bool WarnSafeStock = false;
    bool AllowNegativeStock = false;
    bool HandlerRequired = false;
    bool DepartmentRequired = false;
    qint16 PriceDecimals = 0;
    qint16 DefaultTaxRate = 0;
    QString PriceFormat;  // "0" … "0.######"
    QString MoneyFormat;

    // Retail copies (pospz)
    QString PosCustomerId, PosCustomerName;
    QString PosWarehouseId, PosWarehouseName;
    QString PosAccountId, PosAccountName;
    bool PosAllowCustomerChange = false;
    bool PosAllowWarehouseChange = false;
    bool PosAllowAccountChange = false;
    bool PosAllowQtyChange = false;
    bool PosAllowDiscountChange = false;
    bool PosAllowPriceChange = false;
    bool PosAllowReturn = false;

    // Pickers and line entry
    QString PickTarget;
    int PartnerKind = 0;  // 0 no customers, 1 no suppliers, 2 all, 3 reset on close
    int LookupCount = 0;
    QString LookupCode;
    QString LookupName;
    bool CodeEdited = false;
    QString CodeBeforeEdit;
    int ItemMaxStock = 0;
    int ItemMinStock = 0;
    Query* QtyEntryDataSet = nullptr;
    QString PickedCategoryCode;

    // Documents, printing, display formats
    QString CurrentDocNo;
    QString AuditFilter;  // "1", "0" or empty
    QString PrintReportKey;
    int PrintVarCount = 0;
    std::array<QString, 31> PrintVarNames;
    std::array<QString, 31> PrintVarValues;
    QString GridFormatKey;

    // Report re-runs
    QString SummaryReportSql;
    QString DetailReportSql;
    QString SummaryDateCond;
    QString LedgerDateFrom, LedgerDateTo;
    QString LedgerPartnerId;
    QString LedgerItemCode, LedgerWarehouseId;
    QString LedgerAccountId;
    QString SummaryDateFrom, SummaryDateTo;
    QString SummaryPartnerId, SummaryPartnerName;
    QString SummaryItemCode, SummaryWarehouseId, SummaryCategoryCode;
    QString SummaryAccountId;
    QString RepairMatPartner, RepairMatItemName, RepairMatHandler, RepairMatPlate, RepairMatKind, RepairMatState;
};

// The one instance.
extern GlobalState G;

// Back to the start values (program start; tests).
void resetGlobalState();
