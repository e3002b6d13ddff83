#pragma once
#include <QList>
#include <QString>

// The standard templates ("系统提供模板") of the print keys, written into the template account set.
// A window registers the template of its print key from its module function.

struct ReportField {
    QString field;    // dataset field
    QString title;    // column title or label
    int width = 80;   // relative width of a column
    bool sum = false; // summed in the footer
    QString picture;  // number picture ("#,##0.00"), empty for text
};

// A list or report: title, the period when the caller passes one, the table of the dataset with
// footer sums.
void RegisterListReport(const QString& key, const QString& title, const QList<ReportField>& columns);

// A document: company name, title, header fields (label and field of dataset 1), the lines
// (dataset 2) with their sums, maker and auditor.
void RegisterDocumentReport(const QString& key, const QString& title, const QList<ReportField>& headerFields,
                            const QList<ReportField>& lineColumns);
