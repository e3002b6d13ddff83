#pragma once
#include <QByteArray>
#include <QFont>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

// A report template: the page and its bands, each band a strip of items placed in millimetres.
// Templates are stored as JSON text (in the `report` blob and in .rep files).

enum class ReportBandType {
    Title,         // once, at the top of the first page
    PageHeader,    // at the top of every page
    ColumnHeader,  // before the rows of its dataset, again on every page they continue on
    GroupHeader,   // before each group of rows with the same value of the group field
    Detail,        // once per row of its dataset
    GroupFooter,   // after each group; sums cover the group
    Summary,       // after the rows of its dataset (dataset 0: at the end of the report); sums cover them all
    PageFooter,    // at the bottom of every page; sums cover the rows of the page
};

enum class ReportItemKind {
    Text,      // fixed text; "[name]" inside it is replaced (variables, fields, PAGE, PAGES, DATE, SUM(f) …)
    Field,     // the value of a field of the band's dataset (or of the item's own dataset)
    Variable,  // the value of a report variable
    Sum,       // the sum (or count) of a field over the band's rows
};

struct ReportFont {
    QString family = QStringLiteral("WenQuanYi Micro Hei");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont&) const = default;
};

// Frame sides of an item.
enum ReportFrame { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct ReportItem {
    ReportItemKind kind = ReportItemKind::Text;
    QString text;         // Text: the text; Field and Sum: the field name; Variable: the variable name
    int dataSet = 0;      // 1 to 4; 0 takes the band's dataset
    QString function = QStringLiteral("SUM");  // Sum: "SUM" or "COUNT"
    QRectF rect;          // millimetres, relative to the band's top left corner
    ReportFont font;
    int alignment = int(Qt::AlignLeft | Qt::AlignVCenter);
    int frame = FrameNone;
    double frameWidth = 0.2;  // millimetres
    QString picture;      // number picture ("#,##0.00") for numeric values, or a date picture ("yyyy-MM-dd")
                          // that prints a date, or a date and time, as the date; empty prints them as they are
    QString displayValues;  // a flag's texts, "true;false" ("是;否"): a 0/1 value prints as one of them
    bool wordWrap = false;  // a long text wraps and its band grows to hold it; a number never wraps
};

struct ReportBand {
    ReportBandType type = ReportBandType::Detail;
    double height = 6;    // millimetres
    int dataSet = 1;      // dataset of detail, column header, group and summary bands (0: the report)
    QString groupField;   // GroupHeader / GroupFooter: the field whose change starts a new group
    bool repeatOnEveryPage = true;  // ColumnHeader: printed again on each page the rows continue on
    QVector<ReportItem> items;
};

class ReportTemplate {
public:
    ReportTemplate();

    // Page: size, orientation, margins in millimetres.
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    QVector<ReportBand> bands;
    // The template's own variables: names its texts may use that print empty unless the report sets
    // them. Any other name that neither a variable nor a field answers is reported at print time.
    QStringList variables;
    // False for a template stored before templates declared their variables: a name in a text or a
    // variable item that nothing answers is not reported then (field and sum items, "dsN.field" and
    // the fields of SUM() still are).
    bool variablesDeclared = true;

    // Page size in millimetres as oriented, and the width between the margins.
    QSizeF pageSizeMM() const;
    double printableWidth() const;
    QPageLayout pageLayout() const;  // the paper with no printer margins: items are placed from its corner
    void setPageLayout(const QPageLayout& layout);

    bool isEmpty() const { return bands.isEmpty(); }
    void clear();
    // The first band of a type (and dataset, when given), nullptr when there is none.
    ReportBand* band(ReportBandType type, int dataSet = -1);
    ReportBand& addBand(ReportBandType type, double height, int dataSet = 1);

    QByteArray save() const;
    // Reads a template; false (and the reason) when the data is not a template of this program.
    bool load(const QByteArray& data, QString* error = nullptr);
    QJsonObject toJson() const;
    bool fromJson(const QJsonObject& json, QString* error = nullptr);

    static QString bandTypeName(ReportBandType type);  // the name shown in the designer
    static QFont qfont(const ReportFont& font);
};
