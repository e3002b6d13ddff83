#pragma once
#include "PreparedReport.h"
#include "ReportData.h"
#include "ReportTemplate.h"

#include <QObject>

class Query;
class QWidget;

// A report: a template with the data it prints from. It loads and saves the template (a blob or a
// file), takes variables, field aliases and up to four datasets, prepares pages, shows them in the
// preview, prints them through the printer dialog, exports them, and opens the designer.
// Unreadable files and printer failures are reported here, with the platform's messages.
class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);

    ReportTemplate& templ() { return m_template; }
    const ReportTemplate& templ() const { return m_template; }
    ReportData& data() { return m_data; }
    const ReportData& data() const { return m_data; }

    // Empty template (the variables, aliases and datasets stay).
    void clear();
    // Name shown by the designer.
    void setFileName(const QString& name) { m_fileName = name; }
    QString fileName() const { return m_fileName; }

    bool loadFromBlob(const QByteArray& blob);  // false (and a message) when it holds no template
    QByteArray saveToBlob() const;
    bool loadFromFile(const QString& path);     // false (and a message) when it cannot be read
    bool saveToFile(const QString& path);       // false (and a message) when it cannot be written

    void setVariable(const QString& name, const QString& value) { m_data.setVariable(name, value); }
    void clearVariables() { m_data.variables.clear(); }
    void setFieldAlias(int dataSet, const QString& field, const QString& alias) { m_data.setFieldAlias(dataSet, field, alias); }
    void setDataSet(int n, Query* dataSet);
    // The rows of dataset n that are the report's own (its totals, the balance it carries forward).
    void setOwnRows(int n, const ReportOwnRows& rows);
    Query* dataSet(int n) const { return m_data.dataSet(n); }

    PreparedReport prepare() const;
    // Prepares and shows the preview modally; false when the report has no pages. Here, in print and
    // in exportPdf, names of the template that nothing answers are said in one message first.
    bool showPreview(QWidget* parent = nullptr);
    // Prepares and, when there are pages, prints through the printer dialog; true when printed.
    bool print(QWidget* parent = nullptr);
    bool exportPdf(const QString& path);
    // Opens the designer modally on this report; the template holds the result afterwards.
    void design(QWidget* parent = nullptr);

private:
    static void reportUnknownNames(const PreparedReport& pages);

    ReportTemplate m_template;
    ReportData m_data;
    QString m_fileName;
};
