#pragma once
#include <QString>
#include <QVector>

// How a document kind moves stock in its warehouse.
enum class StockEffect {
    None,
    In,        // adds to ckid
    Out,       // takes from ckid
    Transfer,  // takes from ckid, adds to ckid1
};

// One document kind: its two-digit code, number prefix, window caption, the name its lines carry
// in djlxmc (empty for kinds without lines), its stock direction, and the line column whose sum is
// the header's amount `je` (empty: the amount is not a sum of lines), rounded to cents or not.
struct DocumentKind {
    QString code;
    QString prefix;
    QString caption;
    QString lineName;
    StockEffect stock = StockEffect::None;
    QString linesTotal;
    bool totalRounded = true;
};

const QVector<DocumentKind>& documentKinds();
// The kind with this code, or nullptr.
const DocumentKind* documentKind(const QString& code);
// The kind whose lines carry this djlxmc text, or nullptr.
const DocumentKind* documentKindByLineName(const QString& lineName);
