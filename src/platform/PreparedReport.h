#pragma once
#include "ReportTemplate.h"

#include <QByteArray>
#include <QPageLayout>
#include <QVector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

// One text box of a prepared page, in millimetres from the paper's top left corner.
struct ReportOp {
    QRectF rect;
    QString text;
    ReportFont font;
    int alignment = int(Qt::AlignLeft | Qt::AlignVCenter);
    int frame = FrameNone;
    double frameWidth = 0.2;
    bool wordWrap = false;  // a number never wraps: it is drawn on one line
    double fontScale = 1;   // the font is drawn at this fraction of its size, so that the text fits its box
    bool numeric = false;  // the text shows a number (spreadsheet export writes the number)
    double number = 0;
    QString picture;
    ReportBandType band = ReportBandType::Detail;
    int bandIndex = -1;    // the template band it comes from
    int bandSerial = 0;    // which printing of a band: ops of one printed band share it
};

struct ReportPage {
    QVector<ReportOp> ops;
};

// A report laid out into pages, ready to be shown, printed or exported. Every page has the same
// paper; nothing here reads the datasets any more.
class PreparedReport {
public:
    QPageLayout layout;  // paper and orientation, no margins
    QVector<ReportPage> pages;
    // The names the template uses that neither a variable nor a field of the data answers (each once,
    // in the order met); they printed empty. Not kept by save().
    QStringList unknownNames;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }
    QSizeF pageSizeMM() const;

    // Paints a page with the painter already on the device; `pixelsPerMM` scales the millimetres.
    void paintPage(QPainter& painter, int page, double pixelsPerMM) const;
    // Paints every page (or the printer's page range) on a paged device.
    bool paintAll(QPagedPaintDevice& device, int fromPage = 1, int toPage = 0) const;
    bool print(QPrinter& printer) const;
    bool exportPdf(const QString& path) const;

    // The texts of a page in drawing order, one per line (find and tests read it).
    QString pageText(int page) const;
    // Next op whose text holds `text` (case-insensitive) after (page, op); false when none.
    bool find(const QString& text, int& page, int& op) const;

    // The prepared pages as a file of their own (the preview's save and load).
    QByteArray save() const;
    bool load(const QByteArray& data, QString* error = nullptr);
};
