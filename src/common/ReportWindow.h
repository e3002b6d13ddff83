#pragma once
#include "DisplayFormats.h"
#include "Form.h"
#include "Grid.h"
#include "ReportData.h"

#include <QDate>
#include <QList>
#include <QVariantMap>
#include <functional>

class DataSource;
class QToolButton;
class Query;

// One column of a report's grid.
struct ReportColumn {
    QString field;
    QString title;
    int width = 80;
    GridFooterKind footer = GridFooterKind::None;
    QString footerText;  // "合计："
    QString picture;     // "#,##0.00" for amounts
    Qt::Alignment alignment = {};
    QString dateFormat;  // "yyyy-MM-dd": a date (and time) shown as a date
};

// The column forms the reports share.
namespace ReportColumns {
inline ReportColumn text(const char* field, const char* title, int width = 80)
{
    return {QLatin1String(field), QString::fromUtf8(title), width};
}
// The first column: its footer reads "合计：".
inline ReportColumn totalLabel(const char* field, const char* title, int width = 80)
{
    ReportColumn c = text(field, title, width);
    c.footer = GridFooterKind::Text;
    c.footerText = QStringLiteral("合计：");
    return c;
}
inline ReportColumn counted(const char* field, const char* title, int width = 100)
{
    ReportColumn c = text(field, title, width);
    c.footer = GridFooterKind::Count;
    return c;
}
inline ReportColumn centred(const char* field, const char* title, int width = 40)
{
    ReportColumn c = text(field, title, width);
    c.alignment = Qt::AlignCenter;
    return c;
}
// A date (or date and time) shown as "yyyy-MM-dd".
inline ReportColumn date(const char* field, const char* title, int width = 80)
{
    ReportColumn c = text(field, title, width);
    c.dateFormat = QStringLiteral("yyyy-MM-dd");
    return c;
}
// A quantity, right-aligned and summed in the footer.
inline ReportColumn quantity(const char* field, const char* title, int width = 70)
{
    ReportColumn c = text(field, title, width);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.footer = GridFooterKind::Sum;
    return c;
}
// An amount, "#,##0.00", summed in the footer unless `sum` is false.
inline ReportColumn amount(const char* field, const char* title, bool sum = true, int width = 90)
{
    ReportColumn c = text(field, title, width);
    c.picture = QStringLiteral("#,##0.00");
    if (sum)
        c.footer = GridFooterKind::Sum;
    return c;
}
// A rate in percent with two decimals ("-350.00", "39.10").
inline ReportColumn rate(const char* field, const char* title, int width = 80)
{
    ReportColumn c = text(field, title, width);
    c.picture = QStringLiteral("0.00");
    return c;
}
} // namespace ReportColumns

// The rows a report's builder adds of its own beside the rows of its documents (ReportConfig::ownRows).
namespace ReportOwnRowRules {
// A "合计" row under `labelField` without a key: a summary's, its name beside no code; a margin
// list's, in the number column of a row without a date.
inline ReportOwnRows totalRow(const char* keyField, const char* labelField)
{
    return {QLatin1String(keyField), QLatin1String(labelField), {QStringLiteral("合计")}, {}};
}
// A ledger's rows without a document number: its totals and the balances it carries forward, by
// their labels under `labelField`.
inline ReportOwnRows ledger(const char* labelField, const QStringList& totals, const QStringList& carried)
{
    return {QStringLiteral("dh"), QLatin1String(labelField), totals, carried};
}
// A statement's "上期结余" and "合计" rows.
inline ReportOwnRows statement(const char* labelField)
{
    return ledger(labelField, {QStringLiteral("合计")}, {QStringLiteral("上期结余")});
}
} // namespace ReportOwnRowRules

// What makes one report window.
struct ReportConfig {
    QString caption;      // "采购汇总表"
    QString key;          // display-format and print key, "cghzb"
    QString rightStem;    // "0109": 01 打印, 02 查询, 03 明细 (applied at login)
    QString queryDialog;  // class name of the query dialog
    Query* result = nullptr;  // the result dataset of the data module
    QList<ReportColumn> columns;
    bool hasDetail = true;  // 明细 (and the grid's double click and Enter)
    // The toolbar 明细 查询 打印 退出 instead of 打印 查询 明细 格式 退 出: the detail leads, there is
    // no 格式, and the exit button reads "退出".
    bool detailLeads = false;
    QSize size{980, 560};
    QString printKey;  // the print template's key when it is not `key` ("xsmlb")
    // The caption of 明细 and the right codes of 打印 and 明细 after rightStem, where a report's
    // own differ ("业务明细", its 明细 under "01" and its 打印 under "03").
    QString detailCaption = QStringLiteral("明细");
    QString printRight = QStringLiteral("01");
    QString detailRight = QStringLiteral("03");
    // The result's partner-code column ("wlid") where the print carries the partner block of the
    // current row's partner; such a report prints nothing while it has no rows.
    QString printPartnerField;
    // The result's own rows where its builder adds them (its 合计, 上期结余 rows): its print neither
    // sums nor counts them and, as the grid, shows no second total under the report's own.
    ReportOwnRows ownRows;
};

// A report window: a read-only grid over its result dataset with footers and display formats, and
// the toolbar 打印 查询 明细 格式 退 出. The result comes from a statement with bound values or from a
// builder that appends rows in memory; the window keeps the last of these as its own criteria and
// runs it again when a closing document window refreshes it. Opened from the menu it runs nothing:
// its grid stays empty until its query dialog or a drill-down fills it, and it is emptied when it
// closes. Its buttons are governed by the rights applied at login.
class ReportWindow : public Form {
    Q_OBJECT
public:
    explicit ReportWindow(QWidget* parent = nullptr);
    const ReportConfig& config() const { return m_config; }
    Query* result() const { return m_config.result; }
    bool hasRows() const;

    // Opens the result on the statement and keeps it as the report's criteria.
    void runSql(const QString& sql, const QVariantMap& params = {});
    // Opens the result on its column template (a select of no rows), lets the builder append the
    // rows, moves to the first row, and keeps the builder as the report's criteria.
    void runBuilder(const QString& columnTemplate, std::function<void(Query*)> build);
    // The criteria's date range, for the drill-downs that carry it on.
    void setPeriod(const QDate& from, const QDate& to);
    QDate periodFrom() const { return m_from; }
    QDate periodTo() const { return m_to; }
    // Runs the kept criteria again (nothing when the report has not run).
    void rerun();

    void ToolButton1Click();  // 打印
    void ToolButton2Click();  // 查询
    void ToolButton4Click();  // 明细
    void ToolButton5Click();  // 格式
    void ToolButton6Click();  // 退 出
    void DBGridEh1DblClick();

    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton4 = nullptr;  // absent without 明细
    QToolButton* ToolButton5 = nullptr;
    QToolButton* ToolButton6 = nullptr;
    Grid* DBGridEh1 = nullptr;
    DataSource* dataSource = nullptr;

protected:
    void setupReport(const ReportConfig& config);
    // The window's own 明细, called with the result on a row.
    virtual void drillDown() {}
    void FormShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    // Fits the columns and the window to a new result and focuses its first row.
    void showResult();
    // Runs the last criteria under the wait box.
    void runCriteria();

    ReportConfig m_config;
    std::function<void()> m_run;
    QDate m_from;
    QDate m_to;
};

// Registers a report's display format: its grid's columns (T::columns()) under the report's key.
template <class T>
void RegisterReportFormat(const char* key)
{
    QList<DisplayFormatColumn> columns;
    for (const ReportColumn& c : T::columns())
        columns << DisplayFormatColumn{c.field, c.title};
    RegisterDisplayFormat(QLatin1String(key), columns);
}
