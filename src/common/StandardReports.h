#pragma once
#include "ReportTemplate.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The standard templates ("系统提供模板") of the print keys, written into the template account set.
// A window registers the template of its print key from its module function; a key registered
// again takes the later template.

struct ReportField {
    QString field;    // dataset field; for a document's header fields, a variable of the caller or a field of dataset 1
    QString title;    // column title or label; "A|B" puts a group title A over the column
    int width = 80;   // relative width of a column
    bool sum = false; // summed in the footer
    QString picture;  // number picture ("#,##0.00"), empty for text
    QString dateFormat;  // "yyyy-MM-dd": a date (and time) printed as the date, on one line
};

// A list or report: company name, title, the period (the caller's variable "期间", when it passes
// one), the table of dataset 1 with its column titles repeated on every page, the footer sums and
// the count of rows, page numbers. In the tables of both forms a text column wraps (its row grows to
// hold it), a number is never cut, a column with a date format prints the date alone on one line,
// and a flag (sh, gb, fx) prints as "是" or "否".
void RegisterListReport(const QString& key, const QString& title, const QList<ReportField>& columns);

// A document: company name, title, header fields (label and the caller's variable or a field of
// dataset 1), the lines (dataset `lineDataSet`; the document windows hand their lines over as
// dataset 1) with their sums, maker and auditor (the caller's variables "制单人", "审核人").
void RegisterDocumentReport(const QString& key, const QString& title, const QList<ReportField>& headerFields,
                            const QList<ReportField>& lineColumns, int lineDataSet = 1);

// The goods columns of a document's print: code, name, 规格, unit, quantity, packs, price,
// discount, tax rate and the three amounts.
QList<ReportField> GoodsLineReportFields();

// A template of the caller's own making (a layout the two standard forms do not cover).
void RegisterReportTemplate(const QString& key, const ReportTemplate& templ);

// The standard layouts themselves.
ReportTemplate MakeListReport(const QString& title, const QList<ReportField>& columns);
ReportTemplate MakeDocumentReport(const QString& title, const QList<ReportField>& headerFields,
                                  const QList<ReportField>& lineColumns, int lineDataSet = 1);

// The print keys that have a registered template, and the template step that writes them
// (CommonModule registers it).
QStringList RegisteredReportKeys();
void WriteRegisteredReports(Database& db);

// The 106 print keys of the system.
QStringList PrintKeys();

// Templates of the keys whose print dataset this folder knows: the operation log, and the lists
// and reports whose dataset holds the columns of their grid.
void RegisterCommonReports();
