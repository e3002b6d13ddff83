/*
 * Checks that the numbers in an exported xlsx file have the digits the report shows, without the
 * tail of a binary sum. A small SQLite table is read through a query with running sums, laid out
 * by a template, prepared and exported. The result is compared twice, as the exporter's sheet
 * texts and as the values in the file's XML. A small zip reader on top of zlib fetches that XML,
 * so the file is judged by what is really in it.
 */
#include "PreparedReport.h"
#include "Query.h"
#include "ReportData.h"
#include "ReportRenderer.h"
#include "ReportTemplate.h"
#include "TestRegistry.h"
#include "XlsxExport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <zlib.h>

namespace {
// Reads a little-endian number of up to four bytes, the byte order of zip headers. It begins with
// the highest byte: 0x34 0x12 gives 0x12 first, then 0x1234. The bytes asked for must lie within
// the array.
quint32 le(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | uchar(b.at(at + i));
    return v;
}

// One entry of a zip file, unpacked and checked against its check sum; empty when it is not there
// or does not unpack whole.
QByteArray zipEntry(const QString& path, const QByteArray& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = file.readAll();
    // The end record is searched from the back, because it closes the archive; it gives the number
    // of entries and where their directory begins.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    qsizetype at = le(zip, end + 16, 4);
    for (quint32 i = 0, n = le(zip, end + 10, 2); i < n; ++i) {
        const int nameSize = int(le(zip, at + 28, 2));
        if (zip.mid(at + 46, nameSize) == name) {
            const qsizetype local = le(zip, at + 42, 4);
            // The local header has its own name and extra lengths, which may differ from the
            // directory's, so the data start is worked out from the local ones. The packed size
            // comes from the directory, as a local header may leave it at zero.
            const QByteArray packed = zip.mid(local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2), le(zip, at + 20, 4));
            QByteArray data(le(zip, at + 24, 4), Qt::Uninitialized);
            z_stream s{};
            // Negative window bits mean raw deflate without a zlib header, the form used inside a
            // zip; the entry sought has to be deflated, not stored.
            inflateInit2(&s, -MAX_WBITS);
            s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
            s.avail_in = uInt(packed.size());
            s.next_out = reinterpret_cast<Bytef*>(data.data());
            s.avail_out = uInt(data.size());
            // The buffer has exactly the size the directory states: longer data never reaches
            // Z_STREAM_END, and shorter data shows in total_out.
            const bool whole = inflate(&s, Z_FINISH) == Z_STREAM_END && s.total_out == uLong(data.size());
            inflateEnd(&s);
            const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
            return whole && crc == le(zip, at + 16, 4) ? data : QByteArray();
        }
        // A directory entry is 46 fixed bytes followed by name, extra field and comment, each of
        // its own length.
        at += 46 + nameSize + le(zip, at + 30, 2) + le(zip, at + 32, 2);
    }
    return {};
}

// Items are 40 wide, so x values of 0, 40, 80 and 120 put them side by side as four columns. The
// picture is the number format; left empty, the item has none.
ReportItem item(const QString& t, double x, ReportItemKind kind, const QString& picture = {})
{
    ReportItem it;
    it.kind = kind;
    it.text = t;
    it.rect = QRectF(x, 0, 40, 5);
    it.picture = picture;
    return it;
}
} // namespace

class XlsxFiguresTest : public QObject {
    Q_OBJECT
private slots:
    // A figure summed in binary (8000.1 + 406.45 is 8406.550000000001) goes into the sheet as the
    // report shows it, 8406.55, whether the report sums it or its query did; so do the figures of
    // a column without a picture.
    void figuresAreWrittenAsShown()
    {
        QTemporaryDir dir;
        Database db;
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, je real, sl real)");
        db.exec("insert into t (je, sl) values (8000.1, 0.1), (406.45, 0.2)");
        Query q;
        q.setDatabase(&db);
        // With an order inside over(), the sums run up to the current row: lj is 8000.1 and then
        // about 8406.55, ls is 0.1 and then 0.30000000000000004.
        q.open("select je, sl, sum(je) over (order by id) as lj, sum(sl) over (order by id) as ls from t order by id");
        QCOMPARE(q.valueAt(1, q.fieldIndex("lj")).toDouble(), 8000.1 + 406.45);  // the binary sum

        ReportTemplate t;
        ReportBand& detail = t.addBand(ReportBandType::Detail, 6);
        // sl and ls have no picture, so the 0.3 expected below has to come out without a format
        // that states the decimals.
        detail.items << item("je", 0, ReportItemKind::Field, "0.00") << item("sl", 40, ReportItemKind::Field)
                     << item("lj", 80, ReportItemKind::Field, "#,##0.00") << item("ls", 120, ReportItemKind::Field);
        ReportBand& summary = t.addBand(ReportBandType::Summary, 6);
        // Here the report adds up je itself, so the summed figure is reached by a second way
        // besides the query's lj.
        summary.items << item("je", 0, ReportItemKind::Sum, "0.00");
        ReportData data;
        data.dataSets[0] = &q;
        const PreparedReport r = ReportRenderer::prepare(t, data);
        const QVector<QStringList> sheet = XlsxExport::sheetTexts(r);
        // Row 1 is the second detail line and row 2 the summary. value() gives an empty list for a
        // missing row, so a short sheet fails the comparison instead of reading out of range.
        QCOMPARE(sheet.value(1), QStringList({"406.45", "0.2", "8,406.55", "0.3"}));
        QCOMPARE(sheet.value(2).value(0), QString("8406.55"));

        const QString path = dir.path() + "/t.xlsx";
        QString error;
        QVERIFY2(XlsxExport::write(r, path, &error), qPrintable(error));
        const QString xml = QString::fromUtf8(zipEntry(path, "xl/worksheets/sheet1.xml"));
        QVERIFY(!xml.isEmpty());
        QStringList values;
        static const QRegularExpression value("<v>([^<]*)</v>");
        for (auto it = value.globalMatch(xml); it.hasNext();)
            values << it.next().captured(1);
        // Four values for each of the two detail lines, then the summary. The cell holds 8406.55
        // without the comma of the shown 8,406.55, because grouping belongs to the number format
        // in the styles.
        QCOMPARE(values, QStringList({"8000.1", "0.1", "8000.1", "0.1", "406.45", "0.2", "8406.55", "0.3", "8406.55"}));
        // The rest of the package is whole too.
        QVERIFY(zipEntry(path, "xl/styles.xml").contains("#,##0.00"));
    }
};

LC_TEST(XlsxFiguresTest)
#include "XlsxFiguresTest.moc"
