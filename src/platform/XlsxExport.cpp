#include "XlsxExport.h"

#include "PreparedReport.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <QSet>
#include <xlsxwriter.h>

namespace XlsxExport {
namespace {

// Positions closer than this (millimetres) fall into one column.
constexpr double columnTolerance = 1.0;

struct Cell {
    const ReportOp* op;
    int firstColumn;
    int lastColumn;
};

int columnOf(const QVector<double>& edges, double x)
{
    int best = 0;
    for (int i = 0; i < edges.size(); ++i)
        if (edges.at(i) <= x + columnTolerance)
            best = i;
    return best;
}

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

// One format per look, made once.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : m_book(book) {}

    lxw_format* get(const ReportOp& op)
    {
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                .arg(op.font.bold)
                                .arg(op.font.italic)
                                .arg(op.font.size)
                                .arg(op.alignment)
                                .arg(op.frame)
                                .arg(op.numeric ? op.picture : QString())
                                .arg(op.wordWrap);
        auto it = m_formats.find(key);
        if (it != m_formats.end())
            return *it;
        lxw_format* f = workbook_add_format(m_book);
        format_set_font_name(f, "宋体");
        format_set_font_size(f, op.font.size);
        if (op.font.bold)
            format_set_bold(f);
        if (op.font.italic)
            format_set_italic(f);
        if (op.alignment & Qt::AlignHCenter)
            format_set_align(f, LXW_ALIGN_CENTER);
        else if (op.alignment & Qt::AlignRight)
            format_set_align(f, LXW_ALIGN_RIGHT);
        else
            format_set_align(f, LXW_ALIGN_LEFT);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (op.frame & FrameLeft)
            format_set_left(f, LXW_BORDER_THIN);
        if (op.frame & FrameTop)
            format_set_top(f, LXW_BORDER_THIN);
        if (op.frame & FrameRight)
            format_set_right(f, LXW_BORDER_THIN);
        if (op.frame & FrameBottom)
            format_set_bottom(f, LXW_BORDER_THIN);
        if (op.numeric && !op.picture.isEmpty()) {
            const QByteArray picture = utf8(op.picture);
            format_set_num_format(f, picture.constData());
        }
        if (op.wordWrap)
            format_set_text_wrap(f);
        m_formats.insert(key, f);
        return f;
    }

private:
    lxw_workbook* m_book;
    QHash<QString, lxw_format*> m_formats;
};

// The items of the report placed on the sheet.
struct Sheet {
    QVector<double> edges;                // left edge of each column, millimetres
    QVector<QVector<Cell>> rows;          // cells of each row, in reading order
    QVector<double> heights;              // millimetres
};

Sheet layout(const PreparedReport& report)
{
    Sheet sheet;
    // The ops that go into the sheet, in reading order.
    QVector<const ReportOp*> ops;
    QSet<int> headersSeen;
    for (int p = 0; p < report.pageCount(); ++p) {
        int headerSerial = -1;
        for (const ReportOp& op : report.pages.at(p).ops) {
            if (op.band == ReportBandType::PageFooter || (op.band == ReportBandType::PageHeader && p > 0))
                continue;
            if (op.band == ReportBandType::ColumnHeader) {
                if (headersSeen.contains(op.bandIndex) && op.bandSerial != headerSerial)
                    continue;
                headersSeen.insert(op.bandIndex);
                headerSerial = op.bandSerial;
            }
            ops.append(&op);
        }
    }

    // Column edges: the distinct left edges of the items.
    QVector<double>& edges = sheet.edges;
    for (const ReportOp* op : std::as_const(ops)) {
        const double x = op->rect.left();
        bool known = false;
        for (double e : std::as_const(edges))
            known = known || std::abs(e - x) < columnTolerance;
        if (!known)
            edges.append(x);
    }
    std::sort(edges.begin(), edges.end());

    // Rows: per printed band, per line of items within it.
    QMap<QPair<int, long>, QVector<Cell>> rows;
    QMap<QPair<int, long>, double> heights;
    for (const ReportOp* op : std::as_const(ops)) {
        const QPair<int, long> key(op->bandSerial, std::lround(op->rect.top() * 2));
        const int first = columnOf(edges, op->rect.left());
        int last = first;
        while (last + 1 < edges.size() && edges.at(last + 1) < op->rect.right() - columnTolerance)
            ++last;
        rows[key].append({op, first, last});
        heights[key] = std::max(heights.value(key), op->rect.height());
    }
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        // Two items starting over one column: the first keeps it; a merge stops at the next item.
        QVector<Cell> placed;
        QSet<int> used;
        for (const Cell& cell : it.value()) {
            if (used.contains(cell.firstColumn))
                continue;
            Cell c = cell;
            c.lastColumn = c.firstColumn;
            while (c.lastColumn < cell.lastColumn && !used.contains(c.lastColumn + 1))
                ++c.lastColumn;
            for (int col = c.firstColumn; col <= c.lastColumn; ++col)
                used.insert(col);
            placed.append(c);
        }
        sheet.rows.append(placed);
        sheet.heights.append(heights.value(it.key()));
    }
    return sheet;
}

} // namespace

QVector<QStringList> sheetTexts(const PreparedReport& report)
{
    const Sheet sheet = layout(report);
    QVector<QStringList> texts;
    for (const QVector<Cell>& row : sheet.rows) {
        QStringList line(sheet.edges.size());
        for (const Cell& cell : row)
            line[cell.firstColumn] = cell.op->text;
        texts.append(line);
    }
    return texts;
}

bool write(const PreparedReport& report, const QString& path, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const Sheet sheet = layout(report);
    const QVector<double>& edges = sheet.edges;

    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        return fail(QStringLiteral("无法创建文件"));
    lxw_worksheet* worksheet = workbook_add_worksheet(book, nullptr);
    Formats formats(book);

    for (int c = 0; c < edges.size(); ++c) {
        const double width = (c + 1 < edges.size() ? edges.at(c + 1) : edges.at(c) + 25.0) - edges.at(c);
        worksheet_set_column(worksheet, lxw_col_t(c), lxw_col_t(c), std::max(2.0, width / 2.0), nullptr);
    }
    for (int r = 0; r < sheet.rows.size(); ++r) {
        worksheet_set_row(worksheet, lxw_row_t(r), std::max(12.0, sheet.heights.at(r) * 72.0 / 25.4), nullptr);
        for (const Cell& cell : sheet.rows.at(r)) {
            lxw_format* format = formats.get(*cell.op);
            const QByteArray text = utf8(cell.op->text);
            const lxw_row_t row = lxw_row_t(r);
            if (cell.lastColumn > cell.firstColumn)
                worksheet_merge_range(worksheet, row, lxw_col_t(cell.firstColumn), row, lxw_col_t(cell.lastColumn),
                                      text.constData(), format);
            if (cell.op->numeric)
                worksheet_write_number(worksheet, row, lxw_col_t(cell.firstColumn), cell.op->number, format);
            else if (cell.lastColumn == cell.firstColumn)
                worksheet_write_string(worksheet, row, lxw_col_t(cell.firstColumn), text.constData(), format);
        }
    }
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(result)));
    return true;
}

} // namespace XlsxExport
