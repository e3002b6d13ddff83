/*
 * Turns a prepared report into an xlsx workbook with one worksheet. layout() picks the items out
 * of the report's pages and places them on a grid of columns and rows; write() sends that grid to
 * libxlsxwriter, and sheetTexts() returns the same grid as plain texts. While write() fills the
 * number cells it keeps the text of each figure by cell name; once the workbook is closed it reads
 * the file back, puts those texts into the worksheet's XML and packs the zip archive again. The
 * grid points into the report, which must stay unchanged while the grid is in use.
 */
#include "XlsxExport.h"

#include "NumberFormat.h"
#include "PreparedReport.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QSet>
#include <functional>
#include <xlsxwriter.h>
#include <zlib.h>

namespace XlsxExport {
namespace {

// Positions closer than this (millimetres) fall into one column.
constexpr double columnTolerance = 1.0;

// One item on the grid. The columns are counted from 0 and both ends are included, so equal ends
// mean a cell that is not merged; `op` belongs to the report.
struct Cell {
    const ReportOp* op;
    int firstColumn;
    int lastColumn;
};

// Index of the last edge that lies at or left of x, with the tolerance added; the edges must be
// sorted ascending. With edges 10, 30 and 55, x = 29.5 gives 1, because 30 <= 30.5. An x left of
// every edge gives 0.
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
        // The key must name each property set below that differs between items, or two looks would
        // share one format. The font name is the same for all, so it is not in it; the picture
        // counts for numeric items only, as a text's picture is not applied.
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
        // The workbook owns the format and frees it when it is closed, so nothing from this cache
        // may be used after workbook_close().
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

// Works in three passes: choose the items, collect the column edges from all of them, then group
// the items into rows. The edges must be complete and sorted before the first item is given a
// column.
Sheet layout(const PreparedReport& report)
{
    Sheet sheet;
    // The ops that go into the sheet, in reading order.
    QVector<const ReportOp*> ops;
    // Kept across all pages, so that a column header printed again on a later page is recognised
    // by its band index.
    QSet<int> headersSeen;
    for (int p = 0; p < report.pageCount(); ++p) {
        int headerSerial = -1;
        for (const ReportOp& op : report.pages.at(p).ops) {
            // The sheet runs on without page breaks: page footers are left out, and the page
            // header is taken from the first page only.
            if (op.band == ReportBandType::PageFooter || (op.band == ReportBandType::PageHeader && p > 0))
                continue;
            if (op.band == ReportBandType::ColumnHeader) {
                // A header band already seen is skipped unless the item belongs to the printing
                // being taken now. Without the serial test only the first item of each header
                // would get through, since that item marks the band as seen.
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
    // The first edge met stands for those less than a millimetre from it: lefts of 10.0, 10.4 and
    // 30.0 give the two edges 10.0 and 30.0.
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
        // Tops are rounded to half millimetres, so small differences stay on one line: 10.0 and
        // 10.2 both give 20, while 10.3 gives 21 and starts another row. The map sorts by band
        // serial first and top second, which is the order of the rows on the sheet.
        const QPair<int, long> key(op->bandSerial, std::lround(op->rect.top() * 2));
        const int first = columnOf(edges, op->rect.left());
        int last = first;
        // The item reaches over each further column whose edge it passes by more than the
        // tolerance. With edges 10, 30 and 55, an item from 10 to 30.5 stays in column 0 (30 is
        // not below 29.5); one from 10 to 50 ends in column 1.
        while (last + 1 < edges.size() && edges.at(last + 1) < op->rect.right() - columnTolerance)
            ++last;
        rows[key].append({op, first, last});
        // The tallest item sets the height of the row.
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
            // The span is built up again from its first column and stops before a column already
            // taken, so no two spans of a row share a column.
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

// The figure an item shows: rounded to its picture's decimals, or to the 15 significant digits a
// number without a picture is shown with, so that a total summed in binary is the total printed.
double shownNumber(const ReportOp& op)
{
    // Example without a picture: 0.1 + 0.2 is held as 0.30000000000000004, becomes the text "0.3"
    // and is read back as 0.3.
    const double shown = op.picture.isEmpty() ? QString::number(op.number, 'g', 15).toDouble()
                                              : roundHalfAway(op.number, pictureDecimals(op.picture));
    return shown == 0 ? 0.0 : shown;  // no "-0"
}

// ---- the sheet's figures as their text ----
//
// libxlsxwriter writes every number with 16 significant digits, so 8406.55 reads
// "8406.549999999999" in the file. Once the workbook is written, the values of the number cells
// of its worksheet are written again as the shortest text that reads back as the same number.

quint16 le16(const QByteArray& b, qsizetype at)
{
    // The low byte comes first, as zip stores its numbers. The casts to uchar keep a byte above
    // 0x7f from being extended as a negative char. The caller makes sure that both bytes exist.
    return quint16(uchar(b.at(at)) | uchar(b.at(at + 1)) << 8);
}
quint32 le32(const QByteArray& b, qsizetype at)
{
    return quint32(le16(b, at)) | quint32(le16(b, at + 2)) << 16;
}
void put16(QByteArray& b, qsizetype at, quint16 v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}
void put32(QByteArray& b, qsizetype at, quint32 v)
{
    put16(b, at, quint16(v & 0xffff));
    put16(b, at + 2, quint16(v >> 16));
}

// A raw deflate stream (a zip entry's data) unpacked, or packed.
bool inflateRaw(const QByteArray& packed, qsizetype size, QByteArray& out)
{
    // `size` must be the exact unpacked size: the stream is unpacked in a single call into a
    // buffer of that length, and a stream that is longer or shorter counts as a failure.
    out = QByteArray(size, Qt::Uninitialized);
    z_stream s{};
    // Negative window bits tell zlib that the data has no zlib header or check sum, as is the case
    // inside a zip entry.
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        return false;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    s.avail_in = uInt(packed.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int result = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    return result == Z_STREAM_END && s.total_out == uLong(size);
}
bool deflateRaw(const QByteArray& data, QByteArray& out)
{
    z_stream s{};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound() gives the most the packed data can take with these settings, so one call with
    // Z_FINISH is enough; the unused rest is cut off afterwards. It needs the stream set up first.
    out = QByteArray(qsizetype(deflateBound(&s, uLong(data.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int result = deflate(&s, Z_FINISH);
    out.truncate(qsizetype(s.total_out));
    deflateEnd(&s);
    return result == Z_STREAM_END;
}

// Rewrites the entry `name` of the zip archive in `zip` through `change` (stored or deflated
// entries, no zip64: what libxlsxwriter writes). False when the archive is not as expected.
bool rewriteZipEntry(QByteArray& zip, const QByteArray& name, const std::function<QByteArray(const QByteArray&)>& change)
{
    // The end record stands last in the archive, hence the search from the back; 22 bytes is its
    // length without a comment. The archive is then built anew, entry by entry in directory order,
    // and `zip` is assigned only at the end, so a false return leaves it as it was.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size())
        return false;
    const int count = le16(zip, end + 10);
    qsizetype central = le32(zip, end + 16);
    QByteArray files, directory;
    for (int i = 0; i < count; ++i) {
        if (central + 46 > zip.size() || le32(zip, central) != 0x02014b50)
            return false;
        const int nameSize = le16(zip, central + 28);
        // A directory entry is 46 fixed bytes followed by name, extra field and comment, each with
        // its own length.
        const qsizetype entrySize = 46 + nameSize + le16(zip, central + 30) + le16(zip, central + 32);
        QByteArray entry = zip.mid(central, entrySize);
        const qsizetype local = le32(zip, central + 42);
        if (local + 30 > zip.size() || le32(zip, local) != 0x04034b50)
            return false;
        // The lengths are read from the local header itself, because its extra field may differ in
        // length from the one in the directory.
        const qsizetype headerSize = 30 + le16(zip, local + 26) + le16(zip, local + 28);
        // Taken from the directory: where a data descriptor follows the data, the local header may
        // hold zeros for the sizes.
        qsizetype packedSize = le32(entry, 20);
        QByteArray header = zip.mid(local, headerSize);
        QByteArray data = zip.mid(local + headerSize, packedSize);
        qsizetype trailer = 0;  // a data descriptor after the data
        // Bit 3 of the flags announces a data descriptor. Its signature is optional: with it the
        // descriptor takes 16 bytes, without it 12.
        if (le16(header, 6) & 0x08)
            trailer = local + headerSize + packedSize + 4 <= zip.size()
                              && le32(zip, local + headerSize + packedSize) == 0x08074b50 ? 16 : 12;
        QByteArray after = zip.mid(local + headerSize + packedSize, trailer);
        if (entry.mid(46, nameSize) == name) {
            const int method = le16(entry, 10);
            QByteArray text;
            if (method == 0)
                text = data;
            else if (method != Z_DEFLATED || !inflateRaw(data, le32(entry, 24), text))
                return false;
            text = change(text);
            if (method == 0)
                data = text;
            else if (!deflateRaw(text, data))
                return false;
            // The check sum covers the unpacked text, so it is taken after the change and is the
            // same for both methods.
            const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(text.constData()), uInt(text.size())));
            // Sizes and check sum in the headers; no data descriptor.
            put16(header, 6, le16(header, 6) & ~0x08);
            put16(entry, 8, le16(entry, 8) & ~0x08);
            for (QByteArray* h : {&header, &entry}) {
                // The directory entry has one more 2-byte field near its start, so its check sum
                // sits at 16 instead of 14; packed and unpacked size follow in both.
                const qsizetype at = h == &header ? 14 : 16;
                put32(*h, at, crc);
                put32(*h, at + 4, quint32(data.size()));
                put32(*h, at + 8, quint32(text.size()));
            }
            after.clear();
        }
        // The entry's new offset is the length of what has been gathered so far, so it must be set
        // before this entry is added. Entries behind the changed one move when its packed size
        // changes.
        put32(entry, 42, quint32(files.size()));
        files += header + data + after;
        directory += entry;
        central += entrySize;
    }
    // The end record keeps its entry counts and comment; only the directory's size and offset are
    // new. The directory starts right behind the files, so its offset is their total length.
    QByteArray tail = zip.mid(end);
    put32(tail, 12, quint32(directory.size()));
    put32(tail, 16, quint32(files.size()));
    zip = files + directory + tail;
    return true;
}

// The worksheet with the values of the number cells named in `figures` (by cell name) written
// as given there.
QByteArray withFigures(const QByteArray& xml, const QHash<QByteArray, QByteArray>& figures)
{
    // Matches only cells with a name and at most a style. A cell with a type attribute, such as
    // t="s" for a shared string, does not match, so its string index is never taken for a figure.
    static const QRegularExpression numberCell(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"( s=\"[0-9]+\")?><v>[^<]*</v></c>"));
    const QString text = QString::fromUtf8(xml);
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (auto it = numberCell.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto figure = figures.constFind(m.captured(1).toLatin1());
        if (figure == figures.constEnd())
            continue;
        // `pos` moves only past replaced cells, so cells passed over above are copied unchanged
        // with the next stretch, or with the rest at the end. For B3, <v>8406.549999999999</v>
        // becomes <v>8406.55</v>, with the style kept.
        out += QStringView(text).mid(pos, m.capturedStart(0) - pos);
        out += QStringLiteral("<c r=\"%1\"%2><v>%3</v></c>").arg(m.captured(1), m.captured(2), QString::fromLatin1(*figure));
        pos = m.capturedEnd(0);
    }
    out += QStringView(text).mid(pos);
    return out.toUtf8();
}

} // namespace

QVector<QStringList> sheetTexts(const PreparedReport& report)
{
    const Sheet sheet = layout(report);
    QVector<QStringList> texts;
    for (const QVector<Cell>& row : sheet.rows) {
        // Each line has one text per column; columns covered by a merge, or without an item, stay
        // empty.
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
        // The last column has no edge to its right and is given 25 mm. Half the millimetres serve
        // as the width in characters, with 2 as the least: edges 10 and 55 give 45 mm, so 22.5.
        const double width = (c + 1 < edges.size() ? edges.at(c + 1) : edges.at(c) + 25.0) - edges.at(c);
        worksheet_set_column(worksheet, lxw_col_t(c), lxw_col_t(c), std::max(2.0, width / 2.0), nullptr);
    }
    QHash<QByteArray, QByteArray> figures;  // cell name -> the number as the report shows it
    for (int r = 0; r < sheet.rows.size(); ++r) {
        // Millimetres to points, with 12 as the least: 10 mm gives about 28.3 points, while 4 mm
        // would give 11.3 and is raised to 12.
        worksheet_set_row(worksheet, lxw_row_t(r), std::max(12.0, sheet.heights.at(r) * 72.0 / 25.4), nullptr);
        for (const Cell& cell : sheet.rows.at(r)) {
            lxw_format* format = formats.get(*cell.op);
            const QByteArray text = utf8(cell.op->text);
            const lxw_row_t row = lxw_row_t(r);
            if (cell.lastColumn > cell.firstColumn)
                worksheet_merge_range(worksheet, row, lxw_col_t(cell.firstColumn), row, lxw_col_t(cell.lastColumn),
                                      text.constData(), format);
            // The merge has already written the text into its first cell. A number must be written
            // after it, to replace that text with a real figure; a merged text needs nothing more.
            if (cell.op->numeric) {
                const double number = shownNumber(*cell.op);
                worksheet_write_number(worksheet, row, lxw_col_t(cell.firstColumn), number, format);
                char name[LXW_MAX_CELL_NAME_LENGTH];
                lxw_rowcol_to_cell(name, row, lxw_col_t(cell.firstColumn));
                // The key is the cell's name in the worksheet's XML: row 2, column 1, counted from
                // 0, is "B3". The format 'f' keeps exponents out of the text.
                figures.insert(QByteArray(name), QString::number(number, 'f', QLocale::FloatingPointShortest).toLatin1());
            } else if (cell.lastColumn == cell.firstColumn)
                worksheet_write_string(worksheet, row, lxw_col_t(cell.firstColumn), text.constData(), format);
        }
    }
    // Writes the file and frees the book with its formats, whether it succeeds or not. The figures
    // can be replaced only after this, when the archive is complete.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(result)));
    if (figures.isEmpty())
        return true;
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return fail(written.errorString());
    QByteArray zip = written.readAll();
    written.close();
    // The library gives this name to the first worksheet, the only one added here. A failure
    // leaves the file on the disk as the library wrote it.
    if (!rewriteZipEntry(zip, QByteArrayLiteral("xl/worksheets/sheet1.xml"),
                         [&figures](const QByteArray& xml) { return withFigures(xml, figures); }))
        return fail(QStringLiteral("无法写入文件"));
    // flush() hands the buffered bytes to the system here, so that an error in writing them is
    // reported and not lost when the file object goes.
    if (!written.open(QIODevice::WriteOnly | QIODevice::Truncate) || written.write(zip) != zip.size() || !written.flush())
        return fail(written.errorString());
    return true;
}

} // namespace XlsxExport
